/*
 * Keeps the StudyDesc part. It splits its source element into five sub-parts: a citation made
 * through its own TPartsManager base, and scope, methodology, access conditions and other study
 * materials made by MakePart. It rebuilds the element from the parts that have content. Edits in
 * any sub-part arrive at Changed, which drops the cached built element and calls
 * StudyDescriptionChanged on the study owner.
 */
#include "study/docs/StudyDescriptionImpl.h"

#include "study/docs/AccessConditionsImpl.h"
#include "study/docs/MethodologyImpl.h"
#include "study/docs/OtherMaterialsImpl.h"
#include "study/docs/StudyScopeImpl.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "StudyDesc";
const char* const ConstructorName = "TStudyDescriptionImpl::TStudyDescriptionImpl";
} // namespace

// MOwner is assigned only after ReadMembers, so notices raised while the sub-parts are built stop
// here and do not reach the study.
TStudyDescriptionImpl::TStudyDescriptionImpl(AStudyPartsOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TStudyDescriptionImpl::TStudyDescriptionImpl(AStudyPartsOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TStudyDescriptionImpl::~TStudyDescriptionImpl() = default;

void TStudyDescriptionImpl::ReadMembers() {
    XML::TElement& source = Source();
    // CreatePart of the TPartsManager base makes an empty citation when no Citation child is
    // found. The other sub-parts use MakePart with this as owner.
    MCitation = CreatePart(DetachChild(source, "Citation"));
    MScope = MakePart<Dravono::TStudyScope, TStudyScopeImpl>(this, DetachChild(source, "Scope"));
    MMethodology = MakePart<Dravono::TMethodology, TMethodologyImpl>(this, DetachChild(source, "Methodology"));
    MAccessConditions =
        MakePart<Dravono::TAccessConditions, TAccessConditionsImpl>(this, DetachChild(source, "AccessConditions"));
    MOtherStudyMaterials = MakePart<Dravono::TOtherStudyMaterials, TOtherStudyMaterialsImpl>(
        this, DetachChild(source, "OtherStudyMaterials"));
}

bool TStudyDescriptionImpl::MembersHaveContent() const {
    return MCitation->HasContent() || MScope->HasContent() || MMethodology->HasContent() ||
           MAccessConditions->HasContent() || MOtherStudyMaterials->HasContent();
}

// Sub-parts are appended in a fixed order, citation first, and only when they have content. The
// citation's element comes through GetPartElement, the others through their own GetImpl.
void TStudyDescriptionImpl::WriteMembers(XML::TElement& built) {
    if (MCitation->HasContent())
        AppendCopy(built, GetPartElement(*MCitation));
    if (MScope->HasContent())
        AppendCopy(built, MScope->GetImpl()->GetElement());
    if (MMethodology->HasContent())
        AppendCopy(built, MMethodology->GetImpl()->GetElement());
    if (MAccessConditions->HasContent())
        AppendCopy(built, MAccessConditions->GetImpl()->GetElement());
    if (MOtherStudyMaterials->HasContent())
        AppendCopy(built, MOtherStudyMaterials->GetImpl()->GetElement());
}

void TStudyDescriptionImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->StudyDescriptionChanged();
}

} // namespace DravonoImpl
