/*
 * Keeps the AccessConditions element as its source. Construction turns the Availability and
 * UseStmt children into sub-parts and the Notes text into a linked text. Writing appends each of
 * these in that order, and every change drops the cached built element before telling the owner.
 */
#include "study/docs/AccessConditionsImpl.h"

#include "study/docs/AvailabilityImpl.h"
#include "study/docs/UseStatementImpl.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "AccessConditions";
const char* const ConstructorName = "TAccessConditionsImpl::TAccessConditionsImpl";
} // namespace

TAccessConditionsImpl::TAccessConditionsImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TAccessConditionsImpl::TAccessConditionsImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TAccessConditionsImpl::~TAccessConditionsImpl() = default;

void TAccessConditionsImpl::ReadMembers() {
    XML::TElement& source = Source();
    // Both sub-parts are made with this object as their owner; Notes is read last by the consuming
    // reader.
    MAvailability = MakePart<Dravono::TAvailability, TAvailabilityImpl>(this, DetachChild(source, "Availability"));
    MUseStatement = MakePart<Dravono::TUseStatement, TUseStatementImpl>(this, DetachChild(source, "UseStmt"));
    MNotes.reset(ReadLinkedText(this, &source, "Notes"));
}

const Dravono::TLinkedText& TAccessConditionsImpl::SetNotes(const Dravono::TLinkedText& value) {
    *MNotes = value;
    return *MNotes;
}

bool TAccessConditionsImpl::MembersHaveContent() const {
    return MAvailability->HasContent() || MUseStatement->HasContent() || MNotes->HasContent();
}

void TAccessConditionsImpl::WriteMembers(XML::TElement& built) {
    // A sub-part without content adds no element, so no empty Availability or UseStmt is written.
    if (MAvailability->HasContent())
        AppendCopy(built, MAvailability->GetImpl()->GetElement());
    if (MUseStatement->HasContent())
        AppendCopy(built, MUseStatement->GetImpl()->GetElement());
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

void TAccessConditionsImpl::Changed() {
    // The cached element is dropped first so the next write rebuilds it; only an owner that is set
    // is told.
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
