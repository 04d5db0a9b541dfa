#pragma once

#include "kvtstat/docs/Contacts.h"
#include "kvtstat/docs/DocumentationPart.h"

#include <string>

namespace KVTstat {

class TDistributorStatementImpl;

class TDistributorsImpl : public TRecordListImpl<TDistributorsImpl, TDistributorStatementImpl, TDistributor, 4> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TDistributorsImpl() = default;
    using TDistributorInfo = TItem;

    static constexpr const char* ListName = "Distributors";
    static constexpr const char* ItemName = "Distributor";
    static constexpr std::array<const char*, 4> Attributes{"Name", "Abbreviation", "Affiliation", "URI"};
    static constexpr const char* NullElementMessage = "Element==NULL.";
    static TRecordList<4>::TValues Values(const TDistributor& d) {
        return {d.Name, d.Abbreviation, d.Affiliation, d.URI};
    }
    [[noreturn]] static void InvalidOp(const std::string& message);
};

class TContactsImpl : public TRecordListImpl<TContactsImpl, TContactsManager, TContact, 4> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TContactsImpl() = default;
    using TContactInfo = TItem;

    static constexpr const char* ListName = "Contacts";
    static constexpr const char* ItemName = "Contact";
    static constexpr std::array<const char*, 4> Attributes{"Name", "Affiliation", "EMail", "URI"};
    static constexpr const char* NullElementMessage = "Element==NULL.";
    static TRecordList<4>::TValues Values(const TContact& c) { return {c.Name, c.Affiliation, c.EMail, c.URI}; }
    [[noreturn]] static void InvalidOp(const std::string& message);
};

} // namespace KVTstat
