#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/docs/PartsManager.h"

#include <memory>

namespace XML {
class TElement;
}

// The lists of a distributor statement: distributors ("Distributors", items
// "Distributor") and contacts ("Contacts", items "Contact"). The contacts
// list is also held by the use statement, so its owners reach it through a
// parts manager.
namespace KVTstat {

class TDistributorsImpl;
class TContactsImpl;

struct TDistributor {
    TUnicode Name;
    TUnicode Abbreviation;
    TUnicode Affiliation;
    TUnicode URI;
};

struct TContact {
    TUnicode Name;
    TUnicode Affiliation;
    TUnicode EMail;
    TUnicode URI;
};

class TDistributors {
public:
    explicit TDistributors(TDistributorsImpl* impl);
    ~TDistributors();
    TDistributors(const TDistributors&) = delete;
    TDistributors& operator=(const TDistributors&) = delete;

    void Add(const TDistributor& distributor);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TDistributorsImpl* MImpl;
};

class TContacts {
public:
    explicit TContacts(TContactsImpl* impl);
    ~TContacts();
    TContacts(const TContacts&) = delete;
    TContacts& operator=(const TContacts&) = delete;

    void Add(const TContact& contact);
    bool HasContent() const;

private:
    template <class, class>
    friend class TPartsManager;
    friend struct TPartAccess;
    TContactsImpl* MImpl;
};

using TContactsManager = TPartsManager<TContacts, TContactsImpl>;

// An empty contacts list owned by the manager.
std::unique_ptr<TContacts> CreateContacts(TContactsManager* owner);
// A contacts list read from a "Contacts" element, which it takes over on success.
std::unique_ptr<TContacts> CreateContacts(TContactsManager* owner, XML::TElement* element);

} // namespace KVTstat
