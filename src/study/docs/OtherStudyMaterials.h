#pragma once

#include "study/docs/OtherMaterials.h"

#include <memory>

namespace DravonoImpl {
class TOtherStudyMaterialsImpl;
}

namespace Dravono {

// The materials related to a study described by its study description
// (element OtherStudyMaterials): four lists, each in a wrapper naming its kind.
// Made by its owner; not copyable.
class TOtherStudyMaterials {
public:
    explicit TOtherStudyMaterials(DravonoImpl::TOtherStudyMaterialsImpl* impl);
    ~TOtherStudyMaterials();
    TOtherStudyMaterials(const TOtherStudyMaterials&) = delete;
    TOtherStudyMaterials& operator=(const TOtherStudyMaterials&) = delete;

    const TOtherMaterials& GetRelatedMaterials() const;
    TOtherMaterials& GetRelatedMaterials();
    const TOtherMaterials& GetRelatedStudies() const;
    TOtherMaterials& GetRelatedStudies();
    const TOtherMaterials& GetRelatedPublications() const;
    TOtherMaterials& GetRelatedPublications();
    const TOtherMaterials& GetReferences() const;
    TOtherMaterials& GetReferences();

    bool HasContent() const;

    DravonoImpl::TOtherStudyMaterialsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TOtherStudyMaterialsImpl> MImpl;
};

} // namespace Dravono
