/*
 * Writes an XML document incrementally to a text sink while the caller supplies elements one at a
 * time. TDocumentStreamImpl buffers the output and keeps a stack of open elements. Open leaves a
 * start tag unterminated; StartContent ends it with '>' once content arrives, so an element closed
 * with nothing inside becomes "/>". Finish closes any remaining elements and flushes.
 */
#include "foundation/XmlDocumentStream.h"

#include "foundation/XmlImpl.h"

#include <algorithm>
#include <vector>

namespace XML {

namespace Impl {

struct TDocumentStreamImpl {
    struct TOpenElement {
        std::string Name;
        bool Empty; // nothing written inside yet: the start tag is still open
    };

    TOutput Out;
    std::string Indent;
    bool NoIndent;
    bool LineBreaks;
    bool InlineText;
    std::vector<TOpenElement> Open;

    // A line break follows tags when indenting, or when lineBreaks is set without indenting.
    bool LineBreak() const { return !NoIndent || LineBreaks; }

    // The indentation of an element at this nesting level, as the tree writer
    // gives it.
    void WritePad(std::size_t level) {
        if (NoIndent)
            return;
        Out.Append(Indent);
        // Two spaces per level, capped at MaxIndentLevels: below the cap, level 2 with indent "\t"
        // gives "\t" plus four spaces.
        Out.Append(std::string(2 * std::min(level, MaxIndentLevels), ' '));
    }

    // Content follows in the innermost open element: its start tag ends.
    void StartContent() {
        if (Open.empty() || !Open.back().Empty)
            return;
        Out.Append('>');
        if (LineBreak())
            Out.Append('\n');
        Open.back().Empty = false;
    }

    void RequireOpen(const char* operation) const {
        if (Open.empty())
            throw EDocumentError(EXCEPTION_INFO(operation, "No element is open"));
    }
};

} // namespace Impl

namespace {
// 65536 bytes: the string Append hands the buffer to the sink once it reaches this size; the
// single-character Append never flushes.
constexpr std::size_t PieceSize = 1 << 16;
}

TDocumentStream::TDocumentStream(TTextSink sink, const std::string& indent, bool noIndent, bool lineBreaks,
                                 TTextLayout textLayout)
    : MImpl(new Impl::TDocumentStreamImpl{Impl::TOutput(std::move(sink), PieceSize),
                                          indent,
                                          noIndent,
                                          lineBreaks,
                                          textLayout == TTextLayout::Inline,
                                          {}}) {
    MImpl->Out.Append(Impl::Declaration);
    if (MImpl->LineBreak())
        MImpl->Out.Append('\n');
}

TDocumentStream::~TDocumentStream() = default;

void TDocumentStream::Open(const TElement& element) {
    Impl::TDocumentStreamImpl& impl = *MImpl;
    impl.StartContent();
    impl.WritePad(impl.Open.size());
    impl.Out.Append('<');
    impl.Out.Append(Impl::TAccess::Name(element));
    for (const TAttribute* attribute : Impl::TAccess::Of(element).Attributes) {
        impl.Out.Append(' ');
        Impl::WriteAttribute(impl.Out, *attribute, std::string_view(), false);
    }
    // Empty stays true so that Close can still write "/>".
    impl.Open.push_back({Impl::TAccess::Name(element), true});
}

void TDocumentStream::Write(const TElement& element) {
    Impl::TDocumentStreamImpl& impl = *MImpl;
    impl.RequireOpen("XML::TDocumentStream::Write");
    impl.StartContent();
    // Passing Open.size() nests the element one level below the innermost open one.
    Impl::WriteElement(impl.Out, element, impl.Indent, impl.NoIndent, impl.LineBreaks, impl.InlineText,
                       impl.Open.size());
    if (impl.LineBreak())
        impl.Out.Append('\n');
}

void TDocumentStream::Close() {
    Impl::TDocumentStreamImpl& impl = *MImpl;
    impl.RequireOpen("XML::TDocumentStream::Close");
    const Impl::TDocumentStreamImpl::TOpenElement& top = impl.Open.back();
    if (top.Empty) {
        impl.Out.Append("/>");
    } else {
        // The element is still on the stack, so its own level is size minus one.
        impl.WritePad(impl.Open.size() - 1);
        impl.Out.Append("</");
        impl.Out.Append(top.Name);
        impl.Out.Append('>');
    }
    impl.Open.pop_back();
    // No break after the root's end tag; Finish writes the last line feed.
    if (!impl.Open.empty() && impl.LineBreak())
        impl.Out.Append('\n');
}

void TDocumentStream::Finish() {
    while (!MImpl->Open.empty())
        Close();
    MImpl->Out.Append('\n');
    MImpl->Out.Flush();
}

} // namespace XML
