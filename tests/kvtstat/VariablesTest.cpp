// Adding variables, finding them by name and kind, and the common part of
// every variable.
#include "VariablesFixture.h"
#include "foundation/FileUtils.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/variables/Categories.h"
#include "kvtstat/variables/StoredRun.h"
#include "kvtstat/variables/VariableDocumentation.h"

using namespace KVTstat;

// Five new variables, one of each kind, are checked byte for byte in their stored records and then
// read back through a read-only reopen.
TEST(KVTstatVariables, NewRecordsHoldTheirStartingValues) {
    TTempFolder folder;
    std::string path = folder.Path("new.KVTstat");
    {
        TDataset dataset(path, 1);
        ASSERT_TRUE(dataset.AddVariables({IntVar("small", 5, 19), FloatVar("real"), FixedVar("code", 10),
                                          DynamicVar("text"), DateVar("born")},
                                         false));
        EXPECT_EQ(dataset.VariableCount(), 5);
    }
    std::string file = TTempFolder::Read(path);
    // Header offset 13 holds the variable count, and closing the dataset leaves state 0 on disk.
    EXPECT_EQ(HeaderI32(file, 13), 5);
    EXPECT_EQ(StateOnDisk(path), 0);
    // Type codes of the five records in the order they were added: integer, float, fixed string,
    // dynamic string and date.
    const int types[] = {1, 5, 6, 7, 8};
    const char* names[] = {"small", "real", "code", "text", "born"};
    for (int i = 0; i < 5; ++i) {
        std::string record = StoredRecord(path, i);
        // The expected record starts as 128 zero bytes and gets only the fields a new variable
        // sets, so any other nonzero byte fails the comparison.
        std::string expected(128, '\0');
        expected[0] = static_cast<char>(types[i]);
        // Only the integer variable, made with a minimum of 5, stores 5 at offset 2; every other
        // record stores 0 there.
        PutLE(expected, 2, i == 0 ? 5 : 0, 4);
        expected[12] = 1;
        // The name starts at offset 56 with no length prefix; the bytes after it stay zero.
        std::memcpy(&expected[56], names[i], std::strlen(names[i]));
        // Offsets 103, 107 and 111 hold record, start position and width, which the reopen below
        // reads back as 2147483647.
        for (int offset : {103, 107, 111})
            PutLE(expected, offset, 2147483647, 4);
        // Types 1 and 5 fill five doubles from offset 13; the damaged-record test shows that the
        // first two are the minimum and the maximum.
        if (types[i] <= 5)
            for (int offset : {13, 21, 29, 37, 45})
                PutLE(expected, offset, 0x7FEFFFFFFFFFFFFFull, 8); // the largest double
        // A fixed string keeps its length, 10 here, in the last byte of its record.
        if (types[i] == 6)
            expected[127] = 10;
        // A date puts four-byte fields at 13 and 21 instead of the doubles.
        if (types[i] == 8)
            for (int offset : {13, 21})
                PutLE(expected, offset, 0xFFFFFFFF, 4);
        // The extended information holds the statistics options new variables start with.
        EXPECT_GT(GetLE(record, 115, 4), 0u) << names[i];
        // The block number at 115 is not fixed, so it is copied into the expected record once it
        // is shown to be nonzero.
        PutLE(expected, 115, GetLE(record, 115, 4), 4);
        // No cases: no case-data blocks.
        EXPECT_EQ(record, expected) << names[i];
    }
    // The true flag opens read-only, as the refusal in the next test confirms.
    TDataset reopened(path, true);
    ASSERT_EQ(reopened.VariableCount(), 5);
    // Integer and float records both read back as NUMERIC; their separate type codes are not
    // exposed as separate kinds.
    const TVariable::TType kinds[] = {TVariable::NUMERIC, TVariable::NUMERIC, TVariable::FIXED_STRING,
                                      TVariable::DYNAMIC_STRING, TVariable::DATE};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reopened.GetVariable(i)->GetName(), names[i]);
        EXPECT_EQ(reopened.GetVariableType(i), kinds[i]);
        EXPECT_EQ(reopened.GetVariable(i)->GetRecord(), 2147483647);
        EXPECT_EQ(reopened.GetVariable(i)->GetStartPos(), 2147483647);
        EXPECT_EQ(reopened.GetVariable(i)->GetWidth(), 2147483647);
        EXPECT_EQ(reopened.GetVariable(i)->GetFormatCode(), 0);
        EXPECT_EQ(reopened.GetVariable(i)->GetMeasure(), 1);
        EXPECT_EQ(reopened.GetVariable(i)->GetLabel(), "");
    }
    // Lookups by name ignore letter case: 'REAL' finds 'real' and 'Born' finds 'born'.
    EXPECT_TRUE(reopened.IsNumericVariable("REAL"));
    EXPECT_FALSE(reopened.IsNumericVariable(2));
    EXPECT_EQ(reopened.GetVariable("Born"), reopened.GetVariable(4));
    EXPECT_EQ(reopened.GetFixedStringVariable(2)->GetLength(), 10);
}

// With 1001 cases, each variable's case-data block is sized by its kind and, for integers, by its
// range.
TEST(KVTstatVariables, CaseDataBlocksAreSizedForTheCapacity) {
    TTempFolder folder;
    std::string path = folder.Path("blocks.KVTstat");
    {
        TDataset dataset(path, 1);
        ASSERT_TRUE(dataset.AddCases(1001, false));
        ASSERT_TRUE(dataset.AddVariables({FixedVar("f", 10), IntVar("nibbles", 0, 3), IntVar("bytes", 0, 200),
                                          IntVar("shorts", 0, 60000), IntVar("ints", -5, 70000), FloatVar("d"),
                                          DynamicVar("s"), DateVar("t")},
                                         false));
    }
    // Bytes per case: fixed length 10 gives 10010; 0..3 packs two cases per byte, so
    // ceil(1001/2)=501; 0..200 takes one byte, 0..60000 two, -5..70000 four, doubles eight, and
    // dynamic strings and dates four each.
    const std::size_t sizes[] = {10010, 501, 1001, 2002, 4004, 8008, 4004, 4004};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(StoredCaseData(path, i).size(), sizes[i]) << i;
    // Every new dynamic-string entry is the empty string, whatever the flag.
    EXPECT_EQ(StoredCaseData(path, 6), std::string(4004, '\0'));
}

TEST(KVTstatVariables, AddingChecksEverythingBeforeTheFileChanges) {
    TTempFolder folder;
    // The dataset has three cases and two variables, 'age' and 'V3', before any refused batch.
    std::string path = MakeDataset(folder, "names.KVTstat", 3, {IntVar("age", 0, 99), FloatVar("V3")});
    std::string before = TTempFolder::Read(path);
    {
        TDataset dataset(path, false);
        struct Case {
            TNewVarInfoList list;
            std::string message;
        };
        // Names are compared with existing variables and within the batch, ignoring case; fixed
        // lengths 0 and 256 are refused, a length of 3 with 13 bytes is refused, and kind 7 is
        // outside the known kinds.
        const Case cases[] = {
            {{FloatVar("ok"), FloatVar("AGE")}, "Already contains a variable named 'AGE'"},
            {{FloatVar("ok"), FloatVar("Ok")}, "The new variables contain the name 'Ok' more than once."},
            {{FloatVar("1st")}, "The first character in the name must be one of the following: [a-z,A-Z]."},
            {{FloatVar("a b")}, "Characters in the name must be one of the following: [a-z,A-Z,0-9,.,_,#,@,$]."},
            {{FloatVar(std::string(33, 'x'))}, "Length of name exceeds the 32 characters limit."},
            {{FloatVar("ok"), FixedVar("f", 0)}, "FixedStringLength(0) out of bounds."},
            {{FixedVar("f", 256)}, "FixedStringLength(256) out of bounds."},
            {{[] {
                 TNewVarInfo info = FixedVar("f", 3);
                 info.FixedStringBytes = 13;
                 return info;
             }()},
             "FixedStringBytes(13) out of bounds."},
            {{TNewVarInfo(7, "k")}, "Kind(7) of a new variable out of bounds."},
        };
        // Each batch is refused as a whole: a valid first entry such as 'ok' is not added when a
        // later entry fails, so the count stays 2.
        for (const auto& c : cases)
            EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.AddVariables(c.list, true); }), c.message);
        EXPECT_EQ(dataset.VariableCount(), 2);
    }
    // The writable dataset was closed after the refusals, and the file bytes still match the copy
    // taken before.
    EXPECT_EQ(TTempFolder::Read(path), before);

    TDataset readOnly(path, true);
    // An empty list succeeds even on a read-only dataset; only a non-empty list raises the
    // read-only error.
    EXPECT_TRUE(readOnly.AddVariables({}, true));
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { readOnly.AddVariables({FloatVar("x")}, true); }),
              "Cannot modify a read-only dataset.");
}

TEST(KVTstatVariables, MadeUpNamesAreUniqueInTheWholeBatch) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "made.KVTstat", 0, {FloatVar("V3"), FloatVar("X")});
    TDataset dataset(path, false);
    // The third variable tries V3 (taken) and gets V4; V5 is named in the list, so the fifth skips it.
    ASSERT_TRUE(dataset.AddVariables({FloatVar(""), FloatVar("v5"), FloatVar("")}, false));
    std::vector<std::string> names;
    for (int i = 0; i < dataset.VariableCount(); ++i)
        names.push_back(dataset.GetVariable(i)->GetName());
    // Made-up names are checked against both existing and batch names without regard to case, so
    // 'v5' also rules out V5.
    EXPECT_EQ(names, (std::vector<std::string>{"V3", "X", "V4", "v5", "V6"}));
    // A made-up name is indexed for lookup just like a given one.
    EXPECT_EQ(dataset.GetVariableIndex("V6"), 4);
}

// Each typed getter refuses a variable of another kind and names its index; plain GetVariable
// refuses an index past the end and an unknown name.
TEST(KVTstatVariables, TypedAccessRefusesOtherKinds) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "kinds.KVTstat", 0,
                                   {FloatVar("n"), FixedVar("f", 2), DynamicVar("s"), DateVar("d")});
    TDataset dataset(path, true);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetNumericVariable(1); }),
              "Tried to call GetNumericVariable on a non-numeric variable. Index=1.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetFixedStringVariable(0); }),
              "Trying to call GetFixedStringVariable on a non-FixedString variable. Index=0.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetDynamicStringVariable(3); }),
              "Trying to call GetDynamicStringVariable on a non-String variable. Index=3.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetDateVariable(2); }),
              "Trying to call GetDateVariable on a non-Date variable. Index=2.");
    // With four variables, index 4 is one past the last.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetVariable(4); }), "Variable index(4) out of bounds.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetVariable("none"); }),
              "Variable 'none' doesn't exist.");
    // The same handle every time.
    EXPECT_EQ(dataset.GetNumericVariable(0), dataset.GetVariable(0));
    // The name lookup ignores case, so 'D' finds the date variable 'd' and returns the same handle
    // as its index.
    EXPECT_EQ(dataset.GetDateVariable(3), dataset.GetVariable("D"));
}

// Records built by hand with bad fields still open; the error only comes from GetVariable, and
// every later request fails the same way.
TEST(KVTstatVariables, UnknownDataTypesAndDamagedRecordsAreRefusedWhenAsked) {
    TTempFolder folder;
    // Builds a one-variable record of the given type, then applies one edit to its bytes.
    auto record = [](int type, auto change) {
        std::string r = RawRecord("v", type);
        change(r);
        return r;
    };
    const auto none = [](std::string&) {};
    struct Case {
        std::string record;
        std::string message;
    };
    // Writes the bit pattern of a double at Offset, the reverse of RecordDouble.
    auto doubleAt = [](std::string& r, int offset, double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, 8);
        PutLE(r, offset, bits, 8);
    };
    // Type 9 is not a known code; byte 1 set to 3 is an unknown format; 2 and 1 at offsets 13 and
    // 21 put the minimum above the maximum; 17 at byte 101 is too many decimals; 4 at byte 53
    // alone is an incomplete missing interval, 4 at byte 55 is refused for the third slot, and 4
    // at bytes 53 and 54 with 3 and 1 at 29 and 37 is a reversed interval.
    const Case cases[] = {
        {record(9, none), "Invalid variable type (9)."},
        {record(5, [](std::string& r) { r[1] = 3; }), "Unsopported data format(3) for variable(0)."},
        {record(5, [&](std::string& r) { doubleAt(r, 13, 2); doubleAt(r, 21, 1); }), "Min<Max."},
        {record(5, [](std::string& r) { r[101] = 17; }), "Decimals(17) out of bounds."},
        {record(5, [](std::string& r) { r[53] = 4; }), "Missing interval incomplete. Variable index=0."},
        {record(5, [](std::string& r) { r[55] = 4; }), "INTERVAL is not allowed for Missing3. Variable index=0."},
        {record(5, [&](std::string& r) { r[53] = r[54] = 4; doubleAt(r, 29, 3); doubleAt(r, 37, 1); }),
         "Missing interval: Missing1>Missing2.. Variable index=0."},
        {record(8, [](std::string& r) { PutLE(r, 13, 0x07D00101, 4); PutLE(r, 21, 0x07CF0101, 4); }), "Min<Max."},
    };
    int n = 0;
    for (const auto& c : cases) {
        TRawDataset raw;
        // The header declares one variable whose records lie in block 1.
        raw.SetI32(13, 1);
        raw.SetI32(50, 1);
        // Block 1 holds only the one 128-byte record under test.
        raw.Blocks = {{1, c.record}};
        std::string path = folder.Write("damaged" + std::to_string(n++) + ".KVTstat", raw.Build());
        TDataset dataset(path, true);
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { dataset.GetVariable(0); }), c.message);
        // Nothing was kept: the next request fails the same way.
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { dataset.GetVariable(0); }), c.message);
    }
}

TEST(KVTstatVariables, RenamingKeepsNamesUniqueAndLookupsRight) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "rename.KVTstat", 0, {FloatVar("age"), FloatVar("income")});
    {
        TDataset dataset(path, false);
        TVariable& age = *dataset.GetVariable(0);
        age.SetName("AGE"); // letter case alone: no uniqueness check
        // Another variable's name in any letter case is refused, and a malformed name raises the
        // dataset's naming error; either way the name stays 'AGE'.
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { age.SetName("Income"); }),
                  "Variable name must be unique. Name='Income'.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { age.SetName("9x"); }),
                  "The first character in the name must be one of the following: [a-z,A-Z].");
        EXPECT_EQ(age.GetName(), "AGE");
        dataset.GetVariable(1)->SetName("earnings");
        // The name index follows the rename: the new name is found in any case and the old one is
        // gone.
        EXPECT_EQ(dataset.GetVariableIndex("EARNINGS"), 1);
        EXPECT_FALSE(dataset.HasVariable("income"));
    }
    // No Save was called, yet the reopened file holds both new names.
    TDataset reopened(path, true);
    EXPECT_EQ(reopened.GetVariable(0)->GetName(), "AGE");
    EXPECT_EQ(reopened.GetVariable(1)->GetName(), "earnings");
    // The current name again, byte for byte, is no change even on a read-only dataset.
    EXPECT_NO_THROW(reopened.GetVariable(0)->SetName("AGE"));
    // A change of letter case alone counts as a change, so it is refused on a read-only dataset.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { reopened.GetVariable(0)->SetName("age"); }),
              "Cannot modify a read-only dataset.");
}

TEST(KVTstatVariables, RenamingInAFileWithNamesStoredTwice) {
    // A foreign file may hold two names that differ only in case; the index
    // keeps the first, and a rename of the second must not move it.
    TTempFolder folder;
    TRawDataset raw;
    // Block 1 holds two records, named 'age' and 'AGE'.
    raw.SetI32(13, 2);
    raw.SetI32(50, 1);
    raw.Blocks = {{1, RawRecord("age") + RawRecord("AGE")}};
    std::string path = folder.Write("twice.KVTstat", raw.Build());
    TDataset dataset(path, false);
    // A lookup matches both records and returns the first one.
    EXPECT_EQ(dataset.GetVariableIndex("Age"), 0);
    dataset.GetVariable(1)->SetName("other");
    // Renaming the record at index 1 leaves 'age' indexed at 0.
    EXPECT_EQ(dataset.GetVariableIndex("age"), 0);
    EXPECT_EQ(dataset.GetVariableIndex("OTHER"), 1);
}

TEST(KVTstatVariables, SourceLayoutFormatCodeAndLabelReadBack) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "common.KVTstat", 0, {FloatVar("a"), DateVar("b")});
    {
        TDataset dataset(path, false);
        TVariable& a = *dataset.GetVariable(0);
        // Record must be above 0 and start position at least 0, width must fit an unsigned 32-bit
        // field and format code an unsigned byte; a width of 0 is accepted.
        a.SetRecord(2);
        a.SetStartPos(17);
        a.SetWidth(0);
        a.SetFormatCode(200);
        a.SetLabel("Age of the respondent");
        dataset.GetVariable(1)->SetLabel("Born on");
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { a.SetRecord(0); }), "Record(0) out of bounds.");
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { a.SetStartPos(-1); }), "Position(-1) out of bounds.");
        // The width and format-code range errors come as EDatasetError, unlike the record and
        // position checks.
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { a.SetWidth(-1); }),
                  "Tried to write a value that is out of range for unsigned int.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { a.SetFormatCode(256); }),
                  "Tried to write a value that is out of range for unsigned char.");
        // The record is written at once; the label waits for the save.
        std::string record = StoredRecord(path, 0);
        // Offsets 103, 107, 111 and 100 hold record, start position, width and format code; the
        // label block number at 88 is still 0.
        EXPECT_EQ(GetLE(record, 103, 4), 2u);
        EXPECT_EQ(GetLE(record, 107, 4), 17u);
        EXPECT_EQ(GetLE(record, 111, 4), 0u);
        EXPECT_EQ(GetLE(record, 100, 1), 200u);
        EXPECT_EQ(GetLE(record, 88, 4), 0u);
        // While the label is not yet saved, the file reports state 4, not the 0 seen after a clean
        // close.
        EXPECT_EQ(StateOnDisk(path), 4);
    }
    std::string file = TTempFolder::Read(path);
    // After the close, offset 88 names the block that holds the label text as raw bytes.
    EXPECT_EQ(BlockBytes(file, static_cast<int>(GetLE(StoredRecord(path, 0), 88, 4))), "Age of the respondent");
    {
        TDataset dataset(path, false);
        TVariable& a = *dataset.GetVariable(0);
        EXPECT_EQ(a.GetRecord(), 2);
        EXPECT_EQ(a.GetStartPos(), 17);
        EXPECT_EQ(a.GetWidth(), 0);
        EXPECT_EQ(a.GetFormatCode(), 200);
        EXPECT_EQ(a.GetLabel(), "Age of the respondent");
        EXPECT_EQ(dataset.GetVariable(1)->GetLabel(), "Born on");
        // An emptied label gives its block back.
        a.SetLabel("");
    }
    // Closing after the label was emptied sets offset 88 back to 0.
    EXPECT_EQ(GetLE(StoredRecord(path, 0), 88, 4), 0u);
    TDataset reopened(path, true);
    EXPECT_EQ(reopened.GetVariable(0)->GetLabel(), "");
    EXPECT_EQ(reopened.GetVariable(1)->GetLabel(), "Born on");
    // Equal values change nothing, even on a read-only dataset.
    EXPECT_NO_THROW(reopened.GetVariable(0)->SetRecord(2));
    EXPECT_NO_THROW(reopened.GetVariable(1)->SetLabel("Born on"));
    // A different record value on a read-only dataset raises the read-only error.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { reopened.GetVariable(0)->SetRecord(3); }),
              "Cannot modify a read-only dataset.");
    // The range check runs before the read-only check: -3 reports out of bounds, not read-only.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { reopened.GetVariable(0)->SetRecord(-3); }),
              "Record(-3) out of bounds.");
}

// A pass over many variables of a read-only dataset drops what each variable
// read from its blocks; the next use reads it again. A writable dataset keeps
// its changes.
TEST(KVTstatVariables, ReleasedPartsAreReadAgainWhenAskedFor) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "parts.KVTstat", 0, {IntVar("a", 0, 9), FixedVar("b", 4)});
    {
        TDataset dataset(path, false);
        TNumericVariable& a = *dataset.GetNumericVariable(0);
        a.SetLabel("Age – in years");
        a.GetDocumentation().SetText("Asked of everyone");
        a.SetValueColWidth(12);
        a.GetCategories().Add(TCategory(1.0, TUnicode("one")));
        // On a writable dataset the release keeps the unsaved label and categories.
        dataset.ReleaseVariableParts(0);
        EXPECT_EQ(a.GetLabel(), "Age – in years");
        EXPECT_EQ(a.GetCategories().Count(), 1);
        ASSERT_TRUE(dataset.Save());
    }
    TDataset dataset(path, true);
    const auto expectParts = [&dataset] {
        TNumericVariable& a = *dataset.GetNumericVariable(0);
        EXPECT_EQ(a.GetLabel(), "Age – in years");
        EXPECT_EQ(a.GetDocumentation().GetText(), "Asked of everyone");
        EXPECT_EQ(a.GetValueColWidth(), 12);
        ASSERT_EQ(a.GetCategories().Count(), 1);
        EXPECT_EQ(a.GetCategories().Get(0).GetLabel().GetValue(), "one");
        // The fixed string was never given categories, so its count read from the file is 0.
        EXPECT_EQ(dataset.GetFixedStringVariable(1)->GetCategories().Count(), 0);
    };
    dataset.ReleaseVariableParts(1); // never asked for: nothing to drop
    expectParts();
    // After both are released, each part must be read again from its blocks and still match.
    dataset.ReleaseVariableParts(0);
    dataset.ReleaseVariableParts(1);
    expectParts();
}

// A read-only dataset forgets a released handle and builds a new one when
// asked; where the values lie, taken before, still reads them. A writable
// dataset keeps its handles.
TEST(KVTstatVariables, ReleasedHandlesAreBuiltAgainAndTheirColumnsStillRead) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "release.KVTstat", 5, {IntVar("a", 0, 9), FloatVar("f")});
    // Case 2 holds the system-missing value, so the column must store and return it.
    const std::vector<double> a = {1, 2, SysMissValue, 4, 5};
    {
        TDataset dataset(path, false);
        dataset.GetNumericVariable(0)->SetValues(a);
        dataset.GetNumericVariable(1)->SetValues({0.5, -1.25, 3, SysMissValue, 1e300});
        // On a writable dataset, ReleaseVariable keeps the very same handle.
        const TVariable* kept = dataset.GetVariable(0);
        dataset.ReleaseVariable(0);
        EXPECT_EQ(dataset.GetVariable(0), kept);
        ASSERT_TRUE(dataset.Save());
    }
    TDataset dataset(path, true);
    // The stored column is copied out before the release and stays usable after the handle is
    // dropped.
    const TStoredColumn column = dataset.GetNumericVariable(0)->GetStoredColumn();
    dataset.ReleaseVariable(0);
    // Each pass reads cases first..4 inclusive; e.g. first=2 yields three values: missing, 4, 5.
    for (int first = 0; first < 5; ++first) {
        TStoredRun run;
        column.Read(first, 4, run);
        std::vector<double> values;
        for (int k = first; k < 5; ++k) {
            unsigned char slot[8] = {};
            // One case fills one 8-byte slot, decoded with the run's data type and base.
            run.CopySlots(k, 1, slot, sizeof slot);
            values.push_back(TStoredRun::Decode(run.DataType, run.Base, slot));
        }
        EXPECT_EQ(values, std::vector<double>(a.begin() + first, a.end())) << "from case " << first;
    }
    // After the release, GetVariable builds a new handle that reads the same name and values.
    EXPECT_EQ(dataset.GetVariable(0)->GetName(), "a");
    std::vector<double> values;
    // The range 0 to 4 is inclusive and yields all five values.
    dataset.GetNumericVariable(0)->GetValues(0, 4, values);
    EXPECT_EQ(values, a);
    // With two variables, index 2 is out of bounds.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.ReleaseVariable(2); }), "Variable index(2) out of bounds.");
}

TEST(KVTstatVariables, WeightVariablesMustExist) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "weights.KVTstat", 0, {FloatVar("w")});
    TDataset dataset(path, true);
    // Weight names match without regard to case, and any name that matches no variable raises.
    EXPECT_NO_THROW(dataset.GetImpl().CheckWeightVariables({"W"}));
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetImpl().CheckWeightVariables({"w", "x"}); }),
              "Variable 'x' doesn't exist.");
}

// A settled variable is written by the save exactly as the handle would have
// written it; until then its type is known and its handle refused, and after
// the save a new handle reads what was stored.
TEST(KVTstatVariables, SettledVariablesSaveTheSameBytes) {
    TTempFolder folder;
    const TNewVarInfoList variables = {IntVar("a", 0, 9), FixedVar("b", 4), DateVar("c"), DynamicVar("d"),
                                       FloatVar("e")};
    // Builds one dataset with the same values each time; with settle set, the first four variables
    // are settled before the save.
    const auto fill = [&](const std::string& name, bool settle) {
        std::string path = folder.Path(name);
        TDataset dataset(path, 1);
        EXPECT_TRUE(dataset.AddCases(3, false));
        EXPECT_TRUE(dataset.AddVariables(variables, false));
        TNumericVariable& a = *dataset.GetNumericVariable(0);
        a.SetValues({1, 2, 9});
        a.SetLabel("Age – in years");
        a.GetDocumentation().SetText("Asked of everyone 日本語");
        a.SetValueColWidth(12);
        a.GetCategories().Add(TCategory(1.0, TUnicode("one")));
        dataset.GetFixedStringVariable(1)->SetValues(0, {"ø", "xy", ""});
        TDate date;
        date.Set(2004, 3, 9);
        dataset.GetDateVariable(2)->SetValue(1, date);
        dataset.GetDynamicStringVariable(3)->SetValues(0, {"long – text", "", "z"});
        if (settle) {
            // Only indices 0 to 3 are settled; 'e' is never touched.
            for (int i = 0; i < 4; ++i)
                dataset.SettleVariable(i);
            // A settled variable still reports its kind by index and by name, but GetVariable
            // refuses it until the save.
            EXPECT_EQ(dataset.GetVariableType(0), TVariable::NUMERIC);
            EXPECT_TRUE(dataset.IsNumericVariable("A"));
            EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetVariable(0); }),
                      "Variable 'a' cannot be used before the dataset is saved.");
            // The dynamic string keeps its handle; "e" was never asked for.
            EXPECT_EQ(dataset.GetDynamicStringVariable(3)->GetValue(0), "long – text");
        }
        EXPECT_TRUE(dataset.Save());
        // After the save the settled variables have new handles, and these read the stored label
        // and values.
        if (settle) {
            EXPECT_EQ(dataset.GetVariable(0)->GetLabel(), "Age – in years");
            EXPECT_EQ(dataset.GetFixedStringVariable(1)->GetValue(0), "ø");
        }
        return path;
    };
    const std::string kept = fill("kept.KVTstat", false);
    const std::string settled = fill("settled.KVTstat", true);
    // Both files must be identical byte for byte: settling changes nothing that the save writes.
    EXPECT_EQ(TTempFolder::Read(settled), TTempFolder::Read(kept));

    TDataset reopened(settled, true);
    EXPECT_EQ(reopened.GetVariable(0)->GetLabel(), "Age – in years");
    EXPECT_EQ(reopened.GetVariable(0)->GetDocumentation().GetText(), "Asked of everyone 日本語");
    EXPECT_EQ(reopened.GetVariable(0)->GetValueColWidth(), 12);
    // The third case was given 9, read back from the settled file.
    EXPECT_EQ(reopened.GetNumericVariable(0)->GetValue(2), 9);
    EXPECT_EQ(reopened.GetNumericVariable(0)->GetCategories().Count(), 1);
    EXPECT_EQ(reopened.GetDateVariable(2)->GetValue(1).GetYear(), 2004);
}
