#pragma once

#include <memory>
#include <set>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TDatasetImpl;

// A set of weight-variable IDs of one dataset: the "Vars" element with one
// "Var" child (attribute "ID") per variable. Read from an element, the list
// keeps that element unchanged and hands it back; created empty, it builds
// its element when asked.
class TVarList {
public:
    explicit TVarList(TDatasetImpl* Dataset);
    // Takes the element over and reads it; EInvalidFile for a malformed list
    // or an ID that is not a numeric variable of the dataset.
    TVarList(TDatasetImpl* Dataset, XML::TElement* Element);
    ~TVarList();
    TVarList(const TVarList&) = delete;
    TVarList& operator=(const TVarList&) = delete;

    const std::set<int>& GetVarIDs() const { return MIDs; }
    // The list's element (owned by the list); null for an empty list.
    XML::TElement* GetElement();
    // Every ID must name a numeric variable of the dataset.
    void CheckVars(bool Throw) const;

private:
    TDatasetImpl* MDataset;
    std::unique_ptr<XML::TElement> MElement;
    std::set<int> MIDs;
};

} // namespace DravonoImpl
