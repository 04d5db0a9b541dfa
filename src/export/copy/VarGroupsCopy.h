#pragma once

namespace Dravono {
class TDataset;
class TVarGroups;
} // namespace Dravono
namespace KVTstat {
class TVarGroups;
}

namespace DravonoConvert {

// Rebuilds the study's variable groups in an empty KVTstat group set: every
// definition first (definition i stays definition i), then the child
// occurrences of each definition, then the top-level occurrences. Member
// variables that belong to other datasets of the study are left out.
void CopyVarGroups(const Dravono::TVarGroups& from, KVTstat::TVarGroups& to, const Dravono::TDataset& dataset);

// Group type codes 0 to 12 are kept; every other code becomes 13 (other).
int ConvertGroupType(int type);

} // namespace DravonoConvert
