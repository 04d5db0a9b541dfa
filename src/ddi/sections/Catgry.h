#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TVariable;
}

namespace Statistics {
struct TCategoryStatistics;
}

namespace DDI {

// The "catgry" elements of a variable in the order its options sort them:
// the counted values with their frequencies when the options ask for them
// and values were counted, else the variable's categories. Categories with a
// hierarchy nest as they do in the study. weighted: the statistics were
// computed with case weights.
void WriteCategories(XML::TElement& var, const Dravono::TVariable& variable,
                     const Statistics::TCategoryStatistics& statistics, bool weighted);

} // namespace DDI
