// Conversion descriptions: names given by the collection, widths and kinds,
// missing-value tests, automatic recodes and the storage types of the older
// system file; and the descriptions the export builds from a dataset.
#include "ExportFixture.h"

#include "export/VarCollection.h"
#include "export/VarDesc.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/Categories.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace KVTstatExport;
using ::testing::ElementsAre;

namespace {

// Shorthand for the system-missing value; in the case tables below it also marks "none".
const double SysMis = KVTstat::SysMissValue;

// Descriptions are numbered from 1 to DescCount.
std::vector<std::string> Names(const VarCollection& collection) {
    std::vector<std::string> names;
    for (std::uint32_t n = 1; n <= collection.DescCount(); ++n)
        names.push_back(collection.Desc(n).Name);
    return names;
}

// A numeric description with the given range and decimals, as StorageType and ComputeMissingCode
// read them.
VarDesc Numeric(double min, double max, std::uint32_t decimals = 0) {
    VarDesc desc;
    desc.Kind = VarDesc::NUMERIC;
    desc.Min = min;
    desc.Max = max;
    desc.Decimals = decimals;
    return desc;
}

} // namespace

TEST(VarCollection, AddDescMakesNamesLegalAndUnique) {
    VarCollection collection;
    // "AGE" repeats "age" apart from case and becomes V2, after its position. "2nd-var" loses its
    // leading digit and its hyphen. The blank and empty names become V4 and V5.
    for (const char* name : {"age", "AGE", "2nd-var", "  ", "", "V6", "abcdefghijklmnopqrstuvwxyz0123456-789"})
        collection.AddDesc(name, "");
    // The 7th name is cut to 32 characters before the hyphen is dropped.
    EXPECT_THAT(Names(collection),
                ElementsAre("age", "V2", "ndvar", "V4", "V5", "V6", "abcdefghijklmnopqrstuvwxyz012345"));
    // V5 is taken before the sixth, empty name arrives, which still gets V6, the number of its
    // position. The seventh gets V7 and becomes the current one.
    VarCollection taken;
    for (const char* name : {"a", "b", "c", "d", "V5", ""})
        taken.AddDesc(name, "");
    EXPECT_EQ(taken.Desc(6).Name, "V6");
    taken.AddDesc("", "");
    EXPECT_EQ(taken.Desc(7).Name, "V7");
    EXPECT_EQ(taken.GetCurrent(), 7u);
    // The search for a free number goes on where the last one ended.
    VarCollection blocked;
    for (const char* name : {"", "V3", "", "", "V6", "v7", "", ""})
        blocked.AddDesc(name, "");
    // The third name finds V3 taken and gets V4, so the fourth goes on to V5. The seventh finds v7
    // taken regardless of case and gets V8, so the eighth gets V9.
    EXPECT_THAT(Names(blocked), ElementsAre("V1", "V3", "V4", "V5", "V6", "v7", "V8", "V9"));
}

TEST(VarCollection, SetCurrentCreatesOnlyWhenAsked) {
    VarCollection collection;
    // Without auto-creation SetCurrent answers 1 for a position with no description, as it does
    // for 0.
    EXPECT_EQ(collection.SetCurrent(0), 1);
    EXPECT_EQ(collection.SetCurrent(2), 1);
    collection.SetAutoCreate(true);
    // With auto-creation, positions up to 3 are filled with generated names and the answer is 0.
    EXPECT_EQ(collection.SetCurrent(3), 0);
    EXPECT_THAT(Names(collection), ElementsAre("V1", "V2", "V3"));
    collection.Clear();
    EXPECT_EQ(collection.DescCount(), 0u);
    collection.AddDesc("", "");
    EXPECT_EQ(collection.Desc(1).Name, "V1");
    // Position 2 holds no description after Clear and a single AddDesc.
    EXPECT_FALSE(collection.IsNameUnique(2));
}

TEST(VarDesc, CopiesCarryEverythingButTheWriterHandle) {
    // The constructor trims the name but keeps the label's blanks.
    VarDesc desc("  name ", "  label  ");
    EXPECT_EQ(desc.Name, "name");
    EXPECT_EQ(desc.Label, "  label  ");
    desc.SetTypeLetter('N', 7);
    desc.SetMeasure(3);
    desc.AddLongStringLength(5);
    desc.AddLongStringLength(0);
    // Lengths 5, 0 and 255 lead to a TextSize of 263.
    desc.AddLongStringLength(255);
    desc.AddCategory(KVTstat::TCategory(1, TUnicode("one")));
    desc.WriterHandle.Value = 42;
    // The copy keeps every field but the writer handle, which starts at 0; Clear resets it too.
    VarDesc copy = desc;
    EXPECT_EQ(copy.TypeLetter, 'N');
    EXPECT_EQ(copy.CarriedCode, 7);
    EXPECT_EQ(copy.Measure, 3);
    EXPECT_EQ(copy.TextSize, 263);
    EXPECT_EQ(copy.Categories.Count(), 1);
    EXPECT_EQ(copy.WriterHandle.Value, 0u);
    desc.Clear();
    EXPECT_EQ(desc.WriterHandle.Value, 0u);
    EXPECT_EQ(desc.Categories.Count(), 0);
}

TEST(VarDesc, ShortStringsWiderThan20BecomeLong) {
    VarDesc desc;
    desc.Kind = VarDesc::SHORT_STRING;
    desc.SetWidth(20);
    EXPECT_EQ(desc.Kind, VarDesc::SHORT_STRING);
    // Widths up to 20 keep a short string; 21 turns it into a long one.
    desc.SetWidth(21);
    EXPECT_EQ(desc.Kind, VarDesc::LONG_STRING);
}

TEST(VarDesc, MissingValueTests) {
    VarDesc desc;
    desc.AddMissing({KVTstat::INTERVAL, 10});
    desc.AddMissing({KVTstat::DISCRETE, 20}); // the interval's upper bound
    desc.AddMissing({KVTstat::DISCRETE, 99});
    desc.AddMissing({KVTstat::NONE, 5});
    // The NONE entry is dropped, and 10 with 20 form one range from 10 to 20.
    EXPECT_EQ(desc.Missing.Values.size(), 3u);
    struct TCase {
        double value;
        bool missing;
    };
    for (const TCase& c : std::vector<TCase>{{10, true},
                                             {15, true},
                                             {20, true},
                                             {99, true},
                                             {SysMis, true},
                                             {std::nan(""), true},
                                             {-HUGE_VAL, true},
                                             {21, false},
                                             {9.99, false}})
        EXPECT_EQ(desc.IsMissingValue(c.value), c.missing) << c.value;

    VarDesc open;
    open.AddMissing({KVTstat::GREATER_EQUAL, 90});
    open.AddMissing({KVTstat::LESS_EQUAL, -1});
    open.AddMissing({KVTstat::INTERVAL, 40}); // no upper bound: ignored
    for (const TCase& c : std::vector<TCase>{{90, true}, {1e6, true}, {-1, true}, {0, false}, {40, false}})
        EXPECT_EQ(open.IsMissingValue(c.value), c.missing) << c.value;

    VarDesc text;
    // String missing values match exactly: case and trailing blanks count, and with none declared
    // even the empty text is valid.
    EXPECT_FALSE(text.IsMissingString(""));
    text.AddStringMissing("NA");
    EXPECT_TRUE(text.IsMissingString("NA"));
    EXPECT_FALSE(text.IsMissingString("na"));
    EXPECT_FALSE(text.IsMissingString("NA "));
}

TEST(VarDesc, AutomaticRecodeFollowsByteOrder) {
    VarDesc desc;
    EXPECT_EQ(desc.RecodeValue("anything"), 0); // empty table
    for (const char* text : {"a", "ab", " B ", "a", "", "\xC3\xA9"})
        EXPECT_EQ(desc.AddRecodeValue(text), 0);
    // The repeated "a" and the empty text aren't stored, leaving 4 texts.
    EXPECT_EQ(desc.Recode.Count(), 4);
    struct TCase {
        const char* text;
        double code;
    };
    // Codes follow the byte order of the trimmed texts: " B " as B comes before a, ab follows a,
    // and the two-byte é, with its high first byte, is last. Lookups trim too, so " ab " finds 3.
    for (const TCase& c : std::vector<TCase>{
             {"B", 1}, {"a", 2}, {"ab", 3}, {"\xC3\xA9", 4}, {" ab ", 3}, {"", SysMis}, {"   ", SysMis}, {"zz", SysMis}})
        EXPECT_EQ(desc.RecodeValue(c.text), c.code) << c.text;
    // Texts added after the codes were given stay without one.
    desc.AddRecodeValue("c");
    EXPECT_EQ(desc.RecodeValue("c"), SysMis);
    // The categories pair each code, as text, with its recoded text as the label.
    KVTstat::TCategories categories = desc.Recode.ToCategories();
    ASSERT_EQ(categories.Count(), 4);
    EXPECT_EQ(categories.Get(0).GetValue(), "1");
    EXPECT_EQ(categories.Get(3).GetLabel().GetValue(), "\xC3\xA9");
}

TEST(VarDesc, RecodeTableRefusesMoreThanAMillionTexts) {
    VarDesc desc;
    for (int i = 0; i < 1000000; ++i)
        ASSERT_EQ(desc.AddRecodeValue(std::to_string(i)), 0);
    // Once a million texts are held, a known text still succeeds, but a new one returns 1.
    EXPECT_EQ(desc.AddRecodeValue("0"), 0);
    EXPECT_EQ(desc.AddRecodeValue("x"), 1);
}

TEST(VarDesc, RecodedMissingStringsWidenTheCodeWidth) {
    VarDesc desc;
    desc.Kind = VarDesc::SHORT_STRING;
    desc.Recoded = true;
    for (int i = 0; i < 12; ++i)
        desc.AddRecodeValue("t" + std::to_string(100 + i));
    desc.AddStringMissing("t111");
    desc.AddStringMissing("none");
    desc.RecodeMissingStrings();
    // Only t111, which has a code, is carried over as missing, with its code 12; "none" has no
    // code and is dropped.
    ASSERT_EQ(desc.RecodedMissing.Values.size(), 1u);
    EXPECT_EQ(desc.RecodedMissing.Values[0].Value, 12);
    desc.AdjustWidthForRecode();
    // Two digits are enough for the codes.
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.CodeWidth, 2);
    desc.ComputeMissingCode();
    EXPECT_EQ(desc.MissingCode, 14);
}

TEST(VarDesc, MissingCodeByKind) {
    struct TCase {
        std::uint32_t kind;
        double max;
        double code;
    };
    // A numeric maximum of 41 gives 42, one above it. A maximum of 0 or below, or system-missing,
    // gives 1e30. Strings and dates get 99999999.
    for (const TCase& c : std::vector<TCase>{{VarDesc::SHORT_STRING, 5, 99999999},
                                             {VarDesc::LONG_STRING, 5, 99999999},
                                             {VarDesc::DATE, 5, 99999999},
                                             {VarDesc::NUMERIC, 41, 42},
                                             {VarDesc::NUMERIC, 0, 1e30},
                                             {VarDesc::NUMERIC, -3, 1e30},
                                             {VarDesc::NUMERIC, SysMis, 1e30},
                                             // Never on a value: above every maximum, where
                                             // "plus 1" rounds back, the next double.
                                             {VarDesc::NUMERIC, 9007199254740992.0, 9007199254740994.0},
                                             {VarDesc::NUMERIC, 9007199254740994.0, 9007199254740996.0},
                                             {VarDesc::NUMERIC, 1e29, std::nextafter(1e29, 1e300)},
                                             {VarDesc::NUMERIC, 1e30, 2e30},
                                             {VarDesc::NUMERIC, 1e300, std::nextafter(1e300, SysMis)},
                                             {VarDesc::NUMERIC, std::nextafter(SysMis, 0), SysMis}}) {
        VarDesc desc = Numeric(0, c.max);
        desc.Kind = c.kind;
        desc.ComputeMissingCode();
        EXPECT_EQ(desc.MissingCode, c.code) << c.kind << " " << c.max;
    }
}

TEST(VarDesc, StorageTypesOfTheOlderSystemFile) {
    struct TCase {
        double min;
        double max;
        std::uint32_t decimals;
        double missing; // SysMis: none
        double label;   // SysMis: none
        int type;
    };
    // Whole ranges within 0 to 253 give type 1; up to 32765, or a minimum of -1, give type 2;
    // 32766 or -32769 give type 3; decimals or a maximum of 2147483646 give type 8. A declared
    // missing value or labelled value can widen the type: a missing 126 keeps type 1, while 127 or
    // -129 give 2 and 32767 gives 3. A label of 300 gives 2, and fractional labels give 8.
    for (const TCase& c : std::vector<TCase>{{0, 253, 0, SysMis, SysMis, 1},
                                             {0, 254, 0, SysMis, SysMis, 2},
                                             {-1, 5, 0, SysMis, SysMis, 2},
                                             {0, 32765, 0, SysMis, SysMis, 2},
                                             {0, 32766, 0, SysMis, SysMis, 3},
                                             {-32769, 0, 0, SysMis, SysMis, 3},
                                             {0, 2147483646.0, 0, SysMis, SysMis, 8},
                                             {0, 253, 1, SysMis, SysMis, 8},
                                             {0, 253, 0, -129, SysMis, 2},
                                             {0, 253, 0, 126, SysMis, 1},
                                             {0, 253, 0, 127, SysMis, 2},
                                             {0, 253, 0, 32767, SysMis, 3},
                                             {0, 253, 0, 2147483647.0, SysMis, 8},
                                             {0, 253, 0, SysMis, 300, 2},
                                             {0, 253, 0, SysMis, 2.5, 8},
                                             {0, 253, 0, SysMis, -1.5, 8}}) {
        VarDesc desc = Numeric(c.min, c.max, c.decimals);
        if (c.missing != SysMis)
            desc.AddMissing({KVTstat::DISCRETE, c.missing});
        if (c.label != SysMis)
            desc.AddCategory(KVTstat::TCategory(c.label, TUnicode("l")));
        EXPECT_EQ(desc.StorageType(), c.type)
            << c.min << ".." << c.max << " missing " << c.missing << " label " << c.label;
    }
    VarDesc strings;
    strings.Kind = VarDesc::SHORT_STRING;
    EXPECT_EQ(strings.StorageType(), 129);
    strings.Kind = VarDesc::LONG_STRING;
    EXPECT_EQ(strings.StorageType(), 130);
    strings.Kind = VarDesc::DATE;
    EXPECT_EQ(strings.StorageType(), 3);
    // A recoded string is stored as its codes: 300 texts give codes 1 to 300 and type 2.
    strings.Recoded = true;
    for (int i = 0; i < 300; ++i)
        strings.AddRecodeValue(std::to_string(i));
    EXPECT_EQ(strings.StorageType(), 2);
    EXPECT_EQ(strings.Min, 1);
    EXPECT_EQ(strings.Max, 300);
    // A description without a kind has no storage type and throws an ExcInfo with code 1.
    try {
        VarDesc().StorageType();
        ADD_FAILURE();
    } catch (const ExcInfo& error) {
        EXPECT_EQ(error.GetCode(), 1);
        EXPECT_EQ(error.GetMessage(), "error datatype not defined");
    }
}

TEST(VarDesc, DecimalsNeededPrintEveryValueExactly) {
    struct TCase {
        std::vector<double> values;
        int decimals;
    };
    // Each answer is the most decimals any value needs to print exactly. Missing values, NaN and
    // infinity count for nothing, a repeating fraction and 1e-20 both stop at 16, and an empty
    // list needs 0.
    for (const TCase& c : std::vector<TCase>{{{1, 2, -3e10}, 0},
                                             {{0.5, 2}, 1},
                                             {{0.1, 0.25, 7}, 2},
                                             {{123.456}, 3},
                                             {{SysMis, std::nan(""), HUGE_VAL, 4}, 0},
                                             {{1.0 / 3}, 16},
                                             {{1e-20}, 16},
                                             {{}, 0}})
        EXPECT_EQ(DecimalsNeeded(c.values), c.decimals) << ::testing::PrintToString(c.values);
}

TEST(ExportDescs, FilledFromTheDatasetVariables) {
    TDatasetFile data(
        3, {NumVar("num"), FixedVar("fix", 30), FixedVar("short", 5), TextVar("dyn"), DateVar("day"), NumVar("set")});
    auto* num = data->GetNumericVariable(0);
    num->SetValues({1.25, -3, KVTstat::SysMissValue});
    num->SetDecimals(KVTstat::IntNotSet());
    num->SetLabel("Caf\xC3\xA9");
    num->SetMeasure(2);
    num->SetMissing(0, {KVTstat::DISCRETE, 999999});
    num->GetCategories().Add(KVTstat::TCategory(1, TUnicode("one")));
    data->GetVariable(0)->SetFormatCode(9);
    data->GetVariable(0)->SetStartPos(4);
    data->GetVariable(2)->SetWidth(25);
    data->GetVariable(2)->SetValueColWidth(900);
    data->GetFixedStringVariable(2)->SetMissing(1, {KVTstat::DISCRETE, "NA"});
    auto* set = data->GetNumericVariable(5);
    set->SetDecimals(3);
    set->SetImplicitDecimals(true);
    set->SetValues({-1.5, 123.45, 0});

    // Runs the export over the dataset; HeaderDescs holds the descriptions built from its six
    // variables.
    TRecordingWriter writer(*data);
    ASSERT_EQ(writer.Run(), 0);
    const auto& d = writer.HeaderDescs;
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0].Label, "Caf\xC3\xA9");
    EXPECT_EQ(d[0].Kind, VarDesc::NUMERIC);
    EXPECT_EQ(d[0].TypeLetter, 'N');
    EXPECT_EQ(d[0].CarriedCode, 9);
    EXPECT_EQ(d[0].StartPos, 4u);
    EXPECT_EQ(d[0].Record, 0u);
    EXPECT_EQ(d[0].Measure, 2);
    EXPECT_EQ(d[0].Decimals, 2u); // never set: what 1.25 needs
    EXPECT_EQ(d[0].Min, -3);
    EXPECT_EQ(d[0].Max, 1.25);
    EXPECT_EQ(d[0].Width, 8u); // "999999", "-3.00" and "1.25" fit
    EXPECT_EQ(d[0].Categories.Count(), 1);
    EXPECT_THAT(d[0].Missing.Values, ElementsAre(KVTstat::TMissing(KVTstat::DISCRETE, 999999)));
    // A fixed string of 30 is long, as is a dynamic text, which is given 255 columns.
    EXPECT_EQ(d[1].Kind, VarDesc::LONG_STRING);
    EXPECT_EQ(d[1].Width, 30u);
    EXPECT_EQ(d[1].TypeLetter, 'A');
    EXPECT_EQ(d[2].Kind, VarDesc::SHORT_STRING);
    EXPECT_EQ(d[2].Width, 25u);
    // The value column width of 900 is held at 255.
    EXPECT_EQ(d[2].ValueColWidth, 255);
    EXPECT_EQ(d[2].LabelColWidth, 90);
    ASSERT_EQ(d[2].Missing.Strings.size(), 1u);
    EXPECT_EQ(d[2].Missing.Strings[0].Value, "NA");
    EXPECT_EQ(d[3].Kind, VarDesc::LONG_STRING);
    EXPECT_EQ(d[3].Width, 255u);
    // The date takes 10 columns and a fixed range of values.
    EXPECT_EQ(d[4].Kind, VarDesc::DATE);
    EXPECT_EQ(d[4].TypeLetter, 'D');
    EXPECT_EQ(d[4].Width, 10u);
    EXPECT_EQ(d[4].Min, 16010000);
    EXPECT_EQ(d[4].Max, 99991231);
    // Implied decimals: -1.500 and 123.450 print as -1500 and 123450.
    EXPECT_EQ(d[5].Decimals, 3u);
    EXPECT_EQ(d[5].Width, 8u);
    EXPECT_TRUE(d[5].ImplicitDecimals);
}

TEST(ExportDescs, WidthsGrowToHoldImpliedDecimals) {
    TDatasetFile data(2, {NumVar("n")});
    auto* n = data->GetNumericVariable(0);
    n->SetDecimals(2);
    n->SetImplicitDecimals(true);
    n->SetValues({-1.5, 123.45});
    // The declared width of 3 is narrower than the values need.
    data->GetVariable(0)->SetWidth(3);
    TRecordingWriter writer(*data);
    ASSERT_EQ(writer.Run(), 0);
    // "-150" and "12345".
    EXPECT_EQ(writer.HeaderDescs[0].Width, 5u);
}
