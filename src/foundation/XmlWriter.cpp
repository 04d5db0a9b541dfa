/*
 * Turns the XML tree into text. Each public Write method makes a TOutput over its stream and hands
 * the node to a free writer. Elements go through WriteElement, which walks the tree with an
 * explicit stack; other nodes go through WriteNode. All stored text passes through AppendClean,
 * which picks its rules from one of three 256-entry action tables: it escapes markup characters,
 * writes '?' for disallowed control bytes and bad UTF-8, and copies valid multi-byte sequences
 * after SequenceLength checks them. WriteDocument writes the declaration, then the misc sequences
 * and the root in document order.
 */
#include "foundation/XmlWriter.h"

#include "foundation/XmlImpl.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace XML {

using Impl::TAccess;
using Impl::TOutput;

namespace Impl {

// Hands the whole buffer to the sink in one call, then empties it; an empty buffer calls nothing.
void TOutput::Flush() {
    if (!MBuffer.empty()) {
        MSink(MBuffer);
        MBuffer.clear();
    }
}

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

// Length of the UTF-8 character at p when XML allows it; the negative length of a
// complete sequence that XML does not allow (overlong, surrogate, beyond U+10FFFF,
// U+FFFE, U+FFFF); 0 when the byte starts no complete sequence.
int SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    int length;
    // Lead bytes 0xC0-0xDF, 0xE0-0xEF and 0xF0-0xF7 open two-, three- and four-byte sequences.
    // ASCII, a stray continuation byte or 0xF8-0xFF start none and give 0.
    if (c >= 0xC0 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3;
    else if (c >= 0xF0 && c <= 0xF7)
        length = 4;
    else
        return 0;
    // A sequence cut off by the end of the text is incomplete.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i)
        if (!IsContinuation(p[i]))
            return 0;
    // 0x7F >> length keeps the payload bits of the lead byte. For E2 82 AC: 0xE2 & 0x0F = 0x2,
    // then (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
    unsigned long code = c & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (p[i] & 0x3F);
    // Minimum is indexed by length; a smaller code could have been written in fewer bytes. For
    // example, C0 80 decodes to 0, below 0x80, and returns -2. ED A0 80 decodes to 0xD800, a
    // surrogate, and returns -3.
    static constexpr unsigned long Minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
        code == 0xFFFF)
        return -length;
    return length;
}

} // namespace Impl

namespace {

// The buffer size given to every TOutput made here: 1 << 16 = 65536 bytes.
constexpr std::size_t FlushSize = 1 << 16;
using Impl::Declaration;

// What to do with a byte.
enum TAction : unsigned char { Copy, Amp, Lt, Gt, Quot, Cr, Lf, Tab, Bad, Multi };

// Text escapes markup characters and carriage returns. Attribute also escapes quotes, line feeds
// and tabs. Raw, used for CDATA sections, comments and processing instruction data, only replaces
// bad bytes.
enum class TMode { Text, Attribute, Raw };

using TActions = std::array<TAction, 256>;

// Every byte starts as Multi (0x80 and up), Bad (control bytes other than tab, LF and CR) or Copy;
// the mode then adds its escapes on top.
constexpr TActions MakeActions(TMode mode) {
    TActions actions{};
    for (unsigned c = 0; c < 256; ++c) {
        if (c >= 0x80)
            actions[c] = Multi;
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            actions[c] = Bad;
        else
            actions[c] = Copy;
    }
    if (mode != TMode::Raw) {
        actions['&'] = Amp;
        actions['<'] = Lt;
        actions['>'] = Gt;
    }
    // A carriage return written as it is would reach a reader as a line feed
    // (in an attribute value as a blank); a character reference is kept.
    if (mode != TMode::Raw)
        actions['\r'] = Cr;
    // A reader turns a raw line feed or tab in an attribute value into a blank.
    if (mode == TMode::Attribute) {
        actions['"'] = Quot;
        actions['\n'] = Lf;
        actions['\t'] = Tab;
    }
    return actions;
}

// Built at compile time, one per mode; a writer picks its rules by the table it passes to
// AppendClean.
constexpr TActions TextActions = MakeActions(TMode::Text);
constexpr TActions AttributeActions = MakeActions(TMode::Attribute);
constexpr TActions RawActions = MakeActions(TMode::Raw);

// Each run of Copy bytes goes into the buffer in one append; only the byte that stops the run is
// looked at. In Attribute mode, a"b<c becomes a&quot;b&lt;c.
void AppendClean(TOutput& out, std::string_view text, const TActions& actions) {
    std::string& buffer = out.Buffer();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        const unsigned char* run = p;
        while (p < end && actions[*p] == Copy)
            ++p;
        buffer.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p == end)
            break;
        switch (actions[*p]) {
        case Amp: buffer.append("&amp;"); ++p; break;
        case Lt: buffer.append("&lt;"); ++p; break;
        case Gt: buffer.append("&gt;"); ++p; break;
        case Quot: buffer.append("&quot;"); ++p; break;
        case Cr: buffer.append("&#13;"); ++p; break;
        case Lf: buffer.append("&#10;"); ++p; break;
        case Tab: buffer.append("&#9;"); ++p; break;
        // A disallowed control byte becomes a single '?'.
        case Bad: buffer.push_back('?'); ++p; break;
        case Multi: {
            const int length = Impl::SequenceLength(p, end);
            if (length > 0) {
                buffer.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
                p += length;
            } else {
                buffer.push_back('?');
                p += length < 0 ? -length : 1;
            }
            break;
        }
        case Copy: break;
        }
    }
    out.Append(std::string_view());
}

void WriteIndent(TOutput& out, std::string_view indent, bool noIndent) {
    if (!noIndent)
        out.Append(indent);
}

void WriteCharData(TOutput& out, const std::string& text, std::string_view indent, bool noIndent) {
    WriteIndent(out, indent, noIndent);
    AppendClean(out, text, TextActions);
}

// A "]]>" cannot stand inside a CDATA section: the text is cut there and each
// "]]>" is written outside the sections as character data.
void WriteCdataSection(TOutput& out, const std::string& text, std::string_view indent, bool noIndent,
                       bool lineBreaks) {
    // Line breaks go between pieces when indenting or when asked for.
    const bool lb = !noIndent || lineBreaks;
    std::string withoutCr;
    std::string_view t = text;
    // Carriage returns are removed. A copy is made only when one is present; otherwise t views the
    // text itself.
    if (text.find('\r') != std::string::npos) {
        withoutCr.reserve(text.size());
        for (char c : text)
            if (c != '\r')
                withoutCr += c;
        t = withoutCr;
    }
    auto writeSection = [&](std::string_view piece) {
        WriteIndent(out, indent, noIndent);
        out.Append("<![CDATA[");
        AppendClean(out, piece, RawActions);
        out.Append("]]>");
    };
    // Example: "a]]>b" writes <![CDATA[a]]>, then ]]&gt; as character data, then <![CDATA[b]]>,
    // with breaks between them when lb. Consecutive "]]>" gather into one pending run, since no
    // section lies between them.
    std::size_t pos = 0;
    std::string pending;
    for (;;) {
        const std::size_t found = t.find("]]>", pos);
        if (found == std::string_view::npos)
            break;
        if (found > pos) {
            if (!pending.empty()) {
                WriteIndent(out, indent, noIndent);
                out.Append(pending);
                if (lb)
                    out.Append('\n');
                pending.clear();
            }
            writeSection(t.substr(pos, found - pos));
            if (lb)
                out.Append('\n');
        }
        pending += "]]&gt;";
        pos = found + 3;
    }
    if (!pending.empty()) {
        WriteIndent(out, indent, noIndent);
        out.Append(pending);
        // After a trailing "]]>" no section follows, so no break is written and the caller's break
        // ends the line.
        if (lb && pos < t.size())
            out.Append('\n');
    }
    if (pos < t.size())
        writeSection(t.substr(pos));
}

void WriteComment(TOutput& out, const std::string& text, std::string_view indent, bool noIndent) {
    WriteIndent(out, indent, noIndent);
    out.Append("<!--");
    // Comment text is written raw: only disallowed bytes and bad UTF-8 are replaced.
    AppendClean(out, text, RawActions);
    out.Append("-->");
}

void WriteProcessingInstruction(TOutput& out, const Impl::TProcessingInstructionImpl& pi, std::string_view indent,
                                bool noIndent) {
    WriteIndent(out, indent, noIndent);
    out.Append("<?");
    // The target is appended as stored; only the data passes through AppendClean.
    out.Append(pi.Target.GetValue());
    // The blank appears only when there is data, so empty data gives <?target?>.
    if (!pi.Data.IsEmpty()) {
        out.Append(' ');
        AppendClean(out, pi.Data.GetValue(), RawActions);
    }
    out.Append("?>");
}

// Empty text nodes are skipped wherever the writer walks content, so they never produce a line or
// an indent.
bool IsEmptyText(const TElementContent& node) {
    return TAccess::IsCharData(node) && TAccess::Of(static_cast<const TCharData&>(node)).Text.IsEmpty();
}

// An element whose content is only empty text is written as an empty-element tag.
bool HasContent(const Impl::TElementImpl& impl) {
    for (const TElementContent* node : impl.Content)
        if (!IsEmptyText(*node))
            return true;
    return false;
}

// True when the content holds non-empty character data or CDATA sections.
bool HoldsText(const Impl::TElementImpl& impl) {
    for (const TElementContent* node : impl.Content)
        if (TAccess::IsCharData(*node) && !IsEmptyText(*node))
            return true;
    return false;
}

} // namespace

namespace Impl {

// The value uses the attribute table, so quotes, tabs, line feeds and carriage returns become
// references and survive a reread.
void WriteAttribute(TOutput& out, const TAttribute& attribute, std::string_view indent, bool noIndent) {
    WriteIndent(out, indent, noIndent);
    out.Append(TAccess::Name(attribute));
    out.Append("=\"");
    AppendClean(out, TAccess::Of(attribute).Value.GetValue(), AttributeActions);
    out.Append('"');
}

// Dispatches on the node kind. Elements are handed to WriteElement with only the base arguments.
void WriteNode(TOutput& out, const TElementContent& node, std::string_view indent, bool noIndent, bool lineBreaks) {
    switch (TAccess::Kind(node)) {
    case TAccess::TKind::CharData:
        WriteCharData(out, TAccess::Of(static_cast<const TCharData&>(node)).Text.GetValue(), indent, noIndent);
        break;
    case TAccess::TKind::CdataSection:
        WriteCdataSection(out, TAccess::Of(static_cast<const TCharData&>(node)).Text.GetValue(), indent, noIndent,
                          lineBreaks);
        break;
    case TAccess::TKind::Comment:
        WriteComment(out, TAccess::Of(static_cast<const TComment&>(node)).Text.GetValue(), indent, noIndent);
        break;
    case TAccess::TKind::ProcessingInstruction:
        WriteProcessingInstruction(out, TAccess::Of(static_cast<const TProcessingInstruction&>(node)), indent,
                                   noIndent);
        break;
    case TAccess::TKind::Element:
        WriteElement(out, static_cast<const TElement&>(node), indent, noIndent, lineBreaks);
        break;
    }
}

// Written with an explicit stack, so that any depth of nesting is safe.
void WriteElement(TOutput& out, const TElement& element, std::string_view indent, bool noIndent, bool lineBreaks,
                  bool inlineText, std::size_t level) {
    const bool lb = !noIndent || lineBreaks;
    // The indent of the element being opened or closed; while an element's content
    // is written it holds the indent of that content (two more spaces).
    std::string pad(indent);
    // Indentation stops growing below MaxIndentLevels, so that the text stays
    // linear in the tree however deep it nests.
    auto setPad = [&](std::size_t depth) {
        // With noIndent the pad is never written, so it is not rebuilt.
        if (noIndent)
            return;
        pad.assign(indent);
        // Example: with indent "", level 0 and depth 3, the pad is six spaces. Past
        // MaxIndentLevels it stays at 2 * MaxIndentLevels spaces.
        pad.append(2 * std::min(level + depth, MaxIndentLevels), ' ');
    };
    setPad(0);

    // Writes the start tag; true when the element's content follows on lines
    // of its own, false when the element is complete.
    auto openTag = [&](const TElement& e) {
        // Attributes follow the name on the tag's line, each after one blank and with no indent of
        // its own.
        WriteIndent(out, pad, noIndent);
        out.Append('<');
        out.Append(TAccess::Name(e));
        const TElementImpl& impl = TAccess::Of(e);
        for (const TAttribute* attribute : impl.Attributes) {
            out.Append(' ');
            WriteAttribute(out, *attribute, std::string_view(), false);
        }
        if (!HasContent(impl)) {
            out.Append("/>");
            return false;
        }
        out.Append('>');
        // With inline text, an element holding any text writes all its non-empty content on the
        // tag's line, child elements included, with no indent or breaks, and is then complete.
        if (inlineText && HoldsText(impl)) {
            for (const TElementContent* node : impl.Content)
                if (!IsEmptyText(*node))
                    WriteNode(out, *node, std::string_view(), true, false);
            out.Append("</");
            out.Append(TAccess::Name(e));
            out.Append('>');
            return false;
        }
        if (lb)
            out.Append('\n');
        return true;
    };

    // Next is the index of the next content node of that element to write.
    struct TFrame {
        const TElementImpl* Element;
        std::size_t Next;
    };
    // An empty or inline element is complete after openTag, so no stack is built.
    if (!openTag(element))
        return;
    std::vector<TFrame> stack{{&TAccess::Of(element), 0}};
    // The root's content is indented one level deeper than its tag.
    setPad(1);
    while (!stack.empty()) {
        TFrame& top = stack.back();
        // All content is written, so the element is closed at its own indent (stack size minus
        // one). Owner leads from the stored implementation back to the element for its name.
        if (top.Next == top.Element->Content.size()) {
            setPad(stack.size() - 1);
            WriteIndent(out, pad, noIndent);
            out.Append("</");
            out.Append(TAccess::Name(*top.Element->Owner));
            out.Append('>');
            stack.pop_back();
            // No break follows the outermost closing tag; the caller adds its own.
            if (!stack.empty() && lb)
                out.Append('\n');
            continue;
        }
        const TElementContent& node = *top.Element->Content[top.Next++];
        if (IsEmptyText(node))
            continue;
        if (TAccess::Kind(node) == TAccess::TKind::Element) {
            const TElement& child = static_cast<const TElement&>(node);
            // A child with content is pushed. Calling setPad(stack.size()) after the push indents
            // its content one level deeper than its tag. After a pop, the pad is already the
            // parent's content indent, because the closing tag used it.
            if (openTag(child)) {
                stack.push_back({&TAccess::Of(child), 0});
                setPad(stack.size());
            } else if (lb) {
                out.Append('\n');
            }
            continue;
        }
        // Text, CDATA sections, comments and processing instructions are written at the content
        // indent, each on its own line when lb.
        WriteNode(out, node, pad, noIndent, lineBreaks);
        if (lb)
            out.Append('\n');
    }
}

void WriteMiscSequence(TOutput& out, const TMiscSequence& sequence, std::string_view indent, bool noIndent,
                       bool lineBreaks) {
    const bool lb = !noIndent || lineBreaks;
    for (const TMisc* misc : TAccess::Of(sequence).Nodes) {
        // Element content goes through WriteNode. Any other kind writes itself with its own Write
        // into a separate string stream, which is then appended.
        if (const auto* content = dynamic_cast<const TElementContent*>(misc)) {
            WriteNode(out, *content, indent, noIndent, lineBreaks);
        } else {
            std::ostringstream text;
            misc->Write(text, std::string(indent), noIndent, lineBreaks);
            out.Append(text.str());
        }
        if (lb)
            out.Append('\n');
    }
}

} // namespace Impl

void TCharData::Write(std::ostream& stream, const std::string& indent, bool noIndent, bool) const {
    // Each Write call makes its own TOutput over the stream, so the text of one call collects in
    // one buffer.
    TOutput out(stream, FlushSize);
    WriteCharData(out, MImpl->Text.GetValue(), indent, noIndent);
}

void TCdataSection::Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const {
    TOutput out(stream, FlushSize);
    WriteCdataSection(out, GetText().GetValue(), indent, noIndent, lineBreaks);
}

void TComment::Write(std::ostream& stream, const std::string& indent, bool noIndent, bool) const {
    TOutput out(stream, FlushSize);
    WriteComment(out, MImpl->Text.GetValue(), indent, noIndent);
}

void TProcessingInstruction::Write(std::ostream& stream, const std::string& indent, bool noIndent, bool) const {
    TOutput out(stream, FlushSize);
    WriteProcessingInstruction(out, *MImpl, indent, noIndent);
}

void TAttribute::Write(std::ostream& stream, const std::string& indent, bool noIndent, bool) const {
    TOutput out(stream, FlushSize);
    Impl::WriteAttribute(out, *this, indent, noIndent);
}

void TElement::Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const {
    TOutput out(stream, FlushSize);
    Impl::WriteElement(out, *this, indent, noIndent, lineBreaks);
}

void TMiscSequence::Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const {
    TOutput out(stream, FlushSize);
    Impl::WriteMiscSequence(out, *this, indent, noIndent, lineBreaks);
}

void TDocument::Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const {
    // Text written by Write goes on lines of its own. WriteDocument with TTextLayout::Inline keeps
    // an element's text on its tag's line.
    WriteDocument(stream, *this, indent, noIndent, lineBreaks, TTextLayout::OwnLines);
}

// The whole text is composed first and handed to the stream in one piece.
void WriteDocument(std::ostream& stream, const TDocument& document, const std::string& indent, bool noIndent,
                   bool lineBreaks, TTextLayout textLayout) {
    const bool lb = !noIndent || lineBreaks;
    const Impl::TDocumentImpl& impl = TAccess::Of(document);
    TOutput out(stream, FlushSize);
    out.Append(Declaration);
    if (lb)
        out.Append('\n');
    // The first two misc sequences come before the root, the third after it.
    Impl::WriteMiscSequence(out, impl.Misc[0], indent, noIndent, lineBreaks);
    Impl::WriteMiscSequence(out, impl.Misc[1], indent, noIndent, lineBreaks);
    // A document without a root still gets its declaration and misc sequences.
    if (impl.Root)
        Impl::WriteElement(out, *impl.Root, indent, noIndent, lineBreaks, textLayout == TTextLayout::Inline);
    Impl::WriteMiscSequence(out, impl.Misc[2], indent, noIndent, lineBreaks);
    // The text always ends with a line feed, even with noIndent.
    out.Append('\n');
}

std::ostream& operator<<(std::ostream& stream, const TStreamableNode& node) {
    // Streams a node with indenting and line breaks from an empty base indent.
    node.Write(stream, "", false, true);
    return stream;
}

} // namespace XML
