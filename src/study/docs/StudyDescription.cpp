/*
 * Forwards every getter of the public TStudyDescription handle to the TStudyDescriptionImpl it
 * owns, in const and non-const pairs for its five sub-parts. The returned references point into
 * parts owned by the implementation.
 */
#include "study/docs/StudyDescription.h"

#include "study/docs/StudyDescriptionImpl.h"

namespace Dravono {

// The handle takes ownership of impl and deletes it along with itself.
TStudyDescription::TStudyDescription(DravonoImpl::TStudyDescriptionImpl* impl) : MImpl(impl) {}
TStudyDescription::~TStudyDescription() = default;

const TCitation& TStudyDescription::GetCitation() const { return MImpl->GetCitation(); }
TCitation& TStudyDescription::GetCitation() { return MImpl->GetCitation(); }
const TStudyScope& TStudyDescription::GetScope() const { return MImpl->GetScope(); }
TStudyScope& TStudyDescription::GetScope() { return MImpl->GetScope(); }
const TMethodology& TStudyDescription::GetMethodology() const { return MImpl->GetMethodology(); }
TMethodology& TStudyDescription::GetMethodology() { return MImpl->GetMethodology(); }
const TAccessConditions& TStudyDescription::GetAccessConditions() const { return MImpl->GetAccessConditions(); }
TAccessConditions& TStudyDescription::GetAccessConditions() { return MImpl->GetAccessConditions(); }
const TOtherStudyMaterials& TStudyDescription::GetOtherStudyMaterials() const {
    return MImpl->GetOtherStudyMaterials();
}
TOtherStudyMaterials& TStudyDescription::GetOtherStudyMaterials() { return MImpl->GetOtherStudyMaterials(); }

} // namespace Dravono
