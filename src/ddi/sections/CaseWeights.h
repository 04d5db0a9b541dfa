#pragma once

#include <set>
#include <vector>

namespace Dravono {
class TDataset;
}

namespace DDI {

// One weight per case: the value of the single weight variable, or the
// product of the values of several, -1.0 for a case whose weight is
// system-missing while the product so far is positive. A weight of 0 or
// below stays as it is. The weight variables are numeric variables of the
// dataset; an empty set is a broken precondition.
void GetWeights(const Dravono::TDataset& dataset, const std::set<int>& weightVars, std::vector<double>& weights);

} // namespace DDI
