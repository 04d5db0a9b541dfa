#pragma once

#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/variables/Universe.h"

#include <memory>

namespace XML {
class TElement;
}

namespace KVTstat {

// The universe's text and flag, and its "Universe" element form: the text as
// character data, the attribute "IncludedInUniverse" and the link's
// "ExtLink" element after the text.
class TUniverseImpl : public TLinkManager {
public:
    TUniverseImpl();
    // Reads a "Universe" element, which stays the caller's; its first
    // "ExtLink" child is taken out and becomes the link. A null element fails
    // the program assertion "Element!=NULL"; an "IncludedInUniverse" other
    // than "true" or "false" raises EDatasetError.
    explicit TUniverseImpl(XML::TElement* element);
    TUniverseImpl(const TUniverseImpl& other);
    TUniverseImpl& operator=(const TUniverseImpl&) = delete;
    ~TUniverseImpl() override;

    // Only the temporary text made while reading reports here; nothing follows.
    void Changed() override {}

    void Assign(const TUniverseImpl& other);
    void SetText(const TLinkedText& text) { MText = text; }
    void SetIncludedInUniverse(bool included) { MIncluded = included; }
    const TLinkedText& GetText() const { return MText; }
    bool IsIncludedInUniverse() const { return MIncluded; }
    bool HasContent() const { return MText.HasContent() || !MIncluded; }

    // A new "Universe" element, owned by the caller.
    std::unique_ptr<XML::TElement> CreateElement() const;

private:
    TLinkedText MText;
    bool MIncluded = true;
};

} // namespace KVTstat
