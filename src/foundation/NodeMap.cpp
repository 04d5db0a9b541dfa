/*
 * TNodeMap stores nodes by ID in a std::map, whose references stay valid while other nodes are
 * added. Each node keeps its int and pointer properties in two separate maps, and the setters keep
 * any name in at most one of them.
 */
#include "foundation/NodeMap.h"

#include "foundation/Shell.h"

namespace Utils {

// Erasing from the pointer map first keeps the name in one map only, so a later GetPointerProperty
// for it fails its invariant.
void TMappedNode::SetIntProperty(const std::string& Name, int Value) {
    MPointerValueMap.erase(Name);
    MIntValueMap[Name] = Value;
}

void TMappedNode::SetPointerProperty(const std::string& Name, void* Value) {
    MIntValueMap.erase(Name);
    MPointerValueMap[Name] = Value;
}

bool TMappedNode::HasProperty(const std::string& Name) const {
    return MIntValueMap.count(Name) != 0 || MPointerValueMap.count(Name) != 0;
}

int TMappedNode::GetIntProperty(const std::string& Name) const {
    auto IntIt = MIntValueMap.find(Name);
    INVARIANT(IntIt!=MIntValueMap.end(), "There is no int property with ID='" + Name + "'.",
              "TMappedNodeImpl::GetIntProperty");
    return IntIt->second;
}

void* TMappedNode::GetPointerProperty(const std::string& Name) const {
    auto PointerIt = MPointerValueMap.find(Name);
    INVARIANT(PointerIt!=MPointerValueMap.end(), "There is no pointer property with ID='" + Name + "'.",
              "TMappedNodeImpl::GetPointerProperty");
    return PointerIt->second;
}

TMappedNode& TNodeMap::AddNode(int Type) {
    // The counter only grows until Clear, so emplace always inserts: after nodes 1 and 2, the next
    // call gets 3.
    int id = MNextID++;
    return MMappedNodes.emplace(id, TMappedNode(id, Type)).first->second;
}

TMappedNode& TNodeMap::GetMappedNode(int ID) {
    auto it = MMappedNodes.find(ID);
    INVARIANT(it!=MMappedNodes.end(), "There is no mapped node with ID='" + std::to_string(ID) + "'.",
              "TNodeMapImpl::GetMappedNode");
    return it->second;
}

void TNodeMap::Clear() {
    MMappedNodes.clear();
    // Restarting at 1 reuses IDs, so an ID kept from before Clear now names a different node or
    // none.
    MNextID = 1;
}

} // namespace Utils
