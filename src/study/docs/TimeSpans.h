#pragma once

#include "foundation/Date.h"
#include "foundation/Unicode.h"

#include <memory>

namespace DravonoImpl {
class TTimeSpansImpl;
}

namespace Dravono {

// Time spans with a start date, an end date and a cycle. A value type that
// changes only by assignment of a whole list; copies have no owner.
class TTimeSpans {
public:
    explicit TTimeSpans(DravonoImpl::TTimeSpansImpl* impl);
    TTimeSpans();
    TTimeSpans(const TTimeSpans& other);
    TTimeSpans& operator=(const TTimeSpans& other);
    ~TTimeSpans();

    bool HasContent() const;
    int Count() const;
    Utils::TDate GetStart(int index) const;
    Utils::TDate GetEnd(int index) const;
    TUnicode GetCycle(int index) const;

    DravonoImpl::TTimeSpansImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TTimeSpansImpl> MImpl;
};

} // namespace Dravono
