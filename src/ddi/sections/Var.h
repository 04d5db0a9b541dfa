#pragma once

#include <set>

namespace Dravono {
class TDataset;
}

namespace DDI {

class ACodeBookSink;
struct TParams;

// What the variables of a document share: the IDs of all its variables, so
// that references name only variables the document holds.
struct TVarContext {
    const TParams& Params;
    const std::set<int>& VariableIDs;
};

// One "var": identity, position, label, documentation, value ranges,
// statistics, categories, format and notes, opened in the sink's "dataDscr"
// and handed over in pieces: what precedes the categories, each top-level
// category, and the rest.
void WriteVar(ACodeBookSink& sink, const Dravono::TDataset& dataset, int index, const TVarContext& context);

} // namespace DDI
