#include "foundation/XmlUtils.h"

#include "foundation/Tracker.h"
#include "foundation/XmlImpl.h"
#include "foundation/XmlParser.h"

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace XML {

using Impl::TAccess;

namespace {

// The direct copy handles the shapes that documentation parts hold; anything
// else, and anything deeper, goes through text.
constexpr int MaxDirectDepth = 64;

bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// An ASCII name that the parser reads back unchanged.
bool IsPlainName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!IsNameChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Text that the writer writes without dropping or replacing a byte and that
// the parser reads back as it stands: printable ASCII, characters that XML
// allows and, where allowed, tabs and line feeds. A carriage return is never
// plain: the writer or the parser changes it.
bool IsPlainText(std::string_view text, bool tabsAndLineFeeds) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x20 && c < 0x7F) {
            ++p;
        } else if (c >= 0x80) {
            const int length = Impl::SequenceLength(p, end);
            if (length <= 0)
                return false;
            p += length;
        } else if (tabsAndLineFeeds && (c == '\t' || c == '\n')) {
            ++p;
        } else {
            return false;
        }
    }
    return true;
}

// Copies the element's attributes and content into the copy as a pass through
// text would make them; false at the first thing that the pass might change
// otherwise, leaving the copy incomplete.
bool CopyDirectly(const TElement& from, TElement& to, int depth) {
    if (depth > MaxDirectDepth)
        return false;
    const Impl::TElementImpl& impl = TAccess::Of(from);
    for (std::size_t i = 0; i < impl.Attributes.size(); ++i) {
        const TAttribute& attribute = *impl.Attributes[i];
        const std::string& name = TAccess::Name(attribute);
        const std::string& value = TAccess::Of(attribute).Value.GetValue();
        // The writer keeps an attribute value's tabs and line feeds as
        // references; a repeated name does not parse.
        if (!IsPlainName(name) || !IsPlainText(value, true))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (TAccess::Name(*impl.Attributes[j]) == name)
                return false;
        std::unique_ptr<TAttribute> copy(new TAttribute(TName(name), TAttributeValue(value)));
        Impl::AttachAttribute(to, copy.get());
        copy.release();
    }
    // Neighbouring character data is written as one run and read back as one
    // node; nodes with empty text are not written at all.
    std::string pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        std::unique_ptr<TElementContent> node(TAccess::NewCharData(pending));
        Impl::AttachContent(to, node.get());
        node.release();
        pending.clear();
    };
    for (const TElementContent* node : impl.Content) {
        switch (TAccess::Kind(*node)) {
        case TAccess::TKind::CharData: {
            const std::string& text = TAccess::Of(static_cast<const TCharData&>(*node)).Text.GetValue();
            if (!IsPlainText(text, true))
                return false;
            pending += text;
            break;
        }
        case TAccess::TKind::CdataSection: {
            const std::string& text = TAccess::Of(static_cast<const TCharData&>(*node)).Text.GetValue();
            if (text.empty())
                break;
            // A "]]>" splits the section when written; a carriage return is dropped.
            if (!IsPlainText(text, true) || text.find("]]>") != std::string::npos)
                return false;
            flush();
            // The parser gives every line break of a section as CR LF.
            std::string lines;
            lines.reserve(text.size() + text.size() / 16);
            for (char c : text) {
                if (c == '\n')
                    lines += '\r';
                lines += c;
            }
            std::unique_ptr<TElementContent> section(new TCdataSection(TUnicode(std::move(lines))));
            Impl::AttachContent(to, section.get());
            section.release();
            break;
        }
        case TAccess::TKind::Element: {
            const TElement& child = static_cast<const TElement&>(*node);
            if (!IsPlainName(TAccess::Name(child)))
                return false;
            flush();
            std::unique_ptr<TElement> copy(new TElement(TName(TAccess::Name(child))));
            Impl::AttachChild(to, copy.get());
            TElement& attached = *copy.release();
            if (!CopyDirectly(child, attached, depth + 1))
                return false;
            break;
        }
        default: // comments and processing instructions
            return false;
        }
    }
    flush();
    return true;
}

TElement* CloneThroughText(const TElement& element) {
    std::stringstream text;
    element.Write(text, "", true, false);
    TParser parser;
    std::unique_ptr<TDocument> document(parser.Parse(text));
    if (!document)
        throw EDocumentError(EXCEPTION_INFO("CloneElement", ParseFailureText(parser)));
    return document->ReleaseRootElement();
}

} // namespace

TElement* CloneElement(const TElement& element) {
    TRACK("CloneElement");
    // Most elements are copied node by node, to the same result as the pass
    // through text at a small part of its cost.
    if (IsPlainName(TAccess::Name(element))) {
        std::unique_ptr<TElement> copy(new TElement(TName(TAccess::Name(element))));
        if (CopyDirectly(element, *copy, 1))
            return copy.release();
    }
    return CloneThroughText(element);
}

} // namespace XML
