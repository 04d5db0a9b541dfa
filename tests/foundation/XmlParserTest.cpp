/*
 * Tests for the parser, which builds the object model from strings, streams and files, and for
 * CloneElement. The Parse helper wraps ParseString and adds a test failure with the parser's
 * message when it returns null. The cases cover nodes outside the root, text and CDATA handling,
 * prefixed names kept as written, expat error codes with line and column, parser reuse, input read
 * in 4096-byte chunks, the nesting limit, entity expansion and external entities. Clones are
 * compared with what writing and re-parsing the same element gives. The last tests write temporary
 * files.
 */
#include "foundation/XmlParser.h"
#include "foundation/XmlUtils.h"
#include "foundation/XmlWriter.h"

#include "FailedCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <expat.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using namespace XML;

std::string OneLine(const TStreamableNode& node) {
    std::ostringstream text;
    node.Write(text, "", true, false);
    return text.str();
}

// The result may be null, so callers still need ASSERT_NE before dereferencing it.
std::unique_ptr<TDocument> Parse(const std::string& text) {
    TParser parser;
    std::unique_ptr<TDocument> document(parser.ParseString(text));
    EXPECT_NE(document, nullptr) << parser.GetErrorString();
    return document;
}

TEST(XmlParser, CommentsAndInstructionsOutsideTheRoot) {
    // Index 1 lies between the leading comment and the trailing instruction and writes as nothing.
    // Attributes keep their order, and "A" stays separate from "a".
    auto document = Parse("<?xml version='1.0'?>\n<!--before-->\n<Root a='1' b=\"2\" A='3'/>\n<?after data?>\n");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(OneLine(document->GetMisc(0)), "<!--before-->");
    EXPECT_EQ(OneLine(document->GetMisc(1)), "");
    EXPECT_EQ(OneLine(document->GetMisc(2)), "<?after data?>");
    EXPECT_EQ(OneLine(*document->GetRootElement()), "<Root a=\"1\" b=\"2\" A=\"3\"/>");
}

TEST(XmlParser, CharacterDataAndCdata) {
    // Entities are decoded, and &#233; becomes the UTF-8 bytes C3 A9. Every line break inside D's
    // CDATA reads back as "\r\n". E's character data is trimmed and collapsed to "x y". In G, "x"
    // + " y " + "z" gives "x y z", because the CDATA keeps its spaces.
    auto document = Parse(
        "<R>\n  <C>a &amp; b &lt;c&gt; &#233;</C>\n  <D><![CDATA[one\ntwo\r\nthree  x]]></D><E>  x   y  </E>"
        "<F><!--c--><![CDATA[]]></F><G>x<![CDATA[ y ]]>z</G></R>");
    ASSERT_NE(document, nullptr);
    const TElement& root = *document->GetRootElement();
    EXPECT_EQ(root.GetContentCount(), 7u);  // whitespace between the first tags gives empty text nodes
    EXPECT_EQ(root.GetElementCount(), 5u);
    EXPECT_EQ(root.GetText().GetValue(), "");
    const TElement& c = *root.GetElement("C");
    EXPECT_EQ(c.GetContentCount(), 1u);
    EXPECT_EQ(c.GetText().GetValue(), "a & b <c> \xC3\xA9");
    EXPECT_EQ(root.GetElement("D")->GetText().GetValue(), "one\r\ntwo\r\nthree  x");
    EXPECT_EQ(root.GetElement("E")->GetText().GetValue(), "x y");
    // The comment and the empty CDATA section leave one content node.
    EXPECT_EQ(root.GetElement("F")->GetContentCount(), 1u);
    EXPECT_EQ(root.GetElement("G")->GetContentCount(), 3u);
    EXPECT_EQ(root.GetElement("G")->GetText().GetValue(), "x y z");
}

TEST(XmlParser, PrefixedNamesAndNamespacesAreKeptAsWritten) {
    // Prefixes are neither resolved nor split. The xmlns declaration is kept as an ordinary
    // attribute.
    auto document = Parse("<rdf:RDF xmlns:rdf='urn:x'><rdf:Description/></rdf:RDF>");
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->GetRootElement()->GetName() == "rdf:RDF");
    EXPECT_TRUE(document->GetRootElement()->HasAttribute("xmlns:rdf"));
    EXPECT_TRUE(document->GetRootElement()->HasElement("rdf:Description"));
}

// Code is an expat error enum value, Line and Column are where the parser reports the error, and
// Message is the text that GetErrorString returns.
struct TBadInput {
    const char* Name;
    std::string Text;
    int Code;
    int Line;
    int Column;
    const char* Message;
};

// Every failure returns null and keeps expat's code, position and message. Columns are as expat
// counts them: the empty input reports column 0.
TEST(XmlParser, FailuresGiveNullAndExpatsError) {
    const TBadInput cases[] = {
        {"mismatched tag", "<a>\n  <b></a>", XML_ERROR_TAG_MISMATCH, 2, 7, "mismatched tag"},
        {"empty input", "", XML_ERROR_NO_ELEMENTS, 1, 0, "no element found"},
        {"unclosed", "<a><b>", XML_ERROR_NO_ELEMENTS, 1, 6, "no element found"},
        {"junk after root", "<a/><b/>", XML_ERROR_JUNK_AFTER_DOC_ELEMENT, 1, 4, "junk after document element"},
        {"undefined entity", "<a>&nope;</a>", XML_ERROR_UNDEFINED_ENTITY, 1, 3, "undefined entity"},
        {"duplicate attribute", "<a x='1' x='2'/>", XML_ERROR_DUPLICATE_ATTRIBUTE, 1, 9, "duplicate attribute"},
        {"invalid UTF-8", "<a>\xC3\x28</a>", XML_ERROR_INVALID_TOKEN, 1, 3, "not well-formed (invalid token)"},
        {"unknown encoding", "<?xml version='1.0' encoding='x-nothing'?><a/>", XML_ERROR_UNKNOWN_ENCODING, 1, 30,
         "unknown encoding"},
        {"name with a space", "<a b/>", XML_ERROR_INVALID_TOKEN, 1, 4, "not well-formed (invalid token)"},
    };
    for (const auto& c : cases) {
        TParser parser;
        EXPECT_EQ(parser.ParseString(c.Text), nullptr) << c.Name;
        const TParseError error = parser.GetError();
        EXPECT_EQ(error.Code, c.Code) << c.Name;
        EXPECT_EQ(error.Line, c.Line) << c.Name;
        EXPECT_EQ(error.Column, c.Column) << c.Name;
        EXPECT_EQ(parser.GetErrorString(), c.Message) << c.Name;
    }
}

TEST(XmlParser, ErrorFieldsBeforeAndAfterASuccessfulParse) {
    TParser parser;
    EXPECT_EQ(parser.GetErrorString(), "");
    EXPECT_EQ(parser.ParseString("<a/"), nullptr);
    std::unique_ptr<TDocument> document(parser.ParseString("<a/>"));  // the parser can be used again
    ASSERT_NE(document, nullptr);
    const TParseError error = parser.GetError();
    EXPECT_EQ(error.Code, 0);
    EXPECT_EQ(error.Line, 1);
    EXPECT_EQ(error.Column, 1);
    EXPECT_EQ(parser.GetErrorString(), "");
}

TEST(XmlParser, StreamsInChunksOf4096Bytes) {
    // The sizes cover exactly one and two 4096-byte chunks, one byte short of a chunk, and a size
    // that is not a multiple of a chunk. "<R>" and "</R>" take 7 bytes, so 4096 leaves 4089
    // characters of text.
    for (std::size_t size : {std::size_t(4096), std::size_t(8192), std::size_t(4095), std::size_t(10000)}) {
        const std::string head = "<R>", tail = "</R>";
        const std::string text = head + std::string(size - head.size() - tail.size(), 'x') + tail;
        ASSERT_EQ(text.size(), size);
        std::istringstream stream(text);
        TParser parser;
        std::unique_ptr<TDocument> document(parser.Parse(stream));
        ASSERT_NE(document, nullptr) << size << ": " << parser.GetErrorString();
        EXPECT_EQ(document->GetRootElement()->GetText().GetValue().size(), size - 7);
    }
    // The 5000 leading spaces push the mismatched tag past the first chunk, and the line is still
    // counted correctly across chunks.
    std::istringstream broken(std::string(5000, ' ') + "<R>\n</S>");
    TParser parser;
    EXPECT_EQ(parser.Parse(broken), nullptr);
    EXPECT_EQ(parser.GetError().Line, 2);
    EXPECT_EQ(parser.GetErrorString(), "mismatched tag");
}

// Writes depth opening tags and then depth closing tags, 7 bytes per level with no text.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    return text;
}

// Exactly MaxElementDepth levels parse. The count starts at 1 for the root, and the clone of this
// deepest allowed tree works too.
TEST(XmlParser, NestingUpToTheLimitParsesAndFrees) {
    const std::string text = Nested(MaxElementDepth);
    TParser parser;
    std::unique_ptr<TDocument> document(parser.ParseString(text));
    ASSERT_NE(document, nullptr) << parser.GetErrorString();
    const TElement* element = document->GetRootElement();
    int levels = 1;
    while (element->GetElementCount() > 0) {
        element = element->GetElement(0u);
        ++levels;
    }
    EXPECT_EQ(levels, MaxElementDepth);
    std::unique_ptr<TElement> clone(CloneElement(*document->GetRootElement()));
    EXPECT_EQ(clone->GetElementCount(), 1u);
    // Dropping the final '>' makes the same text fail.
    EXPECT_EQ(parser.ParseString(text.substr(0, text.size() - 1)), nullptr);
}

TEST(XmlParser, NestingBeyondTheLimitFailsLikeAnyParseError) {
    // Deeper than the limit by one, and far deeper, from a string and a stream.
    for (int depth : {MaxElementDepth + 1, 1000000}) {
        const std::string text = "<?xml version='1.0'?>\n" + Nested(depth);
        TParser parser;
        EXPECT_EQ(parser.ParseString(text), nullptr) << depth;
        EXPECT_EQ(parser.GetError().Code, -1);
        EXPECT_EQ(parser.GetError().Line, 2);
        EXPECT_EQ(ParseFailureText(parser), "Parsing failed at line 2 column " +
                                                 std::to_string(3 * MaxElementDepth + 3) +
                                                 " : elements nested deeper than 1000 levels");
        std::istringstream stream(text);
        EXPECT_EQ(parser.Parse(stream), nullptr);
        EXPECT_EQ(parser.GetError().Code, -1);
        // The parser reads the next document afresh.
        std::unique_ptr<TDocument> next(parser.ParseString("<a/>"));
        EXPECT_NE(next, nullptr);
        EXPECT_EQ(parser.GetError().Code, 0);
    }
}

// Each entity refers to the previous one ten times, so l9 would expand to 10^9 copies of l0's 30
// characters. The parse must fail with a message instead of expanding.
TEST(XmlParser, EntityExpansionBombsFail) {
    std::string billion = "<?xml version='1.0'?><!DOCTYPE l [<!ENTITY l0 'lollollollollollollollollollol'>";
    for (int i = 1; i <= 9; ++i)
        billion += "<!ENTITY l" + std::to_string(i) + " '" + [&] {
            std::string refs;
            for (int j = 0; j < 10; ++j)
                refs += "&l" + std::to_string(i - 1) + ";";
            return refs;
        }() + "'>";
    billion += "]><l>&l9;</l>";
    TParser parser;
    EXPECT_EQ(parser.ParseString(billion), nullptr);
    EXPECT_NE(parser.GetErrorString(), "");

    // One 100000-byte entity referenced 10000 times would expand to 10^9 bytes from about 130 KB
    // of input. This must fail too.
    std::string quadratic = "<!DOCTYPE q [<!ENTITY a '" + std::string(100000, 'a') + "'>]><q>";
    for (int i = 0; i < 10000; ++i)
        quadratic += "&a;";
    quadratic += "</q>";
    EXPECT_EQ(parser.ParseString(quadratic), nullptr);
    EXPECT_NE(parser.GetErrorString(), "");
}

// The external entity is declared but its reference expands to nothing, so only "xy" remains.
TEST(XmlParser, ExternalEntitiesAreNotRead) {
    TParser parser;
    std::unique_ptr<TDocument> document(
        parser.ParseString("<!DOCTYPE a [<!ENTITY e SYSTEM '/etc/passwd'>]><a>x&e;y</a>"));
    ASSERT_NE(document, nullptr) << parser.GetErrorString();
    EXPECT_EQ(document->GetRootElement()->GetText().GetValue(), "xy");
}

TEST(XmlUtils, CloneIsWhatAPassThroughTextMakes) {
    // Clone equals a write-and-parse round trip. Empty text nodes disappear. &#10; in the
    // attribute becomes a newline. "\n" in added text reads back as "\r\n". A CDATA section
    // containing "]]>" is written as CDATA "a", text "]]>" and CDATA "b", which is three nodes.
    auto document = Parse("<Root>\n  <Child a='x&#10;y' b='1'>one  two</Child>\n  <!--c-->\n</Root>");
    ASSERT_NE(document, nullptr);
    TElement* child = document->GetRootElement()->GetElement("Child");
    child->AddElement("Lines", "first\nsecond");
    child->AddElement("Marker")->AddContent(new TCdataSection("a]]>b"));
    std::unique_ptr<TElement> clone(CloneElement(*document->GetRootElement()));
    EXPECT_FALSE(clone->HasParent());
    EXPECT_EQ(clone->GetContentCount(), 2u);  // empty text nodes are gone
    std::unique_ptr<TElement> childClone(CloneElement(*child));
    EXPECT_FALSE(childClone->HasParent());
    EXPECT_EQ(childClone->GetAttributeCount(), 2u);
    EXPECT_EQ(childClone->GetAttribute("a")->GetValue().GetValue(), "x\ny");
    EXPECT_EQ(childClone->GetElement("Lines")->GetText().GetValue(), "first\r\nsecond");
    EXPECT_EQ(childClone->GetElement("Marker")->GetContentCount(), 3u);
    EXPECT_EQ(childClone->GetElement("Marker")->GetText().GetValue(), "a]]>b");
    // Destroying the source document before writing the clone shows that the clone stays usable
    // without it.
    document.reset();
    EXPECT_EQ(OneLine(*clone), "<Root><Child a=\"x&#10;y\" b=\"1\">one two<Lines><![CDATA[first\nsecond]]></Lines>"
                               "<Marker><![CDATA[a]]>]]&gt;<![CDATA[b]]></Marker></Child><!--c--></Root>");
}

// Every node of the tree with its kind and text, empty text nodes included,
// so that two trees compare equal only when they hold the same nodes.
std::string Structure(const TElement& element) {
    std::string text = "<" + element.GetName().GetValue();
    // Attributes by name: the lookups are the only public access.
    for (const char* name : {"a", "b", "c", "d", "\xC3\xBC"})
        if (element.HasAttribute(name))
            text += std::string(" ") + name + "=[" + element.GetAttribute(name)->GetValue().GetValue() + "]";
    // The content count and joined text come first, then each child's structure, then the written
    // form, so empty nodes and node kinds affect the comparison.
    text += " content=" + std::to_string(element.GetContentCount()) + " text=[" + element.GetText().GetValue() + "]";
    for (unsigned i = 0; i < element.GetElementCount(); ++i)
        text += Structure(*element.GetElement(i));
    return text + ">" + OneLine(element);
}

// Each builder fills a fresh Root. Its clone must match, node by node, what writing it and parsing
// the text back gives, including control characters and bytes that are not UTF-8.
TEST(XmlUtils, CloneMatchesThePassThroughTextForEveryKindOfContent) {
    using TBuild = void (*)(TElement&);
    const std::pair<const char*, TBuild> cases[] = {
        {"empty", [](TElement&) {}},
        {"escaped and non-ASCII attributes",
         [](TElement& e) {
             e.AddAttribute("a", "<&>\"'");
             e.AddAttribute("b", "\xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x80\x93");
         }},
        {"attribute with tab, line feed and carriage returns",
         [](TElement& e) { e.AddAttribute("a", "x\ty\nz\r\nw\rv"); }},
        {"attribute with tab and line feed", [](TElement& e) { e.AddAttribute("a", "x\ty\nz"); }},
        {"attribute with a control character", [](TElement& e) { e.AddAttribute("a", "x\x01y"); }},
        {"attribute with bytes that are not UTF-8", [](TElement& e) { e.AddAttribute("a", "x\xC3y\xFF"); }},
        {"text runs merge, empty ones vanish",
         [](TElement& e) {
             e.AddContent(new TCharData("one"));
             e.AddContent(new TCharData(""));
             e.AddContent(new TCharData("two &lt; <three>"));
             e.AddElement("Child", "four");
             e.AddContent(new TCharData(""));
         }},
        {"only empty text", [](TElement& e) { e.AddContent(new TCharData("")); }},
        {"CDATA sections",
         [](TElement& e) {
             e.AddElement("Lines", "first\nsecond");
             e.AddContent(new TCdataSection("tab\there\n\n"));
             e.AddContent(new TCharData("after"));
             e.AddContent(new TCdataSection(""));
         }},
        {"CDATA that the writer changes",
         [](TElement& e) {
             e.AddContent(new TCdataSection("a\r\nb\rc"));
             e.AddContent(new TCdataSection("\r"));
             e.AddContent(new TCdataSection("x]]>y"));
         }},
        {"text beside CDATA",
         [](TElement& e) {
             e.AddContent(new TCharData("before"));
             e.AddContent(new TCdataSection("  two  spaces "));
             e.AddContent(new TCharData("after"));
         }},
        {"comments and processing instructions",
         [](TElement& e) {
             e.AddContent(new TComment("note"));
             e.AddElement("Child")->AddContent(new TProcessingInstruction("pi", "data"));
         }},
        {"non-ASCII names",
         [](TElement& e) {
             e.AddAttribute("\xC3\xBC", "1");
             e.AddElement("\xC3\xBC" "ber", "x");
         }},
        {"prefixed names and nesting",
         [](TElement& e) {
             TElement* inner = e.AddElement("rdf:Description");
             inner->AddAttribute("c", "1");
             inner->AddElement("dc:title", "T\xC3\xADtulo")->AddElement("x.y-z_1");
         }},
        {"deep nesting",
         [](TElement& e) {
             TElement* at = &e;
             for (int i = 0; i < 100; ++i)
                 at = at->AddElement("d");
             at->SetText("bottom");
         }},
    };
    // Parse adds its own failure if the written text does not read back. The ASSERT then stops the
    // test before the comparison.
    for (const auto& [label, build] : cases) {
        TElement element("Root");
        build(element);
        std::unique_ptr<TDocument> throughText = Parse(OneLine(element));
        ASSERT_NE(throughText, nullptr) << label;
        std::unique_ptr<TElement> clone(CloneElement(element));
        EXPECT_EQ(Structure(*clone), Structure(*throughText->GetRootElement())) << label;
        EXPECT_FALSE(clone->HasParent()) << label;
    }
}

TEST(XmlUtils, CloneOfWhatDoesNotParseRaises) {
    // "a b" writes as "<a b/>", which the parser rejects at column 4, as in the bad-input cases.
    // CloneElement reports that failure as EDocumentError under its own name.
    TElement element("a b");
    try {
        delete CloneElement(element);
        FAIL();
    } catch (const EDocumentError& error) {
        EXPECT_EQ(std::string(error.what()), "Parsing failed at line 1 column 4 : not well-formed (invalid token)");
        EXPECT_EQ(error.GetExceptionInfo().GetFunction(), "CloneElement");
    }
    TElement comment("c");
    comment.AddContent(new TComment("a--b"));
    // A comment containing "--" also fails to read back, so cloning it throws.
    EXPECT_THROW(delete CloneElement(comment), EDocumentError);
}

} // namespace

namespace {

// The process id keeps each process's file name distinct.
std::string TempPath(const char* stem) {
    return "/tmp/" + std::string(stem) + std::to_string(getpid()) + ".xml";
}

// The 10000-byte body spans several 4096-byte chunks, and the attribute holds a two-byte UTF-8
// character.
TEST(XmlParser, ParseFileReadsTheWholeFile) {
    const std::string path = TempPath("xmlparsefile");
    const std::string body(10000, 'x');
    {
        std::ofstream file(path, std::ios::binary);
        file << "<?xml version='1.0' encoding='UTF-8'?>\n<R a='\xC3\xA9'>" << body << "</R>\n";
    }
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseFile(path));
    ASSERT_NE(document, nullptr) << parser.GetErrorString();
    EXPECT_EQ(document->GetRootElement()->GetText().GetValue(), body);
    EXPECT_EQ(document->GetRootElement()->GetAttribute("a")->GetValue().GetValue(), "\xC3\xA9");
    {
        // The file is truncated so that only the mismatched document is left, and the parser is
        // reused on it.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << "<R>\n<S></R>";
    }
    EXPECT_EQ(parser.ParseFile(path), nullptr);
    EXPECT_EQ(parser.GetError().Line, 2);
    EXPECT_EQ(parser.GetErrorString(), "mismatched tag");
    std::remove(path.c_str());
}

// A missing file is a failed check, not a null result. TCatchFailedChecks captures the check, and
// FailedCheckText returns its text.
TEST(XmlParser, ParseFileOfAMissingFileIsABrokenPrecondition) {
    TCatchFailedChecks checks;
    const std::string path = TempPath("xmlmissing");
    XML::TParser parser;
    const std::string text = FailedCheckText([&] { delete parser.ParseFile(path); });
    // The text names the source file, starts at offset 0, and ends with the checked condition.
    EXPECT_EQ(text.rfind("Assertion failed: file XmlParser.cpp, line ", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(", FileExists(FileName)")) << text;
    // The failed check does not create the missing file.
    EXPECT_NE(access(path.c_str(), F_OK), 0);  // nothing was created
}

} // namespace
