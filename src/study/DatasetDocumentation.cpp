// The documentation of a dataset: its file description and its extended
// dataset information, loaded on first use and owned by the dataset.

#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/XmlElement.h"
#include "study/DatasetImpl.h"
#include "study/Exceptions.h"
#include "study/ExtendedDatasetInfo.h"
#include "study/docs/FileDescriptionImpl.h"
#include "study/StudyImpl.h"

namespace DravonoImpl {

// Getting the description twice is an invariant failure; GetFileDescription checks before it
// calls.
void TDatasetImpl::LoadFileDescription() const {
    TRACK_MSG("TDatasetImpl::LoadFileDescription", std::to_string(MID));
    if (MFileDescriptionPart)
        InvariantTest("MFileDescription==NULL", "File description already loaded.", "TDatasetImpl::LoadFileDescription",
                      __FILE__, __LINE__);
    // Loading happens inside const getters, yet the description needs a non-const owner to report
    // its changes to.
    ADatasetPartsOwner* self = const_cast<TDatasetImpl*>(this);
    // A block ID of 0 or less means the study stores no description, so an empty one is made.
    if (MFileDescription.BlockID <= 0) {
        MFileDescriptionPart = std::make_unique<Dravono::TFileDescription>(new TFileDescriptionImpl(self));
    } else {
        // The element's ownership passes to the description implementation through release.
        std::unique_ptr<XML::TElement> element = MOwner->ReadXMLPart(MFileDescription.BlockID, MFileDescription.RootName);
        MFileDescriptionPart =
            std::make_unique<Dravono::TFileDescription>(new TFileDescriptionImpl(self, element.release()));
    }
    // A freshly loaded description counts as unchanged.
    MFileDescriptionChanged = false;
}

Dravono::TFileDescription& TDatasetImpl::GetFileDescription() const {
    if (!MFileDescriptionPart)
        LoadFileDescription();
    return *MFileDescriptionPart;
}

void TDatasetImpl::LoadExtendedDatasetInfo() const {
    TRACK_MSG("TDatasetImpl::LoadExtendedDatasetInfo", std::to_string(MID));
    if (MExtendedDatasetInfo)
        InvariantTest("MExtendedDatasetInfo==NULL", "Extended dataset info already loaded.",
                      "TDatasetImpl::LoadExtendedDatasetInfo", __FILE__, __LINE__);
    TDatasetImpl* self = const_cast<TDatasetImpl*>(this);
    // As with the file description, a block ID of 0 or less gives empty extended info.
    if (MExtendedInfo.BlockID <= 0) {
        MExtendedDatasetInfo = std::make_unique<TExtendedDatasetInfo>(self);
    } else {
        std::unique_ptr<XML::TElement> element = MOwner->ReadXMLPart(MExtendedInfo.BlockID, MExtendedInfo.RootName);
        MExtendedDatasetInfo = std::make_unique<TExtendedDatasetInfo>(self, element.release());
    }
}

// The info is read on the first call and kept; later calls return the same object.
TExtendedDatasetInfo& TDatasetImpl::ExtendedDatasetInfo() const {
    if (!MExtendedDatasetInfo)
        LoadExtendedDatasetInfo();
    return *MExtendedDatasetInfo;
}

// Each of these getters reads the extended info on its first use.
std::set<int> TDatasetImpl::GetWeighting() const { return ExtendedDatasetInfo().GetWeighting(); }
int TDatasetImpl::GetDefaultMapVar() const { return ExtendedDatasetInfo().GetDefaultMapVar(); }
std::vector<int> TDatasetImpl::GetRelations() const { return ExtendedDatasetInfo().GetRelations(); }
std::set<int> TDatasetImpl::GetBaseKeys() const { return ExtendedDatasetInfo().GetBaseKeys(); }
std::set<int> TDatasetImpl::GetExternalKeys() const { return ExtendedDatasetInfo().GetExternalKeys(); }

void TDatasetImpl::FileDescriptionChanged() {
    // The description's own flag is set before the study is told that the documentation changed.
    MFileDescriptionChanged = true;
    DocumentationChanged();
}

void TDatasetImpl::DocumentationChanged() { MOwner->DocumentationChanged(); }
// Other changes go straight to the owning study.
void TDatasetImpl::Changed() { MOwner->Changed(); }

} // namespace DravonoImpl
