#pragma once

#include "study/docs/AccessPermissions.h"
#include "study/docs/LinkedText.h"
#include "study/docs/ListParts.h"

#include <memory>

namespace DravonoImpl {
class TUseStatementImpl;
}

namespace Dravono {

// The conditions of use of a study's data: permissions, restrictions, contacts and requirements
// (element UseStmt).
// Made by its owner from an implementation; not copyable.
class TUseStatement {
public:
    explicit TUseStatement(DravonoImpl::TUseStatementImpl* impl);
    ~TUseStatement();
    TUseStatement(const TUseStatement&) = delete;
    TUseStatement& operator=(const TUseStatement&) = delete;

    const TAccessPermissions& GetConfidentialityDeclaration() const;
    TAccessPermissions& GetConfidentialityDeclaration();
    const TAccessPermissions& GetSpecialPermissions() const;
    TAccessPermissions& GetSpecialPermissions();
    TLinkedText GetRestrictions() const;
    const TLinkedText& SetRestrictions(const TLinkedText& value);
    const TContacts& GetContacts() const;
    TContacts& GetContacts();
    const TContacts& SetContacts(const TContacts& value);
    TLinkedText GetCitationRequirement() const;
    const TLinkedText& SetCitationRequirement(const TLinkedText& value);
    TLinkedText GetDepositRequirement() const;
    const TLinkedText& SetDepositRequirement(const TLinkedText& value);
    TLinkedText GetConditions() const;
    const TLinkedText& SetConditions(const TLinkedText& value);
    TLinkedText GetDisclaimer() const;
    const TLinkedText& SetDisclaimer(const TLinkedText& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::TUseStatementImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TUseStatementImpl> MImpl;
};

} // namespace Dravono
