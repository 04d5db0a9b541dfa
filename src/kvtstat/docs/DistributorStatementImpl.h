/*
 * Holds the state behind the distributor statement handle: three depositor strings, the deposit
 * and distribution dates, and owned distributor and contact lists. It also keeps a source element
 * whose unread remainder is kept, and an element built for writing. As a TContactsManager it
 * overrides Changed, and GetElement returns the element built from these fields.
 */
#pragma once

#include "kvtstat/docs/Contacts.h"
#include "kvtstat/Date.h"
#include "kvtstat/docs/DistributorStatement.h"
#include "kvtstat/docs/DocumentationPart.h"

#include <memory>
#include <string>

namespace KVTstat {

class TCitationImpl;

class TDistributorStatementImpl : public TContactsManager {
public:
    explicit TDistributorStatementImpl(TCitationImpl* owner);
    // Takes the element over on success.
    TDistributorStatementImpl(TCitationImpl* owner, XML::TElement* element);
    ~TDistributorStatementImpl() override;
    TDistributorStatementImpl(const TDistributorStatementImpl&) = delete;
    TDistributorStatementImpl& operator=(const TDistributorStatementImpl&) = delete;

    void SetDepositorName(const TUnicode& name);
    void SetDepositorAbbreviation(const TUnicode& abbreviation);
    void SetDepositorAffiliation(const TUnicode& affiliation);
    void SetDepositDate(const TDate& date);
    void SetDistributionDate(const TDate& date);
    TDistributors& GetDistributors() { return *MDistributors; }
    TContacts& GetContacts() { return *MContacts; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();
    void SetString(TUnicode& field, const TUnicode& value);
    void SetDate(TDate& field, const TDate& value);

    TCitationImpl* MOwner = nullptr;
    TPartElements MElements;
    // Owned here. GetDistributors and GetContacts dereference these without a check, so a
    // constructor must set both before either getter is used.
    std::unique_ptr<TDistributors> MDistributors;
    std::unique_ptr<TContacts> MContacts;
    TUnicode MDepositorName;
    TUnicode MDepositorAbbreviation;
    TUnicode MDepositorAffiliation;
    TDate MDepositDate;
    TDate MDistributionDate;
};

} // namespace KVTstat
