/*
 * Tests how XML nodes, elements and documents are serialized. It covers the layouts chosen by the
 * indent, noIndent and lineBreaks arguments and by TTextLayout, escaping of markup characters,
 * splitting of CDATA around its end marker, and replacement of characters XML 1.0 forbids.
 * Round-trip tests parse the output with TParser and require a second writing to match the first
 * byte for byte. TDocumentStream must produce the same bytes as WriteDocument when the tree is
 * handed over piece by piece through Open, Write, Close and Finish. A last test runs xmllint on
 * the output when that tool is installed.
 */
#include "foundation/XmlWriter.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlDocumentStream.h"
#include "foundation/XmlParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using namespace XML;

// Calls Write directly so each test picks the layout. Streamed uses operator<<, which gives
// two-space indentation with line breaks.
std::string Written(const TStreamableNode& node, const std::string& indent, bool noIndent, bool lineBreaks) {
    std::ostringstream text;
    node.Write(text, indent, noIndent, lineBreaks);
    return text.str();
}

std::string Streamed(const TStreamableNode& node) {
    std::ostringstream text;
    text << node;
    return text.str();
}

std::unique_ptr<TDocument> ExampleDocument() {
    auto* root = new TElement("Root");
    root->AddAttribute("version", "1.0");
    root->AddElement("Child", "one two");
    root->AddElement("Empty");
    return std::make_unique<TDocument>(root);
}

TEST(XmlWriter, ThreeLayouts) {
    auto document = ExampleDocument();
    // In the default layout, text sits on its own line one step deeper than its tags, and an
    // element with no content closes itself.
    EXPECT_EQ(Streamed(*document),
              "<?xml version='1.0' encoding='UTF-8'?>\n"
              "<Root version=\"1.0\">\n"
              "  <Child>\n"
              "    one two\n"
              "  </Child>\n"
              "  <Empty/>\n"
              "</Root>\n");
    const TElement& root = *document->GetRootElement();
    // With noIndent and no line breaks, everything is on one line and text sits between its tags.
    EXPECT_EQ(Written(root, "", true, false), "<Root version=\"1.0\"><Child>one two</Child><Empty/></Root>");
    // With line breaks but noIndent, every tag and text gets its own line, with no leading spaces.
    EXPECT_EQ(Written(root, "", true, true), "<Root version=\"1.0\">\n<Child>\none two\n</Child>\n<Empty/>\n</Root>");
    // The given indent prefixes every line, the first included, and each nesting level adds two
    // spaces. A lone element gets no final newline.
    EXPECT_EQ(Written(root, "    ", false, false),
              "    <Root version=\"1.0\">\n      <Child>\n        one two\n      </Child>\n      <Empty/>\n    </Root>");
    // A document puts its declaration directly before the root in compact layout and always ends
    // with a newline.
    EXPECT_EQ(Written(*document, "", true, false),
              "<?xml version='1.0' encoding='UTF-8'?><Root version=\"1.0\"><Child>one two</Child><Empty/></Root>\n");
}

// Elements that hold text keep all their content on their own line between
// the tags, in both layouts; CDATA around "]]>" stays intact.
TEST(XmlWriter, InlineTextLayout) {
    auto* root = new TElement("Root");
    root->AddElement("Child", "one two");
    root->AddElement("Multi", "line one\nline two ]]> end");
    root->AddElement("Empty");
    TElement* mixed = root->AddElement("Mixed", "lead");
    mixed->AddElement("Inner", "x");
    TDocument document(root);
    auto written = [&](bool noIndent, bool lineBreaks) {
        std::ostringstream text;
        WriteDocument(text, document, "", noIndent, lineBreaks, TTextLayout::Inline);
        return text.str();
    };
    // Text containing the CDATA end marker is split: the marker is written escaped between two
    // sections. Mixed text and child content stays on the element's line.
    EXPECT_EQ(written(false, true), "<?xml version='1.0' encoding='UTF-8'?>\n"
                                    "<Root>\n"
                                    "  <Child>one two</Child>\n"
                                    "  <Multi><![CDATA[line one\nline two ]]>]]&gt;<![CDATA[ end]]></Multi>\n"
                                    "  <Empty/>\n"
                                    "  <Mixed>lead<Inner>x</Inner></Mixed>\n"
                                    "</Root>\n");
    EXPECT_EQ(written(true, true), "<?xml version='1.0' encoding='UTF-8'?>\n<Root>\n<Child>one two</Child>\n"
                                   "<Multi><![CDATA[line one\nline two ]]>]]&gt;<![CDATA[ end]]></Multi>\n<Empty/>\n"
                                   "<Mixed>lead<Inner>x</Inner></Mixed>\n</Root>\n");
    std::ostringstream plain;
    // Write on a document takes no layout argument, and its text stays on its own indented line.
    document.Write(plain, "", false, true);
    EXPECT_NE(plain.str().find("<Child>\n    one two\n  </Child>"), std::string::npos);
}

TEST(XmlWriter, ElementForms) {
    // Names are written as they stand, with no check. An empty name gives "</>", and a name
    // holding a space self-closes unchanged.
    EXPECT_EQ(Streamed(TElement("")), "</>");
    TElement whitespaceOnly("E");
    whitespaceOnly.AddContent(new TCharData("  \n "));
    // Whitespace-only character data is no content, so the element closes itself.
    EXPECT_EQ(Streamed(whitespaceOnly), "<E/>");
    TElement childFirst("E");
    childFirst.AddElement("C");
    childFirst.SetText("text");
    // Content keeps its order, so text set after a child is written after it.
    EXPECT_EQ(Streamed(childFirst), "<E>\n  <C/>\n  text\n</E>");
    TElement badName("a b");
    EXPECT_EQ(Streamed(badName), "<a b/>");
}

TEST(XmlWriter, Escaping) {
    TElement element("E");
    element.AddAttribute("v", "a&b <c> \"q\" 'apos'\tx\ny\rz");
    element.AddContent(new TCharData("1 < 2 & 3 > \"2\" 'x'"));
    // Attribute values escape quotes and write tab, line feed and carriage return as numeric
    // references. Without these references, XML attribute normalization would turn them into
    // spaces on reading. Apostrophes stay, since values use double quotes. Character data escapes
    // only &, < and >.
    EXPECT_EQ(Written(element, "", true, false),
              "<E v=\"a&amp;b &lt;c&gt; &quot;q&quot; 'apos'&#9;x&#10;y&#13;z\">1 &lt; 2 &amp; 3 &gt; \"2\" 'x'</E>");
    // A carriage return before a line feed is dropped inside CDATA.
    EXPECT_EQ(Written(TCdataSection("a\r\nb"), "", true, false), "<![CDATA[a\nb]]>");
    // Exact character data keeps its whitespace; a carriage return becomes a
    // reference, which a reader gives back as the character.
    EXPECT_EQ(Written(TExactCharData(" b\r \r\n\t]]> \x01"), "", true, false), " b&#13; &#13;\n\t]]&gt; ?");
    // Comment text is not escaped, and the indent applies to comments too.
    EXPECT_EQ(Written(TComment(" a < b "), "  ", false, true), "  <!-- a < b -->");
    EXPECT_EQ(Written(TProcessingInstruction("pi", "x=\"1\""), "", true, false), "<?pi x=\"1\"?>");
    // Empty processing-instruction data leaves no space after the target.
    EXPECT_EQ(Written(TProcessingInstruction("pi", ""), "", true, false), "<?pi?>");
}

TEST(XmlWriter, CdataAroundTheEndMarker) {
    // With line breaks, the escaped marker and each section get their own indented line. Sections
    // that would be empty are left out, as the next rows show.
    EXPECT_EQ(Written(TCdataSection("a]]>b"), "  ", false, true), "  <![CDATA[a]]>\n  ]]&gt;\n  <![CDATA[b]]>");
    EXPECT_EQ(Written(TCdataSection("]]>"), "  ", false, true), "  ]]&gt;");
    EXPECT_EQ(Written(TCdataSection("]]>]]>x"), "", true, false), "]]&gt;]]&gt;<![CDATA[x]]>");
    EXPECT_EQ(Written(TCdataSection("x]]>"), "", true, false), "<![CDATA[x]]>]]&gt;");
    // A "]" before the marker stays inside the section.
    EXPECT_EQ(Written(TCdataSection("]]]>"), "", true, false), "<![CDATA[]]]>]]&gt;");
    // A lone carriage return is dropped before the marker search, so the "]]>" it separated is
    // still split.
    EXPECT_EQ(Written(TCdataSection("a]]\r>b"), "", true, false), "<![CDATA[a]]>]]&gt;<![CDATA[b]]>");
}

TEST(XmlWriter, MiscSequencesAndDocumentWithoutRoot) {
    TDocument empty;
    empty.GetMisc(0).Add(new TComment("one"));
    empty.GetMisc(0).Add(new TComment("two"));
    // A document without a root writes the declaration, each misc-0 item on its own line, and then
    // an empty line.
    EXPECT_EQ(Streamed(empty), "<?xml version='1.0' encoding='UTF-8'?>\n<!--one-->\n<!--two-->\n\n");
    TDocument document(new TElement("R"));
    document.GetMisc(2).Add(new TComment("after"));
    document.GetMisc(1).Add(new TProcessingInstruction("p", "d"));
    // The misc-1 item goes before the root, and the misc-2 item follows the closing tag on the
    // same line.
    EXPECT_EQ(Streamed(document), "<?xml version='1.0' encoding='UTF-8'?>\n<?p d?>\n<R/><!--after-->\n\n");
}

struct TForbiddenCase {
    const char* Name;
    std::string Text;
    std::string Written;
};

// What XML 1.0 does not allow in text is written as "?", so that the output parses again.
TEST(XmlWriter, ForbiddenCharactersBecomeQuestionMarks) {
    // The expected strings show the rule. In the stray-byte and truncated rows, each bad byte
    // becomes one "?". In the overlong, surrogate and out-of-range rows, each whole sequence
    // becomes one "?".
    const TForbiddenCase cases[] = {
        {"allowed", "tab \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC2\x85", "tab \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC2\x85"},
        {"controls", std::string("a\x01" "b\x1F" "c\0d\x0B", 8), "a?b?c?d?"},
        {"stray bytes", "\xFF\x80x\xC3", "??x?"},
        {"truncated sequence", "\xE2\x82x", "??x"},
        {"overlong", "\xC0\xAF", "?"},
        {"surrogates", "\xED\xA0\xBD\xED\xB8\x80", "??"},
        {"noncharacters", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "??\xEF\xBF\xBD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?"},
    };
    for (const auto& c : cases) {
        // The same replacement applies in character data, CDATA, comments and attribute values.
        EXPECT_EQ(Written(TCharData(TUnicode(c.Text)), "", true, false), c.Written) << c.Name;
        EXPECT_EQ(Written(TCdataSection(TUnicode(c.Text)), "", true, false), "<![CDATA[" + c.Written + "]]>")
            << c.Name;
        EXPECT_EQ(Written(TComment(TUnicode(c.Text)), "", true, false), "<!--" + c.Written + "-->") << c.Name;
        EXPECT_EQ(Written(TAttribute("a", TAttributeValue(c.Text)), "", true, false), "a=\"" + c.Written + "\"")
            << c.Name;
    }
}

// A tree with every kind of node and hostile text; written, parsed and written again.
std::unique_ptr<TDocument> RichDocument() {
    auto document = std::make_unique<TDocument>(new TElement("rdf:RDF"));
    document->GetMisc(0).Add(new TComment(" before "));
    document->GetMisc(2).Add(new TProcessingInstruction("after", "x"));
    TElement& root = *document->GetRootElement();
    root.AddAttribute("xmlns:rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    root.AddAttribute("z", "last & <first> \"quoted\"");
    root.AddAttribute("a", "\xC3\xA9t\xC3\xA9");
    // Carriage return, CR LF, line feed and tab test the numeric references in attribute values.
    root.AddAttribute("lines", "cr\rcrlf\r\nlf\ntab\t");
    TElement* item = root.AddElement("Item", "plain text & more");
    item->AddAttribute("Version", "1.03");
    root.AddElement("Multi", "first line\nsecond  line\twith ]]> inside");
    TElement* mixed = root.AddElement("Mixed");
    mixed->AddContent(new TComment("note"));
    mixed->AddElement("Inner", "x");
    mixed->AddContent(new TProcessingInstruction("target", "data here"));
    mixed->SetText("tail");
    // A control byte and a stray byte, each written as "?".
    root.AddElement("Bad", TUnicode(std::string("ctl\x01 byte\xFF end", 14)));
    root.AddElement("Empty");
    return document;
}

TEST(XmlWriter, WrittenDocumentsParseAndWriteAgainIdentically) {
    auto document = RichDocument();
    // All four layouts are round-tripped.
    for (bool noIndent : {false, true}) {
        for (bool lineBreaks : {false, true}) {
            const std::string first = Written(*document, "", noIndent, lineBreaks);
            TParser parser;
            std::unique_ptr<TDocument> parsed(parser.ParseString(first));
            // ParseString returns null on failure, so the message shows the parser's error, its
            // line and the text.
            ASSERT_NE(parsed, nullptr) << parser.GetErrorString() << " at line " << parser.GetError().Line << "\n"
                                       << first;
            // Writing the parsed tree must reproduce the first output exactly.
            EXPECT_EQ(Written(*parsed, "", noIndent, lineBreaks), first);
            const TElement& root = *parsed->GetRootElement();
            EXPECT_EQ(root.GetAttribute("z")->GetValue().GetValue(), "last & <first> \"quoted\"");
            // Line ends and tabs in an attribute value come back as they stand, not as blanks.
            EXPECT_EQ(root.GetAttribute("lines")->GetValue().GetValue(), "cr\rcrlf\r\nlf\ntab\t");
            EXPECT_EQ(root.GetElement("Item")->GetText().GetValue(), "plain text & more");
            // A line feed in element text comes back preceded by a carriage return, yet the second
            // writing still matched the first.
            EXPECT_EQ(root.GetElement("Multi")->GetText().GetValue(),
                      "first line\r\nsecond  line\twith ]]> inside");
            EXPECT_EQ(root.GetElement("Mixed")->GetText().GetValue(), "tail");
            // The parser sees the "?" the writer put in place of each forbidden byte.
            EXPECT_EQ(root.GetElement("Bad")->GetText().GetValue(), "ctl? byte? end");
        }
    }
}

// Hands the element to the stream as the DDI export does: elements that hold
// only child elements are opened and closed around them, down to two levels,
// the others are written whole.
void StreamElement(TDocumentStream& stream, const TElement& element, int openLevels) {
    // The counts differ when the element holds any text, comment or instruction. Such elements,
    // and any reached once the level count is zero, go to Write whole.
    if (openLevels == 0 || element.GetContentCount() != element.GetElementCount()) {
        stream.Write(element);
        return;
    }
    // Each Open is matched by one Close after the element's children.
    stream.Open(element);
    for (unsigned i = 0; i < element.GetElementCount(); ++i)
        StreamElement(stream, *element.GetElement(i), openLevels - 1);
    stream.Close();
}

// The streamed document equals the tree written whole in every layout, empty
// opened elements, nesting beyond the indentation limit and texts larger than
// the pieces handed to the sink included.
TEST(XmlWriter, StreamedDocumentEqualsTheTreeWrittenWhole) {
    auto* root = new TElement("Root");
    root->AddAttribute("a", "x & \"y\"");
    root->AddElement("Child", "one two");
    root->AddElement("Multi", "line one\nline two ]]> end");
    // Opened has no children, so it is opened and closed at once. Its streamed form must match the
    // whole tree's self-closing tag.
    root->AddElement("Opened");
    TElement* group = root->AddElement("Group");
    group->AddElement("Empty");
    TElement* deep = group->AddElement("Deep");
    // Group is opened at the last open level, so the first Deep below it is written whole, with
    // all 121 nested levels.
    for (int i = 0; i < 120; ++i)
        deep = deep->AddElement("Deep");
    deep->AddElement("Leaf", std::string(100000, 'x') + " \xC3\xA9");
    TElement* mixed = root->AddElement("Mixed", "lead");
    mixed->AddElement("Inner", "x");
    const TDocument document(root);
    const std::string indents[] = {"", "   "};
    // Two indents, two noIndent values, two lineBreaks values and two layouts give 16 runs.
    for (const std::string& indent : indents)
        for (bool noIndent : {false, true})
            for (bool lineBreaks : {false, true})
                for (TTextLayout layout : {TTextLayout::OwnLines, TTextLayout::Inline}) {
                    std::ostringstream whole;
                    WriteDocument(whole, document, indent, noIndent, lineBreaks, layout);
                    std::string streamed;
                    std::size_t pieces = 0;
                    {
                        TDocumentStream stream(
                            [&](std::string_view piece) {
                                streamed.append(piece);
                                ++pieces;
                            },
                            indent, noIndent, lineBreaks, layout);
                        StreamElement(stream, *root, 2);
                        stream.Finish();
                    }
                    EXPECT_EQ(streamed, whole.str()) << noIndent << lineBreaks << int(layout);
                    // More than one piece shows the output reached the sink in steps.
                    EXPECT_GT(pieces, 1u);
                }
}

TEST(XmlWriter, StreamedDocumentWithoutOpenElement) {
    std::string text;
    TDocumentStream stream([&](std::string_view piece) { text.append(piece); }, "", false, true, TTextLayout::Inline);
    // Write and Close before any Open throw EDocumentError.
    EXPECT_THROW(stream.Write(TElement("E")), EDocumentError);
    EXPECT_THROW(stream.Close(), EDocumentError);
    stream.Open(TElement("Root"));
    // Finish closes the root left open, which then closes itself because it got no children.
    stream.Finish();
    EXPECT_EQ(text, "<?xml version='1.0' encoding='UTF-8'?>\n<Root/>\n");
}

TEST(XmlWriter, XmllintAcceptsTheOutput) {
    // A missing tool skips the test instead of failing it.
    if (std::system("command -v xmllint > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    char path[] = "/tmp/xmlwriterXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // mkstemp creates the file. Its descriptor is closed at once because the stream reopens it by
    // path.
    close(fd);
    {
        std::ofstream file(path, std::ios::binary);
        // The file closes when the block ends, so xmllint reads the complete document.
        file << *RichDocument();
    }
    // With --noout, xmllint only parses, and status 0 means the document was accepted.
    const int status = std::system(("xmllint --noout " + std::string(path)).c_str());
    // The file is removed before the assertion, so it is deleted even when the check fails.
    std::remove(path);
    EXPECT_EQ(status, 0);
}

} // namespace
