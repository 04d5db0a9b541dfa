// What the target formats demand of names and missing values: name repair,
// reserved words, the SPSS missing-value reduction, and Stata's extended
// missing values with their bit patterns.
#include "ExportFixture.h"

#include "export/NameRepair.h"
#include "export/spss/SpssMissingValues.h"
#include "export/spss/SpssNames.h"
#include "export/stata/StataMissing.h"
#include "export/stata/StataNames.h"
#include "export/text/NumberText.h"
#include "foundation/StopRequest.h"
#include "foundation/StringUtils.h"
#include "foundation/Tracker.h"

#include <gmock/gmock.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <strings.h>

using namespace KVTstatExport;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

bool NoReservedWords(const char*) { return false; }

struct TRule {
    const char* format;
    TReservedWordTest test;
    std::uint32_t maxLength;
    const char* firstExtra;
    const char* otherExtra;
    char firstReplacement;
    char otherReplacement;
};

const TRule SpssSystemFile{"sav", IsSpssReservedWord, 64, "@", "@$#", '@', '_'};
const TRule SpssPortable{"por", IsSpssReservedWord, 8, "@", "@$#", '@', '_'};
const TRule Stata{"dta", IsStataReservedWord, 32, "_", "_", '_', '_'};
const TRule FixedFormat{"dat", NoReservedWords, 8, "_", "_", '_', '_'};

// The names a writer with the rule gives descriptions proposed with Names.
std::vector<std::string> Repaired(const TRule& rule, const std::vector<std::string>& names) {
    KVTstat::TNewVarInfoList variables;
    for (std::size_t i = 0; i < names.size(); ++i)
        variables.push_back(NumVar("v" + std::to_string(i)));
    TDatasetFile data(0, variables);
    TRecordingWriter writer(*data);
    writer.OnFixVarNames = [&](TRecordingWriter& w) {
        for (std::uint32_t n = 1; n <= w.DescCount(); ++n)
            w.Desc(n).SetName(names[n - 1]);
        MakeNamesLegal(w, rule.test, rule.maxLength, rule.firstExtra, rule.otherExtra, rule.firstReplacement,
                       rule.otherReplacement);
    };
    EXPECT_EQ(writer.Run(), 0);
    std::vector<std::string> result;
    for (const VarDesc& desc : writer.HeaderDescs)
        result.push_back(desc.Name);
    return result;
}

} // namespace

TEST(NameRepair, NamesBecomeLegalAndUniqueForTheirFormat) {
    struct TCase {
        const TRule& rule;
        std::vector<std::string> names;
        std::vector<std::string> repaired;
    };
    const std::vector<TCase> cases = {
        {SpssSystemFile, {"by", "2x", "a.b", "All", "ok$#"}, {"@by", "@x", "a_b", "@All", "ok$#"}},
        // The first is tested against the second before that is repaired.
        {SpssSystemFile, {"a.b", "a_b"}, {"a_b1", "a_b"}},
        {SpssSystemFile, {"x\xE9y", " pad "}, {"x_y", "pad"}},
        {SpssPortable, {"with", "variable12"}, {"@with", "variable"}},
        {FixedFormat, {"longname1", "longname2", "longname3"}, {"longname", "longnam1", "longnam2"}},
        {FixedFormat, {"", "", "", "ab"}, {"v1", "v2", "v3", "ab"}},
        {FixedFormat, {"V1", "v1"}, {"V11", "v1"}},
        {Stata, {"_all", "if", "e", "1st", "x-y", "byte2"}, {"__all", "_if", "_e", "_st", "x_y", "byte2"}},
        {Stata, {"str1", "STR244", "strL", "str245", "str01"}, {"_str1", "_STR244", "_strL", "str245", "str01"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Repaired(c.rule, c.names), c.repaired) << c.rule.format << ": " << ::testing::PrintToString(c.names);
}

TEST(NameRepair, SuffixesShortenTheNameOnceTheyNeedMoreRoom) {
    std::vector<std::string> names(12, "longname");
    std::vector<std::string> repaired = Repaired(FixedFormat, names);
    // The first eleven are tested while a later "longname" still exists.
    EXPECT_EQ(repaired[0], "longnam1");
    EXPECT_EQ(repaired[9], "longna10");
    EXPECT_EQ(repaired[11], "longname");
    std::set<std::string> distinct(repaired.begin(), repaired.end());
    EXPECT_EQ(distinct.size(), repaired.size());
}

// The rule's numbers stop at 99999; where all of them are taken the numbering
// goes on, since a name left as it stands would clash.
TEST(NameRepair, NumberingGoesOnWhereTheRulesNumbersAreAllTaken) {
    std::vector<std::string> names = {"a", "A"};
    for (int k = 1; k <= 99999; ++k)
        names.push_back("a" + std::to_string(k));
    const std::vector<std::string> repaired = Repaired(FixedFormat, names);
    EXPECT_EQ(repaired[0], "a100000");
    EXPECT_EQ(repaired[1], "A");
    EXPECT_EQ(repaired.back(), "a99999");
}

namespace {

// The repair as the rule states it: every name compared with every other one.
std::vector<std::string> RepairedOneByOne(const TRule& rule, std::vector<std::string> names) {
    const auto clashes = [&names](std::size_t i) {
        for (std::size_t j = 0; j < names.size(); ++j)
            if (j != i && ::strcasecmp(names[j].c_str(), names[i].c_str()) == 0)
                return true;
        return false;
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string& name = names[i];
        if (name.empty())
            name = "v" + std::to_string(i + 1);
        if (rule.test(name.c_str()))
            name.insert(name.begin(), rule.firstReplacement);
        if (!std::isalpha(static_cast<unsigned char>(name[0])) && !std::strchr(rule.firstExtra, name[0]))
            name[0] = rule.firstReplacement;
        for (std::size_t k = 1; k < name.size(); ++k)
            if (!std::isalnum(static_cast<unsigned char>(name[k])) && !std::strchr(rule.otherExtra, name[k]))
                name[k] = rule.otherReplacement;
        name.resize(std::min<std::size_t>(name.size(), rule.maxLength));
        std::size_t base = name.size();
        for (int k = 1; k <= 99999 && clashes(i); ++k) {
            const std::string suffix = std::to_string(k);
            if (suffix.size() + base - 1 >= rule.maxLength && base > 1)
                --base;
            name = name.substr(0, base) + suffix;
            name.resize(std::min<std::size_t>(name.size(), rule.maxLength));
        }
    }
    return names;
}

} // namespace

// Many names of one stem, among names that the numbering gives too and the
// same stems in other cases. Under the last rule "x1" is reserved: a later
// "X1" is repaired to "_X1" and frees the number 1 of the stem "x".
TEST(NameRepair, ClashingStemsGetTheNumbersOfTheRuleOneByOne) {
    const TRule reservedX1{
        "x1 reserved", [](const char* name) { return ::strcasecmp(name, "x1") == 0; }, 8, "_", "_", '_', '_'};
    const std::vector<std::string> pool = {"longname", "LongName",  "longname9", "longnam1", "longnam3", "longna12",
                                           "longn123", "long-name", "x",         "X1",       "x2",       "v3",
                                           "1x",       "with",      "_",         "e"};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::string> names(150);
        for (std::string& name : names)
            name = pool[random() % pool.size()];
        for (const TRule* rule : {&FixedFormat, &SpssPortable, &Stata, &reservedX1})
            EXPECT_EQ(Repaired(*rule, names), RepairedOneByOne(*rule, names)) << rule->format << ", seed " << seed;
    }
}

namespace {

// The letters a to g joined by "." or "_", the case of each letter and the
// choice of each separator taken from the bits of I: names that differ
// without regard to case and meet once "." becomes "_".
std::string MeetingName(unsigned i) {
    std::string name;
    for (unsigned j = 0; j < 7; ++j) {
        if (j > 0)
            name += (i >> (j - 1)) & 1 ? '.' : '_';
        name += static_cast<char>(((i >> j) & 1 ? 'A' : 'a') + j);
    }
    return name;
}

std::string Item(unsigned i) {
    char name[16];
    std::snprintf(name, sizeof name, "item%06u_a", i);
    return name;
}

} // namespace

// Names that meet only once repaired: the same letters in other cases with
// "." where others have "_", names of one prefix of 8 characters, and names
// that the numbering gives, some of them reserved words (Stata's str1 is, so
// its name is given up again). Each rule numbers them as it states, one by
// one, and no two come out alike.
TEST(NameRepair, NamesThatMeetOnceRepairedAreNumberedByTheRule) {
    std::vector<std::string> meeting, prefixes, mixed;
    for (unsigned i = 0; i < 64; ++i)
        meeting.push_back(MeetingName(i * 3));
    for (unsigned i = 0; i < 90; ++i)
        prefixes.push_back(Item(i * 7));
    for (unsigned i = 0; i < 40; ++i) {
        mixed.push_back(MeetingName(i));
        mixed.push_back(Item(i * 13));
    }
    for (const char* name : {"str", "STR", "str1", "Str2", "Str", "str3", "a_b_c_d1", "A.b_c_d2", "item0001"})
        mixed.push_back(name);
    for (const auto& [what, names] : {std::pair{"meeting", meeting}, {"prefixes", prefixes}, {"mixed", mixed}}) {
        for (const TRule* rule : {&SpssSystemFile, &SpssPortable, &Stata, &FixedFormat}) {
            const std::vector<std::string> repaired = Repaired(*rule, names);
            EXPECT_EQ(repaired, RepairedOneByOne(*rule, names)) << what << ", " << rule->format;
            std::set<std::string> distinct;
            for (const std::string& name : repaired)
                distinct.insert(UpperAscii(name));
            EXPECT_EQ(distinct.size(), names.size()) << what << ", " << rule->format;
        }
    }
}

namespace {

int ReservedWordTests = 0;

// Asks for a stop while the third name is tested.
bool StopAtTheThirdName(const char*) {
    if (++ReservedWordTests == 3)
        Shell::RequestStop();
    return false;
}

} // namespace

// A request to stop ends the repair before the next name: the names after it
// stay as they were.
TEST(NameRepair, AStopEndsTheRepairBeforeTheNextName) {
    const TRule stopping{"stopping", StopAtTheThirdName, 8, "_", "_", '_', '_'};
    TDatasetFile data(0, {NumVar("v1"), NumVar("v2"), NumVar("v3"), NumVar("v4"), NumVar("v5")});
    TRecordingWriter writer(*data);
    writer.OnFixVarNames = [&](TRecordingWriter& w) {
        for (std::uint32_t n = 1; n <= w.DescCount(); ++n)
            w.Desc(n).SetName("a.b" + std::to_string(n));
        MakeNamesLegal(w, stopping.test, stopping.maxLength, stopping.firstExtra, stopping.otherExtra,
                       stopping.firstReplacement, stopping.otherReplacement);
    };
    ReservedWordTests = 0;
    EXPECT_THROW(writer.Run(), Shell::TStopRequest);
    Shell::ClearStopRequest();
    EXPECT_EQ(ReservedWordTests, 3);
    EXPECT_EQ(writer.Desc(3).Name, "a_b3");
    EXPECT_EQ(writer.Desc(4).Name, "a.b4");
    EXPECT_TRUE(writer.HeaderDescs.empty());
}

TEST(ReservedWords, WholeNamesWithoutRegardToCase) {
    for (const char* word : {"with", "WITH", "With", "all", "to", "Ne"})
        EXPECT_TRUE(IsSpssReservedWord(word)) << word;
    for (const char* word : {"", "withx", "_all", "byte", "T"})
        EXPECT_FALSE(IsSpssReservedWord(word)) << word;
    for (const char* word : {"with", "WITH", "_ALL", "e", "E", "_skip", "Using", "str1", "STR9", "Str244", "strL", "STRl"})
        EXPECT_TRUE(IsStataReservedWord(word)) << word;
    for (const char* word : {"", "all", "by", "ee", "to", "str", "str0", "str01", "str245", "str1x", "strLL", "s1"})
        EXPECT_FALSE(IsStataReservedWord(word)) << word;
}

namespace {

VarMissInfo Missing(std::vector<KVTstat::TMissing> values) {
    VarMissInfo info;
    info.Values = std::move(values);
    return info;
}

} // namespace

// The reduction in the words of an SPSS command file, and what it left out.
std::string SpssText(const TSpssMissingValues& reduced) {
    using R = TSpssMissingValues;
    std::vector<std::string> items;
    const std::string low = NumberText(reduced.Low), high = NumberText(reduced.High);
    switch (reduced.Range) {
    case R::CLOSED: items.push_back(low + " THRU " + high); break;
    case R::LOWEST_THRU: items.push_back("LO THRU " + high); break;
    case R::THRU_HIGHEST: items.push_back(low + " THRU HI"); break;
    case R::LOWEST_THRU_HIGHEST: items.push_back("LO THRU HI"); break;
    case R::NO_RANGE: break;
    }
    for (double value : reduced.Values)
        items.push_back(NumberText(value));
    for (const std::string& text : reduced.Strings)
        items.push_back("'" + text + "'");
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : "; ") + item;
    for (const std::string& item : reduced.LeftOut)
        text += " | left out " + item;
    return text;
}

TEST(SpssMissing, MergedToWhatTheReaderCountsAndWhatIsLeftOutSaid) {
    using M = KVTstat::TMissing;
    const int D = KVTstat::DISCRETE, I = KVTstat::INTERVAL, GE = KVTstat::GREATER_EQUAL, LE = KVTstat::LESS_EQUAL;
    const double lowest = std::numeric_limits<double>::lowest();
    const struct {
        std::vector<M> definitions;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{M(D, 1), M(D, 2), M(D, 3)}, "1; 2; 3"},
        {{M(D, 1), M(D, 2), M(D, 1)}, "1; 2"},
        {{M(I, 10), M(I, 20), M(D, 99)}, "10 THRU 20; 99"},
        // Nested and overlapping ranges become one; a value inside a range is the range's.
        {{M(LE, 90), M(LE, 99), M(D, 100)}, "LO THRU 99; 100"},
        {{M(I, 1), M(I, 10), M(GE, 5)}, "1 THRU HI"},
        {{M(D, 99), M(GE, 90), M(D, -1)}, "90 THRU HI; -1"},
        {{M(I, 1), M(I, 5), M(D, 3)}, "1 THRU 5"},
        {{M(LE, 5), M(GE, 3)}, "LO THRU HI"},
        {{M(GE, lowest)}, "LO THRU HI"},
        {{M(I, 5), M(I, 5), M(D, 7)}, "5; 7"},
        // More than SPSS holds: the first definition's range stays.
        {{M(LE, 0), M(GE, 90)}, "LO THRU 0 | left out 90 THRU HIGHEST"},
        {{M(I, 1), M(I, 5), M(LE, -3)}, "1 THRU 5 | left out LOWEST THRU -3"},
        {{M(D, 50), M(LE, 10), M(D, 60)}, "LO THRU 10; 50 | left out 60"},
        // An interval without its upper bound, or upside down, makes nothing missing.
        {{M(D, 5), M(I, 7)}, "5"},
        {{M(I, 9), M(I, 1)}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpssText(ReduceMissingForSpss(Missing(c.definitions))), c.expected) << c.expected;
    VarMissInfo strings;
    // A left-out text is named as the warning names texts, on one line.
    for (const char* text : {"a", "b", "c", "d\t\x7f", "  "})
        strings.Strings.emplace_back(KVTstat::DISCRETE, text);
    EXPECT_EQ(SpssText(ReduceMissingForSpss(strings)), R"('a'; 'b'; 'c' | left out 'd\t\x7f' | left out 2 blanks)");
}

// A command file says LO only as a range, LO THRU LO, which takes the place
// of the one range SPSS holds beside one value; the other files hold LO as a value.
TEST(SpssMissing, LoAloneIsTheRangeOfACommandFile) {
    using M = KVTstat::TMissing;
    const int D = KVTstat::DISCRETE, I = KVTstat::INTERVAL, GE = KVTstat::GREATER_EQUAL;
    const double lo = std::nextafter(std::numeric_limits<double>::lowest(), 0.0);
    const std::string LO = NumberText(lo);
    const struct {
        std::vector<M> definitions;
        std::string file, commandFile;
    } cases[] = {
        {{M(D, lo)}, LO, LO + " THRU " + LO},
        {{M(D, 95), M(D, lo), M(D, 0)}, "95; " + LO + "; 0", LO + " THRU " + LO + "; 95 | left out 0"},
        {{M(I, 1), M(I, 5), M(D, lo)}, "1 THRU 5; " + LO, "1 THRU 5 | left out " + LO},
        {{M(D, lo), M(GE, 90), M(D, 5)},
         "90 THRU HI; " + LO + " | left out 5",
         LO + " THRU " + LO + "; 5 | left out 90 THRU HIGHEST"},
        {{M(D, 1), M(D, 2), M(D, 3)}, "1; 2; 3", "1; 2; 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpssText(ReduceMissingForSpss(Missing(c.definitions))), c.file) << c.file;
        EXPECT_EQ(SpssText(ReduceMissingForSpss(Missing(c.definitions), true)), c.commandFile) << c.commandFile;
    }
}

TEST(StataMissing, CodesFollowTheFileFormatsBitPatterns) {
    struct TCase {
        std::uint8_t type;
        char letter;
        double code;
    };
    const auto floatBits = [](std::uint32_t bits) { return static_cast<double>(std::bit_cast<float>(bits)); };
    const auto doubleBits = [](std::uint64_t bits) { return std::bit_cast<double>(bits); };
    const std::vector<TCase> cases = {
        {STATA_BYTE, '.', 101},
        {STATA_BYTE, 'a', 102},
        {STATA_BYTE, 'Z', 127},
        {STATA_INT, '.', 32741},
        {STATA_INT, 'A', 32742},
        {STATA_INT, 'z', 32767},
        {STATA_LONG, '.', 2147483621},
        {STATA_LONG, 'b', 2147483623},
        {STATA_LONG, 'Z', 2147483647},
        {STATA_FLOAT, '.', floatBits(0x7F000000)},
        {STATA_FLOAT, 'a', floatBits(0x7F000800)},
        {STATA_FLOAT, 'z', floatBits(0x7F00D000)},
        {STATA_DOUBLE, '.', doubleBits(0x7FE0000000000000)},
        {STATA_DOUBLE, 'a', doubleBits(0x7FE0010000000000)},
        {STATA_DOUBLE, 'Z', doubleBits(0x7FE01A0000000000)},
        {STATA_DOUBLE, '[', doubleBits(0x7FE0000000000000)},
        {0, 'a', doubleBits(0x7FE0010000000000)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StataMissingCode(c.type, c.letter), c.code) << int(c.type) << " " << c.letter;
    EXPECT_EQ(StataSysMissCode(STATA_INT), 32741);
    EXPECT_EQ(StataSysMissCode(7), doubleBits(0x7FE0000000000000));
    EXPECT_EQ(StataMissingCode(STATA_FLOAT, 'a'), 1.7014118346046923e38 + std::ldexp(1.0, 127 - 23 + 11));
}

TEST(StataMissing, RecodesGiveLettersInRegistrationOrderAndTheFirstWins) {
    AZmissing none;
    none.SetStorageType(STATA_BYTE);
    EXPECT_EQ(none.Recode(7, true), 101);
    EXPECT_EQ(none.Recode(3.5, false), 3.5);

    AZmissing recodes;
    recodes.SetStorageType(STATA_INT);
    for (int i = 0; i < 34; ++i)
        recodes.AddRecode(-1 - i, "l\xC3\xA9");
    recodes.AddRecode(-1, "again");
    EXPECT_EQ(recodes.Count(), 35);
    EXPECT_EQ(recodes.GetRecodes()[0].Letter, 'A');
    EXPECT_EQ(recodes.GetRecodes()[0].Label, "l\xC3\xA9");
    EXPECT_EQ(recodes.GetRecodes()[25].Letter, 'Z');
    EXPECT_EQ(recodes.Recode(-1, true), 32742);  // .a, the first registration
    EXPECT_EQ(recodes.Recode(-26, true), 32767); // .z
    EXPECT_EQ(recodes.Recode(-27, true), 32741); // the 27th: "."
    EXPECT_EQ(recodes.Recode(-33, true), 32741); // never ".a" again
    EXPECT_EQ(recodes.Recode(-99, true), 32741);
    EXPECT_EQ(recodes.Recode(3.5, false), 3.5);
    recodes.AddRecode(-50, "late");
    EXPECT_EQ(recodes.Recode(-50, true), 32741);
}
