/*
 * Tests the string and date variables of the study model by writing a small study with the
 * fixture, opening it again and reading the values back. Fixed strings are checked for zero-byte
 * ends, kept blanks, conversion from the file's code page to UTF-8, missing values and categories
 * with a geographic map. Dynamic strings are checked for long and empty texts, bytes that are not
 * UTF-8, and broken or short index blocks. Dates are checked for partial values, limits and
 * refused stored values. Several tests patch bytes of the written file and then expect a creation
 * error or an error on read.
 */
#include "VariableFixture.h"
#include "foundation/Date.h"
#include "foundation/File.h"
#include "study/variables/Categories.h"
#include "study/variables/DateVarImpl.h"
#include "study/variables/DynamicStringVarImpl.h"
#include "study/variables/FixedStringVarImpl.h"

#include <gtest/gtest.h>

#include <vector>

using Dravono::TDateVar;
using Dravono::TDynamicStringVar;
using Dravono::TFixedStringVar;
using Dravono::TMissing;
using StudyWriter::TStoredDate;

namespace {

// Renders a date as the expectations write it: a partial date keeps only its set parts, and a date
// with nothing set gives an empty string, as the date tests show.
std::string Iso(const Utils::TDate& date) { return date.ToString(); }

} // namespace

// ---- fixed strings ----

TEST_F(VariableTest, FixedStringsEndAtTheFirstZeroByteAndKeepTrailingBlanks) {
    // Five cases; each variable below gets its values by case index.
    TWriterStudy study = OneDataset(5);
    auto& variable = Data(study).Add(FixedString(1, u"Code", 5));
    // The third value holds a zero byte after 'a' and reads back as 'a' alone; the blanks of the
    // last value stay, so reading does not trim.
    variable.SetValues({"ab", "abcde", std::string("a\0cde", 5), "", "x  "});
    auto& one = Data(study).Add(FixedString(2, u"One", 1));
    // Length 1 is the narrowest length that is written here; a stored length of 0 is refused in
    // the record test below.
    one.SetValues({"z", "", "y", "z", "w"});
    auto& widest = Data(study).Add(FixedString(3, u"Wide", 255));
    // Only case 0 gets a value, at the largest length used here; case 1 reads back empty, as the
    // checks below show.
    widest.SetValues({std::string(255, 'q')});
    Dravono::TDataset& dataset = WriteAndOpen(study);

    auto& code = dataset.GetFixedStringVarAtIndex(0);
    EXPECT_EQ(code.GetLength(), 5);
    EXPECT_EQ(code.GetMeasure(), Dravono::TVariable::NOMINAL);
    std::vector<std::string> values;
    // The whole-variable read replaces the vector's contents with one string per case.
    code.GetData(values);
    EXPECT_EQ(values, (std::vector<std::string>{"ab", "abcde", "a", "", "x  "}));
    EXPECT_EQ(code.GetData(4), "x  ");
    // A range read goes through the window, in ascending order.
    code.GetFixedStringImpl().GetData(3, 1, values);
    // This call yields cases 1 to 3, so the value that ends at a zero byte comes back as 'a' here
    // too.
    EXPECT_EQ(values, (std::vector<std::string>{"abcde", "a", ""}));

    auto& shortest = dataset.GetFixedStringVarAtIndex(1);
    shortest.GetData(values);
    EXPECT_EQ(values, (std::vector<std::string>{"z", "", "y", "z", "w"}));
    auto& wide = dataset.GetFixedStringVarAtIndex(2);
    EXPECT_EQ(wide.GetData(0), std::string(255, 'q'));
    EXPECT_EQ(wide.GetData(1), "");
}

// The file keeps fixed strings in Windows-1252; the model hands out UTF-8, so
// missing values and category values (UTF-8 in their XML) match the values.
TEST_F(VariableTest, FixedStringsLeaveTheModelAsUtf8) {
    TWriterStudy study = OneDataset(4);
    auto& variable = Data(study).Add(FixedString(1, u"City", 8));
    // Bytes in the file's code page; each non-ASCII byte turns into two or three UTF-8 bytes on
    // reading, as the expected values below show.
    variable.SetValues({"Gr\xF6\xDF" "e", "\xF8", "\x96 \x81", "a"});
    // The missing value is stored in the same code page as the data, so after conversion it equals
    // the value of case 1.
    variable.Missing[0] = {1, "\xF8"};
    // The category value is already UTF-8 in the XML, and it must equal the converted data for
    // Contains to find it.
    variable.Categories = StudyWriter::XmlBlock("<Categories><Category Value=\"Gr\xC3\xB6\xC3\x9F" "e\" Label=\"\xF0\x9F\x98\x80\"/></Categories>");
    auto& city = WriteAndOpen(study).GetFixedStringVarAtIndex(0);

    std::vector<std::string> values;
    city.GetData(values);
    EXPECT_EQ(values, (std::vector<std::string>{"Gr\xC3\xB6\xC3\x9F" "e", "\xC3\xB8", "\xE2\x80\x93 \xC2\x81", "a"}));
    EXPECT_EQ(city.GetData(1), "\xC3\xB8");
    EXPECT_EQ(city.GetMissing(0).Value, "\xC3\xB8");
    // Comparison works on converted text: the raw code page byte no longer matches, as the next
    // check shows.
    EXPECT_TRUE(city.IsMissing(city.GetData(1)));
    EXPECT_FALSE(city.IsMissing("\xF8"));
    EXPECT_TRUE(city.GetCategories().Contains(values[0]));
}

TEST_F(VariableTest, FixedStringMissingValuesHoldAtMostEightBytesAndTheLength) {
    TWriterStudy study = OneDataset(0);
    auto& three = Data(study).Add(FixedString(1, u"Three", 3));
    // Eight bytes into a length-3 variable: the value is cut to the length, leaving its first
    // three bytes.
    three.Missing[0] = {1, "abcdefgh"};
    auto& twelve = Data(study).Add(FixedString(2, u"Twelve", 12));
    // Length 12 is above eight, so the eight-byte limit is the one that applies, and this value
    // fits whole.
    twelve.Missing[0] = {1, "abcdefgh"};
    // Slot 1 stays unset, between two discrete definitions.
    twelve.Missing[2] = {1, "x"};
    Dravono::TDataset& dataset = WriteAndOpen(study);

    auto& first = dataset.GetFixedStringVarAtIndex(0);
    EXPECT_EQ(first.GetMissing(0).Value, "abc");
    EXPECT_EQ(first.GetMissing(0).Type, TMissing::DISCRETE);
    // An unset slot reads as NONE with an empty value.
    EXPECT_EQ(first.GetMissing(1).Type, TMissing::NONE);
    EXPECT_EQ(first.GetMissing(1).Value, "");

    auto& second = dataset.GetFixedStringVarAtIndex(1);
    EXPECT_EQ(second.GetMissing(0).Value, "abcdefgh");
    EXPECT_TRUE(second.IsMissing(""));
    EXPECT_TRUE(second.IsMissing("abcdefgh"));
    // Every definition is tested, whatever the types of the others.
    EXPECT_TRUE(second.IsMissing("x"));
    // Matching is exact: a different letter case, a trailing blank or a shorter prefix each count
    // as a different value.
    EXPECT_FALSE(second.IsMissing("X"));
    EXPECT_FALSE(second.IsMissing("x "));
    EXPECT_FALSE(second.IsMissing("abcdefg"));
    EXPECT_TRUE(first.IsMissing(""));
}

TEST_F(VariableTest, FixedStringRecordChecksAndTooSmallBlocks) {
    TWriterStudy study = OneDataset(4);
    Data(study).Add(FixedString(1, u"Code", 3)).SetValues({"a", "b", "c", "d"});
    // Each patch starts from a freshly written file, so only one field differs from a valid
    // record.
    Write(study);
    // The expected message shows that this patch sets the stored length to 0.
    PatchRecord(0, 14, 0, 1);
    EXPECT_EQ(CreationError(), "Fixed String Length(0) out of bounds.");
    Write(study);
    // This patch sets a missing-value type that the reader refuses, reported as type 2.
    PatchRecord(0, 61, 2, 1);
    EXPECT_EQ(CreationError(), "Unsupported missing type(2).");
    // A longer length than the block holds: the cases would reach the next block.
    Write(study);
    // Length 4 over 4 cases needs 4 × 4 = 16 bytes, but the block was written for length 3, that
    // is 3 × 4 = 12 bytes, so creation fails before any read could run into the next block.
    PatchRecord(0, 14, 4, 1);
    EXPECT_NE(CreationError().find("holds 12 bytes, but its 4 cases need 16 bytes."), std::string::npos);
}

TEST_F(VariableTest, FixedStringCategoriesLoadOnFirstUse) {
    TWriterStudy study = OneDataset(1);
    auto& variable = Data(study).Add(FixedString(1, u"Land", 2));
    // The GeoMap sits inside LevelsDesc; the checks below read it through HasGeoMap and
    // IsGeographical.
    variable.Categories = StudyWriter::XmlBlock(
        "<Categories><Category Value=\"DE\" Label=\"Germany\"/><Category Value=\"FR\" Label=\"France\"/>"
        "<LevelsDesc><LevelDesc ID=\"-1\"><GeoMap URI=\"countries\"/></LevelDesc></LevelsDesc></Categories>");
    auto& land = WriteAndOpen(study).GetFixedStringVarAtIndex(0);
    EXPECT_EQ(land.GetCategories().Get("FR").GetLabel().GetValue(), "France");
    EXPECT_FALSE(land.GetCategories().Get("DE").IsNumeric());
    EXPECT_TRUE(land.HasGeoMap());
    EXPECT_TRUE(land.IsGeographical());
}

// ---- dynamic strings ----

TEST_F(VariableTest, DynamicStringsReadOneBlockPerNonEmptyText) {
    TWriterStudy study = OneDataset(4);
    auto& variable = Data(study).Add(DynamicString(1, u"Comment"));
    // 100000 bytes, far longer than the other texts, to show that a long text comes back whole
    // from its block.
    std::string longText(100000, 'x');
    // Case 1 is empty; case 3 mixes valid two-byte UTF-8 with two bytes that are not UTF-8.
    variable.SetValues({"first", "", longText, "\xC3\xA4 \xFF\xFE not UTF-8"});
    auto& empty = Data(study).Add(DynamicString(2, u"Empty"));
    // No values are given, so each of the four cases reads as an empty text, as checked at the
    // end.
    empty.SetValues({});
    Dravono::TDataset& dataset = WriteAndOpen(study);

    auto& comment = dataset.GetDynamicStringVarAtIndex(0);
    EXPECT_EQ(comment.GetData(0).GetValue(), "first");
    EXPECT_EQ(comment.GetData(1).GetValue(), "");
    EXPECT_EQ(comment.GetData(2).GetValue(), longText);
    // Bytes that are not UTF-8 leave the model as U+FFFD, one for each.
    EXPECT_EQ(comment.GetData(3).GetValue(), "\xC3\xA4 \xEF\xBF\xBD\xEF\xBF\xBD not UTF-8");
    std::vector<TUnicode> values;
    // This call yields only cases 2 and 3, the last two of four, so the long text comes first.
    comment.GetDynamicStringImpl().GetData(3, 2, values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].GetValue(), longText);

    // Entries of 0 and of 2^31 or more (negative as signed numbers) are empty texts.
    PatchBlock("dataset0.var0.data", 0, 0x80000000u, 4);
    PatchBlock("dataset0.var0.data", 4, 0xFFFFFFFFu, 4);
    auto& reread = Reopen().GetDynamicStringVarAtIndex(0);
    reread.GetData(values);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].GetValue(), "");
    EXPECT_EQ(values[1].GetValue(), "");
    EXPECT_EQ(values[2].GetValue(), longText);
    MStudy->GetDatasetAtIndex(0).GetDynamicStringVarAtIndex(1).GetData(values);
    // The variable given no values still yields one empty text per case.
    EXPECT_EQ(values, std::vector<TUnicode>(4));
}

TEST_F(VariableTest, ADynamicStringEntryNamingAMissingBlockFailsItsWindowOnly) {
    TWriterStudy study = OneDataset(3);
    Data(study).Add(DynamicString(1, u"Comment")).SetValues({"a", "b", "c"});
    Write(study);
    // Offset 4 is the entry of case 1, and 999 names a block the file does not hold.
    PatchBlock("dataset0.var0.data", 4, 999, 4);
    auto& comment = Reopen().GetDynamicStringVarAtIndex(0);
    // The window of case 0 holds the broken entry of case 1; the window of case 2 does not.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(comment.GetData(0), Exceptions::EException);
    // Case 2 lies in another window, which reads normally.
    EXPECT_EQ(comment.GetData(2).GetValue(), "c");
}

TEST_F(VariableTest, ADynamicStringCaseDataBlockTooSmallIsRefused) {
    TWriterStudy study = OneDataset(2);
    Data(study).Add(DynamicString(1, u"Comment")).SetValues({"a", "b"});
    Write(study);
    // Setting both fields to 3 gives, per the message, 3 cases against a block written for 2 cases
    // of 4 bytes each, 8 bytes, while 3 × 4 = 12 are needed.
    PatchBlock("dataset-index", 8, 3, 4);
    PatchBlock("dataset-index", 12, 3, 4);
    EXPECT_NE(CreationError().find("holds 8 bytes, but its 3 cases need 12 bytes."), std::string::npos);
}

// ---- dates ----

TEST_F(VariableTest, PartialDatesAndTheirLimits) {
    TWriterStudy study = OneDataset(6);
    auto& variable = Data(study).Add(Date(1, u"Born"));
    // These limits span the accepted years: 1600 and 10000 are refused further down.
    variable.Minimum = TStoredDate::Of(1601, 1, 1);
    variable.Maximum = TStoredDate::Of(9999, 12, 31);
    // Values: a leap day, a year with 255 as month and a day set, a year and month, two braced
    // stored dates with 65535 in their last field, and a year with 255 as month and day 17.
    variable.SetValues({TStoredDate::Of(2000, 2, 29), TStoredDate::Of(2001, 255, 1), TStoredDate::Of(2001, 7),
                        TStoredDate{255, 255, 65535}, TStoredDate{3, 13, 65535}, TStoredDate::Of(1999, 255, 17)});
    auto& open = Data(study).Add(Date(2, u"Open"));
    // Only a minimum is given; the maximum stays unset and has no year.
    open.Minimum = TStoredDate::Of(2004, 3);
    Dravono::TDataset& dataset = WriteAndOpen(study);

    auto& born = dataset.GetDateVarAtIndex(0);
    EXPECT_EQ(Iso(born.GetMin()), "1601-01-01");
    EXPECT_EQ(Iso(born.GetMax()), "9999-12-31");
    std::vector<Utils::TDate> values;
    born.GetData(values);
    std::vector<std::string> texts;
    for (const Utils::TDate& date : values)
        texts.push_back(Iso(date));
    // Partial dates print only their set parts; with 255 as month the day is dropped too, and both
    // braced dates read as empty, even the one with 13 in its middle field.
    EXPECT_EQ(texts, (std::vector<std::string>{"2000-02-29", "2001", "2001-07", "", "", "1999"}));
    EXPECT_EQ(born.GetMeasure(), Dravono::TVariable::NOMINAL);

    auto& openEnded = dataset.GetDateVarAtIndex(1);
    EXPECT_EQ(Iso(openEnded.GetMin()), "2004-03");
    EXPECT_FALSE(openEnded.GetMax().HasYear());
}

TEST_F(VariableTest, IllegalStoredDatesAreInvalidFiles) {
    struct TDateCase {
        TStoredDate Stored;
        std::string Message;
    };
    const TDateCase cases[] = {
        {TStoredDate::Of(1900, 2, 29), "Invalid date: 1900-2-29."},
        {TStoredDate::Of(2000, 2, 30), "Invalid date: 2000-2-30."},
        {TStoredDate::Of(2004, 4, 0), "Invalid date: 2004-4-0."},
        {TStoredDate::Of(1600), "Invalid date, year out of bounds(1600)."},
        {TStoredDate::Of(10000, 1, 1), "Invalid date, year out of bounds(10000)."},
        {TStoredDate::Of(2004, 0), "Invalid date, month out of bounds(0)."},
    };
    // One extra case after the refused ones holds a valid date.
    TWriterStudy study = OneDataset(std::size(cases) + 1);
    std::vector<TStoredDate> values;
    for (const TDateCase& c : cases)
        values.push_back(c.Stored);
    values.push_back(TStoredDate::Of(2020, 5, 5));
    Data(study).Add(Date(1, u"Bad")).SetValues(values);
    auto& bad = WriteAndOpen(study).GetDateVarAtIndex(0);
    // Each refused value fails only its own read; the message prints the stored fields without
    // zero padding.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(InvalidFileMessage([&] { bad.GetData(static_cast<int>(i)); }), cases[i].Message);
    // The other cases of the window still read.
    EXPECT_EQ(Iso(bad.GetData(static_cast<int>(std::size(cases)))), "2020-05-05");

    // The limits are read when the variable is made.
    TWriterStudy limits = OneDataset(0);
    auto& variable = Data(limits).Add(Date(1, u"Limits"));
    // The minimum's month lies after the maximum, which is the last day of the month before, so
    // creation fails.
    variable.Minimum = TStoredDate::Of(2004, 5);
    variable.Maximum = TStoredDate::Of(2004, 4, 30);
    Write(limits);
    EXPECT_EQ(CreationError(), "Min<Max.");
    // Equal limits are accepted: only a minimum after the maximum is refused.
    variable.Maximum = TStoredDate::Of(2004, 5);
    Write(limits);
    EXPECT_EQ(CreationError(), "");
    // An invalid minimum is reported as an invalid date, not through the order check.
    variable.Minimum = TStoredDate::Of(2004, 2, 30);
    Write(limits);
    EXPECT_EQ(CreationError(), "Invalid date: 2004-2-30.");
}

TEST_F(VariableTest, CheckBlockDescGuardsTheStoredDateReader) {
    // A 6-byte buffer: position 6 equals its size and is refused outright, while position 4 leaves
    // only 2 bytes, too few for a stored date.
    FileUtils::TDataBuffer buffer(6);
    TCatchFailedChecks checks;
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::ReadStoredDate(buffer, 6); }).find("Position(6) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::ReadStoredDate(buffer, 4); }).find("Tried to go past end of data buffer."),
              std::string::npos);
    // A block size of 0 is refused.
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::CheckBlockDesc(buffer, 0, 0); }).find("Size(0) out of bounds."),
              std::string::npos);
}

TEST_F(VariableTest, VariablesWithoutCasesReadNoValues) {
    TWriterStudy study = OneDataset(0);
    Data(study).Add(Numeric(1, u"N")).DataType = 3;
    Data(study).Add(FixedString(2, u"F", 4));
    Data(study).Add(DynamicString(3, u"D"));
    Data(study).Add(Date(4, u"T"));
    Dravono::TDataset& dataset = WriteAndOpen(study);
    // Each output vector starts non-empty, so an empty result shows that the read clears it rather
    // than appending to it.
    std::vector<double> numbers{1};
    dataset.GetNumericVarAtIndex(0).GetData(numbers);
    EXPECT_TRUE(numbers.empty());
    std::vector<std::string> fixed{"x"};
    dataset.GetFixedStringVarAtIndex(1).GetData(fixed);
    EXPECT_TRUE(fixed.empty());
    std::vector<TUnicode> texts{TUnicode("x")};
    dataset.GetDynamicStringVarAtIndex(2).GetData(texts);
    EXPECT_TRUE(texts.empty());
    std::vector<Utils::TDate> dates(2);
    dataset.GetDateVarAtIndex(3).GetData(dates);
    EXPECT_TRUE(dates.empty());

    TCatchFailedChecks checks;
    // With no cases, any single-case read is out of bounds, index 0 and negative indexes alike.
    EXPECT_NE(FailedCheckText([&] { dataset.GetDateVarAtIndex(3).GetData(0); }).find("Index(0) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { dataset.GetDynamicStringVarAtIndex(2).GetData(-1); })
                  .find("Index(-1) out of bounds."),
              std::string::npos);
}
