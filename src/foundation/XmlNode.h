#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/XmlName.h"

#include <iosfwd>
#include <memory>
#include <string>

// The node classes of the XML document model. Every node class derives, through
// TNode, from TCopyProtected; the only copy of an element is CloneElement.
namespace XML {

namespace Impl {
struct TAccess;
struct TCharDataImpl;
struct TCommentImpl;
struct TProcessingInstructionImpl;
struct TAttributeImpl;
} // namespace Impl

class TNode : public TCopyProtected {
public:
    TNode() = default;
    ~TNode() override;

private:
    friend struct Impl::TAccess;
    // The element, sequence or document that owns this node; nullptr while it is free.
    const void* MOwner = nullptr;
};

class TStreamableNode {
public:
    virtual ~TStreamableNode();
    // Writes the node as XML text (see XmlWriter.h for the layouts).
    virtual void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const = 0;
};

class TNamedNode : public virtual TNode {
public:
    explicit TNamedNode(const TName& name);
    ~TNamedNode() override;
    TName GetName() const;

private:
    friend struct Impl::TAccess;
    TName MName;
};

// A node that may stand in an element's content.
class TElementContent : public virtual TNode, public virtual TStreamableNode {
public:
    ~TElementContent() override;

protected:
    enum class TKind : unsigned char { CharData, CdataSection, Comment, ProcessingInstruction, Element };
    explicit TElementContent(TKind kind);

private:
    friend struct Impl::TAccess;
    TKind MKind;
};

// A node that may stand in a document outside the root element.
class TMisc : public virtual TNode, public virtual TStreamableNode {
public:
    ~TMisc() override;
};

// Character data; stores its text with the whitespace normalized.
class TCharData : public TElementContent {
public:
    explicit TCharData(const TUnicode& text);
    ~TCharData() override;
    void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const override;
    // The text that a node of this class stores for the given text.
    virtual TUnicode FilterText(const TUnicode& text) const;
    TUnicode GetText() const;

protected:
    TCharData(TKind kind, TUnicode storedText);

private:
    friend struct Impl::TAccess;
    std::unique_ptr<Impl::TCharDataImpl> MImpl;
};

// Character data that keeps its text exactly, whitespace included. The
// writer gives each carriage return as a character reference, so that a
// reader gets back every character that XML can hold; a parser reads such
// text back as TCharData, normalized.
class TExactCharData : public TCharData {
public:
    explicit TExactCharData(const TUnicode& text);
    ~TExactCharData() override;
    TUnicode FilterText(const TUnicode& text) const override;
};

// A CDATA section; keeps its text exactly.
class TCdataSection : public TCharData {
public:
    explicit TCdataSection(const TUnicode& text);
    ~TCdataSection() override;
    void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const override;
    TUnicode FilterText(const TUnicode& text) const override;
};

class TComment : public TElementContent, public TMisc {
public:
    explicit TComment(const TUnicode& text);
    ~TComment() override;
    void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const override;

private:
    friend struct Impl::TAccess;
    std::unique_ptr<Impl::TCommentImpl> MImpl;
};

class TProcessingInstruction : public TElementContent, public TMisc {
public:
    TProcessingInstruction(const TPITarget& target, const TPIData& data);
    ~TProcessingInstruction() override;
    void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const override;

private:
    friend struct Impl::TAccess;
    std::unique_ptr<Impl::TProcessingInstructionImpl> MImpl;
};

class TAttribute : public TNamedNode, public virtual TStreamableNode {
public:
    TAttribute(const TName& name, const TAttributeValue& value);
    ~TAttribute() override;
    void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const override;
    TAttributeValue GetValue() const;
    void SetValue(const TAttributeValue& value);

private:
    friend struct Impl::TAccess;
    std::unique_ptr<Impl::TAttributeImpl> MImpl;
};

} // namespace XML
