/*
 * Error reporting for the producers and fundings lists of a production statement, plus their
 * public handles. Each handle owns its Impl, deletes it on destruction and forwards Add and
 * HasContent to it. The list behaviour itself comes from the TRecordListImpl base.
 */
#include "kvtstat/docs/Producers.h"

#include "kvtstat/Errors.h"
#include "kvtstat/docs/ProducersImpl.h"
#include "kvtstat/docs/ProductionStatementImpl.h"

namespace KVTstat {

// Both lists raise ECitationError, the same error class as the production statement that holds
// them.
void TProducersImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TProducersImpl::InvalidOp", message);
}

void TFundingsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TFundingsImpl::InvalidOp", message);
}

TProducers::TProducers(TProducersImpl* impl) : MImpl(impl) {}

TProducers::~TProducers() {
    delete MImpl;
}

void TProducers::Add(const TProducer& producer) {
    MImpl->Add(producer);
}

bool TProducers::HasContent() const {
    return MImpl->HasContent();
}

TFundings::TFundings(TFundingsImpl* impl) : MImpl(impl) {}

TFundings::~TFundings() {
    delete MImpl;
}

void TFundings::Add(const TFunding& funding) {
    MImpl->Add(funding);
}

bool TFundings::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
