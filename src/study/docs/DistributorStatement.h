#pragma once

#include "foundation/Date.h"
#include "foundation/Unicode.h"
#include "study/docs/ListParts.h"

#include <memory>

namespace DravonoImpl {
class TDistributorStatementImpl;
}

namespace Dravono {

// Who deposited and distributes a study, whom to contact, and the deposit and distribution dates
// (element DistributorStmt). Each date is a Date child of a wrapper element of its own.
// Made by its owner from an implementation; not copyable.
class TDistributorStatement {
public:
    explicit TDistributorStatement(DravonoImpl::TDistributorStatementImpl* impl);
    ~TDistributorStatement();
    TDistributorStatement(const TDistributorStatement&) = delete;
    TDistributorStatement& operator=(const TDistributorStatement&) = delete;

    const TDistributors& GetDistributors() const;
    TDistributors& GetDistributors();
    const TDistributors& SetDistributors(const TDistributors& value);
    const TContacts& GetContacts() const;
    TContacts& GetContacts();
    const TContacts& SetContacts(const TContacts& value);
    TUnicode GetDepositorName() const;
    void SetDepositorName(const TUnicode& value);
    TUnicode GetDepositorAbbreviation() const;
    void SetDepositorAbbreviation(const TUnicode& value);
    TUnicode GetDepositorAffiliation() const;
    void SetDepositorAffiliation(const TUnicode& value);
    Utils::TDate GetDepositDate() const;
    void SetDepositDate(const Utils::TDate& value);
    Utils::TDate GetDistributionDate() const;
    void SetDistributionDate(const Utils::TDate& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::TDistributorStatementImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TDistributorStatementImpl> MImpl;
};

} // namespace Dravono
