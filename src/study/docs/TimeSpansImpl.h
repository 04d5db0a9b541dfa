#pragma once

#include "foundation/Date.h"
#include "foundation/Unicode.h"
#include "study/docs/PartOwners.h"

#include <memory>
#include <vector>

namespace XML {
class TElement;
}

namespace DravonoImpl {

// A list of time spans. The element it was read from is written back
// unchanged until the list is assigned; afterwards the element is built from
// the records.
class TTimeSpansImpl {
public:
    struct TTimeSpan {
        Utils::TDate Start;
        Utils::TDate End;
        TUnicode Cycle;
    };

    TTimeSpansImpl();
    explicit TTimeSpansImpl(APartOwner* owner);
    // Reads a TimeSpans element, which the list takes over and keeps unchanged.
    TTimeSpansImpl(APartOwner* owner, XML::TElement* element);
    // Copies of the records, without owner and without element.
    TTimeSpansImpl(const TTimeSpansImpl& other);
    // Replaces the records by copies of the other list's records and notifies the owner.
    TTimeSpansImpl& operator=(const TTimeSpansImpl& other);
    ~TTimeSpansImpl();

    bool HasContent() const { return !MItems.empty(); }
    int Count() const { return static_cast<int>(MItems.size()); }
    Utils::TDate GetStart(int Index) const;
    Utils::TDate GetEnd(int Index) const;
    TUnicode GetCycle(int Index) const;

    // The element to write: the one read until the list is assigned, else one
    // built from the records; null for a list that holds neither.
    XML::TElement* GetElement() const;

    void Changed();

private:
    const TTimeSpan& Item(int Index, const char* function) const;

    APartOwner* MOwner = nullptr;
    mutable std::unique_ptr<XML::TElement> MElement;
    std::vector<TTimeSpan> MItems;
};

} // namespace DravonoImpl
