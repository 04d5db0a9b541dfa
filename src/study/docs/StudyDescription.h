#pragma once

#include "study/docs/AccessConditions.h"
#include "study/docs/Citation.h"
#include "study/docs/Methodology.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/StudyScope.h"

#include <memory>

namespace DravonoImpl {
class TStudyDescriptionImpl;
}

namespace Dravono {

// The description of the study (element StudyDesc), one per study; it holds five sub-parts.
// Made by its owner from an implementation; not copyable.
class TStudyDescription {
public:
    explicit TStudyDescription(DravonoImpl::TStudyDescriptionImpl* impl);
    ~TStudyDescription();
    TStudyDescription(const TStudyDescription&) = delete;
    TStudyDescription& operator=(const TStudyDescription&) = delete;

    const TCitation& GetCitation() const;
    TCitation& GetCitation();
    const TStudyScope& GetScope() const;
    TStudyScope& GetScope();
    const TMethodology& GetMethodology() const;
    TMethodology& GetMethodology();
    const TAccessConditions& GetAccessConditions() const;
    TAccessConditions& GetAccessConditions();
    const TOtherStudyMaterials& GetOtherStudyMaterials() const;
    TOtherStudyMaterials& GetOtherStudyMaterials();

    DravonoImpl::TStudyDescriptionImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TStudyDescriptionImpl> MImpl;
};

} // namespace Dravono
