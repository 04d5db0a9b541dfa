#pragma once

// A limit shared by the walks through the group trees of a study.

namespace Dravono {

// The most nodes that the expanded tree of the variable groups, or of the
// external resources, may hold: group occurrences, the member variables of
// the variable groups and resource occurrences. Real studies hold a few
// thousand; definitions that share their children can expand to any number,
// so a study whose tree grows past this is refused as damaged.
inline constexpr int MaxGroupTreeNodes = 100000;

// The deepest nesting of groups in such a tree, below the top level. Real studies nest a few
// levels; every shown node names its whole path, so what is shown grows with
// the nodes times their depth.
inline constexpr int MaxGroupTreeDepth = 100;

} // namespace Dravono
