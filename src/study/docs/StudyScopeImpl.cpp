/*
 * Implements the Scope part of study documentation. Construction either creates a Scope element or
 * takes one over, then ReadMembers moves its keywords, topic classifications, abstract, summary
 * data description and notes into owned members. WriteMembers appends those members back in a
 * fixed order. Edits arrive through Changed, which drops the built element and passes the change
 * up to the owner.
 */
#include "study/docs/StudyScopeImpl.h"

#include "study/docs/SummaryDataDescriptionImpl.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "Scope";
const char* const ConstructorName = "TStudyScopeImpl::TStudyScopeImpl";
} // namespace

// The owner is stored only after ReadMembers. While the members are read, MOwner is still null, so
// a Changed call made then stops here and does not reach the owner.
TStudyScopeImpl::TStudyScopeImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TStudyScopeImpl::TStudyScopeImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TStudyScopeImpl::~TStudyScopeImpl() = default;

void TStudyScopeImpl::ReadMembers() {
    XML::TElement& source = Source();
    MKeywords = CreatePart(DetachChild(source, "Keywords"));
    // Topic classifications are a Keywords element inside a Topics wrapper, so they use the same
    // keyword part type as MKeywords; WriteMembers puts the Topics wrapper back around them.
    MTopicClassifications = CreatePart(DetachWrapped(source, "Topics", "Keywords"));
    MAbstract.reset(ReadLinkedText(this, &source, "Abstract"));
    MSummaryDataDescription = MakePart<Dravono::TSummaryDataDescription, TSummaryDataDescriptionImpl>(
        this, DetachChild(source, "SumDataDesc"));
    MNotes.reset(ReadLinkedText(this, &source, "Notes"));
}

const Dravono::TKeywords& TStudyScopeImpl::SetKeywords(const Dravono::TKeywords& value) {
    *MKeywords = value;
    return *MKeywords;
}

const Dravono::TKeywords& TStudyScopeImpl::SetTopicClassifications(const Dravono::TKeywords& value) {
    *MTopicClassifications = value;
    return *MTopicClassifications;
}

const Dravono::TLinkedText& TStudyScopeImpl::SetAbstract(const Dravono::TLinkedText& value) {
    *MAbstract = value;
    return *MAbstract;
}

const Dravono::TLinkedText& TStudyScopeImpl::SetNotes(const Dravono::TLinkedText& value) {
    *MNotes = value;
    return *MNotes;
}

bool TStudyScopeImpl::MembersHaveContent() const {
    return MKeywords->HasContent() || MTopicClassifications->HasContent() || MAbstract->HasContent() ||
           MSummaryDataDescription->HasContent() || MNotes->HasContent();
}

// Children are appended in the order keywords, Topics, Abstract, SumDataDesc, Notes. The three
// part members are skipped when they have no content.
void TStudyScopeImpl::WriteMembers(XML::TElement& built) {
    if (MKeywords->HasContent())
        AppendCopy(built, GetPartElement(*MKeywords));
    if (MTopicClassifications->HasContent())
        AppendWrappedCopy(built, "Topics", GetPartElement(*MTopicClassifications));
    InsertLinkedText(this, MAbstract.get(), &built, "Abstract");
    if (MSummaryDataDescription->HasContent())
        AppendCopy(built, MSummaryDataDescription->GetImpl()->GetElement());
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

void TStudyScopeImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
