// The study's variable groups and external resources: loaded from their
// blocks on first use and owned by the study.

#include "foundation/Tracker.h"
#include "foundation/XmlElement.h"
#include "study/resources/ExternalResources.h"
#include "study/resources/ExternalResourcesImpl.h"
#include "study/StudyImpl.h"
#include "study/variables/VarGroups.h"
#include "study/variables/VarGroupsImpl.h"

namespace DravonoImpl {

Dravono::TVarGroups& TStudyImpl::GetVarGroups() const {
    if (!MVarGroups) {
        TRACK("TStudyImpl::LoadVarGroups");
        auto* self = const_cast<TStudyImpl*>(this);
        int blockID = MParts[Dravono::PART_VAR_GROUPS].BlockID;
        TVarGroupsImpl* impl =
            blockID > 0 ? new TVarGroupsImpl(self, ReadXMLBlock(blockID).release()) : new TVarGroupsImpl(self);
        auto groups = std::make_unique<Dravono::TVarGroups>(impl);
        // Every consumer walks the tree: one that expands beyond the limit is
        // refused here, before anything is shown or written.
        Dravono::ForEachVarGroup(*groups, [](const Dravono::TVarGroupVisit&) {});
        MVarGroups = std::move(groups);
        MPartChanged[Dravono::PART_VAR_GROUPS] = false;
    }
    return *MVarGroups;
}

Dravono::TExternalResources& TStudyImpl::GetExternalResources() const {
    if (!MExternalResources) {
        TRACK("TStudyImpl::LoadExternalResources");
        auto* self = const_cast<TStudyImpl*>(this);
        int blockID = MParts[Dravono::PART_EXTERNAL_RESOURCES].BlockID;
        TExternalResourcesImpl* impl = blockID > 0 ? new TExternalResourcesImpl(self, ReadXMLBlock(blockID).release())
                                                   : new TExternalResourcesImpl(self);
        auto resources = std::make_unique<Dravono::TExternalResources>(impl);
        Dravono::ForEachExtRes(*resources, [](const Dravono::TExtResVisit&) {});
        MExternalResources = std::move(resources);
        MPartChanged[Dravono::PART_EXTERNAL_RESOURCES] = false;
    }
    return *MExternalResources;
}

void TStudyImpl::VarGroupsChanged() {
    MPartChanged[Dravono::PART_VAR_GROUPS] = true;
    DocumentationChanged();
}

void TStudyImpl::ExternalResourcesChanged() {
    MPartChanged[Dravono::PART_EXTERNAL_RESOURCES] = true;
    DocumentationChanged();
}

} // namespace DravonoImpl
