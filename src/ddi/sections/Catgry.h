#pragma once

namespace Dravono {
class TVariable;
}

namespace Statistics {
struct TCategoryStatistics;
}

namespace DDI {

class ACodeBookSink;

// The "catgry" elements of a variable in the order its options sort them:
// the counted values with their frequencies when the options ask for them
// and values were counted, else the variable's categories. Categories with a
// hierarchy nest as they do in the study. weighted: the statistics were
// computed with case weights. They go into the sink's open "var", each
// top-level one flushed once it is complete.
void WriteCategories(ACodeBookSink& sink, const Dravono::TVariable& variable,
                     const Statistics::TCategoryStatistics& statistics, bool weighted);

} // namespace DDI
