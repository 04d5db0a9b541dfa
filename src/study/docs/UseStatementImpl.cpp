/*
 * Implements the use-statement part. It reads a UseStmt element into eight owned members, reports
 * whether any of them has content, writes them back in a fixed child order and passes changes up
 * to its owner. Both constructors check the owner and obtain a source element, either new or
 * adopted. They fill the members through ReadMembers and only then store the owner. WriteMembers
 * mirrors ReadMembers: access permissions go back inside their ConfDecl or SpecialPerm wrapper,
 * and each text field goes under the element name it was read from. Changed discards the built
 * element before notifying the owner, so the next build reflects the edit.
 */
#include "study/docs/UseStatementImpl.h"

#include "study/docs/AccessPermissionsImpl.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "UseStmt";
const char* const ConstructorName = "TUseStatementImpl::TUseStatementImpl";
} // namespace

TUseStatementImpl::TUseStatementImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    // The owner is stored last. MOwner is still null while ReadMembers runs, so any Changed raised
    // during reading drops the built element without reaching the owner.
    MOwner = owner;
}

TUseStatementImpl::TUseStatementImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    // The given element becomes the source, and the members below are detached or read from it.
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TUseStatementImpl::~TUseStatementImpl() = default;

void TUseStatementImpl::ReadMembers() {
    XML::TElement& source = Source();
    // Each access-permission set is taken out of its wrapper element (ConfDecl or SpecialPerm) and
    // becomes a child part with this part as owner. WriteMembers puts the same wrappers back.
    MConfidentialityDeclaration = MakePart<Dravono::TAccessPermissions, TAccessPermissionsImpl>(
        this, DetachWrapped(source, "ConfDecl", "AccessPerm"));
    MSpecialPermissions = MakePart<Dravono::TAccessPermissions, TAccessPermissionsImpl>(
        this, DetachWrapped(source, "SpecialPerm", "AccessPerm"));
    MRestrictions.reset(ReadLinkedText(this, &source, "Restrictions"));
    // Contacts are detached from the source and turned into a part by the contacts parts manager
    // this class inherits.
    MContacts = CreatePart(DetachChild(source, "Contacts"));
    MCitationRequirement.reset(ReadLinkedText(this, &source, "CitationReq"));
    MDepositRequirement.reset(ReadLinkedText(this, &source, "DepositReq"));
    MConditions.reset(ReadLinkedText(this, &source, "Conditions"));
    MDisclaimer.reset(ReadLinkedText(this, &source, "Disclaimer"));
}

// Assigns into the held object rather than replacing it. A reference returned earlier by a getter
// therefore stays valid and shows the new value, and the returned reference is to that same
// member.
const Dravono::TLinkedText& TUseStatementImpl::SetRestrictions(const Dravono::TLinkedText& value) {
    *MRestrictions = value;
    return *MRestrictions;
}

const Dravono::TContacts& TUseStatementImpl::SetContacts(const Dravono::TContacts& value) {
    *MContacts = value;
    return *MContacts;
}

const Dravono::TLinkedText& TUseStatementImpl::SetCitationRequirement(const Dravono::TLinkedText& value) {
    *MCitationRequirement = value;
    return *MCitationRequirement;
}

const Dravono::TLinkedText& TUseStatementImpl::SetDepositRequirement(const Dravono::TLinkedText& value) {
    *MDepositRequirement = value;
    return *MDepositRequirement;
}

const Dravono::TLinkedText& TUseStatementImpl::SetConditions(const Dravono::TLinkedText& value) {
    *MConditions = value;
    return *MConditions;
}

const Dravono::TLinkedText& TUseStatementImpl::SetDisclaimer(const Dravono::TLinkedText& value) {
    *MDisclaimer = value;
    return *MDisclaimer;
}

bool TUseStatementImpl::MembersHaveContent() const {
    // Stops at the first member with content. True means the part would write an element.
    return MConfidentialityDeclaration->HasContent() || MSpecialPermissions->HasContent() ||
           MRestrictions->HasContent() || MContacts->HasContent() || MCitationRequirement->HasContent() ||
           MDepositRequirement->HasContent() || MConditions->HasContent() || MDisclaimer->HasContent();
}

void TUseStatementImpl::WriteMembers(XML::TElement& built) {
    // Permission sets and contacts are written only when they have content, while the linked texts
    // go to InsertLinkedText whatever their content. The order of these calls is the order of the
    // written children.
    if (MConfidentialityDeclaration->HasContent())
        AppendWrappedCopy(built, "ConfDecl", MConfidentialityDeclaration->GetImpl()->GetElement());
    if (MSpecialPermissions->HasContent())
        AppendWrappedCopy(built, "SpecialPerm", MSpecialPermissions->GetImpl()->GetElement());
    InsertLinkedText(this, MRestrictions.get(), &built, "Restrictions");
    if (MContacts->HasContent())
        AppendCopy(built, GetPartElement(*MContacts));
    InsertLinkedText(this, MCitationRequirement.get(), &built, "CitationReq");
    InsertLinkedText(this, MDepositRequirement.get(), &built, "DepositReq");
    InsertLinkedText(this, MConditions.get(), &built, "Conditions");
    InsertLinkedText(this, MDisclaimer.get(), &built, "Disclaimer");
}

void TUseStatementImpl::Changed() {
    // The cached built element goes first, so a later build cannot hand back output from before
    // the change.
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
