#pragma once

#include "foundation/Unicode.h"
#include "study/docs/Link.h"

#include <memory>

namespace XML {
class TElement;
}
namespace Dravono {
class TLinkedText;
}

namespace DravonoImpl {

class TLinkManager;

class TLinkedTextImpl {
public:
    // Empty, without owner.
    TLinkedTextImpl();
    // The text with an empty link, without owner.
    explicit TLinkedTextImpl(const TUnicode& text);
    // Empty, with an empty link of the owner.
    explicit TLinkedTextImpl(TLinkManager* owner);
    // Empty, with a link of the owner over an ExtLink element that it takes over.
    TLinkedTextImpl(TLinkManager* owner, XML::TElement* linkElement);
    // A copy of text and link, without owner.
    TLinkedTextImpl(const TLinkedTextImpl& other);
    TLinkedTextImpl& operator=(const TLinkedTextImpl&) = delete;
    ~TLinkedTextImpl();

    // Copies the text without a notice of its own, then assigns the link, which notifies once.
    void Assign(const TLinkedTextImpl& other);

    const TUnicode& GetText() const { return MText; }
    void SetText(const TUnicode& text);

    const Dravono::TLink& GetLink() const { return *MLink; }
    Dravono::TLink& GetLink() { return *MLink; }

    bool HasContent() const;

private:
    TLinkManager* MOwner = nullptr;
    TUnicode MText;
    std::unique_ptr<Dravono::TLink> MLink;
};

// A new empty linked text of the owner (which must not be null); the caller owns it.
Dravono::TLinkedText* CreateLinkedText(TLinkManager* owner);
// The same with its link made from an ExtLink element, which the link takes over.
Dravono::TLinkedText* CreateLinkedText(TLinkManager* owner, XML::TElement* linkElement);
// A new linked text of the owner from what the element holds: its first
// ExtLink child, taken out of it, becomes the link, its character data the
// text. The caller owns it.
Dravono::TLinkedText* TakeLinkedText(TLinkManager* owner, XML::TElement& element);
// A new empty link of the owner, or one over an ExtLink element that it takes over.
Dravono::TLink* CreateLink(TLinkManager* owner);
Dravono::TLink* CreateLink(TLinkManager* owner, XML::TElement* linkElement);

} // namespace DravonoImpl
