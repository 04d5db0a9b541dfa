/*
 * Forwards every call of the public TOtherStudyMaterials handle to the TOtherStudyMaterialsImpl it
 * owns, and keeps no state beyond that pointer. The getters return references to the four lists
 * held by the implementation, so edits made through them go straight to the implementation's
 * lists.
 */
#include "study/docs/OtherStudyMaterials.h"

#include "study/docs/OtherMaterialsImpl.h"

namespace Dravono {

// The handle takes ownership of impl through its unique_ptr, and the defaulted destructor deletes
// it.
TOtherStudyMaterials::TOtherStudyMaterials(DravonoImpl::TOtherStudyMaterialsImpl* impl) : MImpl(impl) {}
TOtherStudyMaterials::~TOtherStudyMaterials() = default;

const TOtherMaterials& TOtherStudyMaterials::GetRelatedMaterials() const { return MImpl->GetRelatedMaterials(); }
TOtherMaterials& TOtherStudyMaterials::GetRelatedMaterials() { return MImpl->GetRelatedMaterials(); }
const TOtherMaterials& TOtherStudyMaterials::GetRelatedStudies() const { return MImpl->GetRelatedStudies(); }
TOtherMaterials& TOtherStudyMaterials::GetRelatedStudies() { return MImpl->GetRelatedStudies(); }
const TOtherMaterials& TOtherStudyMaterials::GetRelatedPublications() const { return MImpl->GetRelatedPublications(); }
TOtherMaterials& TOtherStudyMaterials::GetRelatedPublications() { return MImpl->GetRelatedPublications(); }
const TOtherMaterials& TOtherStudyMaterials::GetReferences() const { return MImpl->GetReferences(); }
TOtherMaterials& TOtherStudyMaterials::GetReferences() { return MImpl->GetReferences(); }
bool TOtherStudyMaterials::HasContent() const { return MImpl->HasContent(); }

} // namespace Dravono
