/*
 * Computes one weight per case by reading the first weight variable and multiplying in each
 * further variable case by case. A system-missing result becomes the marker -1.0.
 */
#include "ddi/sections/CaseWeights.h"

#include "foundation/Shell.h"
#include "study/Dataset.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"

namespace DDI {

void GetWeights(const Dravono::TDataset& dataset, const std::set<int>& weightVars, std::vector<double>& weights) {
    INVARIANT(!weightVars.empty(), "WeightVars must at least contain one variable.", "GetWeights");
    auto id = weightVars.begin();
    dataset.GetNumericVar(*id).GetData(weights);
    // With a single weight variable no product is taken, and only system-missing values are
    // replaced by -1.0.
    if (weightVars.size() == 1) {
        for (double& weight : weights)
            if (IsSysMissing(weight))
                weight = -1.0;
        return;
    }
    std::vector<double> factors;
    for (++id; id != weightVars.end(); ++id) {
        dataset.GetNumericVar(*id).GetData(factors);
        // The loop stops at the shorter of the two vectors, so cases beyond a shorter factor
        // column keep the product reached so far.
        for (std::size_t i = 0; i < weights.size() && i < factors.size(); ++i) {
            double& weight = weights[i];
            // A weight of 0, a negative weight, or a -1.0 marker set by an earlier factor is never
            // multiplied again. Example: weight 2 times factor 3 gives 6, and a later missing
            // factor turns it into -1.0.
            if (!(weight > 0))
                continue;
            weight = IsSysMissing(weight) || IsSysMissing(factors[i]) ? -1.0 : weight * factors[i];
        }
    }
}

} // namespace DDI
