#pragma once

#include "foundation/CopyProtected.h"

#include <memory>
#include <set>
#include <string>

namespace XML {
class TElement;
}

namespace KVTstat {

class TDataset;
class TDatasetImpl;
class TVarList;

// The extended information of a dataset, kept as its "ExtDatasetInfo"
// element: the dataset's weight variables, its default map variable, a flag
// saying that stored statistics need an update, and two opaque texts of a cube
// builder. Only the weights and the default map variable are ever set; the
// rest is read from a stored element and written back.
//
// Everything of a stored element that this class does not read stays in it and
// is written back ahead of what the class adds.
class TExtendedDatasetInfo : public TCopyProtected {
public:
    TExtendedDatasetInfo(TDataset* dataset, TDatasetImpl* owner);
    // Takes the "ExtDatasetInfo" element over and reads it; nothing is taken
    // when a check or the reading fails.
    TExtendedDatasetInfo(TDataset* dataset, TDatasetImpl* owner, XML::TElement* element);
    ~TExtendedDatasetInfo() override;

    // The name must be a variable of the dataset, not a virtual one.
    void SetDefaultMapVariable(const std::string& name);
    void SetWeights(const std::set<std::string>& names);
    void RenameWeightVariable(const std::string& oldName, const std::string& newName);
    // The default map variable follows a rename of its variable (names
    // compared without regard to case), so that the stored name stays valid.
    void RenameDefaultMapVariable(const std::string& oldName, const std::string& newName);
    std::set<std::string> GetWeights() const;

    // The element to store, owned by this object and valid until the next
    // change; null when there is nothing to store.
    const XML::TElement* GetElement();
    void Changed();

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void Initialize();
    void BuildElement();
    void CheckVar(const std::string& name) const;

    TDataset* MDataset;
    TDatasetImpl* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    std::unique_ptr<XML::TElement> MBuilt;
    bool MNeedsUpdate = false;
    std::string MDefaultMapVariable;
    std::string MDefaultCubeRequest;
    std::string MCubeBuilderSetup;
    std::unique_ptr<TVarList> MWeights;
};

} // namespace KVTstat
