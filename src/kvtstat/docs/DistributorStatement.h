#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/Date.h"

namespace KVTstat {

class TDistributorStatementImpl;
class TDistributors;
class TContacts;

// Who distributes the cited work, whom to contact, who deposited it and when
// it was deposited and distributed: element "DistributorStmt" of a citation.
class TDistributorStatement {
public:
    explicit TDistributorStatement(TDistributorStatementImpl* impl);
    ~TDistributorStatement();
    TDistributorStatement(const TDistributorStatement&) = delete;
    TDistributorStatement& operator=(const TDistributorStatement&) = delete;

    void SetDepositorName(const TUnicode& name);
    void SetDepositorAbbreviation(const TUnicode& abbreviation);
    void SetDepositorAffiliation(const TUnicode& affiliation);
    void SetDepositDate(const TDate& date);
    void SetDistributionDate(const TDate& date);
    TDistributors& GetDistributors();
    TContacts& GetContacts();
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TDistributorStatementImpl* MImpl;
};

} // namespace KVTstat
