/*
 * Builds a repeatable sample study of 2400 cases in one dataset. Each variable draws its per-case
 * values from a hash of the case index and the variable ID, so every run gives the same values.
 * TBuilder assigns consecutive IDs from 1 in the order AddVariables adds variables, and
 * AddVarGroups refers to those IDs as strings, so the two must change together. Value functions
 * are lambdas that capture copies of their parameters and run whenever Values is called, as
 * ColumnWidth does here. SampleStudy then adds layout, documentation, groups, resources and
 * templates in a fixed order.
 */
#include "studywriter/SampleStudy.h"

#include "studywriter/Documentation.h"
#include "studywriter/Kinds.h"
#include "studywriter/Resources.h"
#include "studywriter/TemplatesDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace StudyWriter {
namespace {

// Every value function takes case indexes 0 to CaseCount - 1; respid maps them to 1 to 2400.
constexpr std::uint32_t CaseCount = 2400;

// A value in [0, 1) from the case and the variable, the same on every run.
double Draw(std::uint32_t caseIndex, std::uint32_t variable) {
    // The case index fills the high 32 bits and the scaled variable number is XORed in, so each
    // pair starts from its own word; the shifts and multiplies below then spread every input bit
    // over the whole word.
    std::uint64_t x = (std::uint64_t(caseIndex) << 32) ^ (std::uint64_t(variable) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // Keeping the top 53 bits and dividing by 2^53 gives a double in [0, 1) that never reaches 1,
    // and each step is exactly representable.
    return static_cast<double>(x >> 11) / 9007199254740992.0;
}

// Index into weights, drawn with their relative sizes.
std::size_t Pick(double draw, const std::vector<double>& weights) {
    // Weights need not sum to 1. With {3, 2, 4, 6, 5} (total 20), a draw of 0.3 sets at to 6,
    // which passes 3 and 2 with 1 left, so index 2 is chosen. The final return only catches
    // rounding that leaves at on the last boundary; weights must be non-empty.
    double total = 0;
    for (double w : weights)
        total += w;
    double at = draw * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (at < weights[i])
            return i;
        at -= weights[i];
    }
    return weights.size() - 1;
}

// Replaces &, < and the double quote, the characters that cannot stand raw in a double-quoted
// attribute value.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

struct TLabel {
    int Value;
    std::string Label;
};

// Builds the text of a Categories element and hands it to XmlBlock, which throws EWriterError if
// it does not parse; labels pass through Escaped, and values are integers.
TBlock Categories(const std::vector<TLabel>& labels) {
    std::string text = "<Categories>";
    for (const TLabel& label : labels)
        text += "<Category Value=\"" + std::to_string(label.Value) + "\" Label=\"" + Escaped(label.Label) + "\"/>";
    return XmlBlock(text + "</Categories>");
}

// Widens byte by byte, so only ASCII names come through unchanged; every name in this file is
// ASCII.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Creates variables in the dataset with consecutive IDs and fills in their label and
// documentation. IDs are counted per builder from 1, so a second builder on the same dataset would
// repeat them.
class TBuilder {
public:
    explicit TBuilder(TDataset& dataset) : MDataset(dataset) {}

    // A variable coded by value labels: the codes are drawn with the weights;
    // a share of answers is missing (8 "Don't know", 9 "No answer").
    TNumericVariable& Coded(const std::string& name, const std::string& label, std::vector<TLabel> labels,
                            std::vector<double> weights, bool withMissing = true, std::uint8_t measure = 1) {
        // Minimum and Maximum come from the first and last label before 8 and 9 are appended, so
        // labels must be non-empty, the range covers only the listed codes (1 to 5 for region),
        // and the missing codes lie outside it.
        auto& variable = Add(name, label);
        variable.DataType = 3;
        variable.Measure = measure;
        variable.Decimals = 0;
        variable.Minimum = labels.front().Value;
        variable.Maximum = labels.back().Value;
        // codes is copied before the missing labels are added, so Pick can only return real codes;
        // weights may have at most as many entries as codes.
        std::vector<int> codes;
        for (const TLabel& l : labels)
            codes.push_back(l.Value);
        if (withMissing) {
            labels.push_back({8, "Don't know"});
            labels.push_back({9, "No answer"});
            variable.Missing[0] = {MISSING_DISCRETE, 8};
            variable.Missing[1] = {MISSING_DISCRETE, 9};
        }
        variable.Categories = Categories(labels);
        std::uint32_t id = variable.ID;
        // Missingness uses a second stream, id + 1000: below 0.008 gives 8, below 0.015 gives 9,
        // and above 0.997 gives system-missing even when withMissing is false. The other cases
        // draw a code from stream id. The streams stay apart because every ID here is below 1000.
        variable.Values = [id, codes, weights, withMissing](std::uint32_t i) {
            double missing = Draw(i, id + 1000);
            if (withMissing && missing < 0.015)
                return missing < 0.008 ? 8.0 : 9.0;
            if (missing > 0.997)
                return SysMissing;
            return static_cast<double>(codes[Pick(Draw(i, id), weights)]);
        };
        return variable;
    }

    // A five-point agreement item.
    TNumericVariable& Likert(const std::string& name, const std::string& label, double mood) {
        // mood raises the weights of the upper three answers; mood 0.2 gives 0.5, 1, 1.7, 2.7 and
        // 1.2, out of 7.1, so about 38% answer Satisfied.
        return Coded(name, label,
                     {{1, "Very dissatisfied"}, {2, "Dissatisfied"}, {3, "Neither"}, {4, "Satisfied"},
                      {5, "Very satisfied"}},
                     {0.5, 1.0, 1.5 + mood, 2.5 + mood, 1.0 + mood}, true, 2);
    }

    // A number drawn around a centre, rounded to the decimals.
    TNumericVariable& Number(const std::string& name, const std::string& label, std::uint8_t dataType, double low,
                             double high, double centre, int decimals, double missingCode) {
        auto& variable = Add(name, label);
        variable.DataType = dataType;
        variable.Measure = 3;
        variable.Decimals = static_cast<std::uint8_t>(decimals);
        variable.Minimum = low;
        variable.Maximum = high;
        // Passing SysMissing as missingCode turns off both the declared missing value and the 2%
        // of cases that take it, so Number then never yields a missing value.
        if (missingCode != SysMissing)
            variable.Missing[0] = {MISSING_DISCRETE, missingCode};
        std::uint32_t id = variable.ID;
        double scale = std::pow(10.0, decimals);
        variable.Values = [=](std::uint32_t i) {
            if (missingCode != SysMissing && Draw(i, id + 1000) < 0.02)
                return missingCode;
            // Two draws average to a hump around the centre.
            double d = (Draw(i, id) + Draw(i, id + 2000)) / 2;
            // The mean of two draws clusters near 0.5, and each half is stretched onto its side of
            // the centre. For age (18, 46, 95), d = 0.25 gives 18 + 28 * 0.5 = 32, and d = 0.75
            // gives 46 + 49 * 0.5 = 70.5, rounded to 71.
            double value = d < 0.5 ? low + (centre - low) * d * 2 : centre + (high - centre) * (d - 0.5) * 2;
            // scale is 10^decimals, so one decimal rounds 9.26 to 9.3, and four decimals keep four
            // places.
            return std::round(value * scale) / scale;
        };
        return variable;
    }

    // The variable is labelled and documented before it enters the dataset; the returned reference
    // is the one the caller goes on to configure.
    TNumericVariable& Add(const std::string& name, const std::string& label) {
        auto variable = std::make_shared<TNumericVariable>(NextID(), Wide(name));
        Finish(*variable, label);
        return MDataset.Add(variable);
    }

    // Used for the other kinds; extra arguments go to the constructor after ID and name, such as
    // the Length of a fixed-string variable.
    template <class TVar, class... TArgs>
    TVar& AddOther(const std::string& name, const std::string& label, TArgs&&... args) {
        auto variable = std::make_shared<TVar>(NextID(), Wide(name), std::forward<TArgs>(args)...);
        Finish(*variable, label);
        return MDataset.Add(variable);
    }

private:
    // The pre-increment makes the first ID 1.
    std::uint32_t NextID() { return ++MLastID; }
    void Finish(AVariable& variable, const std::string& label) {
        variable.Label = label;
        variable.Documentation = FullVariableDocumentation(label);
    }

    TDataset& MDataset;
    std::uint32_t MLastID = 0;
};

// Declared ahead because AddVariables calls it before its definition.
void AddWeighting(TDataset& dataset, TNumericVariable& weight);

// A fixed-string variable with non-ASCII values, labels and missing value: the
// study file keeps the values in Windows-1252, the labels in UTF-8.
void AddMunicipality(TBuilder& b) {
    // Length 10 fits the longest name below, which is nine single-byte characters.
    auto& municipality = b.AddOther<TFixedStringVariable>("kommune", "Municipality of residence (Kommune)", 10);
    municipality.Categories = XmlBlock(R"(<Categories><Category Value="Tromsø" Label="Tromsø – Troms"/>)"
                                       R"(<Category Value="Bodø" Label="Bodø – Nordland"/>)"
                                       R"(<Category Value="Ålesund" Label="Ålesund – Møre og Romsdal"/>)"
                                       R"(<Category Value="Førde" Label="Førde – Sogn og Fjordane"/>)"
                                       R"(<Category Value="Lørenskog" Label="Lørenskog – Akershus"/>)"
                                       R"(<Category Value="Gjøvik" Label="Gjøvik – Oppland"/>)"
                                       R"(<Category Value="Ødelagt" Label="Ødelagt – answer unreadable"/></Categories>)");
    // Windows-1252 bytes: o with stroke is 0xF8, O with stroke 0xD8, A with ring 0xC5.
    static const char* const names[] = {"Troms\xF8", "Bod\xF8", "\xC5lesund", "F\xF8rde", "L\xF8renskog", "Gj\xF8vik"};
    // The missing value is the same byte text that the values function returns for 3% of cases, so
    // those cases count as missing.
    municipality.Missing[0] = {1, "\xD8" "delagt"};
    std::uint32_t id = municipality.ID;
    municipality.Values = [id](std::uint32_t i) {
        if (Draw(i, id + 1000) < 0.03)
            return std::string("\xD8" "delagt");
        // The six weights pair with the six names in order.
        return std::string(names[Pick(Draw(i, id), {14, 12, 10, 8, 16, 9})]);
    };
}

void AddVariables(TDataset& dataset) {
    TBuilder b(dataset);
    // Added first, so it gets ID 1, the first ID the interview group lists.
    auto& respondent = b.Add("respid", "Respondent number");
    respondent.DataType = 4;
    respondent.Decimals = 0;
    respondent.Measure = 1;
    respondent.Values = [](std::uint32_t i) { return static_cast<double>(i + 1); };

    b.Coded("region", "Region of residence",
            {{1, "North"}, {2, "Mid"}, {3, "West"}, {4, "East"}, {5, "South"}}, {3, 2, 4, 6, 5});
    b.Coded("munsize", "Size of the municipality",
            {{1, "Under 2,000 inhabitants"}, {2, "2,000 to 9,999"}, {3, "10,000 to 49,999"}, {4, "50,000 and more"}},
            {2, 4, 3, 3}, false, 2);
    b.Coded("sex", "Sex of the respondent", {{1, "Male"}, {2, "Female"}}, {49, 51});
    b.Number("age", "Age in years", 3, 18, 95, 46, 0, 99);

    // Minimum and Maximum are what the record stores; they are set apart from the values drawn
    // below.
    auto& interview = b.AddOther<TDateVariable>("intdate", "Date of the interview");
    interview.Minimum = TStoredDate::Of(2004, 2, 2);
    interview.Maximum = TStoredDate::Of(2004, 4, 30);
    std::uint32_t dateID = interview.ID;
    interview.Values = [dateID](std::uint32_t i) {
        // day runs 0 to 87, and dayOfMonth counts from day 2 of month 2. Day 27 gives month 2, day
        // 29; day 28 gives month 3, day 1; day 59 gives month 4, day 1; day 87 gives month 4, day
        // 29.
        int day = static_cast<int>(Draw(i, dateID) * 88); // 2 February to 29 April
        int month = 2, dayOfMonth = day + 2;
        if (dayOfMonth > 29) {
            month = 3;
            dayOfMonth -= 29;
            if (dayOfMonth > 31) {
                month = 4;
                dayOfMonth -= 31;
            }
        }
        return TStoredDate::Of(2004, month, dayOfMonth);
    };

    b.Coded("marital", "Marital status",
            {{1, "Married"}, {2, "Cohabiting"}, {3, "Single"}, {4, "Divorced or separated"}, {5, "Widowed"}},
            {45, 15, 25, 9, 6});
    b.Number("hhsize", "Persons in the household", 3, 1, 9, 2, 0, SysMissing);
    b.Number("children", "Children under 18 in the household", 3, 0, 6, 0.6, 0, SysMissing);
    b.Coded("educ", "Highest completed education",
            {{1, "Primary school"}, {2, "Lower secondary"}, {3, "Upper secondary"}, {4, "Vocational college"},
             {5, "University, lower degree"}, {6, "University, higher degree"}},
            {6, 14, 30, 18, 20, 12}, true, 2);
    b.Coded("employ", "Main activity",
            {{1, "Employed full time"}, {2, "Employed part time"}, {3, "Self-employed"}, {4, "Unemployed"},
             {5, "Student"}, {6, "Retired"}, {7, "Homemaker"}},
            {42, 12, 7, 4, 8, 22, 5});

    // Length 2 matches the two-byte codes below: a 0 followed by a digit 1 to 9, or the missing
    // code.
    auto& occupation = b.AddOther<TFixedStringVariable>("isco", "Occupation (ISCO-88 major group)", 2);
    occupation.Categories = XmlBlock(R"(<Categories><Category Value="01" Label="Legislators and managers"/>)"
                                     R"(<Category Value="02" Label="Professionals"/>)"
                                     R"(<Category Value="03" Label="Technicians"/>)"
                                     R"(<Category Value="04" Label="Clerks"/>)"
                                     R"(<Category Value="05" Label="Service and sales workers"/>)"
                                     R"(<Category Value="06" Label="Agricultural and fishery workers"/>)"
                                     R"(<Category Value="07" Label="Craft workers"/>)"
                                     R"(<Category Value="08" Label="Machine operators"/>)"
                                     R"(<Category Value="09" Label="Elementary occupations"/>)"
                                     R"(<Category Value="XX" Label="Not employed"/></Categories>)");
    occupation.Missing[0] = {1, "XX"};
    std::uint32_t occupationID = occupation.ID;
    occupation.Values = [occupationID](std::uint32_t i) {
        // 35% of cases take the missing code; the rest pick an index 0 to 8, which gives codes 01
        // to 09.
        if (Draw(i, occupationID + 1000) < 0.35)
            return std::string("XX");
        return "0" + std::to_string(1 + Pick(Draw(i, occupationID), {8, 17, 15, 11, 14, 5, 13, 9, 8}));
    };

    b.Number("hours", "Hours worked in a normal week", 3, 0, 80, 37, 0, 99);
    // The income variables use -1 as their declared missing value, below their ranges, which start
    // at 0 and 40000.
    b.Number("income", "Personal income last year (NOK)", 10, 0, 1500000, 310000, 0, -1);
    b.Number("hhincome", "Household income last year (NOK)", 10, 40000, 2500000, 560000, 0, -1);
    b.Likert("incsat", "Satisfaction with the household's income", 0.2);

    const std::pair<const char*, const char*> satisfaction[] = {
        {"sat_health", "Satisfaction with own health"},
        {"sat_housing", "Satisfaction with housing"},
        {"sat_work", "Satisfaction with work"},
        {"sat_leisure", "Satisfaction with leisure time"},
        {"sat_neighb", "Satisfaction with the neighbourhood"},
        {"sat_public", "Satisfaction with public services"},
        {"sat_transp", "Satisfaction with public transport"},
        {"sat_school", "Satisfaction with local schools"},
        {"sat_care", "Satisfaction with health care"},
        {"sat_safety", "Satisfaction with safety in the area"},
        {"sat_envir", "Satisfaction with the local environment"},
        {"sat_family", "Satisfaction with family life"},
    };
    // mood steps down by 0.35 while it is positive and up by 0.9 otherwise, giving 0.6, 0.25,
    // -0.1, 0.8 and so on over the twelve items; the lowest, about -0.25, still leaves every
    // weight positive.
    double mood = 0.6;
    for (const auto& [name, label] : satisfaction) {
        b.Likert(name, label, mood);
        mood = mood > 0 ? mood - 0.35 : mood + 0.9;
    }

    const std::pair<const char*, const char*> trust[] = {
        {"tr_parl", "Trust in parliament"},      {"tr_gov", "Trust in the government"},
        {"tr_court", "Trust in the courts"},     {"tr_police", "Trust in the police"},
        {"tr_press", "Trust in the press"},      {"tr_council", "Trust in the municipal council"},
        {"tr_neighb", "Trust in neighbours"},    {"tr_people", "Trust in people in general"},
    };
    // confidence runs 1, 1.75, 0.5, 1.25, 0.5, 1.25 and so on; it raises the weights of answers 2
    // and 4 together.
    double confidence = 1;
    for (const auto& [name, label] : trust) {
        b.Coded(name, label, {{1, "No trust at all"}, {2, "Little trust"}, {3, "Some trust"}, {4, "Great trust"}},
                {1, 2 + confidence, 4, 2 + confidence}, true, 2);
        confidence = confidence > 1 ? 0.5 : confidence + 0.75;
    }

    b.Coded("health", "Self-rated health",
            {{1, "Very good"}, {2, "Good"}, {3, "Fair"}, {4, "Poor"}, {5, "Very poor"}}, {25, 40, 22, 10, 3}, true,
            2);
    b.Coded("smoker", "Smokes daily", {{1, "Yes"}, {2, "No"}}, {26, 74});
    b.Number("height", "Body height (cm)", 4, 145, 205, 172, 0, 999);
    b.Number("weightkg", "Body weight (kg)", 4, 42, 150, 76, 0, 999);
    b.Number("distance", "Distance to the nearest town centre (km)", 10, 0.2, 120, 9, 1, SysMissing);
    b.Number("resyears", "Years lived in the municipality", 3, 0, 90, 18, 0, 99);
    b.Coded("tenure", "Ownership of the dwelling",
            {{1, "Owned"}, {2, "Cooperative"}, {3, "Rented"}, {4, "Other"}}, {62, 14, 21, 3});
    b.Coded("internet", "Internet access at home", {{1, "Broadband"}, {2, "Dial-up"}, {3, "None"}}, {38, 25, 37});

    auto& comment = b.AddOther<TDynamicStringVariable>("comment", "Comments of the respondent");
    std::uint32_t commentID = comment.ID;
    comment.Values = [commentID](std::uint32_t i) {
        static const char* const answers[] = {
            "Too many questions about money.", "Good questionnaire.", "The bus goes only twice a day.",
            "Would like to be asked again next time.", "Housing prices are too high here.",
            "Bra undersøkelse!", "The interviewer was very patient."};
        double d = Draw(i, commentID);
        // 80% of cases are empty; the rest map (d - 0.8) / 0.2 onto the seven answers, so d = 0.9
        // gives index 3, and % 7 keeps the index within the array.
        return d < 0.8 ? std::string() : std::string(answers[static_cast<int>((d - 0.8) / 0.2 * 7) % 7]);
    };

    auto& interviewer = b.AddOther<TFixedStringVariable>("intid", "Interviewer", 3);
    std::uint32_t interviewerID = interviewer.ID;
    interviewer.Values = [interviewerID](std::uint32_t i) {
        // Draw stays below 1, so n runs 1 to 40 and the text is I01 to I40, three bytes as Length
        // 3 requires.
        int n = 1 + static_cast<int>(Draw(i, interviewerID) * 40);
        return std::string(n < 10 ? "I0" : "I") + std::to_string(n);
    };
    b.Number("intlength", "Length of the interview (minutes)", 4, 18, 95, 41, 0, SysMissing);
    // weight is created before AddWeighting runs, so its ID and every weighted variable already
    // exist; kommune comes after it and belongs to no variable group.
    auto& weight = b.Number("weight", "Design weight", 10, 0.4, 2.6, 1, 4, SysMissing);
    AddWeighting(dataset, weight);
    AddMunicipality(b);
}

// The background variables, health and housing are weighted by the design
// weight, so that their pages show weighted figures.
void AddWeighting(TDataset& dataset, TNumericVariable& weight) {
    const std::u16string weighted[] = {u"region", u"sex", u"age", u"marital", u"educ", u"employ",
                                       u"incsat", u"health", u"tenure"};
    // Every weighted variable points at the weight's ID; any ExtendedInfo set earlier is replaced.
    const std::string vars = "<Vars><Var ID=\"" + std::to_string(weight.ID) + "\"/></Vars>";
    int count = 0;
    for (const auto& variable : dataset.Variables)
        if (std::find(std::begin(weighted), std::end(weighted), variable->Name) != std::end(weighted)) {
            variable->ExtendedInfo = XmlBlock("<ExtVarInf><Weighting>" + vars + "</Weighting></ExtVarInf>");
            ++count;
        }
    // count is 9 here, since all nine listed variables exist; it is written as UsedAsWeightCount
    // on the weight itself.
    weight.ExtendedInfo =
        XmlBlock("<ExtVarInf><Weighting UsedAsWeightCount=\"" + std::to_string(count) + "\"/></ExtVarInf>");
}

// The widest text a variable's values take in a fixed-column file.
std::uint32_t ColumnWidth(const AVariable& variable, std::uint32_t caseCount) {
    // Starts at 1, so a variable with no values, or only system-missing ones, still gets a column.
    std::size_t width = 1;
    if (auto* numeric = dynamic_cast<const TNumericVariable*>(&variable)) {
        // Decimals of 255 are formatted with 0 places. For example, income 1500000 takes seven
        // characters, and the weight 1.0 with four decimals takes six as 1.0000.
        const int decimals = numeric->Decimals == 255 ? 0 : numeric->Decimals;
        for (std::uint32_t i = 0; numeric->Values && i < caseCount; ++i) {
            double value = numeric->Values(i);
            if (value == SysMissing)
                continue;
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", decimals, value);
            width = std::max(width, std::strlen(text));
        }
    } else if (auto* fixed = dynamic_cast<const TFixedStringVariable*>(&variable)) {
        // Fixed strings use their declared Length and dates a fixed 10, without looking at the
        // values.
        width = fixed->Length;
    } else if (auto* text = dynamic_cast<const TDynamicStringVariable*>(&variable)) {
        // Dynamic strings take the byte length of their longest text.
        for (std::uint32_t i = 0; text->Values && i < caseCount; ++i)
            width = std::max(width, text->Values(i).size());
    } else if (dynamic_cast<const TDateVariable*>(&variable)) {
        width = 10;
    }
    return static_cast<std::uint32_t>(width);
}

// One record per case with every variable in its own columns, one after the
// other, each as wide as its widest value: the layout the fixed-column
// exports (fixed ASCII with SPSS syntax or a SAS program) need.
void AddColumnLayout(TDataset& dataset) {
    // Columns are 1-based and follow each other without gaps: respid's values 1 to 2400 are four
    // characters wide, so region starts at column 5.
    std::uint32_t column = 1;
    for (const auto& variable : dataset.Variables) {
        variable->SourceRecord = 1;
        variable->StartColumn = column;
        variable->Width = ColumnWidth(*variable, dataset.CaseCount);
        column += variable->Width;
    }
}

// Both ends are included: Range(17, 28) gives the twelve IDs 17 to 28.
std::vector<std::string> Range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::string> ids;
    for (std::uint32_t id = first; id <= last; ++id)
        ids.push_back(std::to_string(id));
    return ids;
}

// The Text gets no link; Definition, Universe and Notes stay empty unless the caller sets them.
TVarGroupDef Group(const std::string& id, const std::string& type, const std::string& label,
                   const std::string& text, std::vector<std::string> vars, std::vector<std::string> groups = {}) {
    TVarGroupDef group;
    group.ID = id;
    group.Type = type;
    group.Label = label;
    group.Text = {text, "", "", ""};
    group.Vars = std::move(vars);
    group.Groups = std::move(groups);
    return group;
}

void AddVarGroups(TStudy& study) {
    TVarGroups groups;
    // Member IDs are the builder's IDs in AddVariables order (2 region to 9 children, without 6
    // intdate), so adding or moving a variable there shifts them; kommune, ID 49, is in no group.
    TVarGroupDef demography = Group("demography", "section", "Demography",
                                    "Who the respondents are and where they live", {"2", "3", "4", "5", "7", "8", "9"});
    demography.Definition = {"Background variables asked first in every interview",
                             "http://nda.example.org/117/demography", "Demography", "definition"};
    demography.Universe = TUniverse{{"All respondents", "", "", ""}, "TRUE"};
    TVarGroupDef work = Group("work", "section", "Work and income", "Education, occupation and income",
                              {"10", "11", "12", "13"}, {"income"});
    TVarGroupDef income = Group("income", "subject", "Income", "Personal and household income", {"14", "15", "16"});
    income.Universe = TUniverse{{"Respondents who reported an income", "", "", ""}, "TRUE"};
    income.Notes = {"Incomes above 1,500,000 NOK are top-coded.", "", "", ""};
    // living nests satisfaction, trust and health, and work nests income; only the four sections
    // in groups.Groups are top-level.
    TVarGroupDef living = Group("living", "section", "Living conditions", "How the respondents live",
                                {"41", "42", "43", "44"}, {"satisfaction", "trust", "health"});
    TVarGroupDef satisfaction =
        Group("satisfaction", "grid", "Satisfaction", "Satisfaction with areas of life", Range(17, 28));
    TVarGroupDef trust = Group("trust", "grid", "Trust in institutions", "Trust in institutions and people",
                               Range(29, 36));
    TVarGroupDef health = Group("health", "subject", "Health", "Health and lifestyle", Range(37, 40));
    TVarGroupDef interview = Group("interview", "other", "Interview", "Facts about the interview",
                                   {"1", "6", "45", "46", "47", "48"});
    groups.Defs = {demography, work, income, living, satisfaction, trust, health, interview};
    groups.Groups = {"demography", "work", "living", "interview"};
    study.VarGroups = VarGroupsBlock(groups);
}

// All five defs carry descriptions, so each gets its own description block and the empty ResID is
// never used; website is reachable only from the top-level list.
void AddResources(TStudy& study) {
    TExternalResources resources;
    resources.GroupDefs.push_back({"instruments", "Field instruments", "Questionnaires and show cards", {},
                                   {"q-en", "q-no", "cards"}});
    resources.GroupDefs.push_back({"reports", "Reports", "Method and field reports", {}, {"fieldreport"}});
    auto description = [](const std::string& attributes, const std::string& title, const std::string& body) {
        return XmlTextBlock("<ResourceDescription Version=\"1.02\" " + attributes + "><Titles><Title>" + title +
                            "</Title></Titles>" + body + "</ResourceDescription>");
    };
    const std::string creators = "<Creators><Creator>Regional Statistics Office</Creator></Creators>";
    // The TExtResDef braces take ID, Label, Description, ResID and FileID in that order.
    TExtResDef english{"q-en", "Questionnaire (English)",
                       description("ID=\"RLCS-Q-EN\" ResourceType=\"FILE\" File=\"docs/questionnaire-en.pdf\"",
                                   "Questionnaire of the Regional Living Conditions Survey 2004",
                                   creators + "<Dates><Date Year=\"2004\" Month=\"1\"/></Dates>"
                                              "<Languages><Language>en</Language></Languages>"
                                              "<Description><Abstract>The English translation of the field "
                                              "questionnaire.</Abstract></Description>"),
                       "", "0"};
    TExtResDef norwegian{"q-no", "Questionnaire (Norwegian)",
                         description("ID=\"RLCS-Q-NO\" ResourceType=\"FILE\" File=\"docs/questionnaire-no.pdf\"",
                                     "Spørreskjema Levekår i regionene 2004",
                                     creators + "<Dates><Date Year=\"2004\" Month=\"1\"/></Dates>"
                                                "<Languages><Language>no</Language></Languages>"),
                         "", "0"};
    TExtResDef cards{"cards", "Show cards",
                     description("ID=\"RLCS-CARDS\" URI=\"http://nda.example.org/117/showcards.pdf\"",
                                 "Show cards used in the interviews", creators + "<Status>final</Status>"),
                     "", "0"};
    TExtResDef fieldReport{"fieldreport", "Field report",
                           description("ID=\"RLCS-FR\" URI=\"http://nda.example.org/117/fieldreport.pdf\"",
                                       "Field report of the Regional Living Conditions Survey 2004",
                                       creators + "<Dates><Date Year=\"2004\" Month=\"9\"/></Dates>"
                                                  "<Description><Abstract>Response rates, interviewer work and "
                                                  "contact attempts.</Abstract></Description>"),
                           "", "0"};
    TExtResDef website{"website", "Survey web site",
                       description("ID=\"RLCS-WEB\" URI=\"http://nda.example.org/117/\"",
                                   "Regional Living Conditions Survey on the web", ""),
                       "", "0"};
    resources.Defs = {english, norwegian, cards, fieldReport, website};
    resources.Groups = {"instruments", "reports"};
    resources.Resources = {"website"};
    SetExternalResources(study, resources);
}

} // namespace

TStudy SampleStudy() {
    TStudy study;
    // The dataset must exist before AddVariables, and AddColumnLayout must follow it, because the
    // widths come from the value functions.
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.ID = 1;
    dataset.CaseCount = CaseCount;
    AddVariables(dataset);
    AddColumnLayout(dataset);
    AddFullDocumentation(study);
    dataset.FileDescription = FullFileDescription("rlcs2004.dat");
    // The groups come after the variables whose IDs they list.
    AddVarGroups(study);
    AddResources(study);
    AddTemplates(study);
    AddResDescTemplates(study);
    return study;
}

} // namespace StudyWriter
