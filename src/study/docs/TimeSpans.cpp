/*
 * Wraps TTimeSpansImpl as a value type. A handle built from an implementation owns it, while a
 * default or copied handle gets a fresh implementation with no owner and no element. Assignment
 * copies only the records into the existing implementation, which keeps its owner and tells that
 * owner about the change.
 */
#include "study/docs/TimeSpans.h"

#include "study/docs/TimeSpansImpl.h"

namespace Dravono {

TTimeSpans::TTimeSpans(DravonoImpl::TTimeSpansImpl* impl) : MImpl(impl) {}
TTimeSpans::TTimeSpans() : MImpl(new DravonoImpl::TTimeSpansImpl()) {}
TTimeSpans::TTimeSpans(const TTimeSpans& other) : MImpl(new DravonoImpl::TTimeSpansImpl(*other.MImpl)) {}

TTimeSpans& TTimeSpans::operator=(const TTimeSpans& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}

TTimeSpans::~TTimeSpans() = default;

bool TTimeSpans::HasContent() const { return MImpl->HasContent(); }
int TTimeSpans::Count() const { return MImpl->Count(); }
Utils::TDate TTimeSpans::GetStart(int index) const { return MImpl->GetStart(index); }
Utils::TDate TTimeSpans::GetEnd(int index) const { return MImpl->GetEnd(index); }
TUnicode TTimeSpans::GetCycle(int index) const { return MImpl->GetCycle(index); }

} // namespace Dravono
