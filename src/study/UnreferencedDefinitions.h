#pragma once

// The clean-up that the variable groups and the external resources share:
// their definitions are kept in order in a vector, with a set beside it for
// the lookups.

#include <cstddef>
#include <set>
#include <vector>

namespace DravonoImpl {

// Deletes every definition no occurrence uses any more; the others keep their order.
template <class TDef>
void DeleteUnreferencedDefinitions(std::vector<TDef*>& Defs, std::set<const TDef*>& DefSet) {
    for (std::size_t i = 0; i < Defs.size();) {
        TDef* def = Defs[i];
        if (def->GetUsageCount() != 0) {
            ++i;
            continue;
        }
        Defs.erase(Defs.begin() + static_cast<std::ptrdiff_t>(i));
        DefSet.erase(def);
        delete def;
    }
}

} // namespace DravonoImpl
