/*
 * Declares the implementation behind the public use statement. It combines link handling, a parts
 * manager for the contacts list and the shared documentation-part behaviour. It overrides the
 * content test, the member writer and change propagation. Every member is held through unique_ptr
 * and filled by ReadMembers in both constructors, so the getters dereference them without checks.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/ListParts.h"
#include "study/docs/PartOwners.h"
#include "study/docs/PartsManager.h"
#include "study/docs/UseStatement.h"

#include <memory>

namespace DravonoImpl {

// The getters return references into the owned members, and these stay valid for the life of this
// part. The public TUseStatement returns linked texts by value, so callers of that handle get
// copies.
class TUseStatementImpl : public TLinkManager,
                          public TPartsManager<Dravono::TContacts, TContactsImpl>,
                          public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TUseStatementImpl(APartOwner* owner);
    // Reads the UseStmt element, which the part takes over.
    TUseStatementImpl(APartOwner* owner, XML::TElement* element);
    ~TUseStatementImpl() override;

    const Dravono::TAccessPermissions& GetConfidentialityDeclaration() const { return *MConfidentialityDeclaration; }
    Dravono::TAccessPermissions& GetConfidentialityDeclaration() { return *MConfidentialityDeclaration; }
    const Dravono::TAccessPermissions& GetSpecialPermissions() const { return *MSpecialPermissions; }
    Dravono::TAccessPermissions& GetSpecialPermissions() { return *MSpecialPermissions; }
    const Dravono::TLinkedText& GetRestrictions() const { return *MRestrictions; }
    const Dravono::TLinkedText& SetRestrictions(const Dravono::TLinkedText& value);
    const Dravono::TContacts& GetContacts() const { return *MContacts; }
    Dravono::TContacts& GetContacts() { return *MContacts; }
    const Dravono::TContacts& SetContacts(const Dravono::TContacts& value);
    const Dravono::TLinkedText& GetCitationRequirement() const { return *MCitationRequirement; }
    const Dravono::TLinkedText& SetCitationRequirement(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetDepositRequirement() const { return *MDepositRequirement; }
    const Dravono::TLinkedText& SetDepositRequirement(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetConditions() const { return *MConditions; }
    const Dravono::TLinkedText& SetConditions(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetDisclaimer() const { return *MDisclaimer; }
    const Dravono::TLinkedText& SetDisclaimer(const Dravono::TLinkedText& value);

    // Drops the built element, then forwards the notice to the owner if one is set.
    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Null until the constructor has finished reading, so change notices raised while reading stay
    // local.
    APartOwner* MOwner = nullptr;
    // Each member is created by ReadMembers. The Set methods assign into the pointed-to object and
    // never reset the pointer.
    std::unique_ptr<Dravono::TAccessPermissions> MConfidentialityDeclaration;
    std::unique_ptr<Dravono::TAccessPermissions> MSpecialPermissions;
    std::unique_ptr<Dravono::TLinkedText> MRestrictions;
    std::unique_ptr<Dravono::TContacts> MContacts;
    std::unique_ptr<Dravono::TLinkedText> MCitationRequirement;
    std::unique_ptr<Dravono::TLinkedText> MDepositRequirement;
    std::unique_ptr<Dravono::TLinkedText> MConditions;
    std::unique_ptr<Dravono::TLinkedText> MDisclaimer;
};

} // namespace DravonoImpl
