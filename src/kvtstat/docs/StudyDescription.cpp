/*
 * Implements the study description owned by a dataset. It holds a citation, scope, methodology,
 * access conditions and other study materials. A new description creates all five parts empty.
 * Reading extracts each part's child by name and gives it to that part, with null when the child
 * is missing. GetElement builds the element once, writes the parts in a fixed order and caches the
 * result, and every change drops the cache and tells the dataset.
 */
#include "kvtstat/docs/StudyDescription.h"

#include "kvtstat/docs/AccessConditionsImpl.h"
#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/MethodologyImpl.h"
#include "kvtstat/docs/OtherMaterialsImpl.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/docs/StudyScopeImpl.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "StudyDesc";

} // namespace

TStudyDescriptionImpl::TStudyDescriptionImpl(TDatasetImpl* owner) {
    // A null owner raises EStudyDescriptionError.
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    // The citation is made through its own factory, while the other four parts go through
    // MakePart.
    MCitation = CreateCitation(this);
    MScope = MakePart<TStudyScope, TStudyScopeImpl>(this, nullptr);
    MMethodology = MakePart<TMethodology, TMethodologyImpl>(this, nullptr);
    MAccessConditions = MakePart<TAccessConditions, TAccessConditionsImpl>(this, nullptr);
    MOtherStudyMaterials = MakePart<TOtherStudyMaterials, TOtherStudyMaterialsImpl>(this, nullptr);
}

TStudyDescriptionImpl::TStudyDescriptionImpl(TDatasetImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    // The owner is set only after reading, so changes that Initialize raises stop here instead of
    // reaching the dataset.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TStudyDescriptionImpl::~TStudyDescriptionImpl() = default;

void TStudyDescriptionImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TStudyDescriptionImpl::InvalidOp", message);
}

void TStudyDescriptionImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    if (auto child = ExtractChild(source, "Citation")) {
        // The citation takes the element over only on success, so child is released only after the
        // call returns. If the call throws, child still frees the element.
        MCitation = CreateCitation(this, child.get());
        (void)child.release();
    } else {
        // A missing Citation child gives an empty citation, so MCitation is never null.
        MCitation = CreateCitation(this);
    }
    // For the other parts, a missing child gives a null element and so an empty part.
    MScope = MakePart<TStudyScope, TStudyScopeImpl>(this, ExtractChild(source, "Scope"));
    MMethodology = MakePart<TMethodology, TMethodologyImpl>(this, ExtractChild(source, "Methodology"));
    MAccessConditions =
        MakePart<TAccessConditions, TAccessConditionsImpl>(this, ExtractChild(source, "AccessConditions"));
    MOtherStudyMaterials =
        MakePart<TOtherStudyMaterials, TOtherStudyMaterialsImpl>(this, ExtractChild(source, "OtherStudyMaterials"));
}

bool TStudyDescriptionImpl::HasContent() const {
    return MElements.RemainderHasContent() || MCitation->HasContent() || PartHasContent(*MScope) ||
           PartHasContent(*MMethodology) || PartHasContent(*MAccessConditions) ||
           PartHasContent(*MOtherStudyMaterials);
}

void TStudyDescriptionImpl::BuildElement() {
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    // The citation is written only when it has content, because its element is dereferenced and
    // copied in.
    if (MCitation->HasContent())
        AppendCopy(built, *TCitationsManager::GetElement(*MCitation));
    // Written after the citation in a fixed order: scope, methodology, access conditions, other
    // study materials.
    AppendPart(built, *MScope);
    AppendPart(built, *MMethodology);
    AppendPart(built, *MAccessConditions);
    AppendPart(built, *MOtherStudyMaterials);
}

XML::TElement* TStudyDescriptionImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TStudyDescriptionImpl::Changed() {
    MElements.DropBuilt();
    // The dataset is told through its entry for this part, not through a general Changed.
    if (MOwner)
        MOwner->StudyDescriptionChanged();
}

TStudyDescription::TStudyDescription(TStudyDescriptionImpl* impl) : MImpl(impl) {}

TStudyDescription::~TStudyDescription() {
    delete MImpl;
}

TCitation& TStudyDescription::GetCitation() {
    return MImpl->GetCitation();
}

TStudyScope& TStudyDescription::GetScope() {
    return MImpl->GetScope();
}

const TStudyScope& TStudyDescription::GetScope() const {
    return MImpl->GetScope();
}

TMethodology& TStudyDescription::GetMethodology() {
    return MImpl->GetMethodology();
}

TAccessConditions& TStudyDescription::GetAccessConditions() {
    return MImpl->GetAccessConditions();
}

TOtherStudyMaterials& TStudyDescription::GetOtherStudyMaterials() {
    return MImpl->GetOtherStudyMaterials();
}

} // namespace KVTstat
