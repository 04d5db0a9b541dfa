/*
 * Instantiates the record-list template for distributors, which a distributor statement impl owns
 * directly. It also instantiates the template for contacts, whose owner is any contacts manager,
 * so more than one kind of parent can hold a contacts list.
 */
#pragma once

#include "kvtstat/docs/Contacts.h"
#include "kvtstat/docs/DocumentationPart.h"

#include <string>

namespace KVTstat {

class TDistributorStatementImpl;

class TDistributorsImpl : public TRecordListImpl<TDistributorsImpl, TDistributorStatementImpl, TDistributor> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TDistributorsImpl() = default;
    using TDistributorInfo = TItem;

    static constexpr const char* ListName = "Distributors";
    static constexpr const char* ItemName = "Distributor";
    // Pairs each of the four TDistributor members with its field name.
    static constexpr XmlParts::TRecordField<TDistributor> Fields[] = {
        {"Name", &TDistributor::Name},
        {"Abbreviation", &TDistributor::Abbreviation},
        {"Affiliation", &TDistributor::Affiliation},
        {"URI", &TDistributor::URI},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);
};

// The second template argument is the owner type: TContactsManager here rather than a concrete
// impl, which is why CreateContacts takes a manager.
class TContactsImpl : public TRecordListImpl<TContactsImpl, TContactsManager, TContact> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TContactsImpl() = default;
    using TContactInfo = TItem;

    static constexpr const char* ListName = "Contacts";
    static constexpr const char* ItemName = "Contact";
    static constexpr XmlParts::TRecordField<TContact> Fields[] = {
        {"Name", &TContact::Name},
        {"Affiliation", &TContact::Affiliation},
        {"EMail", &TContact::EMail},
        {"URI", &TContact::URI},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);
};

} // namespace KVTstat
