#pragma once

#include "foundation/CopyProtected.h"

#include <map>
#include <string>

namespace Utils {

// A node of a user-interface tree: a fixed ID and type plus named int and
// pointer properties. A property name belongs to one kind at a time. Copies
// are deep; pointers are not owned.
class TMappedNode {
public:
    int GetID() const { return MID; }
    int GetType() const { return MType; }

    // Replace any property of the same name, whatever its kind.
    void SetIntProperty(const std::string& Name, int Value);
    void SetPointerProperty(const std::string& Name, void* Value);

    bool HasProperty(const std::string& Name) const;
    // A missing property (or one of the other kind) is a broken precondition.
    int GetIntProperty(const std::string& Name) const;
    void* GetPointerProperty(const std::string& Name) const;

private:
    friend class TNodeMap;
    TMappedNode(int ID, int Type) : MID(ID), MType(Type) {}

    int MID;
    int MType;
    std::map<std::string, int> MIntValueMap;
    std::map<std::string, void*> MPointerValueMap;
};

// Gives tree nodes stable IDs 1, 2, 3, ... in order of creation, until Clear.
class TNodeMap : public TCopyProtected {
public:
    TNodeMap() = default;

    // The stored node stays valid until Clear or the map's destruction.
    TMappedNode& AddNode(int Type);
    // A missing ID is a broken precondition.
    TMappedNode& GetMappedNode(int ID);
    // Removes every node; the next node gets ID 1 again.
    void Clear();

private:
    int MNextID = 1;
    std::map<int, TMappedNode> MMappedNodes;
};

} // namespace Utils
