#pragma once

// Implementation records of the XML node classes, shared by the model, the
// writer and the parser front end. Not for use outside the XML module.

#include "foundation/XmlDocument.h"
#include "foundation/XmlWriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace XML::Impl {

struct TCharDataImpl {
    TCharData* Owner;
    TUnicode Text;
};

struct TCommentImpl {
    TUnicode Text;
};

struct TProcessingInstructionImpl {
    TPITarget Target;
    TPIData Data;
};

struct TAttributeImpl {
    TAttribute* Owner;
    TAttributeValue Value;
};

struct TElementImpl {
    explicit TElementImpl(TElement* owner) : Owner(owner) {}
    TElement* Owner;
    TElement* Parent = nullptr;
    std::vector<TAttribute*> Attributes;     // owned
    std::vector<TElementContent*> Content;   // owned, child elements included
    std::vector<TElement*> Children;         // not owned, in Content order
};

inline constexpr char Declaration[] = "<?xml version='1.0' encoding='UTF-8'?>";

struct TMiscSequenceImpl {
    std::vector<TMisc*> Nodes; // owned
};

struct TDocumentImpl {
    TElement* Root = nullptr;
    TMiscSequence Misc[3];
};

// Private access for the model, the writer and the parser.
struct TAccess {
    using TKind = TElementContent::TKind;

    static const void*& Owner(TNode& node) { return node.MOwner; }
    static const void* Owner(const TNode& node) { return node.MOwner; }
    static TKind Kind(const TElementContent& node) { return node.MKind; }
    static bool IsCharData(const TElementContent& node) {
        return node.MKind == TKind::CharData || node.MKind == TKind::CdataSection;
    }
    static const std::string& Name(const TNamedNode& node) { return node.MName.GetValue(); }

    static TElementImpl& Of(TElement& element) { return *element.MImpl; }
    static const TElementImpl& Of(const TElement& element) { return *element.MImpl; }
    static const TCharDataImpl& Of(const TCharData& node) { return *node.MImpl; }
    static const TCommentImpl& Of(const TComment& node) { return *node.MImpl; }
    static const TProcessingInstructionImpl& Of(const TProcessingInstruction& node) { return *node.MImpl; }
    static const TAttributeImpl& Of(const TAttribute& node) { return *node.MImpl; }
    static TMiscSequenceImpl& Of(TMiscSequence& node) { return *node.MImpl; }
    static const TMiscSequenceImpl& Of(const TMiscSequence& node) { return *node.MImpl; }
    static const TDocumentImpl& Of(const TDocument& node) { return *node.MImpl; }

    // Character data for text as the parser delivers it, copied once.
    static TCharData* NewCharData(std::string_view text);
};

// Length of the UTF-8 character at p when XML allows it; the negative length of a
// complete sequence that XML does not allow; 0 when the byte starts no complete sequence.
int SequenceLength(const unsigned char* p, const unsigned char* end);

// Whitespace normalization of character data.
std::string NormalizeWhitespace(std::string_view text);

// Attachment without the checks of the public operations; the caller has made
// sure that the node is free (and, for an element, that it has no parent).
void AttachAttribute(TElement& element, TAttribute* attribute);
void AttachContent(TElement& element, TElementContent* content);
void AttachChild(TElement& parent, TElement* child);
// Takes a child out of Children and Content; the caller owns it.
TElement* DetachChild(TElement& parent, TElement* child);

// Writer internals (XmlWriter.cpp): text is appended to a buffer that is handed
// to the stream or the sink in large pieces.
class TOutput {
public:
    // flushAt 0: everything stays in the buffer until Flush.
    TOutput(std::ostream& stream, std::size_t flushAt)
        : TOutput([&stream](std::string_view piece) { stream.write(piece.data(), std::streamsize(piece.size())); },
                  flushAt) {}
    TOutput(TTextSink sink, std::size_t flushAt) : MSink(std::move(sink)), MFlushAt(flushAt) {}
    ~TOutput() { Flush(); }
    void Append(std::string_view text) {
        MBuffer.append(text);
        if (MFlushAt && MBuffer.size() >= MFlushAt)
            Flush();
    }
    void Append(char c) { MBuffer.push_back(c); }
    std::string& Buffer() { return MBuffer; }
    void Flush();

private:
    TTextSink MSink;
    std::size_t MFlushAt;
    std::string MBuffer;
};

void WriteNode(TOutput& out, const TElementContent& node, std::string_view indent, bool noIndent, bool lineBreaks);
// With inlineText set, an element that holds text is written on one line with
// all its content. Level is the element's own nesting level below indent.
void WriteElement(TOutput& out, const TElement& element, std::string_view indent, bool noIndent, bool lineBreaks,
                  bool inlineText = false, std::size_t level = 0);
void WriteAttribute(TOutput& out, const TAttribute& attribute, std::string_view indent, bool noIndent);
void WriteMiscSequence(TOutput& out, const TMiscSequence& sequence, std::string_view indent, bool noIndent,
                       bool lineBreaks);

} // namespace XML::Impl
