// The case count and capacity of a dataset, and inserted cases.
#include "VariablesFixture.h"
#include "kvtstat/DatasetImpl.h"

using namespace KVTstat;

namespace {

// Numeric missing values read back as this system-missing value, which CaseText prints as "-".
const double Miss = SysMissValue;

// One variable of every kind, with the values 1..n (texts "t1".., dates 2001..).
std::string FilledDataset(const TTempFolder& folder, const std::string& name, int cases) {
    // Builds five variables in this index order, which CaseText and the size checks depend on: 0
    // is IntVar with 0 and 14, 1 a float, 2 a fixed string of width 3, 3 a dynamic string, 4 a
    // date. Case k holds k + 1, "t" + (k + 1) and year 2001 + k.
    std::string path = MakeDataset(folder, name, cases,
                                   {IntVar("nib", 0, 14), FloatVar("real"), FixedVar("fix", 3), DynamicVar("dyn"),
                                    DateVar("date")});
    TDataset dataset(path, false);
    std::vector<double> numbers;
    std::vector<std::string> texts;
    for (int k = 0; k < cases; ++k) {
        numbers.push_back(k + 1);
        texts.push_back("t" + std::to_string(k + 1));
        dataset.GetDateVariable(4)->SetValue(k, MakeDate(2001 + k));
    }
    dataset.GetNumericVariable(0)->SetValues(numbers);
    dataset.GetNumericVariable(1)->SetValues(numbers);
    dataset.GetFixedStringVariable(2)->SetValues(texts);
    dataset.GetDynamicStringVariable(3)->SetValues(texts);
    EXPECT_TRUE(dataset.Save());
    return path;
}

// Case k of every variable as one text: "value|value|text|text|year", "-" for missing or empty.
std::string CaseText(TDataset& dataset, int k) {
    // Values are cast to int, so only whole numbers print exactly.
    auto number = [](double v) { return v == Miss ? std::string("-") : std::to_string(static_cast<int>(v)); };
    auto text = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
    TDate date = dataset.GetDateVariable(4)->GetValue(k);
    return number(dataset.GetNumericVariable(0)->GetValue(k)) + "|" +
           number(dataset.GetNumericVariable(1)->GetValue(k)) + "|" +
           text(dataset.GetFixedStringVariable(2)->GetValue(k)) + "|" +
           text(dataset.GetDynamicStringVariable(3)->GetValue(k)) + "|" +
           (date.IsEmpty() ? std::string("-") : std::to_string(date.GetYear()));
}

// Reads every case up to CaseCount, so the list length also checks the count.
std::vector<std::string> AllCases(TDataset& dataset) {
    std::vector<std::string> cases;
    for (int k = 0; k < dataset.CaseCount(); ++k)
        cases.push_back(CaseText(dataset, k));
    return cases;
}

} // namespace

TEST(KVTstatCases, InsertedCasesMoveTheLaterOnesBack) {
    TTempFolder folder;
    std::string path = FilledDataset(folder, "insert.KVTstat", 5);
    {
        TDataset dataset(path, false);
        // Read first, so that every variable holds a window while the cases move.
        EXPECT_EQ(CaseText(dataset, 4), "5|5|t5|t5|2005");
        // Inserting three cases at index 0 moves the five filled cases to indices 3 to 7.
        ASSERT_TRUE(dataset.GetImpl().InsertCases(0, 3, true));
        EXPECT_EQ(dataset.CaseCount(), 8);
        EXPECT_EQ(StateOnDisk(path), 1);
        // An odd number of cases in the middle shifts the half-byte values too.
        ASSERT_TRUE(dataset.GetImpl().InsertCases(4, 1, true));
    }
    std::string file = TTempFolder::Read(path);
    EXPECT_EQ(HeaderI32(file, 17), 9);
    EXPECT_GE(HeaderI32(file, 21), 9);
    TDataset reopened(path, true);
    // The second insert at index 4 lands between case "1" (index 3) and case "2". That gives three
    // blanks, "1", a blank, then "2" to "5". Every inserted case reads as missing or empty in all
    // five variables.
    EXPECT_EQ(AllCases(reopened), (std::vector<std::string>{"-|-|-|-|-", "-|-|-|-|-", "-|-|-|-|-", "1|1|t1|t1|2001",
                                                            "-|-|-|-|-", "2|2|t2|t2|2002", "3|3|t3|t3|2003",
                                                            "4|4|t4|t4|2004", "5|5|t5|t5|2005"}));
}

TEST(KVTstatCases, AddedCasesWithoutInitialisationClearOnlyDynamicStrings) {
    TTempFolder folder;
    std::string path = FilledDataset(folder, "add.KVTstat", 2);
    TDataset dataset(path, false);
    // Without initialisation, only the dynamic strings of the new cases 2 to 4 are checked as
    // empty. The other variables' new values are not asserted, but old case 1 must be untouched.
    ASSERT_TRUE(dataset.AddCases(3, false));
    EXPECT_EQ(dataset.CaseCount(), 5);
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(dataset.GetDynamicStringVariable(3)->GetValue(k), "") << k;
    EXPECT_EQ(CaseText(dataset, 1), "2|2|t2|t2|2002");
}

TEST(KVTstatCases, CapacityGrowsAndShrinksTheCaseDataBlocks) {
    TTempFolder folder;
    std::string path = folder.Path("capacity.KVTstat");
    {
        TDataset dataset(path, 1);
        // Without variables only the header changes.
        ASSERT_TRUE(dataset.AddCases(7, false));
        std::string file = TTempFolder::Read(path);
        EXPECT_EQ(HeaderI32(file, 17), 7);
        EXPECT_EQ(HeaderI32(file, 21), 7);
        EXPECT_EQ(HeaderI32(file, 50), 0);
        EXPECT_EQ(TableCount(file), 2u);
    }
    path = FilledDataset(folder, "grow.KVTstat", 3);
    {
        TDataset dataset(path, false);
        TDatasetImpl& impl = dataset.GetImpl();
        std::string before = TTempFolder::Read(path);
        // Asking for the current case count of 3 changes nothing: the file stays byte for byte the
        // same.
        EXPECT_TRUE(impl.SetCaseCapacity(3));
        EXPECT_EQ(TTempFolder::Read(path), before);
        // A capacity below the case count is refused.
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.SetCaseCapacity(2); }),
                  "Case capacity is less than case count.");
        ASSERT_TRUE(impl.SetCaseCapacity(1001));
        EXPECT_EQ(impl.CaseCapacity(), 1001);
        EXPECT_EQ(CaseText(dataset, 2), "3|3|t3|t3|2003");
    }
    // Each size is 1001 cases times a per-case width. 501 is 1001 half-bytes rounded up, 8008 is 8
    // bytes each for the float, 3003 is the fixed width of 3, and 4004 is 4 bytes each for the
    // dynamic string and the date.
    const std::size_t sizes[] = {501, 8008, 3003, 4004, 4004};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(StoredCaseData(path, i).size(), sizes[i]) << i;

    // Down to no room at all on a dataset without cases: every block goes.
    std::string empty = MakeDataset(folder, "empty.KVTstat", 0, {FloatVar("a"), FixedVar("b", 2)});
    {
        TDataset dataset(empty, false);
        ASSERT_TRUE(dataset.GetImpl().SetCaseCapacity(10));
        // Two descriptions, the definitions, two extended informations and two case-data blocks.
        EXPECT_EQ(TableCount(TTempFolder::Read(empty)), 7u);
        // With no cases, capacity 0 removes both case-data blocks, so 7 tables become 5. The
        // 4-byte field at offset 6 of each variable record reads 0 afterwards.
        ASSERT_TRUE(dataset.GetImpl().SetCaseCapacity(0));
    }
    std::string file = TTempFolder::Read(empty);
    EXPECT_EQ(TableCount(file), 5u);
    EXPECT_EQ(GetLE(StoredRecord(empty, 0), 6, 4), 0u);
    EXPECT_EQ(GetLE(StoredRecord(empty, 1), 6, 4), 0u);
    EXPECT_EQ(HeaderI32(file, 21), 0);
}

TEST(KVTstatCases, RefusalsLeaveTheFileAsItWas) {
    TTempFolder folder;
    std::string path = FilledDataset(folder, "refuse.KVTstat", 2);
    std::string before = TTempFolder::Read(path);
    {
        TDataset dataset(path, false);
        TDatasetImpl& impl = dataset.GetImpl();
        // With 2 cases, insertion at index 3 is refused, as are index -1 and count -1. AddCases
        // with the largest int is refused as a count.
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.InsertCases(3, 1, true); }),
                  "Case index(3) out of bounds.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.InsertCases(-1, 1, true); }),
                  "Case index(-1) out of bounds.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.InsertCases(0, -1, true); }), "Count(-1) out of bounds.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.AddCases(2147483647, true); }),
                  "Count(2147483647) out of bounds.");
        // Between BeginUpdate and CancelUpdate, both adding cases and setting the capacity are
        // refused. After cancelling, case 1 still reads back as filled.
        impl.BeginUpdate();
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.AddCases(1, true); }),
                  "Cannot add or insert cases when in update mode.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.SetCaseCapacity(9); }),
                  "Cannot set case capacity when in update mode.");
        impl.CancelUpdate();
        EXPECT_EQ(CaseText(dataset, 1), "2|2|t2|t2|2002");
    }
    // None of the refused calls wrote to the file.
    EXPECT_EQ(TTempFolder::Read(path), before);
    TDataset readOnly(path, true);
    // A dataset opened with true refuses both AddCases and SetCaseCapacity.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { readOnly.AddCases(1, true); }), "Cannot modify a read-only dataset.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { readOnly.GetImpl().SetCaseCapacity(9); }),
              "Cannot modify a read-only dataset.");
}

TEST(KVTstatCases, CompressedVariablesForbidNewCases) {
    TTempFolder folder;
    TRawDataset raw;
    raw.SetI32(13, 2);
    raw.SetI32(50, 1);
    // The second record differs from a plain one only in byte 1. That alone makes AddCases refuse,
    // and the file stays as it was.
    std::string packed = RawRecord("packed", 5);
    packed[1] = 1;
    raw.Blocks = {{1, RawRecord("plain", 5) + packed}};
    std::string path = folder.Write("packed.KVTstat", raw.Build());
    std::string before = TTempFolder::Read(path);
    {
        TDataset dataset(path, false);
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.AddCases(1, true); }),
                  "Cannot modify data because one or more of the variables isn't in entry mode.");
    }
    EXPECT_EQ(TTempFolder::Read(path), before);
}
