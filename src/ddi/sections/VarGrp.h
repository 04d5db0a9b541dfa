#pragma once

#include <set>
#include <string>

namespace XML {
class TElement;
}

namespace Dravono {
class TUniverse;
class TVarGroups;
} // namespace Dravono

namespace DDI {

// The type attribute of a group type code; "other" for a code outside the list.
std::string GetVarGroupTypeName(int type);

// One "varGrp" per top-level group and one per definition not written under
// its own identifier, which is "VG" and its position from 1. Members are
// named only when they are among the document's variables.
void WriteVarGroups(XML::TElement& dataDscr, const Dravono::TVarGroups& groups, const std::set<int>& variableIDs);

// "universe" with its inclusion ("I" or "E"), when its text has content.
void WriteUniverse(XML::TElement& parent, const Dravono::TUniverse& universe);

} // namespace DDI
