#pragma once

// The population to which a variable or a variable group applies: a linked
// text and whether the described units are included in it (true) or
// excluded from it (false). A value type; it sends no change notice of its
// own, its owners notify when a whole universe is assigned to them.

#include "study/docs/LinkedText.h"

#include <memory>

namespace DravonoImpl {
class TUniverseImpl;
}

namespace Dravono {

class TUniverse {
public:
    // An empty text without link, included.
    TUniverse();
    // Wraps and owns the implementation.
    explicit TUniverse(DravonoImpl::TUniverseImpl* Impl);
    TUniverse(const TUniverse& other);
    TUniverse& operator=(const TUniverse& other);
    ~TUniverse();

    void SetText(const TLinkedText& Text);
    TLinkedText GetText() const;
    void SetIncludedInUniverse(bool Included);
    bool IsIncludedInUniverse() const;
    // True when the text has content or the units are excluded.
    bool HasContent() const;

    DravonoImpl::TUniverseImpl* GetImpl() { return MImpl.get(); }
    const DravonoImpl::TUniverseImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TUniverseImpl> MImpl;
};

} // namespace Dravono
