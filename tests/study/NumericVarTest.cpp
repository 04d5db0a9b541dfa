/*
 * Writes small studies with the test writer, reopens them and checks how numeric variables decode
 * their case data and record fields. Stored integers of 4 to 48 bits get the record's offset
 * added, and the all-ones pattern of each width reads back as system-missing; 64-bit integers skip
 * the offset, and data type 10 returns -0.0, fractions and 1e300 unchanged. Reads go through a
 * cached window of cases, so several tests patch file bytes after opening to tell cached values
 * from freshly read ones. Other tests patch single record fields and expect an exact creation
 * error, or check missing-value rules, categories and failed preconditions.
 */
#include "VariableFixture.h"
#include "foundation/TypeConversion.h"
#include "study/variables/Categories.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVarImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Dravono::TMissing;
using Dravono::TNumericVar;

namespace {

// Read once at namespace scope; every expected missing value below is compared with this exact
// double.
const double SysMissing = GetSysMissing();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

// One data type's round trip: the values are written with this offset and must read back equal,
// including the sign of zero.
struct TTypeCase {
    std::uint8_t DataType;
    std::int64_t Offset;
    std::vector<double> Values;  // written through the writer, read back unchanged
};

// Per data type: the offset itself (stored 0), one more, the largest value
// (stored 2^w - 2) and a case without value (stored as the missing pattern).
std::vector<TTypeCase> TypeCases() {
    // The largest value is offset + 2^bits - 2, because 2^bits - 1 is the missing pattern; for 4
    // bits and offset -7 that is -7 + 16 - 2 = 7.
    auto unsignedCase = [](std::uint8_t type, int bits, std::int64_t offset) {
        double largest = static_cast<double>(offset) + std::ldexp(1.0, bits) - 2;
        return TTypeCase{type, offset, {static_cast<double>(offset), static_cast<double>(offset) + 1, largest,
                                        SysMissing}};
    };
    // Offsets include negatives; for 24 bits the offset -16777214 makes the largest value
    // -16777214 + 16777216 - 2 = 0, and the 64-bit case uses plus and minus 2^53, the edge of
    // integers a double holds exactly.
    return {
        unsignedCase(2, 4, 0),
        unsignedCase(2, 4, -7),
        unsignedCase(3, 8, 100),
        unsignedCase(3, 8, -1),
        unsignedCase(4, 16, 1000),
        unsignedCase(5, 24, -16777214),
        unsignedCase(6, 32, 5),
        unsignedCase(7, 40, -3),
        unsignedCase(8, 48, 123456789),
        // The offset is not added to 64-bit integers.
        {9, 1000, {5, -9007199254740992.0, 9007199254740992.0, SysMissing}},
        {10, 77, {-0.0, 1.5, 1e300, SysMissing}},
        // Every case of a variable without data is system-missing.
        {0, 5, {SysMissing, SysMissing, SysMissing, SysMissing}},
    };
}

} // namespace

TEST_F(VariableTest, EveryDataTypeReadsItsValuesOffsetLargestAndMissingCode) {
    TWriterStudy study = OneDataset(5);
    std::vector<TTypeCase> cases = TypeCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Ids start at 1 and names run Va, Vb and on from the loop index, so every variable is
        // distinct.
        auto& variable = Data(study).Add(Numeric(static_cast<std::uint32_t>(i + 1), u"V" + std::u16string(1, u'a' + i)));
        variable.DataType = cases[i].DataType;
        variable.Offset = cases[i].Offset;
        // A fifth case repeats the first, so that 4-bit data ends in a half byte.
        std::vector<double> values = cases[i].Values;
        values.push_back(values.front());
        variable.SetValues(values);
    }
    // Variables come back in the order they were added, so index i matches cases[i].
    Dravono::TDataset& dataset = WriteAndOpen(study);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("data type " + std::to_string(cases[i].DataType) + ", offset " + std::to_string(cases[i].Offset));
        auto& variable = dataset.GetNumericVarAtIndex(static_cast<int>(i));
        EXPECT_EQ(variable.GetDataType(), cases[i].DataType);
        std::vector<double> expected = cases[i].Values;
        expected.push_back(expected.front());
        std::vector<double> all;
        // Both the bulk read into a vector and the per-case read are compared with the written
        // values.
        variable.GetData(all);
        ASSERT_EQ(all.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(variable.GetData(static_cast<int>(k)), expected[k]) << "case " << k;
            EXPECT_EQ(all[k], expected[k]) << "case " << k;
            // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked on its own for
            // the type 10 case.
            EXPECT_EQ(std::signbit(all[k]), std::signbit(expected[k]));
        }
    }
}

TEST_F(VariableTest, FourBitValuesTakeTheHighNibbleForEvenCases) {
    TWriterStudy study = OneDataset(5);
    auto& variable = Data(study).Add(Numeric(1, u"Small"));
    variable.DataType = 2;
    variable.Offset = 10;
    // Values equal to the offset store 0, so every nibble is 0 before the patches below.
    variable.SetValues({10, 10, 10, 10, 10});
    WriteAndOpen(study);
    // With the bytes 12 3F F0 and offset 10, case 0 is the high nibble 1, giving 11, and case 1 is
    // the low nibble 2, giving 12. Case 2 gives 13, while cases 3 and 4 hold F, the 4-bit missing
    // pattern.
    PatchBlock("dataset0.var0.data", 0, 0x3F12, 2);  // bytes 12 3F F0
    PatchBlock("dataset0.var0.data", 2, 0xF0, 1);
    auto& numeric = Reopen().GetNumericVarAtIndex(0);
    EXPECT_EQ(numeric.GetData(0), 11);
    EXPECT_EQ(numeric.GetData(1), 12);
    EXPECT_EQ(numeric.GetData(2), 13);
    EXPECT_EQ(numeric.GetData(3), SysMissing);
    EXPECT_EQ(numeric.GetData(4), SysMissing);
    // A range that starts on an odd case begins with a low nibble.
    std::vector<double> values;
    // The call with 3 and 1 returns cases 1 through 3 in ascending order; case 1 is the low nibble
    // of the first byte.
    numeric.GetNumericImpl().GetData(3, 1, values);
    EXPECT_EQ(values, (std::vector<double>{12, 13, SysMissing}));
}

TEST_F(VariableTest, OffsetSumsBeyondSixtyFourBitsAreExact) {
    TWriterStudy study = OneDataset(2);
    auto& variable = Data(study).Add(Numeric(1, u"Big"));
    variable.DataType = 8;
    // 281474976710654 is 2^48 - 2, the largest 48-bit value short of the missing pattern.
    variable.SetValues({0, 281474976710654.0});
    WriteAndOpen(study);
    // The 8-byte record field at byte 6 is the offset, as GetValueOffset confirms below.
    PatchRecord(0, 6, static_cast<std::uint64_t>(Int64Max - 5), 8);
    auto& numeric = Reopen().GetNumericVarAtIndex(0);
    EXPECT_EQ(numeric.GetNumericImpl().GetValueOffset(), Int64Max - 5);
    EXPECT_EQ(numeric.GetData(0), static_cast<double>(Int64Max - 5));
    // Int64Max - 5 + 2^48 - 2 overflows int64; the result must be the double near 2^63 + 2^48, not
    // a wrapped negative value.
    EXPECT_EQ(numeric.GetData(1), 9223372036854775807.0 + 281474976710649.0);
}

TEST_F(VariableTest, ReadsGoThroughAWindowOf6144CasesThatStartsAtTheCaseAskedFor) {
    TWriterStudy study = OneDataset(10000);
    auto& variable = Data(study).Add(Numeric(1, u"Count"));
    variable.DataType = 4;
    // Every case here is below 60000, so case i stores i; data type 4 takes 2 bytes per case.
    variable.Values = [](std::uint32_t i) { return static_cast<double>(i % 60000); };
    auto& date = Data(study).Add(Date(2, u"When"));
    date.Values = [](std::uint32_t) { return StudyWriter::TStoredDate::Of(2001); };
    auto& fixed = Data(study).Add(FixedString(3, u"Code", 2));
    fixed.Values = [](std::uint32_t) { return std::string("ab"); };
    Dravono::TDataset& dataset = WriteAndOpen(study);
    auto& numeric = dataset.GetNumericVarAtIndex(0);
    auto& dates = dataset.GetDateVarAtIndex(1);
    auto& texts = dataset.GetFixedStringVarAtIndex(2);
    EXPECT_EQ(numeric.GetData(0), 0);
    EXPECT_EQ(dates.GetData(0).GetYear(), 2001);
    EXPECT_EQ(texts.GetData(0), "ab");

    // Change the file under the open study: windows already read keep the old bytes.
    auto patchAll = [&](int index) {
        // Patches case 'index' in each block: 2 bytes per numeric case, the year in the 2 bytes at
        // +2 of each 4-byte date, and the first character of each 2-byte text.
        PatchBlock("dataset0.var0.data", 2 * index, 7, 2);
        PatchBlock("dataset0.var1.data", 4 * index + 2, 1999, 2);
        PatchBlock("dataset0.var2.data", 2 * index, 'x', 1);
    };
    // Cases 100 and 6143 lie in the window already read for case 0; 6144 and 9999 lie after it.
    for (int index : {100, 6143, 6144, 9999})
        patchAll(index);
    // Cases 100 and 6143 still come from the cached window of cases 0 to 6143, so the old bytes
    // show.
    EXPECT_EQ(numeric.GetData(100), 100);
    EXPECT_EQ(numeric.GetData(6143), 6143);
    EXPECT_EQ(dates.GetData(6143).GetYear(), 2001);
    EXPECT_EQ(texts.GetData(6143), "ab");
    // Case 6144 is outside the first window: a new one starts there.
    EXPECT_EQ(numeric.GetData(6144), 7);
    // The window started at 6144 reaches past case 9999, so that case shows its patch too.
    EXPECT_EQ(numeric.GetData(9999), 7);
    EXPECT_EQ(dates.GetData(6144).GetYear(), 1999);
    // The text window jumps from the one at case 0 to one starting at 9999, so each variable keeps
    // its own window.
    EXPECT_EQ(texts.GetData(9999), "xb");
    // A case before the window makes a new window that starts at that case.
    EXPECT_EQ(numeric.GetData(100), 7);
    EXPECT_EQ(dates.GetData(100).GetYear(), 1999);
    EXPECT_EQ(texts.GetData(100), "xb");
}

TEST_F(VariableTest, NumericRecordFieldsAndTheirChecks) {
    TWriterStudy study = OneDataset(1);
    auto& variable = Data(study).Add(Numeric(1, u"Score"));
    variable.DataType = 3;
    variable.Measure = 3;
    variable.Minimum = -2;
    variable.Maximum = 9;
    // Decimals of 16 is accepted; the patches below show that 17 is refused.
    variable.Decimals = 16;
    variable.ImplicitDecimals = true;
    variable.Aggregation = 4;
    // The written code 0 reads back as additivity 1, and the patched byte 2 at the end reads back
    // as 0.
    variable.AdditivityCode = 0;
    variable.Missing[0] = {StudyWriter::MISSING_DISCRETE, 9};
    variable.Missing[1] = {StudyWriter::MISSING_LESS_OR_EQUAL, -1};
    variable.Missing[2] = {StudyWriter::MISSING_GREATER_OR_EQUAL, 100};
    variable.SetValues({1});
    auto& numeric = WriteAndOpen(study).GetNumericVarAtIndex(0);
    EXPECT_EQ(numeric.GetMeasure(), Dravono::TVariable::SCALE);
    EXPECT_EQ(numeric.GetMin(), -2);
    EXPECT_EQ(numeric.GetMax(), 9);
    EXPECT_EQ(numeric.GetDecimals(), 16);
    EXPECT_TRUE(numeric.GetImplicitDecimals());
    EXPECT_EQ(numeric.GetNumericImpl().GetAggregationMethod(), 4);
    EXPECT_EQ(numeric.GetNumericImpl().GetAdditivity(), 1);
    EXPECT_EQ(numeric.GetMissing(0).Type, TMissing::DISCRETE);
    EXPECT_EQ(numeric.GetMissing(1).Type, TMissing::LESS_OR_EQUAL);
    EXPECT_EQ(numeric.GetMissing(1).Value, -1);
    EXPECT_EQ(numeric.GetMissing(2).Type, TMissing::GREATER_OR_EQUAL);

    // Each patch overwrites Width bytes at Offset in variable 0's record and expects exactly this
    // creation error, or none.
    struct TPatch {
        std::int64_t Offset;
        std::uint64_t Value;
        int Width;
        std::string Message;  // "" when accepted
    };
    // Copies a double's bytes into an integer so that minimum and maximum can be patched as 8-byte
    // fields.
    auto bits = [](double value) {
        std::uint64_t result;
        std::memcpy(&result, &value, sizeof result);
        return result;
    };
    // The messages place the data type at byte 5, measure at 19, minimum at 20, maximum at 28, the
    // three missing types at 60 to 62, decimals at 139, aggregation at 153 and additivity at 154.
    // A minimum equal to the maximum of 9 passes, while 9.5 fails. With both types at 60 set to
    // interval, the written values 9 and -1 give Missing1 > Missing2.
    const TPatch patches[] = {
        {5, 11, 1, "Unsupported data type(11)."},
        {5, 1, 1, "Numeric data type COMPRESSED(1) has no readable case data. Variable index=0."},
        {19, 4, 1, "Unsupported measure level type(4)."},
        {20, bits(9), 8, ""},
        {20, bits(9.5), 8, "Min<Max."},
        {28, bits(SysMissing), 8, ""},
        {139, 255, 1, ""},
        {139, 17, 1, "Decimals(17) out of bounds."},
        {60, 5, 1, "Unsupported missing type(5)."},
        {60, 4, 1, "Missing interval incomplete. Variable index=0."},
        {62, 4, 1, "INTERVAL is not allowed for Missing3. Variable index=0."},
        {60, 0x0404, 2, "Missing interval: Missing1>Missing2.. Variable index=0."},
        {154, 2, 1, ""},
        {154, 3, 1, "Unsupported additivity(3)."},
        {153, 5, 1, "Unsupported AggregationMethod(5)."},
    };
    for (const TPatch& patch : patches) {
        // Each patch starts from a freshly written file, so patches never accumulate.
        Write(study);
        PatchRecord(0, patch.Offset, patch.Value, patch.Width);
        EXPECT_EQ(CreationError(), patch.Message) << "offset " << patch.Offset;
    }
    Write(study);
    // A decimals byte of 255 reads back as the integer missing value 2147483647.
    PatchRecord(0, 139, 255, 1);
    PatchRecord(0, 154, 2, 1);
    auto& reread = Reopen().GetNumericVarAtIndex(0);
    EXPECT_EQ(reread.GetDecimals(), 2147483647);
    EXPECT_EQ(reread.GetNumericImpl().GetAdditivity(), 0);
}

TEST_F(VariableTest, MissingValueDefinitions) {
    struct TDefinitionCase {
        StudyWriter::TNumericVariable::TMissing Missing[3];
        std::vector<double> Missed, Kept;
    };
    using StudyWriter::MISSING_DISCRETE;
    using StudyWriter::MISSING_GREATER_OR_EQUAL;
    using StudyWriter::MISSING_INTERVAL;
    using StudyWriter::MISSING_LESS_OR_EQUAL;
    using StudyWriter::MISSING_NONE;
    // Two INTERVAL entries form a closed range, and an end of SysMissing leaves that side open.
    // Both ends SysMissing match only SysMissing itself, and LESS_OR_EQUAL, GREATER_OR_EQUAL and
    // DISCRETE entries combine.
    const TDefinitionCase cases[] = {
        {{{MISSING_INTERVAL, 1}, {MISSING_INTERVAL, 5}, {}}, {1, 3, 5, SysMissing}, {0.5, 6}},
        {{{MISSING_INTERVAL, SysMissing}, {MISSING_INTERVAL, 0}, {}}, {-1e9, -1, 0}, {0.001, 7}},
        {{{MISSING_INTERVAL, 2}, {MISSING_INTERVAL, SysMissing}, {MISSING_DISCRETE, -4}}, {2, 1e9, -4}, {1.9, -3}},
        {{{MISSING_INTERVAL, SysMissing}, {MISSING_INTERVAL, SysMissing}, {}}, {SysMissing}, {0, -1e300, 1e300}},
        // The list ends at the first definition of type NONE.
        {{{MISSING_NONE, 0}, {MISSING_DISCRETE, 9}, {MISSING_DISCRETE, 8}}, {}, {9, 8}},
        {{{MISSING_DISCRETE, 9}, {MISSING_NONE, 0}, {MISSING_DISCRETE, 8}}, {9}, {8}},
        {{{MISSING_LESS_OR_EQUAL, -1}, {MISSING_GREATER_OR_EQUAL, 97}, {MISSING_DISCRETE, 50}}, {-1, -2, 97, 98, 50},
         {0, 96.5, 49}},
    };
    // With zero cases, IsMissing depends on the definitions alone.
    TWriterStudy study = OneDataset(0);
    for (const TDefinitionCase& definition : cases) {
        auto& variable = Data(study).Add(
            Numeric(static_cast<std::uint32_t>(Data(study).Variables.size() + 1),
                    u"M" + std::u16string(1, u'a' + Data(study).Variables.size())));
        for (int k = 0; k < 3; ++k)
            variable.Missing[k] = definition.Missing[k];
    }
    Dravono::TDataset& dataset = WriteAndOpen(study);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto& numeric = dataset.GetNumericVarAtIndex(static_cast<int>(i));
        for (double value : cases[i].Missed)
            EXPECT_TRUE(numeric.IsMissing(value)) << "definition " << i << ", value " << value;
        for (double value : cases[i].Kept)
            EXPECT_FALSE(numeric.IsMissing(value)) << "definition " << i << ", value " << value;
    }
}

TEST_F(VariableTest, CategoriesAndTheMapOfTheWholeVariableLoadOnFirstUse) {
    TWriterStudy study = OneDataset(2);
    auto& mapped = Data(study).Add(Numeric(1, u"Region"));
    // Two labelled values plus a level description with ID -1 that carries the geo map of the
    // whole variable.
    mapped.Categories = StudyWriter::XmlBlock(R"(<Categories>
          <Category Value="1" Label="North"/><Category Value="2" Label="South"/>
          <LevelsDesc><LevelDesc ID="-1"><GeoMap URI="file:regions.shp" Format="shape"/></LevelDesc></LevelsDesc>
        </Categories>)");
    auto& flagged = Data(study).Add(Numeric(2, u"Town"));
    flagged.ExtendedInfo = StudyWriter::XmlBlock("<ExtVarInf IsGeographical=\"TRUE\"/>");
    Data(study).Add(Numeric(3, u"Plain"));
    auto& broken = Data(study).Add(Numeric(4, u"Broken"));
    broken.Categories = StudyWriter::XmlBlock("<Categories><Category Value=\"1\" Parent=\"1\"/></Categories>");
    auto& misnamed = Data(study).Add(Numeric(5, u"Misnamed"));
    misnamed.Categories = StudyWriter::XmlBlock("<VarDoc/>");
    Dravono::TDataset& dataset = WriteAndOpen(study);

    auto& region = dataset.GetNumericVarAtIndex(0);
    EXPECT_EQ(region.GetCategories().Count(), 2);
    EXPECT_EQ(region.GetCategories().Get(2.0).GetLabel().GetValue(), "South");
    // The same address on both calls shows the categories are loaded once and kept.
    EXPECT_EQ(&region.GetCategories(), &region.GetCategories());
    ASSERT_TRUE(region.HasGeoMap());
    EXPECT_EQ(region.GetGeoMap().GetURI().GetValue(), "file:regions.shp");
    // Region has a geo map without the IsGeographical flag and Town has only the flag; either one
    // makes the variable geographical.
    EXPECT_TRUE(region.IsGeographical());

    auto& town = dataset.GetNumericVarAtIndex(1);
    EXPECT_FALSE(town.HasGeoMap());
    EXPECT_TRUE(town.IsGeographical());
    auto& plain = dataset.GetNumericVarAtIndex(2);
    EXPECT_EQ(plain.GetCategories().Count(), 0);
    EXPECT_FALSE(plain.IsGeographical());

    // Broken categories fail their first use, and every later one.
    auto& brokenVar = dataset.GetNumericVarAtIndex(3);
    // The failure is not stored as an empty result: the second call throws the same message.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(InvalidFileMessage([&] { brokenVar.GetCategories(); }),
                  "Value='1' appeared more than once in the same branch. Cycle in the hierarchy.");
    // A block whose root is not Categories is refused, and the message names the element found.
    EXPECT_EQ(InvalidFileMessage([&] { dataset.GetNumericVarAtIndex(4).GetCategories(); }),
              "Expected 'Categories' element, got 'VarDoc' element.");
}

TEST_F(VariableTest, ACaseDataBlockTooSmallForTheCasesIsRefusedWhenTheVariableIsCreated) {
    struct TSmallCase {
        std::uint8_t DataType;
        std::uint32_t Cases;
    };
    // 4-bit values need half a byte per case, rounded up.
    for (TSmallCase small : {TSmallCase{2, 6}, TSmallCase{3, 4}, TSmallCase{10, 3}}) {
        TWriterStudy study = OneDataset(small.Cases);
        auto& variable = Data(study).Add(Numeric(1, u"Short"));
        variable.DataType = small.DataType;
        Data(study).Add(Numeric(2, u"Next")).DataType = 3;
        Write(study);
        // The dataset claims one case more than the blocks hold.
        PatchBlock("dataset-index", 8, small.Cases + 1, 4);
        PatchBlock("dataset-index", 12, small.Cases + 1, 4);
        std::string message = CreationError();
        EXPECT_NE(message.find("The case data block ID="), std::string::npos) << message;
        EXPECT_NE(message.find("cases need"), std::string::npos) << message;
    }
}

TEST_F(VariableTest, BrokenPreconditionsOfNumericVariables) {
    TWriterStudy study = OneDataset(3);
    Data(study).Add(Numeric(1, u"Any")).SetValues({1, 2, 3});
    auto& numeric = WriteAndOpen(study).GetNumericVarAtIndex(0);
    TCatchFailedChecks checks;
    // Valid indexes run from 0 to count - 1, and negatives are refused too.
    EXPECT_NE(FailedCheckText([&] { numeric.GetData(3); }).find("Index(3) out of bounds."), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { numeric.GetData(-1); }).find("Index(-1) out of bounds."), std::string::npos);
    std::vector<double> values;
    // A range end equal to the count is refused, so the end is inclusive.
    EXPECT_NE(FailedCheckText([&] { numeric.GetNumericImpl().GetData(0, 3, values); }).find("To(3) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { numeric.GetMissing(3); }).find("Index(3) out of bounds."), std::string::npos);
}

TEST_F(VariableTest, ReadingAllCasesAgreesWithReadingEachCaseForEveryOffset) {
    // Stored values spread over each width, the missing pattern every 13th case
    // and the largest value once; the offsets cover the exact and the
    // overflowing sums on both sides of 2^52.
    const std::uint32_t cases = 1000;
    const std::uint8_t types[] = {2, 3, 4, 5, 6, 7, 8};
    // Type 2 is 4 bits wide; types 3 to 8 are 8 * (type - 2) bits, so type 3 is 8 bits and type 8
    // is 48.
    auto bitsOf = [](std::uint8_t type) { return type == 2 ? 4 : 8 * (type - 2); };
    auto stored = [&](std::uint8_t type, std::uint32_t i) -> std::uint64_t {
        // The all-ones value of the width is the missing pattern; case 500 gets the largest value
        // just below it.
        std::uint64_t pattern = (std::uint64_t(1) << bitsOf(type)) - 1;
        if (i % 13 == 5)
            return pattern;
        if (i == 500)
            return pattern - 1;
        // Other cases multiply by a fixed constant, shift and reduce modulo the pattern, so their
        // values stay below it and spread over the width.
        return (std::uint64_t(i) * 0x9E3779B97F4A7C15ull >> 7) % pattern;
    };
    TWriterStudy study = OneDataset(cases);
    for (std::uint8_t type : types) {
        auto& variable = Data(study).Add(Numeric(type, u"T" + std::u16string(1, u'a' + type)));
        variable.DataType = type;
        variable.Values = [&stored, type](std::uint32_t i) {
            std::uint64_t s = stored(type, i);
            // The writer gets SysMissing where the stored value would be the pattern, otherwise
            // the raw value; the offsets are patched in afterwards.
            return s == (std::uint64_t(1) << (type == 2 ? 4 : 8 * (type - 2))) - 1 ? SysMissing : static_cast<double>(s);
        };
    }
    Write(study);
    const std::int64_t offsets[] = {0,        -100,     1000, std::int64_t(1) << 52, -(std::int64_t(1) << 52),
                                    (std::int64_t(1) << 52) + 1, Int64Max - 5, std::numeric_limits<std::int64_t>::min() + 3};
    for (std::int64_t offset : offsets) {
        for (std::size_t v = 0; v < std::size(types); ++v)
            PatchRecord(static_cast<int>(v), 6, static_cast<std::uint64_t>(offset), 8);
        Dravono::TDataset& dataset = Reopen();
        for (std::size_t v = 0; v < std::size(types); ++v) {
            std::uint8_t type = types[v];
            SCOPED_TRACE("data type " + std::to_string(type) + ", offset " + std::to_string(offset));
            std::uint64_t pattern = (std::uint64_t(1) << bitsOf(type)) - 1;
            std::vector<double> expected(cases);
            for (std::uint32_t i = 0; i < cases; ++i) {
                std::uint64_t s = stored(type, i);
                // The sum is taken in 128 bits and converted to double once, so overflowing
                // offsets such as Int64Max - 5 set the rounding the reader must match.
                expected[i] = s == pattern ? SysMissing : static_cast<double>(static_cast<__int128>(offset) + s);
            }
            auto& variable = dataset.GetNumericVarAtIndex(static_cast<int>(v));
            std::vector<double> all;
            variable.GetData(all);
            EXPECT_EQ(all, expected);
            // A range that starts on an odd case and ends before the last.
            std::vector<double> range;
            variable.GetNumericImpl().GetData(3, cases - 2, range);
            EXPECT_EQ(range, std::vector<double>(expected.begin() + 3, expected.end() - 1));
            // Single-case reads of every 37th case must agree with the bulk read.
            for (std::uint32_t i = 0; i < cases; i += 37)
                EXPECT_EQ(variable.GetData(static_cast<int>(i)), expected[i]) << "case " << i;
        }
    }
}
