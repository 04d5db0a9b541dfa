#pragma once

#include "foundation/Exceptions.h"
#include "foundation/XmlNode.h"

#include <memory>
#include <vector>

namespace XML {

DECLARE_EXCEPTION(EElementError);

namespace Impl {
struct TElementImpl;
}

// An element: owns its attributes and its content nodes, child elements included.
// Lookups by name find the first byte-equal match in list order.
class TElement : public TElementContent, public TNamedNode {
public:
    explicit TElement(const TName& name);
    TElement(const TName& name, const TUnicode& text);
    // Deletes the whole subtree without recursion, so any depth is safe.
    ~TElement() override;
    void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const override;

    void AddAttribute(const TName& name, const TAttributeValue& value);
    void AddAttribute(TAttribute* attribute); // ownership passes on success
    void RemoveAttribute(const TName& name);
    unsigned GetAttributeCount() const;
    TAttribute* GetAttribute(const TName& name);
    const TAttribute* GetAttribute(const TName& name) const;
    bool HasAttribute(const TName& name) const;

    void AddContent(TElementContent* content); // ownership passes on success
    // Appends the text so that a reader gets it back exactly, blanks and
    // line breaks included: as a CDATA section, or as exact character data
    // where it holds a carriage return, which a reader takes in a CDATA
    // section as a line feed.
    void AddExactText(const TUnicode& text);
    unsigned GetContentCount() const;

    TElement* AddElement(const TName& name);
    TElement* AddElement(const TName& name, const TUnicode& text);
    void AppendElement(TElement* element); // ownership passes on success
    void RemoveElement(unsigned index);
    void RemoveElement(TElement* element);
    void RemoveElement(const TName& name);
    TElement* ExtractElement(unsigned index); // the caller owns the result
    TElement* ExtractElement(const TName& name);
    // Takes every child element of that name out in one pass, in document
    // order; the caller owns them. A failure (std::bad_alloc) changes nothing.
    std::vector<std::unique_ptr<TElement>> ExtractElements(const TName& name);
    unsigned GetElementCount() const;
    TElement* GetElement(unsigned index);
    const TElement* GetElement(unsigned index) const;
    TElement* GetElement(const TName& name);
    const TElement* GetElement(const TName& name) const;
    bool HasElement(const TName& name) const;

    // Replaces the character data: a text with a line feed or two whitespace
    // characters in a row becomes a CDATA section, any other non-empty text
    // normalized character data, appended after the other content.
    void SetText(const TUnicode& text);
    // The texts of all character-data and CDATA nodes, joined in order.
    TUnicode GetText() const;
    TElement* GetParent() const;
    bool HasParent() const;

private:
    friend struct Impl::TAccess;
    std::unique_ptr<Impl::TElementImpl> MImpl;
};

} // namespace XML
