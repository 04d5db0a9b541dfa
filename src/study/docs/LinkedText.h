#pragma once

#include "foundation/Unicode.h"
#include "study/docs/Link.h"

#include <memory>

namespace DravonoImpl {
class TLinkedTextImpl;
}

namespace Dravono {

// A documentation text with at most one external link. A value type: copies
// have no owner, and changing a copy changes nothing in the part it came from.
class TLinkedText {
public:
    explicit TLinkedText(DravonoImpl::TLinkedTextImpl* impl);
    TLinkedText();
    TLinkedText(const TUnicode& text);
    TLinkedText(const TLinkedText& other);
    // Copies text and link and notifies the owner once, also when nothing differs.
    TLinkedText& operator=(const TLinkedText& other);
    ~TLinkedText();

    TUnicode GetText() const;
    // Stores the text and notifies the owner only when it differs.
    void SetText(const TUnicode& text);

    const TLink& GetLink() const;
    TLink& GetLink();

    // True when the text is not empty or the link has content.
    bool HasContent() const;

    DravonoImpl::TLinkedTextImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TLinkedTextImpl> MImpl;
};

} // namespace Dravono
