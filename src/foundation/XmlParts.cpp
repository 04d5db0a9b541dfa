/*
 * Implements the XmlParts element helpers. The kept-content test reads the element's stored
 * attributes and content through TAccess. The detach helpers move children out under unique_ptr
 * ownership. The append helpers add deep copies made by CloneElement.
 */
#include "foundation/XmlParts.h"

#include "foundation/XmlImpl.h"

namespace XmlParts {

bool HasKeptContent(const XML::TElement& element) {
    using XML::Impl::TAccess;
    if (element.GetAttributeCount() > 0)
        return true;
    for (const XML::TElementContent* content : TAccess::Of(element).Content) {
        // Text nodes count only when their text is non-empty.
        switch (TAccess::Kind(*content)) {
        case TAccess::TKind::CharData:
        case TAccess::TKind::CdataSection:
            if (!TAccess::Of(static_cast<const XML::TCharData&>(*content)).Text.IsEmpty())
                return true;
            break;
        // Elements, comments and processing instructions count as kept content whatever they hold.
        default: return true;
        }
    }
    return false;
}

bool StoreIfDiffers(TUnicode& field, const TUnicode& value) {
    if (!StringsDiffer(field.GetValue(), value.GetValue()))
        return false;
    field = value;
    return true;
}

std::unique_ptr<XML::TElement> DetachChild(XML::TElement& parent, const std::string& name) {
    // Checked first, so that a missing child yields null without ExtractElement being called.
    if (!parent.HasElement(TName(name)))
        return nullptr;
    return std::unique_ptr<XML::TElement>(parent.ExtractElement(TName(name)));
}

std::unique_ptr<XML::TElement> DetachWrapped(XML::TElement& parent, const std::string& wrapper,
                                             const std::string& inner) {
    // The wrapper is owned here, so it and its other children are deleted on return, whether or
    // not the inner child is found.
    std::unique_ptr<XML::TElement> wrapperElement = DetachChild(parent, wrapper);
    if (!wrapperElement)
        return nullptr;
    return DetachChild(*wrapperElement, inner);
}

void AppendCopy(XML::TElement& parent, const XML::TElement& element) {
    parent.AppendElement(XML::CloneElement(element));
}

void AppendCopy(XML::TElement& parent, const XML::TElement* element) {
    if (element != nullptr)
        AppendCopy(parent, *element);
}

void AppendWrappedCopy(XML::TElement& parent, const std::string& wrapper, const XML::TElement* element) {
    if (element != nullptr)
        AppendCopy(*parent.AddElement(TName(wrapper)), *element);
}

} // namespace XmlParts
