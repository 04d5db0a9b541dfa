// Fixed-string, dynamic-string and date variables.
#include "VariablesFixture.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/DatasetImpl.h"

using namespace KVTstat;

TEST(KVTstatFixedString, ValuesAreCutToTheLengthAndReadBack) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "fixed.KVTstat", 4, {FixedVar("code", 3), FixedVar("wide", 20)});
    {
        TDataset dataset(path, false);
        TFixedStringVariable& code = *dataset.GetFixedStringVariable(0);
        code.SetValues({"ABCDE", "", std::string("X\0Y", 3), "Z"});
        EXPECT_EQ(code.GetValue(0), "ABC");
        // Starting at case 2, three values would fill cases 2, 3 and 4, but the dataset has only
        // cases 0 to 3, so the whole run is refused.
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { code.SetValues(2, {"a", "b", "c"}); }),
                  "Tried to write past last case.");
        EXPECT_EQ(code.GetValue(2), "X"); // nothing of the refused run was written
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { code.SetValue(4, "a"); }), "Index(4) out of bounds.");
        dataset.GetFixedStringVariable(1)->SetValue(3, "twenty bytes exactly");
    }
    // Each of the four cases takes three bytes. "ABC" fills its slot, the empty value leaves
    // zeros, "X\0Y" is stored byte for byte, and "Z" is padded with zeros. GetValue stops at the
    // first zero, which is why case 2 reads back as "X".
    EXPECT_EQ(StoredCaseData(path, 0), std::string("ABC\0\0\0X\0YZ\0\0", 12));
    TDataset reopened(path, true);
    const TFixedStringVariable& code = *reopened.GetFixedStringVariable(0);
    EXPECT_EQ(code.GetValue(0), "ABC");
    EXPECT_EQ(code.GetValue(1), "");
    EXPECT_EQ(code.GetValue(2), "X");
    EXPECT_EQ(reopened.GetFixedStringVariable(1)->GetValue(3), "twenty bytes exactly");
    // Case 0 of the 20-byte variable was never written, so it still reads back as empty.
    EXPECT_EQ(reopened.GetFixedStringVariable(1)->GetValue(0), ""); // initialised by AddVariables
    // Opening the dataset with true makes it read-only, so every setter must raise this error.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { reopened.GetFixedStringVariable(0)->SetValue(0, "a"); }),
              "Cannot modify a read-only dataset.");
}

// The length counts characters; each value takes the bytes its creator gave,
// so that UTF-8 of that many characters fits. Neither cut ends inside a character.
TEST(KVTstatFixedString, TheLengthCountsCharactersInTheBytesGiven) {
    TTempFolder folder;
    TNewVarInfo wide = FixedVar("wide", 3);
    wide.FixedStringBytes = 9;
    // "wide" allows three characters in nine bytes. "narrow" keeps the default, and reads back
    // below as three bytes for three characters.
    std::string path = MakeDataset(folder, "chars.KVTstat", 2, {wide, FixedVar("narrow", 3)});
    const std::string euro = "\xE2\x82\xAC", e = "\xC3\xA9";
    {
        TDataset dataset(path, false);
        // Four euro signs take 12 bytes and are cut to three characters (9 bytes). "a" followed by
        // e-acute takes 3 bytes and fits as it is.
        dataset.GetFixedStringVariable(0)->SetValues({euro + euro + euro + euro, "a" + e});
        // Two euro signs (6 bytes) are cut to the one euro that fits in 3 bytes. In "ab" followed
        // by e-acute (4 bytes), the e-acute would cross the 3-byte edge, so only "ab" is kept.
        dataset.GetFixedStringVariable(1)->SetValues({euro + euro, "ab" + e});
        dataset.GetFixedStringVariable(0)->SetMissing(0, TStringMissing(DISCRETE, e + e + e + e));
    }
    // Two cases of nine bytes each for the first variable: 2 * 9 = 18.
    EXPECT_EQ(StoredCaseData(path, 0).size(), 18u);
    TDataset reopened(path, true);
    const TFixedStringVariable& chars = *reopened.GetFixedStringVariable(0);
    EXPECT_EQ(chars.GetLength(), 3);
    EXPECT_EQ(chars.GetBytes(), 9);
    EXPECT_EQ(chars.GetValue(0), euro + euro + euro);
    EXPECT_EQ(chars.GetValue(1), "a" + e);
    EXPECT_EQ(chars.GetMissing(0).Value, e + e + e); // the length holds three
    EXPECT_EQ(reopened.GetFixedStringVariable(1)->GetBytes(), 3);
    EXPECT_EQ(reopened.GetFixedStringVariable(1)->GetValue(0), euro);
    EXPECT_EQ(reopened.GetFixedStringVariable(1)->GetValue(1), "ab");
}

TEST(KVTstatFixedString, MissingValuesAreTrimmedAndStoredInEightBytes) {
    TTempFolder folder;
    // There are no cases: this test writes only the missing-value slots of the variable records.
    std::string path = MakeDataset(folder, "smissing.KVTstat", 0, {FixedVar("wide", 20), FixedVar("short", 3)});
    {
        TDataset dataset(path, false);
        TFixedStringVariable& wide = *dataset.GetFixedStringVariable(0);
        // "twelve bytes" reads back whole within this session, but the record holds only its first
        // eight bytes, as the reopen below shows.
        wide.SetMissing(0, TStringMissing(DISCRETE, "twelve bytes"));
        wide.SetMissing(1, TStringMissing(DISCRETE, " x "));
        // An unusual kind of 2 is kept in memory, but it comes back as NONE once the file is
        // reopened.
        wide.SetMissing(2, TStringMissing(2, "odd kind"));
        EXPECT_EQ(wide.GetMissing(0).Value, "twelve bytes");
        EXPECT_EQ(wide.GetMissing(1), TStringMissing(DISCRETE, "x"));
        EXPECT_EQ(wide.GetMissing(2).Kind, 2);
        std::string record = StoredRecord(path, 0);
        EXPECT_EQ(record.substr(29, 8), "twelve b");
        EXPECT_EQ(record.substr(37, 8), std::string("x\0\0\0\0\0\0\0", 8));
        EXPECT_EQ(GetLE(record, 53, 3), 0x000101u);
        // A missing value is cut to the variable's length, so "ABCD" on a length-3 variable is
        // stored as "ABC".
        dataset.GetFixedStringVariable(1)->SetMissing(0, TStringMissing(DISCRETE, "ABCD"));
        // There are three missing-value slots, 0 to 2, so slot 3 is rejected even when reading.
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { wide.GetMissing(3); }), "Index(3) out of bounds.");
    }
    {
        TDataset dataset(path, false);
        TFixedStringVariable& wide = *dataset.GetFixedStringVariable(0);
        EXPECT_EQ(wide.GetMissing(0), TStringMissing(DISCRETE, "twelve b"));
        EXPECT_EQ(wide.GetMissing(1), TStringMissing(DISCRETE, "x"));
        EXPECT_EQ(wide.GetMissing(2), TStringMissing(NONE, "odd kind"));
        EXPECT_EQ(dataset.GetFixedStringVariable(1)->GetMissing(0).Value, "ABC");
        // Blanks alone are no value: this slot and every later one become empty.
        wide.SetMissing(0, TStringMissing(DISCRETE, "  "));
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(wide.GetMissing(slot), TStringMissing()) << slot;
    }
    // After blanking, the three 8-byte slots from offset 29 and the three bytes at offset 53 are
    // all zero: 24 + 3 = 27 bytes.
    EXPECT_EQ(StoredRecord(path, 0).substr(29, 27), std::string(27, '\0'));
}

// A copy of a study keeps the missing values as its reader compares values
// with them: the blanks around them stay, and blanks alone are a value.
TEST(KVTstatFixedString, MissingValuesSetAsTheyAreKeepTheirBlanks) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "asis.KVTstat", 0, {FixedVar("s", 8)});
    {
        TDataset dataset(path, false);
        TFixedStringVariable& s = *dataset.GetFixedStringVariable(0);
        // "b" plus seven blanks is exactly eight characters, so it fits the length unchanged and
        // keeps its trailing blanks.
        s.SetMissingAsIs(0, TStringMissing(DISCRETE, "b       "));
        s.SetMissingAsIs(1, TStringMissing(DISCRETE, " a"));
        // SetMissing would turn two blanks into no value and clear the later slots. SetMissingAsIs
        // stores them as a real value.
        s.SetMissingAsIs(2, TStringMissing(DISCRETE, "  "));
    }
    TDataset reopened(path, true);
    const TFixedStringVariable& s = *reopened.GetFixedStringVariable(0);
    EXPECT_EQ(s.GetMissing(0), TStringMissing(DISCRETE, "b       "));
    EXPECT_EQ(s.GetMissing(1), TStringMissing(DISCRETE, " a"));
    EXPECT_EQ(s.GetMissing(2), TStringMissing(DISCRETE, "  "));
}

TEST(KVTstatFixedString, LengthByteZeroMeansEight) {
    TTempFolder folder;
    // The dataset is built from raw bytes so that the fixed-string record can carry a zero length,
    // which the regular writer would not produce.
    TRawDataset raw;
    raw.SetI32(13, 1);
    raw.SetI32(50, 1);
    raw.Blocks = {{1, RawRecord("s", 6)}};
    std::string path = folder.Write("zero.KVTstat", raw.Build());
    TDataset dataset(path, true);
    // The stored length of zero is reported as eight.
    EXPECT_EQ(dataset.GetFixedStringVariable(0)->GetLength(), 8);
}

TEST(KVTstatDynamicString, ValuesLiveInBlocksOfTheirOwn) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "dynamic.KVTstat", 4, {DynamicVar("text")});
    const std::string longText(5000, 'L');
    {
        TDataset dataset(path, false);
        TDynamicStringVariable& text = *dataset.GetDynamicStringVariable(0);
        text.SetValues({"first", "", longText, "\xC3\xA9t\xC3\xA9"});
        EXPECT_EQ(text.GetValue(2), longText);
        // StateOnDisk is checked once the values are written, while the dataset is still open.
        EXPECT_EQ(StateOnDisk(path), 3);
        // Starting at case 3, two values would need case 4 of a four-case dataset, so the run is
        // refused.
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { text.SetValues(3, {"a", "b"}); }),
                  "Tried to write past last case.");
    }
    std::string file = TTempFolder::Read(path);
    std::string entries = StoredCaseData(path, 0);
    // Each of the four cases keeps a 4-byte entry: the block number of its value, or 0 for an
    // empty value (case 1 here).
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(GetLE(entries, 4, 4), 0u);
    EXPECT_EQ(BlockBytes(file, static_cast<int>(GetLE(entries, 0, 4))), "first");
    EXPECT_EQ(BlockBytes(file, static_cast<int>(GetLE(entries, 8, 4))), longText);
    // The first block and the table size are remembered to show that the rewrite below reuses the
    // block and does not grow the table.
    const int firstBlock = static_cast<int>(GetLE(entries, 0, 4));
    const std::uint64_t blocks = TableCount(file);
    {
        TDataset dataset(path, false);
        TDynamicStringVariable& text = *dataset.GetDynamicStringVariable(0);
        EXPECT_EQ(text.GetValue(3), "\xC3\xA9t\xC3\xA9");
        // A changed value keeps its block; an emptied one gives it back.
        text.SetValues({"first, longer", "now set", "", "\xC3\xA9t\xC3\xA9"});
    }
    file = TTempFolder::Read(path);
    entries = StoredCaseData(path, 0);
    EXPECT_EQ(static_cast<int>(GetLE(entries, 0, 4)), firstBlock);
    EXPECT_EQ(BlockBytes(file, firstBlock), "first, longer");
    // Case 2 was emptied, so its entry goes back to 0.
    EXPECT_EQ(GetLE(entries, 8, 4), 0u);
    // The table has the same count as before, even though case 1 took a block and case 2 gave one
    // up.
    EXPECT_EQ(TableCount(file), blocks);
    TDataset reopened(path, true);
    const TDynamicStringVariable& text = *reopened.GetDynamicStringVariable(0);
    EXPECT_EQ(text.GetValue(0), "first, longer");
    EXPECT_EQ(text.GetValue(1), "now set");
    EXPECT_EQ(text.GetValue(2), "");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { text.GetValue(4); }), "Index(4) out of bounds.");
}

TEST(KVTstatDynamicString, WritesBeyondOneWindowSaveTheFirstWindow) {
    TTempFolder folder;
    const int cases = 400000;
    // 400000 cases are enough for the dynamic-string write to go beyond the first window. The
    // float variable shows that other data in that window survives.
    std::string path = MakeDataset(folder, "big.KVTstat", cases, {DynamicVar("text"), FloatVar("x")});
    {
        TDataset dataset(path, false);
        std::vector<std::string> values(cases);
        for (int k = 0; k < cases; k += 997)
            values[static_cast<std::size_t>(k)] = "case " + std::to_string(k);
        // The numeric value is set before the string write, which must save the first window
        // without losing it.
        dataset.GetNumericVariable(1)->SetValue(0, 1);
        dataset.GetDynamicStringVariable(0)->SetValues(values);
        // The first window went to the file with a save of the whole dataset.
        EXPECT_EQ(dataset.GetNumericVariable(1)->GetValue(0), 1);
        // 997 * 400 = 398800, a case near the end of the 400000 and well past the first window.
        EXPECT_EQ(dataset.GetDynamicStringVariable(0)->GetValue(997 * 400), "case 398800");
    }
    TDataset reopened(path, true);
    const TDynamicStringVariable& text = *reopened.GetDynamicStringVariable(0);
    int wrong = 0;
    // 499 and 997 are both prime, so a sampled k is a multiple of 997 only when it is a multiple
    // of 497503. Below 400000 that happens only for k = 0, so every other sample must read back
    // empty.
    for (int k = 0; k < cases; k += 499)
        wrong += text.GetValue(k) != (k % 997 == 0 ? "case " + std::to_string(k) : "");
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(reopened.GetNumericVariable(1)->GetValue(0), 1);
}

TEST(KVTstatDateVariable, RangeAndValuesReadBack) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "dates.KVTstat", 3, {DateVar("born")});
    {
        TDataset dataset(path, false);
        TDateVariable& born = *dataset.GetDateVariable(0);
        EXPECT_TRUE(born.GetValue(0).IsEmpty()); // initialised to the empty date
        born.SetMax(MakeDate(2000, 12, 31));
        // A minimum equal to the maximum is allowed: only a minimum above the maximum is refused.
        born.SetMin(MakeDate(2000, 12, 31)); // equal to the maximum
        // A year alone sorts after every day of that year.
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { born.SetMin(MakeDate(2000)); }), "Min<Max.");
        // A maximum below the current minimum is refused in the same way.
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { born.SetMax(MakeDate(2000, 12, 30)); }), "Min<Max.");
        // A year and month alone are accepted as a bound.
        born.SetMin(MakeDate(1950, 2));
        born.SetValue(0, MakeDate(1601));
        born.SetValue(1, MakeDate(2100, 1, 1)); // outside the range: stored all the same
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { born.SetValue(3, MakeDate(2000)); }), "Index(3) out of bounds.");
    }
    std::string record = StoredRecord(path, 0);
    // The two bounds are read straight from the variable's record at offsets 13 and 21.
    EXPECT_EQ(GetLE(record, 13, 4), 0x079E02FFu);
    EXPECT_EQ(GetLE(record, 21, 4), 0x07D00C1Fu);
    // Three cases of four bytes each. The third case was never set, so it keeps the bytes it was
    // given when created.
    EXPECT_EQ(StoredCaseData(path, 0), std::string("\xFF\xFF\x41\x06\x01\x01\x34\x08\xFF\xFF\xFF\xFF", 12));
    {
        TDataset dataset(path, false);
        TDateVariable& born = *dataset.GetDateVariable(0);
        EXPECT_EQ(born.GetMin(), MakeDate(1950, 2));
        EXPECT_EQ(born.GetMax(), MakeDate(2000, 12, 31));
        EXPECT_EQ(born.GetValue(1), MakeDate(2100, 1, 1));
        // The empty date removes a bound.
        born.SetMax(TDate());
        // The maximum was removed just above, so a minimum of 3000 passes even though it lies past
        // the old maximum of 2000.
        born.SetMin(MakeDate(3000));
    }
    TDataset reopened(path, true);
    EXPECT_EQ(reopened.GetDateVariable(0)->GetMin(), MakeDate(3000));
    EXPECT_TRUE(reopened.GetDateVariable(0)->GetMax().IsEmpty());
    // Changing the bounds leaves the stored case values alone.
    EXPECT_EQ(reopened.GetDateVariable(0)->GetValue(0), MakeDate(1601));
}
