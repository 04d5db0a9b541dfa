/*
 * Provides the raise functions and owning handles for the distributor and contact lists. It also
 * provides factories that make a contacts handle for a contacts manager, either empty or read from
 * an element.
 */
#include "kvtstat/docs/Contacts.h"

#include "kvtstat/docs/ContactsImpl.h"
#include "kvtstat/docs/DistributorStatementImpl.h"
#include "kvtstat/Errors.h"

namespace KVTstat {

void TDistributorsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TDistributorsImpl::InvalidOp", message);
}

// Misuse of contacts also raises ECitationError, whichever parent holds the list.
void TContactsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TContactsImpl::InvalidOp", message);
}

TDistributors::TDistributors(TDistributorsImpl* impl) : MImpl(impl) {}

TDistributors::~TDistributors() {
    delete MImpl;
}

void TDistributors::Add(const TDistributor& distributor) {
    MImpl->Add(distributor);
}

bool TDistributors::HasContent() const {
    return MImpl->HasContent();
}

TContacts::TContacts(TContactsImpl* impl) : MImpl(impl) {}

TContacts::~TContacts() {
    delete MImpl;
}

void TContacts::Add(const TContact& contact) {
    MImpl->Add(contact);
}

bool TContacts::HasContent() const {
    return MImpl->HasContent();
}

std::unique_ptr<TContacts> CreateContacts(TContactsManager* owner) {
    return MakePart<TContacts, TContactsImpl>(owner, nullptr);
}

std::unique_ptr<TContacts> CreateContacts(TContactsManager* owner, XML::TElement* element) {
    // The impl is released only once the handle holds it, so a throw in between still frees it.
    auto impl = std::make_unique<TContactsImpl>(owner, element);
    auto list = std::make_unique<TContacts>(impl.get());
    (void)impl.release();
    return list;
}

} // namespace KVTstat
