// Case weights from weight variables, and the statistics cache.

#include "StatisticsFixture.h"
#include "foundation/SafePointer.h"
#include "views/statistics/BufferedStatistics.h"
#include "views/statistics/CaseWeights.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

Memory::TSafePointer<Dravono::TStudy> Owning(std::unique_ptr<Dravono::TStudy> study) {
    Memory::TSafePointer<Dravono::TStudy> pointer;
    pointer.SetPointer(study.release());
    return pointer;
}

} // namespace

TEST_F(StatisticsTest, CaseWeightsAreTheProductOfTheWeightVariablesInIdOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    TWriterStudy study = OneDataset(6);
    AddNumeric(study, 1, {2, SM, 0, -3, nan, inf});
    AddNumeric(study, 2, {2, 3, 0, SM, -1, 4});
    AddNumeric(study, 3, {5, SM, 7, 4, 9, nan});
    AddNumeric(study, 4, {0, 2, 2, 2, 2, 1e300});
    AddNumeric(study, 5, {9, 9, 9, 9, 9, 1e300});
    Dravono::TDataset& dataset = WriteAndOpen(study);
    struct TCase {
        std::set<int> Vars;
        std::vector<double> Expected;
    } cases[] = {
        // One variable: only system-missing (and NaN and the infinities) become -1.
        {{1}, {2, -1, 0, -3, -1, -1}},
        // Two: a missing value in either gives -1; a product at or below 0 stays.
        {{2, 3}, {10, -1, 0, -1, -1, -1}},
        // Three: a zero in the first keeps the weight 0; a product beyond the
        // range of a double weighs nothing.
        {{4, 3, 5}, {0, -1, 126, 72, 162, -1}},
    };
    for (const TCase& c : cases) {
        std::vector<double> weights = {42};
        BufferedStatistics::CalculateWeights(dataset, c.Vars, weights);
        EXPECT_EQ(weights, c.Expected) << "first variable " << *c.Vars.begin();
    }
}

TEST_F(StatisticsTest, CacheComputesOnceWeightedByTheVariablesWeights) {
    TWriterStudy study = OneDataset(4);
    AddNumeric(study, 1, {1, 2, 3, 4}).ExtendedInfo = ExtInfo({2, 3}, R"(Weighted="FALSE")");
    AddNumeric(study, 2, {1, 2, SM, 1});
    AddNumeric(study, 3, {3, 0.5, 1, -1});
    AddNumeric(study, 4, {1, 2, 3, 4});
    Write(study);
    Memory::TSafePointer<Dravono::TStudy> owner = Owning(Open());
    BufferedStatistics::TBufferedStatistics cache{Memory::TShared<Progress::TProgress>()};

    const Statistics::TStatistics& first = cache.GetStatistics(owner, 1);
    EXPECT_EQ(&cache.GetStatistics(owner, 1), &first);
    // Weights 3, 1, -1 and -1, whatever the Weighted option says.
    EXPECT_EQ(first.Summary.WeightedValid, 4);
    EXPECT_EQ(D(first.Summary.WeightedSum), 5);
    EXPECT_TRUE(Statistics::IsMissingValue(cache.GetStatistics(owner, 4).Summary.WeightedValid));
}

TEST_F(StatisticsTest, CacheStoresNothingWhenTheComputationFails) {
    TWriterStudy study = OneDataset(2);
    Data(study).Add(Date(1, u"D")).SetValues({StudyWriter::TStoredDate::Of(2004, 13), StudyWriter::TStoredDate::Of(2004)});
    // Weighted by a text variable: the study refuses the weight list.
    Data(study).Add(FixedString(2, u"F", 1)).SetValues({"a", "b"});
    AddNumeric(study, 3, {1, 2}).ExtendedInfo = ExtInfo({2});
    Write(study);
    Memory::TSafePointer<Dravono::TStudy> owner = Owning(Open());
    BufferedStatistics::TBufferedStatistics cache{Memory::TShared<Progress::TProgress>()};
    // Each request reads the cases again and meets the bad date again.
    EXPECT_THROW(cache.GetStatistics(owner, 1), Dravono::EInvalidFile);
    EXPECT_THROW(cache.GetStatistics(owner, 1), Dravono::EInvalidFile);
    EXPECT_THROW(cache.GetStatistics(owner, 3), Dravono::EInvalidFile);
    EXPECT_EQ(cache.GetStatistics(owner, 2).Summary.Valid, 2);
}

// Linux file names differ by letter case: two such studies are two files.
TEST_F(StatisticsTest, CacheKeepsStudiesWhoseNamesDifferOnlyInCaseApart) {
    TWriterStudy first = OneDataset(1);
    AddNumeric(first, 1, {5});
    Write(first);
    TWriterStudy second = OneDataset(1);
    AddNumeric(second, 1, {7});
    const std::string otherPath = MFolder.Path("STUDY.Dravono");
    StudyWriter::Write(second, otherPath);

    Memory::TSafePointer<Dravono::TStudy> lower = Owning(Open());
    Memory::TSafePointer<Dravono::TStudy> upper =
        Owning(std::make_unique<Dravono::TStudy>(FileUtils::TFileName(otherPath), true));
    BufferedStatistics::TBufferedStatistics cache{Memory::TShared<Progress::TProgress>()};
    EXPECT_EQ(cache.GetStatistics(lower, 1).Summary.Min, 5);
    EXPECT_EQ(cache.GetStatistics(upper, 1).Summary.Min, 7);
}
