// Datasets from the dataset index, their variable indices and variable lookups.

#include "StudyFixture.h"

#include "study/Dataset.h"
#include "study/DatasetImpl.h"
#include "study/variables/DateVar.h"
#include "study/variables/NumericVar.h"
#include "study/variables/NumericVarImpl.h"
#include "study/variables/Variable.h"
#include "study/StudyImpl.h"
#include "studywriter/HostileStudies.h"

#include <thread>

using namespace Dravono;

// In TwoDatasets the dataset with ID 7 comes first and ID 3 second, so index order and ID order
// differ, and a lookup by ID must answer the index (ID 3 gives 1), not anything taken from the ID.
TEST_F(StudyTest, DatasetsAreListedInIndexOrderAndFoundById) {
    Write(TwoDatasets());
    auto study = Open();
    ASSERT_EQ(study->DatasetCount(), 2);
    EXPECT_EQ(study->GetDatasetAtIndex(0).GetID(), 7);
    EXPECT_EQ(study->GetDatasetAtIndex(1).GetID(), 3);
    EXPECT_EQ(study->GetDataset(3).GetIndex(), 1);
    // Both lookups must return the same held object, not two separate copies.
    EXPECT_EQ(&study->GetDataset(7), &study->GetDatasetAtIndex(0));
    EXPECT_EQ(study->GetDatasetAtIndex(0).VarCount(), 2);
    EXPECT_EQ(study->GetDatasetAtIndex(0).CaseCount(), 4);
    EXPECT_EQ(study->GetDatasetAtIndex(1).VarCount(), 1);
    EXPECT_EQ(study->GetDatasetAtIndex(1).CaseCount(), 2);

    // An out-of-range index and an unknown ID each fail a check instead of returning; index 2 is
    // the first one past the two datasets.
    TCatchFailedChecks catching;
    EXPECT_NE(FailedCheckText([&] { study->GetDatasetAtIndex(2); }).find("Dataset index(2) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { study->GetDataset(5); }).find("There does not exist a indexed dataset with ID=5."),
              std::string::npos);
}

// Variable IDs are unique across the study, so the study resolves ID 20 to the second dataset's
// only variable while the first dataset, which holds IDs 10 and 11, refuses it.
TEST_F(StudyTest, VariablesAreFoundByIndexByStudyWideIdAndKeptOnce) {
    Write(TwoDatasets());
    auto study = Open();
    TDataset& first = study->GetDatasetAtIndex(0);
    TVariable& income = first.GetVarAtIndex(1);
    EXPECT_EQ(income.GetID(), 11);
    EXPECT_EQ(income.GetName().GetValue(), "Income");
    EXPECT_EQ(income.GetType(), TVariable::NUMERIC);
    EXPECT_EQ(&income.GetDataset(), &first);
    // Repeated lookups by index, by dataset-wide ID or by study-wide ID all return the one object
    // held for that variable.
    EXPECT_EQ(&first.GetVarAtIndex(1), &income);
    EXPECT_EQ(&first.GetVar(11), &income);
    EXPECT_EQ(&study->GetVar(11), &income);
    EXPECT_EQ(&study->GetVar(20), &study->GetDatasetAtIndex(1).GetVarAtIndex(0));
    EXPECT_TRUE(first.ContainsVar(10));
    EXPECT_FALSE(first.ContainsVar(20));

    TCatchFailedChecks catching;
    EXPECT_NE(FailedCheckText([&] { study->GetVar(99); }).find("There is no variable with ID='99'."), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { first.GetVarAtIndex(2); }).find("Variable index(2) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { first.GetVar(20); }).find("There does not exist a indexed variable with ID=20."),
              std::string::npos);
}

TEST_F(StudyTest, NoDatasetIndexBlockMeansNoDatasetsWhateverTheCount) {
    Write(TwoDatasets());
    // Zeroes four header bytes at offset 20 while the written dataset index stays unchanged; the
    // study must then report no datasets, and any variable lookup fails.
    PatchHeader(20, 0, 4);
    auto study = Open();
    EXPECT_EQ(study->DatasetCount(), 0);
    TCatchFailedChecks catching;
    EXPECT_NE(FailedCheckText([&] { study->GetVar(10); }), "");
}

TEST_F(StudyTest, ShortDatasetRecordsAreWidenedWithZeros) {
    TWriterStudy study = TwoDatasets();
    // Records of 22 bytes, shorter than the 30 bytes the reader lays out; the reader pads them
    // rather than refusing the file.
    study.Header.DatasetRecordSize = 22;
    Write(study);
    auto opened = Open();
    ASSERT_EQ(opened->DatasetCount(), 2);
    // Bytes 22 to 29 read as 0: no variable index, no extended information.
    EXPECT_EQ(opened->GetDatasetAtIndex(0).VarCount(), 0);
    EXPECT_EQ(opened->GetDatasetAtIndex(0).CaseCount(), 4);
    EXPECT_EQ(opened->GetDatasetAtIndex(0).GetExtendedInfoElement(), nullptr);
}

// Each case writes a fresh study, damages one field in place and expects Open to throw the given
// invalid-file message. Judging by the messages, offsets 16 and 18 of the header hold the dataset
// index and record sizes. Each 30-byte dataset record holds the ID at 0, the variable count at 4,
// the case count at 8, the capacity at 12 and the variable record size at 20.
TEST_F(StudyTest, DamagedDatasetAndVariableIndicesAreRefused) {
    const struct {
        const char* What;
        std::function<void(StudyTest&)> Damage;
        std::string Message;
    } cases[] = {
        {"dataset index size", [](StudyTest& t) { t.PatchHeader(16, 3, 2); },
         "Dataset indices are corrupted. Estimated block size is differnt from actual size."},
        {"dataset record size", [](StudyTest& t) { t.PatchHeader(18, 31, 2); },
         "Dataset indices are corrupted. Estimated block size is differnt from actual size."},
        {"duplicate dataset", [](StudyTest& t) { t.PatchBlock("dataset-index", 30, 7, 4); },
         "There exists two datasets with ID=7."},
        {"duplicate variable across datasets", [](StudyTest& t) { t.PatchBlock("dataset1.var-index", 0, 10, 4); },
         "There exists two variables with ID=10."},
        {"capacity below count", [](StudyTest& t) { t.PatchBlock("dataset-index", 12, 3, 4); },
         "Case capacity is less than case count."},
        {"case count above INT32_MAX",
         [](StudyTest& t) {
             // Count and capacity both become 2147483648, so the capacity is not below the count
             // and it is the bound on the count that refuses.
             t.PatchBlock("dataset-index", 8, 0x80000000u, 4);
             t.PatchBlock("dataset-index", 12, 0x80000000u, 4);
         },
         "Case count(2147483648) out of bounds."},
        {"capacity above INT32_MAX", [](StudyTest& t) { t.PatchBlock("dataset-index", 12, 0xFFFFFFFFu, 4); },
         "Case capacity(4294967295) out of bounds."},
        {"variable count", [](StudyTest& t) { t.PatchBlock("dataset-index", 4, 3, 4); },
         "Variable indices are corrupted. Estimated block size is differnt from actual size."},
        // 16777217 x 256 wraps to 256 in 32 bits: the size of the one record stored.
        {"variable count wrapping in 32 bits",
         [](StudyTest& t) {
             // The second dataset's variable count and record size; the loop below writes that
             // dataset with one 256-byte record, the size the wrapped product must match.
             t.PatchBlock("dataset-index", 30 + 4, 16777217, 4);
             t.PatchBlock("dataset-index", 30 + 20, 256, 2);
         },
         "Variable indices are corrupted. Estimated block size is differnt from actual size."},
        {"variable record size below 160",
         [](StudyTest& t) {
             // Two records of 80 bytes make 160, the size of the one 160-byte record stored, so
             // the block-size check passes and the minimum record size is what refuses.
             t.PatchBlock("dataset-index", 30 + 4, 2, 4);
             t.PatchBlock("dataset-index", 30 + 20, 80, 2);
         },
         "Variable record size(80) is less than 160."},
    };
    for (const auto& c : cases) {
        TWriterStudy study = TwoDatasets();
        // The second dataset's variable records are 256 bytes so that the wrapping case lines up
        // with the stored block; the record-size case needs exactly 160 instead.
        study.Datasets[1].VarRecordSize = 256;
        if (std::string(c.What) == "variable record size below 160")
            study.Datasets[1].VarRecordSize = 160;
        Write(study);
        // The damage goes into the file just written, before Open reads it.
        c.Damage(*this);
        EXPECT_EQ(InvalidFileMessage([&] { Open(); }), c.Message) << c.What;
    }
}

// Capacity equal to the count (4 of 4) and capacity well above it (100 for 2) both open.
TEST_F(StudyTest, CaseCapacityEqualToTheCaseCountIsAccepted) {
    TWriterStudy study = TwoDatasets();
    study.Datasets[0].CaseCapacity = 4;
    study.Datasets[1].CaseCapacity = 100;
    Write(study);
    EXPECT_EQ(Open()->GetDatasetAtIndex(1).CaseCount(), 2);
}

TEST_F(StudyTest, AVariableIndexOneByteLongerIsRefused) {
    Write(TwoDatasets());
    // The table entry of the variable index block (ID 2) grows by one byte into the next block.
    std::int64_t entry = MLayout.TablePosition + 4 + 15 * 1;
    // Two variables of 160 bytes need 320 bytes; the table now claims 321, and that one-byte
    // difference is refused when the study opens.
    Patch(entry + 10, StudyWriter::LE(2 * 160 + 1, 4));
    EXPECT_EQ(InvalidFileMessage([&] { Open(); }),
              "Variable indices are corrupted. Estimated block size is differnt from actual size.");
}

// Byte 4 of the second 160-byte record becomes kind 7. The study still opens, and the failure is
// raised each time that variable is reached, by index or by ID, while its neighbour stays
// readable.
TEST_F(StudyTest, AnUnknownKindIsRefusedOnEveryAccessToThatVariable) {
    Write(TwoDatasets());
    PatchBlock("dataset0.var-index", 160 + 4, 7, 1);
    auto study = Open();
    TDataset& dataset = study->GetDatasetAtIndex(0);
    EXPECT_EQ(InvalidFileMessage([&] { dataset.GetVarAtIndex(1); }), "Unsupported var type(7).");
    EXPECT_EQ(InvalidFileMessage([&] { dataset.GetVar(11); }), "Unsupported var type(7).");
    EXPECT_EQ(dataset.GetVarAtIndex(0).GetID(), 10);
}

TEST_F(StudyTest, NamesDifferingOnlyInAsciiCaseAreRefusedOnFirstLookup) {
    TWriterStudy study;
    StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
    dataset.Add(Numeric(1, u"age"));
    dataset.Add(Numeric(2, u"AGE"));
    Write(study);
    auto opened = Open();  // the names are not checked when the study opens
    TDataset& first = opened->GetDatasetAtIndex(0);
    // The second attempt must fail the same way as the first, so a refusal is not lost after it
    // has been thrown once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Even ContainsVar for an ID that exists runs the name check first and throws.
        EXPECT_EQ(InvalidFileMessage([&] { first.ContainsVar(1); }), "The dataset contains two variables named \"AGE\".");
        EXPECT_EQ(InvalidFileMessage([&] { first.GetVarAtIndex(0); }), "The dataset contains two variables named \"AGE\".");
    }

    // The study searches its datasets in index order, so the refusal stands
    // in the way of the variables of the datasets after it, and of IDs that
    // no dataset holds; the datasets before it answer.
    TWriterStudy three;
    three.Datasets.emplace_back().ID = 1;
    three.Datasets[0].Add(Numeric(5, u"x"));
    three.Datasets.emplace_back().ID = 2;
    three.Datasets[1].Add(Numeric(1, u"age"));
    three.Datasets[1].Add(Numeric(2, u"AGE"));
    three.Datasets.emplace_back().ID = 3;
    three.Datasets[2].Add(Numeric(9, u"y"));
    Write(three);
    auto searched = Open();
    EXPECT_EQ(searched->GetVar(5).GetName().GetValue(), "x");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(InvalidFileMessage([&] { searched->GetVar(9); }), "The dataset contains two variables named \"AGE\".");
        EXPECT_EQ(InvalidFileMessage([&] { searched->GetImpl().ContainsVar(77); }),
                  "The dataset contains two variables named \"AGE\".");
    }
    // ID 5 is found in the first dataset before the search reaches the refused one, so this lookup
    // succeeds where ID 77 did not.
    EXPECT_TRUE(searched->GetImpl().ContainsVar(5));
    // Asked directly, the third dataset answers, since its own names are distinct.
    EXPECT_TRUE(searched->GetDatasetAtIndex(2).ContainsVar(9));

    TWriterStudy other;
    StudyWriter::TDataset& accents = other.Datasets.emplace_back();
    // é and É differ only outside ASCII, so the case check treats them as two different names.
    accents.Add(Numeric(1, u"\u00e9t\u00e9"));
    accents.Add(Numeric(2, u"\u00c9T\u00c9"));
    Write(other);
    auto distinct = Open();
    EXPECT_TRUE(distinct->GetDatasetAtIndex(0).ContainsVar(2));
    // Such names pass the lookup, but the variable itself refuses them.
    EXPECT_EQ(InvalidFileMessage([&] { distinct->GetDatasetAtIndex(0).GetVar(2); }),
              "The first character in the name must be one of the following: [a-z,A-Z].");
}

// A dataset with no variables still opens, and ContainsVar answers false instead of failing a
// check.
TEST_F(StudyTest, ADatasetWithoutVariablesHasNone) {
    TWriterStudy study;
    study.Datasets.emplace_back().ID = 4;
    Write(study);
    auto opened = Open();
    EXPECT_EQ(opened->GetDatasetAtIndex(0).VarCount(), 0);
    EXPECT_FALSE(opened->GetDatasetAtIndex(0).ContainsVar(1));
}

// UseVarAtIndex hands out a variable for the scope of the returned TVarInUse. That is the held
// object when one exists, otherwise one made for this use alone and never added to the dataset.
TEST_F(StudyTest, AVariableInUseIsTheHeldOneOrMadeForTheUseAlone) {
    Write(TwoDatasets());
    auto study = Open();
    TDataset& first = study->GetDatasetAtIndex(0);
    {
        const TVarInUse income = first.UseVarAtIndex(1);
        EXPECT_EQ(income->GetID(), 11);
        EXPECT_EQ(income->GetName().GetValue(), "Income");
        EXPECT_EQ(&income->GetDataset(), &first);
        // Reads the case at index 2 of Income through the numeric implementation; TwoDatasets
        // stores 3 there.
        EXPECT_EQ(income.As<TNumericVar>().GetNumericImpl().GetData(2), 3);
        // Not kept: the dataset still holds no variable at that index.
        EXPECT_EQ(first.GetImpl().HeldVarAtIndex(1), nullptr);
    }
    // Leaving the scope leaves nothing held at that index either.
    EXPECT_EQ(first.GetImpl().HeldVarAtIndex(1), nullptr);
    TVariable& held = first.GetVarAtIndex(0);
    // Once index 0 is held, both use paths return that same object.
    EXPECT_EQ(&*first.UseVarAtIndex(0), &held);
    EXPECT_EQ(&*first.UseVar(10), &held);
    EXPECT_EQ(first.UseVar(11)->GetName().GetValue(), "Income");

    TCatchFailedChecks catching;
    // As checks the kind: variable 10 is not a date variable, so the conversion fails a check that
    // names the ID.
    EXPECT_NE(FailedCheckText([&] { first.UseVarAtIndex(0).As<TDateVar>(); })
                  .find("Tried to use the variable ID=10 as another kind of variable."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { first.UseVarAtIndex(2); }).find("Variable index(2) out of bounds."),
              std::string::npos);
}

// The in-use path applies the same kind check as GetVarAtIndex, so kind 7 is refused here too.
TEST_F(StudyTest, AVariableInUseIsCheckedAsAHeldOne) {
    Write(TwoDatasets());
    PatchBlock("dataset0.var-index", 160 + 4, 7, 1);
    auto study = Open();
    EXPECT_EQ(InvalidFileMessage([&] { study->GetDatasetAtIndex(0).UseVarAtIndex(1); }), "Unsupported var type(7).");
}

// The variable index is held in runs of records: variables on both sides of
// a run's edge read their own records.
TEST_F(StudyTest, VariablesAcrossTheIndexRunsReadTheirOwnRecords) {
    TWriterStudy study;
    StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
    // Two multiples of 4096 plus three, so the indices checked below sit on both sides of 4096 and
    // 8192, and the last, 8194, lies past the second.
    constexpr int count = 4096 * 2 + 3;
    for (int i = 0; i < count; ++i) {
        const std::string name = "v" + std::to_string(i);
        // IDs run from 1 to 8195, so each ID is its index plus one and each name is v followed by
        // the index.
        dataset.Add(Numeric(static_cast<std::uint32_t>(i + 1), std::u16string(name.begin(), name.end())));
    }
    Write(study);
    auto opened = Open();
    TDataset& wide = opened->GetDatasetAtIndex(0);
    ASSERT_EQ(wide.VarCount(), count);
    for (int index : {0, 4095, 4096, 4097, 8191, 8192, count - 1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(wide.UseVarAtIndex(index)->GetID(), index + 1);
        EXPECT_EQ(wide.GetVarAtIndex(index).GetName().GetValue(), "v" + std::to_string(index));
        EXPECT_EQ(wide.GetVar(index + 1).GetIndex(), index);
    }
}

// IDs one after the other are found by their distance from the first; any
// other numbering through a table. Both answer the same.
TEST_F(StudyTest, VariablesAreFoundByIdWhateverTheNumbering) {
    // Each case lists stored IDs and IDs that must not be found. The IDs 7, 8, 9 follow one
    // another, so 10 lies three past 7 and 6 lies before it; 5, 3, 9 and 1, 2, 4 do not.
    // 2147483646 and 2147483647 sit at the top of int, and the last set spans the whole uint32
    // range.
    const struct {
        std::vector<std::uint32_t> IDs;
        std::vector<int> Absent;
    } cases[] = {
        {{7, 8, 9}, {6, 10, 0, -7}},
        {{5, 3, 9}, {4, 6, 7, 8, 10}},
        {{1, 2, 4}, {3, 5, 0}},
        {{2147483646, 2147483647}, {2147483645, -2147483647 - 1}},
        {{4294967295u, 0, 2147483648u, 107898, 1}, {-2, 2, 107897, 2147483647}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.IDs[0]);
        TWriterStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        for (std::size_t i = 0; i < c.IDs.size(); ++i)
            dataset.Add(Numeric(c.IDs[i], u"v" + std::u16string(1, static_cast<char16_t>(u'a' + i))));
        Write(study);
        auto opened = Open();
        TDataset& read = opened->GetDatasetAtIndex(0);
        for (std::size_t i = 0; i < c.IDs.size(); ++i) {
            // Stored IDs are uint32 while the lookup takes int, so the cast turns 4294967295 into
            // -1 and 2147483648 into the lowest int.
            const int id = static_cast<int>(c.IDs[i]);
            EXPECT_TRUE(read.ContainsVar(id));
            EXPECT_EQ(read.GetVar(id).GetIndex(), static_cast<int>(i));
            EXPECT_EQ(read.UseVar(id)->GetID(), id);
        }
        TCatchFailedChecks catching;
        for (int id : c.Absent) {
            EXPECT_FALSE(read.ContainsVar(id)) << id;
            // Each absent ID must fail a check; only the message prefix is matched, since the ID
            // follows it.
            EXPECT_NE(FailedCheckText([&] { read.GetVar(id); }).find("There does not exist a indexed variable"),
                      std::string::npos);
        }
    }
}

// Lookups by ID and the check of the names start at once on two threads, on a
// dataset numbered r + k x 107,897, the study-wide lookups too: both threads
// find every variable, and a refusal reaches both.
TEST_F(StudyTest, VariablesAreLookedUpFromTwoThreadsAtOnce) {
    // The IDs are read straight from offset 0 of the variable index records, not through the
    // lookup under test.
    Write(StudyWriter::HostileStudy("colliding-ids", 0.02));
    auto study = Open();
    const TDataset& dataset = study->GetDatasetAtIndex(0);
    const DravonoImpl::TStudyImpl& impl = study->GetImpl();
    ASSERT_EQ(dataset.VarCount(), 2000);
    std::vector<int> ids;
    for (int i = 0; i < dataset.VarCount(); ++i)
        ids.push_back(static_cast<int>(dataset.GetImpl().GetVarIndexRecord(i).Read_uint32(0)));
    // Guards the premise: the stored IDs reach past 107,897.
    ASSERT_GT(ids.back(), 107897);

    int wrong[2] = {0, 0};
    auto lookUp = [&](int thread) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Thread 0 walks the IDs forward and thread 1 backward, so the two start looking up at
            // opposite ends at the same moment.
            const int index = static_cast<int>(thread == 0 ? i : ids.size() - 1 - i);
            const int id = ids[static_cast<std::size_t>(index)];
            // Each thread adds into its own slot of wrong, so the two never write the same int;
            // the test also expects id + 2 never to be a stored ID.
            wrong[thread] += !dataset.ContainsVar(id) || dataset.GetImpl().GetVarIndex(id) != index ||
                             !impl.ContainsVar(id) || impl.ContainsVar(id + 2);
        }
    };
    std::thread other(lookUp, 1);
    lookUp(0);
    other.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);

    TWriterStudy twins;
    twins.Datasets.emplace_back().Add(Numeric(3, u"age"));
    twins.Datasets[0].Add(Numeric(8, u"AGE"));
    Write(twins);
    auto refused = Open();
    std::string messages[2];
    // Both threads ask for ID 8 before any name check has run; each must get the refusal, never an
    // answer.
    auto check = [&](int thread) { messages[thread] = InvalidFileMessage([&] { refused->GetVar(8); }); };
    std::thread second(check, 1);
    check(0);
    second.join();
    for (const std::string& message : messages)
        EXPECT_EQ(message, "The dataset contains two variables named \"AGE\".");
}
