/*
 * Builds and reshapes TStudy fixtures. Two builders create a dataset from scratch; the other
 * functions walk every dataset of an existing study and overwrite variable metadata, value
 * generators or names in place. Values are set either as literal lists or as functions of the case
 * index, so the same case always gets the same value. NumberOfKind feeds such functions doubles
 * from hard corners of the binary64 format, seeded from the variable ID and case index. Call order
 * matters: a Weight variable added by WeightEveryVariable is rewritten by a later UseDecimalValues
 * or UseNumbers, and renamed by a later WidenNames.
 */
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace StudyWriter {

// Makes one dataset of varCount fixed-string variables, S1, S2 and so on, all of the given width.
// Over any ten consecutive cases, one value is short text cut to width, one is empty and eight are
// all blanks. With columns set, the variables sit back to back in 1-based columns.
TStudy LargeBlankStringStudy(std::uint32_t caseCount, std::uint32_t varCount, std::uint8_t width, bool columns) {
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.ID = 1;
    dataset.CaseCount = caseCount;
    for (std::uint32_t v = 1; v <= varCount; ++v) {
        const std::string name = "S" + std::to_string(v);
        // The name is plain ASCII, so widening each char to a char16_t gives the same text in
        // UTF-16.
        auto& variable =
            dataset.Add(std::make_shared<TFixedStringVariable>(v, std::u16string(name.begin(), name.end()), width));
        variable.Values = [v, width](std::uint32_t i) {
            // 31 and 10 share no factor, so the selector takes each value 0 to 9 once in every ten
            // cases, and v*7 shifts the pattern per variable. For v = 1: case 3 gives 100 % 10 = 0
            // (text), case 4 gives 131 % 10 = 1 (empty), and case 1 gives 38 % 10 = 8 (blanks).
            switch ((i * 31u + v * 7u) % 10u) {
            // substr cuts the text to the width: with width 4, case 3 yields "answ".
            case 0: return ("answer " + std::to_string(i % 100u)).substr(0, width);
            case 1: return std::string();
            default: return std::string(width, ' ');
            }
        };
        if (columns) {
            // Columns are packed with no gaps: with width 8, S1 starts at 1, S2 at 9 and S3 at 17.
            variable.StartColumn = 1 + std::uint32_t(width) * (v - 1);
            variable.Width = width;
        }
    }
    return study;
}

// Builds a seven-case dataset with three numeric variables, a fixed string, a dynamic string and a
// date. Every value list has seven entries, one per case, and together they hit declared missing
// codes, system-missing and empty entries.
TStudy VariableKindsStudy() {
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.ID = 1;
    dataset.CaseCount = 7;

    auto region = std::make_shared<TNumericVariable>(1, u"Region");
    region->Label = "Region of residence";
    region->DataType = 2;
    region->Offset = 1;
    region->Measure = 1;
    region->Decimals = 0;
    region->Minimum = 1;
    region->Maximum = 4;
    region->Missing[0] = {MISSING_INTERVAL, 9};
    region->Missing[1] = {MISSING_INTERVAL, 15};
    // Case 6 is system-missing; no case takes 9 or 15, so those missing entries are only declared.
    region->SetValues({1, 2, 3, 4, 1, SysMissing, 2});
    // The categories form a tree through Parent: 4 under 3 under 1, three levels that match
    // LevelDesc IDs 1 to 3. The LevelDesc with ID -1 carries a map rather than a level label.
    region->Categories = XmlBlock(R"(<Categories Source="census">
        <Category Value="1" Label="North"><Text>The northern states</Text></Category>
        <Category Value="2" Label="South"/>
        <Category Value="3" Label="North-east" Parent="1"/>
        <Category Value="4" Label="Harbour town" Parent="3"/>
        <LevelsDesc>
          <LevelDesc ID="-1"><GeoMap URI="maps/regions.shp" Format="shape"><Desc>Regions</Desc></GeoMap></LevelDesc>
          <LevelDesc ID="1" Label="Region"/><LevelDesc ID="2" Label="District"/><LevelDesc ID="3" Label="Town"/>
        </LevelsDesc>
      </Categories>)");
    region->Documentation = XmlBlock(R"(<VarDoc>
        <PreQuest>Now some questions on where you live.</PreQuest>
        <LitQuest>In which region do you live?</LitQuest>
        <IntrvInstr>Show card 3.</IntrvInstr>
        <Universe IncludedInUniverse="TRUE">Residents<ExtLink URI="http://example.org/universe"/></Universe>
        <EmbargoDate y="2030" m="1"/>
        <Version Type="minor"><Text>Recoded</Text></Version>
        <Concepts><Keywords><kw Text="region" Vocab="ELSST"/></Keywords></Concepts>
        <Notes>Districts merged in 2004.</Notes>
      </VarDoc>)");
    // The Weighting entry names variable ID 2, which is the Weight variable added below.
    region->ExtendedInfo = XmlBlock(R"(<ExtVarInf IsGeographical="TRUE">
        <ViewParams ValueColWidth="50" LabelColWidth="120"/>
        <Weighting><Vars><Var ID="2"/></Vars></Weighting>
        <StatOptions Sorting="N_DESCENDING" StdDevWeighted="FALSE"/>
      </ExtVarInf>)");
    dataset.Add(region);

    auto weight = std::make_shared<TNumericVariable>(2, u"Weight");
    weight->DataType = 10;
    weight->Measure = 3;
    weight->Decimals = 3;
    // These values are all exact in binary, so they need no rounding at three decimals.
    weight->SetValues({1.25, 0.75, 1, 1, 0.5, 1.5, 1});
    weight->ExtendedInfo = XmlBlock(R"(<ExtVarInf><Weighting UsedAsWeightCount="1"/></ExtVarInf>)");
    dataset.Add(weight);

    auto income = std::make_shared<TNumericVariable>(3, u"Income");
    income->DataType = 7;
    income->Offset = -1000;
    income->Measure = 3;
    income->Missing[0] = {MISSING_DISCRETE, -999};
    income->Missing[1] = {MISSING_GREATER_OR_EQUAL, 1000000};
    // -999 hits the discrete code and 1200000 the code for values at or above 1000000; case 4 is
    // system-missing.
    income->SetValues({-999, 2500, 1200000, SysMissing, 0, 31000, 45000});
    dataset.Add(income);

    auto country = std::make_shared<TFixedStringVariable>(4, u"Country", 2);
    country->Missing[0] = {1, "XX"};
    // "XX" matches the declared missing value, and case 4 is an empty string in a width-2
    // variable.
    country->SetValues({"DE", "FR", "XX", "", "DE", "NL", "FR"});
    country->Categories = XmlBlock(
        R"(<Categories><Category Value="DE" Label="Germany"/><Category Value="FR" Label="France"/></Categories>)");
    dataset.Add(country);

    auto comment = std::make_shared<TDynamicStringVariable>(5, u"Comment");
    comment->Label = "Open answer";
    // Three answers are empty, and one holds multi-byte UTF-8 text.
    comment->SetValues({"Fine.", "", "Too many questions about money.", "", "\xC3\x84rger", "", "ok"});
    dataset.Add(comment);

    auto interview = std::make_shared<TDateVariable>(6, u"Interview");
    interview->Minimum = TStoredDate::Of(2004, 1, 5);
    interview->Maximum = TStoredDate::Of(2004, 3, 31);
    // The values cover the first and last day of the declared range, a leap day, a month-only and
    // a year-only date built with fewer arguments to Of, and a default-constructed date in case 4.
    interview->SetValues({TStoredDate::Of(2004, 1, 5), TStoredDate::Of(2004, 2), TStoredDate::Of(2004), TStoredDate(),
                          TStoredDate::Of(2004, 2, 29), TStoredDate::Of(2004, 3, 31), TStoredDate::Of(2004, 3, 1)});
    dataset.Add(interview);
    return study;
}

// Gives every variable, string ones included, the same one-category block with a non-ASCII label.
// This replaces any categories set before.
void LabelEveryVariable(TStudy& study) {
    const TBlock categories = XmlBlock(R"(<Categories><Category Value="1" Label="Grüße – one"/></Categories>)");
    for (TDataset& dataset : study.Datasets)
        for (const std::shared_ptr<AVariable>& variable : dataset.Variables)
            variable->Categories = categories;
}

// In each dataset, points every existing variable's weighting at a new numeric Weight variable,
// then adds that variable. The new ID is one above the dataset's largest, so it cannot clash; an
// empty dataset gets ID 1. Any earlier ExtendedInfo is replaced, and the weight itself gets none
// because it is added after the loop.
void WeightEveryVariable(TStudy& study, bool decimals) {
    for (TDataset& dataset : study.Datasets) {
        std::uint32_t id = 0;
        for (const std::shared_ptr<AVariable>& variable : dataset.Variables)
            id = std::max(id, variable->ID);
        const TBlock weighting = XmlBlock("<ExtVarInf><Weighting><Vars><Var ID=\"" + std::to_string(id + 1) +
                                          "\"/></Vars></Weighting></ExtVarInf>");
        for (const std::shared_ptr<AVariable>& variable : dataset.Variables)
            variable->ExtendedInfo = weighting;
        auto weight = std::make_shared<TNumericVariable>(id + 1, u"Weight");
        // With decimals, weights are thousandths from 0.100 to 3.000; case 1 gives 7919 % 2901 =
        // 2117, so 2.217. Otherwise they are quarter steps from 0.5 to 2.0.
        if (decimals)
            weight->Values = [](std::uint32_t i) { return static_cast<double>(100 + (i * 7919u) % 2901u) / 1000; };
        else
            weight->Values = [](std::uint32_t i) { return 0.5 + (i % 7) * 0.25; };
        dataset.Add(weight);
    }
}

// Switches every numeric variable to two-decimal values with a matching range and skips all other
// variables. Missing declarations and categories stay as they were.
void UseDecimalValues(TStudy& study) {
    for (TDataset& dataset : study.Datasets)
        for (const std::shared_ptr<AVariable>& variable : dataset.Variables) {
            auto* numeric = dynamic_cast<TNumericVariable*>(variable.get());
            if (!numeric)
                continue;
            const std::uint32_t id = numeric->ID;
            numeric->DataType = 10;
            numeric->Decimals = 2;
            numeric->Minimum = 0;
            numeric->Maximum = 199.99;
            numeric->Values = [id](std::uint32_t i) {
                // The remainder is below 20000, so the value is at most 199.99. For ID 1, case 0:
                // 104729 % 20000 = 4729, giving 47.29.
                return static_cast<double>((i * 7919u + id * 104729u) % 20000u) / 100;
            };
        }
}

namespace {

// 64 bits that look random from a number (splitmix64).
std::uint64_t Mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

} // namespace

// Mixes the seed once. The two plain kinds scale the top 53 bits into a fraction; the others build
// the sign, biased exponent and mantissa directly as bits. The same seed always gives the same
// number.
double NumberOfKind(TNumberKind kind, std::uint64_t seed) {
    const std::uint64_t bits = Mixed(seed);
    const double unit = static_cast<double>(bits >> 11) * 0x1p-53; // [0, 1)
    switch (kind) {
    case TNumberKind::Weights: return 0.2 + 3 * unit;
    case TNumberKind::Uniform: return 0.3 + 2.2 * unit;
    case TNumberKind::Doubles:
        // Reads the bits as a double and remixes until the result is finite; only an all-ones
        // exponent is rejected, about one draw in 2048.
        for (std::uint64_t next = bits;; next = Mixed(next))
            if (const double value = std::bit_cast<double>(next); std::isfinite(value))
                return value;
    case TNumberKind::BigWholes:
        // Takes a 53-bit integer with its top bit set and scales it by 2^1 to 2^961. The results
        // are whole numbers from 2^53 to below 2^1014, each exactly representable.
        return std::ldexp(static_cast<double>((bits >> 11) | std::uint64_t(1) << 52), 1 + static_cast<int>(bits % 961));
    case TNumberKind::Subnormals: {
        // Bit 1 becomes the sign and bit 0 picks the branch, independently of each other.
        const std::uint64_t more = Mixed(bits), sign = (bits & 2) << 62;
        if ((bits & 1) != 0) {
            const int count = 1 + static_cast<int>((bits >> 2) % 52); // the subnormal's bits, the top one set
            // Count 1 gives the smallest subnormal, 2^-1074; count 52 gives values of at least
            // 2^-1023.
            return std::bit_cast<double>(sign | more >> (64 - count) | std::uint64_t(1) << (count - 1));
        }
        // Biased exponents 1 to 26: 2^-1022 to below 2^-996.
        const std::uint64_t exponent = 1 + (bits >> 2) % 26;
        return std::bit_cast<double>(sign | exponent << 52 | more >> 12);
    }
    case TNumberKind::Band966: // biased exponents 57 to 60
        // Bit 0 is the sign; magnitudes run from 2^-966 to below 2^-962.
        return std::bit_cast<double>((bits & 1) << 63 | (57 + (bits >> 1) % 4) << 52 | Mixed(bits) >> 12);
    case TNumberKind::TopSubnormals:
        // The exponent field is zero, mantissa bit 51 is set and 51 random bits fill the rest: the
        // largest subnormals, from 2^-1023 to below 2^-1022.
        return std::bit_cast<double>((bits & 1) << 63 | std::uint64_t(1) << 51 | Mixed(bits) >> 13);
    case TNumberKind::LowestNormals:
        // Magnitudes run from 2^-1022, the smallest normal, to below 2^-1019.
        return std::bit_cast<double>((bits & 1) << 63 | (1 + (bits >> 1) % 3) << 52 | Mixed(bits) >> 12);
    case TNumberKind::NearMax: {
        const std::uint64_t sign = (bits & 1) << 63;
        // DBL_MAX stands for system-missing: the largest value is -DBL_MAX, and
        // the double below DBL_MAX on the other side.
        if ((bits >> 1) % 64 == 0)
            return sign != 0 ? -DBL_MAX : std::nextafter(DBL_MAX, 0.0);
        // 2046 is the largest finite biased exponent, so magnitudes start at 2^1023.
        return std::bit_cast<double>(sign | std::uint64_t(2046) << 52 | Mixed(bits) >> 12);
    }
    case TNumberKind::DecimalsUlps: {
        // Positive doubles step by one ulp with their bits, across powers of two too.
        const std::uint64_t ulps = 1 + (bits >> 1) % 3;
        const double decimal = static_cast<double>(1 + Mixed(bits) % 19999) / 100;
        const std::uint64_t base = std::bit_cast<std::uint64_t>(decimal);
        // For a positive double, adding or subtracting 1 to 3 from its bits steps that many
        // representable doubles. The decimal is at least 0.01, so the result never crosses zero.
        return std::bit_cast<double>((bits & 1) != 0 ? base + ulps : base - ulps);
    }
    case TNumberKind::OneUlps: {
        const std::uint64_t ulps = 1 + (bits >> 1) % 1000, one = std::bit_cast<std::uint64_t>(1.0);
        // Steps below 1.0 are 2^-53 each and steps above are 2^-52, so the two sides differ in
        // spacing.
        return std::bit_cast<double>((bits & 1) != 0 ? one + ulps : one - ulps);
    }
    }
    // Reached only for a TNumberKind value that the switch does not list.
    return 0;
}

// Matches by exact, case-sensitive name. On a miss, kind is left untouched and the function
// returns false.
bool NumberKindNamed(const std::string& name, TNumberKind& kind) {
    const std::pair<const char*, TNumberKind> kinds[] = {{"weights", TNumberKind::Weights},
                                                         {"uniform", TNumberKind::Uniform},
                                                         {"doubles", TNumberKind::Doubles},
                                                         {"big-wholes", TNumberKind::BigWholes},
                                                         {"subnormals", TNumberKind::Subnormals},
                                                         {"band-966", TNumberKind::Band966},
                                                         {"top-subnormals", TNumberKind::TopSubnormals},
                                                         {"lowest-normals", TNumberKind::LowestNormals},
                                                         {"near-max", TNumberKind::NearMax},
                                                         {"decimals-ulps", TNumberKind::DecimalsUlps},
                                                         {"one-ulps", TNumberKind::OneUlps}};
    for (const auto& [kindName, value] : kinds)
        if (name == kindName) {
            kind = value;
            return true;
        }
    return false;
}

void UseNumbers(TStudy& study, TNumberKind kind) {
    for (TDataset& dataset : study.Datasets)
        for (const std::shared_ptr<AVariable>& variable : dataset.Variables)
            if (auto* numeric = dynamic_cast<TNumericVariable*>(variable.get())) {
                const std::uint64_t id = numeric->ID;
                numeric->DataType = 10;
                numeric->Decimals = 255;
                numeric->Minimum = numeric->Maximum = SysMissing;
                // The ID fills the high 32 bits of the seed and the case index the low 32, so each
                // pair of variable and case gets its own seed.
                numeric->Values = [kind, id](std::uint32_t i) { return NumberOfKind(kind, id << 32 | i); };
            }
}

// Pads each name shorter than width to exactly width characters: an underscore, then letters
// picked by position. Age with width 8 becomes Age_, length 4, then e, f, g and h follow, giving
// Age_efgh. Names already at least width long stay as they are.
void WidenNames(TStudy& study, std::uint32_t width) {
    for (TDataset& dataset : study.Datasets)
        for (const std::shared_ptr<AVariable>& variable : dataset.Variables) {
            std::u16string& name = variable->Name;
            if (name.size() >= width)
                continue;
            name += u'_';
            while (name.size() < width)
                name += static_cast<char16_t>(u'a' + name.size() % 26);
        }
}

} // namespace StudyWriter
