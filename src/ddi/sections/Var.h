#pragma once

#include <set>
#include <vector>

namespace XML {
class TElement;
}

namespace Dravono {
class TDataset;
}

namespace DDI {

struct TParams;

// What the variables of a document share: the IDs of all its variables, so
// that references name only variables the document holds.
struct TVarContext {
    const TParams& Params;
    const std::set<int>& VariableIDs;
};

// One "var": identity, position, label, documentation, value ranges,
// statistics, categories, format and notes. Case weights, one per case, are
// given when the variable asks for weighted figures; null otherwise.
void WriteVar(XML::TElement& dataDscr, const Dravono::TDataset& dataset, int index,
              const std::vector<double>* caseWeights, const TVarContext& context);

} // namespace DDI
