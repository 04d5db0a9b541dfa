/*
 * Declares the implementation behind TDistributorStatement. It combines a parts manager
 * instantiated for TContacts with the documentation-part base, which keeps the source and cached
 * built elements. Getters return references to the stored members. The text and date setters
 * follow the store-if-different rule.
 */
#pragma once

#include "study/docs/DistributorStatement.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/ListParts.h"
#include "study/docs/PartOwners.h"
#include "study/docs/PartsManager.h"

#include <memory>

namespace DravonoImpl {

// The TPartsManager base is instantiated for TContacts, the type whose sub-part ReadMembers makes
// with CreatePart.
class TDistributorStatementImpl : public TPartsManager<Dravono::TContacts, TContactsImpl>,
                                  public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TDistributorStatementImpl(APartOwner* owner);
    // Reads the DistributorStmt element, which the part takes over.
    TDistributorStatementImpl(APartOwner* owner, XML::TElement* element);
    ~TDistributorStatementImpl() override;

    const Dravono::TDistributors& GetDistributors() const { return *MDistributors; }
    Dravono::TDistributors& GetDistributors() { return *MDistributors; }
    const Dravono::TDistributors& SetDistributors(const Dravono::TDistributors& value);
    const Dravono::TContacts& GetContacts() const { return *MContacts; }
    Dravono::TContacts& GetContacts() { return *MContacts; }
    const Dravono::TContacts& SetContacts(const Dravono::TContacts& value);
    const TUnicode& GetDepositorName() const { return MDepositorName; }
    void SetDepositorName(const TUnicode& value);
    const TUnicode& GetDepositorAbbreviation() const { return MDepositorAbbreviation; }
    void SetDepositorAbbreviation(const TUnicode& value);
    const TUnicode& GetDepositorAffiliation() const { return MDepositorAffiliation; }
    void SetDepositorAffiliation(const TUnicode& value);
    const Utils::TDate& GetDepositDate() const { return MDepositDate; }
    void SetDepositDate(const Utils::TDate& value);
    const Utils::TDate& GetDistributionDate() const { return MDistributionDate; }
    void SetDistributionDate(const Utils::TDate& value);

    // Drops the cached built element and forwards the change to the owner when one is set.
    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Stays null until a constructor has finished reading. Changed tests it before use.
    APartOwner* MOwner = nullptr;
    // Both sub-part pointers are set by ReadMembers. Getters, MembersHaveContent and WriteMembers
    // dereference them without checks.
    std::unique_ptr<Dravono::TDistributors> MDistributors;
    std::unique_ptr<Dravono::TContacts> MContacts;
    // Empty text is not counted as content by MembersHaveContent.
    TUnicode MDepositorName;
    TUnicode MDepositorAbbreviation;
    TUnicode MDepositorAffiliation;
    Utils::TDate MDepositDate;
    Utils::TDate MDistributionDate;
};

} // namespace DravonoImpl
