#include "views/statistics/CaseWeights.h"

#include "foundation/Shell.h"
#include "study/Dataset.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"

#include <cmath>

namespace BufferedStatistics {
namespace {

// A value that cannot weigh a case: system-missing, and NaN and the
// infinities, which are no values either.
bool IsUnusable(double Value) { return IsSysMissing(Value) || !std::isfinite(Value); }

} // namespace

void CalculateWeights(const Dravono::TDataset& Dataset, const std::set<int>& WeightVars, std::vector<double>& Weights) {
    DRV_ASSERT(!WeightVars.empty());
    auto id = WeightVars.begin();
    Dataset.GetNumericVar(*id).GetData(Weights);
    for (double& weight : Weights)
        if (IsUnusable(weight))
            weight = NoWeight;
    std::vector<double> factors;
    for (++id; id != WeightVars.end(); ++id) {
        Dataset.GetNumericVar(*id).GetData(factors);
        for (std::size_t i = 0; i < Weights.size(); ++i) {
            double& weight = Weights[i];
            if (!(weight > 0))
                continue;
            weight = IsUnusable(factors[i]) ? NoWeight : weight * factors[i];
            // A product beyond the range of a double weighs nothing either.
            if (IsUnusable(weight))
                weight = NoWeight;
        }
    }
}

} // namespace BufferedStatistics
