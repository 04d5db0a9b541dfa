#pragma once

#include "study/docs/PartOwners.h"

#include <memory>

namespace XML {
class TElement;
}

namespace DravonoImpl {

// Base of every implementation that owns a part of one of the shared kinds
// (citation, contacts, keywords, version): the part reports its changes to
// this base's Changed.
template <class THandle, class TImpl>
class TPartsManager : public virtual APartOwner {
public:
    // The built element of a part owned through this base; null when the part
    // has no content. The part keeps ownership.
    XML::TElement* GetPartElement(THandle& part) const { return part.GetImpl()->GetElement(); }

protected:
    TPartsManager() = default;
    ~TPartsManager() = default;

    // A new empty part owned through this base.
    std::unique_ptr<THandle> CreatePart() { return std::make_unique<THandle>(new TImpl(this)); }
    // A part read from an element, which it takes over; empty when the element is null.
    std::unique_ptr<THandle> CreatePart(std::unique_ptr<XML::TElement> element) {
        if (!element)
            return CreatePart();
        return std::make_unique<THandle>(new TImpl(this, element.release()));
    }
};

} // namespace DravonoImpl
