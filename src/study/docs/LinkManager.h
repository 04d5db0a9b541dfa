#pragma once

#include "study/docs/PartOwners.h"

namespace XML {
class TElement;
}
namespace Dravono {
class TLinkedText;
}

namespace DravonoImpl {

// Base of every implementation that owns linked texts or linked-text lists
// directly: their changes arrive at its Changed.
class TLinkManager : public virtual APartOwner {
public:
    // The ExtLink element of the linked text's link, still owned by the link;
    // writers append a copy of it.
    XML::TElement* GetLinkElement(const Dravono::TLinkedText& linkedText) const;

protected:
    TLinkManager() = default;
    ~TLinkManager() = default;
};

} // namespace DravonoImpl
