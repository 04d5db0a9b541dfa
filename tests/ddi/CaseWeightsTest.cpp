// Case weights: the values of one weight variable, or the product of several.

#include "DdiFixture.h"

#include "ddi/sections/CaseWeights.h"
#include "foundation/FailedCheck.h"
#include "study/Dataset.h"

class DdiCaseWeightsTest : public DdiTestBase {
protected:
    // Dataset 1 with numeric variables 1, 2 and 3 over four cases.
    const Dravono::TDataset& Dataset(std::vector<double> first, std::vector<double> second) {
        // Each call builds a fresh study, so the weights of one call never depend on an earlier
        // dataset.
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.CaseCount = 4;
        // Variable 1 takes the first list and variable 2 the second; each list gives the values of
        // the four cases.
        for (std::uint32_t id = 1; id <= 2; ++id) {
            auto variable = std::make_shared<StudyWriter::TNumericVariable>(id, id == 1 ? u"w1" : u"w2");
            variable->SetValues(id == 1 ? first : second);
            dataset.Add(variable);
        }
        Build(study);
        // The dataset comes from MStudy as Build left it, which is why the last check can read it
        // back by index.
        return MStudy->GetDatasetAtIndex(0);
    }
};

TEST_F(DdiCaseWeightsTest, OneVariableOrTheProductOfSeveral) {
    const double none = StudyWriter::SysMissing;
    // The one stale 42 shows that GetWeights sets the whole vector to one weight per case.
    std::vector<double> weights{42};
    DDI::GetWeights(Dataset({2, none, 0, -3}, {1, 1, 1, 1}), {1}, weights);
    // With one variable a missing value gives -1, while 0 and negative values pass through as they
    // are.
    EXPECT_EQ(weights, (std::vector<double>{2, -1, 0, -3}));
    DDI::GetWeights(Dataset({2, 0, 4, -1}, {3, 5, none, 2}), {1, 2}, weights);
    // A missing factor in either variable gives -1, and a factor of 0 gives 0, as in 0 × 5.
    EXPECT_EQ(weights, (std::vector<double>{6, 0, -1, -1}));
    DDI::GetWeights(Dataset({none, 2, 2, 2}, {3, 0, -2, none}), {2, 1}, weights);
    // The order {2, 1} multiplies variable 2 first: -2 × 2 = -4 for the third case.
    EXPECT_EQ(weights, (std::vector<double>{-1, 0, -4, -1}));

    // The catcher is held while FailedCheckText runs the call, so the test can read the text of
    // the failed check that an empty variable list must raise.
    TCatchFailedChecks catcher;
    EXPECT_NE(FailedCheckText([&] { DDI::GetWeights(MStudy->GetDatasetAtIndex(0), {}, weights); })
                  .find("WeightVars must at least contain one variable."),
              std::string::npos);
}
