#pragma once

#include <set>
#include <vector>

namespace Dravono {
class TDataset;
}

namespace BufferedStatistics {

// The weight that marks a case without a usable weight.
inline constexpr double NoWeight = -1.0;

// The case weights of a variable weighted by the numeric variables WeightVars
// (not empty) of its dataset: per case the product of its values in all of
// them, in ascending ID order. A system-missing, NaN or infinite value in any
// of them gives NoWeight; once the product is 0 or below, later weight
// variables leave it as it is. Weights is overwritten, one entry per case.
void CalculateWeights(const Dravono::TDataset& Dataset, const std::set<int>& WeightVars, std::vector<double>& Weights);

} // namespace BufferedStatistics
