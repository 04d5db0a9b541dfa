/*
 * Handles for the author and acknowledgment lists of a citation. Each handle forwards Add and
 * HasContent to an impl object that it owns and deletes on destruction. The InvalidOp of each impl
 * reports misuse as a citation error.
 */
#include "kvtstat/docs/Authors.h"

#include "kvtstat/docs/AuthorsImpl.h"
#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/Errors.h"

namespace KVTstat {

// Raises ECitationError, tagged with this function's name, and is declared noreturn in the impl
// header.
void TAuthorsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TAuthorsImpl::InvalidOp", message);
}

void TAcknowledgmentsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TAcknowledgmentsImpl::InvalidOp", message);
}

TAuthors::TAuthors(TAuthorsImpl* impl) : MImpl(impl) {}

TAuthors::~TAuthors() {
    delete MImpl;
}

void TAuthors::Add(const TAuthor& author) {
    MImpl->Add(author);
}

bool TAuthors::HasContent() const {
    return MImpl->HasContent();
}

TAcknowledgments::TAcknowledgments(TAcknowledgmentsImpl* impl) : MImpl(impl) {}

TAcknowledgments::~TAcknowledgments() {
    delete MImpl;
}

void TAcknowledgments::Add(const TAcknowledgment& acknowledgment) {
    MImpl->Add(acknowledgment);
}

bool TAcknowledgments::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
