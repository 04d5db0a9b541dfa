#pragma once

#include "study/docs/LinkManager.h"
#include "study/variables/Universe.h"

#include <memory>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TUniverseImpl : public TLinkManager {
public:
    // An empty text without link, included.
    TUniverseImpl();
    // Reads a "Universe" element: its character data is the text, its first
    // ExtLink child (taken out of the element) the link, its attribute
    // IncludedInUniverse ("TRUE" or "FALSE", included when absent) the flag.
    // Any other value of the attribute raises EInvalidFile.
    explicit TUniverseImpl(XML::TElement* Element);
    TUniverseImpl(const TUniverseImpl& other);
    TUniverseImpl& operator=(const TUniverseImpl&) = delete;
    ~TUniverseImpl();

    // A universe tells nobody of changes of its text.
    void Changed() override {}

    void SetText(const Dravono::TLinkedText& Text) { *MText = Text; }
    const Dravono::TLinkedText& GetText() const { return *MText; }
    void SetIncluded(bool Included) { MIncluded = Included; }
    bool IsIncluded() const { return MIncluded; }
    bool HasContent() const;

    // A new "Universe" element; the caller owns it.
    std::unique_ptr<XML::TElement> BuildElement() const;

private:
    std::unique_ptr<Dravono::TLinkedText> MText;
    bool MIncluded = true;
};

} // namespace DravonoImpl
