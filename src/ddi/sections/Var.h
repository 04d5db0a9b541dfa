#pragma once

#include <set>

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
// statistics, categories, format and notes.
void WriteVar(XML::TElement& dataDscr, const Dravono::TDataset& dataset, int index, const TVarContext& context);

} // namespace DDI
