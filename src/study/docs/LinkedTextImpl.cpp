/*
 * Implements a text with one external link. The text is a plain string and the link a TLink whose
 * impl shares the text's TLinkManager owner. Factory functions build owned texts and links, and
 * TakeLinkedText turns an element's first ExtLink child and its character data into one.
 */
#include "study/docs/LinkedTextImpl.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkImpl.h"
#include "study/docs/LinkManager.h"
#include "study/docs/LinkedText.h"

namespace DravonoImpl {

namespace {
const char* const ConstructorName = "TLinkedTextImpl::TLinkedTextImpl";
} // namespace

TLinkedTextImpl::TLinkedTextImpl() : MLink(std::make_unique<Dravono::TLink>()) {}

TLinkedTextImpl::TLinkedTextImpl(const TUnicode& text) : MText(text), MLink(std::make_unique<Dravono::TLink>()) {}

TLinkedTextImpl::TLinkedTextImpl(TLinkManager* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    MOwner = owner;
    MLink.reset(CreateLink(owner));
}

TLinkedTextImpl::TLinkedTextImpl(TLinkManager* owner, XML::TElement* linkElement) {
    CHECK_PART_OWNER(owner, ConstructorName);
    MOwner = owner;
    MLink.reset(CreateLink(owner, linkElement));
}

TLinkedTextImpl::TLinkedTextImpl(const TLinkedTextImpl& other)
    : MText(other.MText), MLink(std::make_unique<Dravono::TLink>(*other.MLink)) {}

TLinkedTextImpl::~TLinkedTextImpl() = default;

void TLinkedTextImpl::Assign(const TLinkedTextImpl& other) {
    if (this == &other)
        return;
    MText = other.MText;
    *MLink = *other.MLink;
}

void TLinkedTextImpl::SetText(const TUnicode& text) {
    // Equal strings return early, so setting the same text again sends no notice.
    if (!StringsDiffer(MText.GetValue(), text.GetValue()))
        return;
    MText = text;
    if (MOwner != nullptr)
        MOwner->Changed();
}

bool TLinkedTextImpl::HasContent() const { return !MText.IsEmpty() || MLink->HasContent(); }

Dravono::TLinkedText* CreateLinkedText(TLinkManager* owner) {
    return new Dravono::TLinkedText(new TLinkedTextImpl(owner));
}

Dravono::TLinkedText* CreateLinkedText(TLinkManager* owner, XML::TElement* linkElement) {
    return new Dravono::TLinkedText(new TLinkedTextImpl(owner, linkElement));
}

Dravono::TLinkedText* TakeLinkedText(TLinkManager* owner, XML::TElement& element) {
    // The unique_ptr frees the new text if SetText throws.
    std::unique_ptr<Dravono::TLinkedText> linkedText(
        element.HasElement("ExtLink") ? CreateLinkedText(owner, element.ExtractElement("ExtLink"))
                                      : CreateLinkedText(owner));
    // SetText runs with the owner already set, so a non-empty text notifies the owner once; an
    // empty one matches the empty default and sends nothing.
    linkedText->SetText(element.GetText());
    return linkedText.release();
}

Dravono::TLink* CreateLink(TLinkManager* owner) { return new Dravono::TLink(new TLinkImpl(owner)); }

Dravono::TLink* CreateLink(TLinkManager* owner, XML::TElement* linkElement) {
    return new Dravono::TLink(new TLinkImpl(owner, linkElement));
}

} // namespace DravonoImpl
