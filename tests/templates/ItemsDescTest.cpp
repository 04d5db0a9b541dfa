/*
 * Tests the template item description model and its XML reader, then the separate command-line
 * compiler that turns a keyed text source into the XML catalogue. Each TItemDesc needs a non-empty
 * ID, and the catalogue rejects repeated IDs and looks them up case-sensitively. The reader raises
 * parse errors for a wrong root, no Desc, repeated or missing IDs, missing labels and booleans
 * other than TRUE or FALSE, and an I/O error for an absent file. The compiler is run as a child
 * process and judged by its exit code, by its output and by leaving no file when it fails.
 */
#include "templates/TemplateItemsDescIO.h"

#include "foundation/TempFolder.h"
#include "templates/FieldKindTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/wait.h>

namespace {

using namespace Templates;
namespace fs = std::filesystem;

// Joins the recorded exception name with the message, so errors with the same text from different
// classes still differ; "(no error)" marks a call that did not throw.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exceptions::EException& e) {
        return Exceptions::GetLastExceptionInfo().GetExceptionName() + ": " + e.what();
    }
    return "(no error)";
}

TEST(ItemsDesc, ModelErrors) {
    EXPECT_EQ(ErrorOf([] { TItemDesc desc(""); }), "Templates::ETemplatesError: Invalid ID. ID=''.");
    TTemplateItemsDesc catalogue;
    TItemDesc desc("VarDoc_Notes");
    desc.SetLabel("Notes");
    // Add keeps its own copy, so relabelling desc afterwards leaves the stored entry at "Notes".
    catalogue.Add(desc);
    desc.SetLabel("Changed");
    EXPECT_EQ(catalogue.Get("VarDoc_Notes").GetLabel(), "Notes");
    EXPECT_EQ(ErrorOf([&] { catalogue.Add(desc); }),
              "Templates::ETemplatesError: Already contains a item with ID='VarDoc_Notes'.");
    EXPECT_FALSE(catalogue.Contains("vardoc_notes"));
    EXPECT_EQ(ErrorOf([&] { catalogue.Get("vardoc_notes"); }),
              "Templates::ETemplatesError: There is no item with ID='vardoc_notes'.");
    EXPECT_EQ(catalogue.Count(), 1);
}

TEST(ItemsDesc, ReadsEntries) {
    TTempFolder folder;
    // The file holds two IDs that differ only in case, which count as two entries, and an Other
    // element, which is skipped; of the two Text children only the first is kept.
    const std::string path = folder.Write(
        "c.TIDescLib",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TemplateItemsDesc Version=\"7\">"
        "<Desc ID=\"A\" Label=\"Alpha\" DDINO=\"2.1.1\" Recommended=\"TRUE\" DublinCore=\"FALSE\">"
        "<Text>first</Text><Text>second</Text></Desc>"
        "<Desc ID=\"a\" Label=\"\"/><Other ID=\"A\"/></TemplateItemsDesc>");
    auto catalogue = TemplateItemsDescIO::ReadItemsDesc(path);
    ASSERT_EQ(catalogue->Count(), 2);
    const TItemDesc alpha = catalogue->Get("A");
    EXPECT_EQ(alpha.GetLabel(), "Alpha");
    EXPECT_EQ(alpha.GetText().GetValue(), "first");
    EXPECT_EQ(alpha.GetDDINO().GetValue(), "2.1.1");
    EXPECT_TRUE(alpha.GetRecommended());
    EXPECT_FALSE(alpha.GetDublinCore());
    const TItemDesc lower = catalogue->Get("a");
    EXPECT_EQ(lower.GetLabel(), "");
    // Absent Recommended and DublinCore attributes read as false, and an empty Label is accepted.
    EXPECT_FALSE(lower.GetRecommended());
    EXPECT_FALSE(lower.GetDublinCore());
}

TEST(ItemsDesc, FileFaults) {
    TTempFolder folder;
    const std::string parse = "TemplateItemsDescIO::EParseError: ";
    // Each case is written to the same file name, replacing the last one. The empty-ID case fails
    // in the TItemDesc constructor, so its error class differs from the parser's.
    const struct {
        std::string Content;
        std::string Error;
    } cases[] = {
        {"<Desc ID=\"A\" Label=\"a\"/>", parse + "Root element!=\"TemplateItemsDesc\"."},
        {"<TemplateItemsDesc><Group><Desc ID=\"A\" Label=\"a\"/></Group></TemplateItemsDesc>",
         parse + "'TemplateItemsDesc' element must at least contain one 'Desc' element."},
        {"<TemplateItemsDesc><Desc ID=\"A\" Label=\"a\"/><Desc ID=\"A\" Label=\"b\"/></TemplateItemsDesc>",
         parse + "Desc 'A' occurred more than once."},
        {"<TemplateItemsDesc><Desc Label=\"a\"/></TemplateItemsDesc>", parse + "ID attribute is missing."},
        {"<TemplateItemsDesc><Desc ID=\"A\"/></TemplateItemsDesc>", parse + "Label attribute is missing."},
        {"<TemplateItemsDesc><Desc ID=\"A\" Label=\"a\" Recommended=\"true\"/></TemplateItemsDesc>",
         parse + "\"true\" is not a legal value for a boolean attribute."},
        {"<TemplateItemsDesc><Desc ID=\"A\" Label=\"a\" DublinCore=\"\"/></TemplateItemsDesc>",
         parse + "\"\" is not a legal value for a boolean attribute."},
        {"<TemplateItemsDesc><Desc ID=\"\" Label=\"a\"/></TemplateItemsDesc>",
         "Templates::ETemplatesError: Invalid ID. ID=''."},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write("c.TIDescLib", c.Content);
        EXPECT_EQ(ErrorOf([&] { TemplateItemsDescIO::ReadItemsDesc(path); }), c.Error) << c.Content;
    }

    // Unterminated XML: only the prefix is compared, because the line and the detail come from the
    // XML parser. An rfind at position 0 is a starts-with test.
    const std::string broken = folder.Write("broken.TIDescLib", "<TemplateItemsDesc>\n<Desc ID=\"A\" Label=\"a\">\n");
    const std::string message = ErrorOf([&] { TemplateItemsDescIO::ReadItemsDesc(broken); });
    EXPECT_EQ(message.rfind(parse + "Parsing failed at line ", 0), 0u) << message;

    const std::string missing = folder.Path("missing.TIDescLib");
    EXPECT_EQ(ErrorOf([&] { TemplateItemsDescIO::ReadItemsDesc(missing); }),
              "TemplateItemsDescIO::ETemplateItemsDescIOError: Can't find file '" + missing + "'");
}

// The catalogue that the build places beside the reader.
TEST(ItemsDesc, ShippedCatalogueDescribesEveryStudyField) {
    // Equal counts, together with every kind's ID being present, mean the shipped catalogue has no
    // extra entries, given that a catalogue never holds a repeated ID.
    auto catalogue = TemplateItemsDescIO::ReadItemsDesc(ShippedCatalogueName());
    EXPECT_EQ(catalogue->Count(), static_cast<int>(StudyFieldKinds().size()));
    for (const auto& [id, kind] : StudyFieldKinds()) {
        ASSERT_TRUE(catalogue->Contains(id)) << id;
        const TItemDesc desc = catalogue->Get(id);
        EXPECT_FALSE(desc.GetLabel().empty()) << id;
        EXPECT_FALSE(desc.GetText().IsEmpty()) << id;
    }
    EXPECT_EQ(catalogue->Get("StudyDescription_Citation_TitleStatement_Title").GetLabel(), "Title");
    EXPECT_EQ(catalogue->Get("VarDoc_LiteralQuestion").GetLabel(), "Literal Question");
}

// ------------------------------------------------------------ the compiler

const std::string Compiler = std::string(DRAVONO_BIN_DIR) + "/itemdesc-compile";

int Compile(const std::string& source, const std::string& output) {
    // Each path is wrapped in single quotes for the shell and stderr is discarded. A run that does
    // not end with a normal exit, such as one killed by a signal, yields -1.
    const std::string command = "'" + Compiler + "' '" + source + "' '" + output + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ItemDescCompiler, WritesWhatTheReaderReadsAndEscapesMarkup) {
    TTempFolder folder;
    // The source mixes a comment, a blank line, markup characters, a quote, the sequence "]]>",
    // non-ASCII bytes, padding spaces and a CRLF ending, plus one entry written without spaces
    // around "=".
    const std::string source = folder.Write(
        "s.desc", "# comment\n\n[B_Field]\nLabel = Bee & <Co>\nText =  Says \"hi\" ]]> \xC3\xA9t\xC3\xA9  \r\n"
                  "DDINO = 1.2\nDublinCore = TRUE\n[A_Field]\nLabel=Aye\n");
    const std::string output = folder.Path("out.TIDescLib");
    ASSERT_EQ(Compile(source, output), 0);
    const std::string first = TTempFolder::Read(output);
    // A second compile of the same source must give byte-identical output.
    ASSERT_EQ(Compile(source, output), 0);
    EXPECT_EQ(TTempFolder::Read(output), first);

    auto catalogue = TemplateItemsDescIO::ReadItemsDesc(output);
    ASSERT_EQ(catalogue->Count(), 2);
    const TItemDesc b = catalogue->Get("B_Field");
    EXPECT_EQ(b.GetLabel(), "Bee & <Co>");
    // The value comes back without its padding spaces and its trailing carriage return.
    EXPECT_EQ(b.GetText().GetValue(), "Says \"hi\" ]]> \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(b.GetDDINO().GetValue(), "1.2");
    EXPECT_TRUE(b.GetDublinCore());
    EXPECT_FALSE(b.GetRecommended());
    // An entry with no Text key still compiles, with an empty text.
    EXPECT_TRUE(catalogue->Get("A_Field").GetText().IsEmpty());
    // Source order is kept in the file.
    EXPECT_LT(first.find("B_Field"), first.find("A_Field"));
}

TEST(ItemDescCompiler, RefusesFaultySourcesAndWritesNothing) {
    TTempFolder folder;
    const char* sources[] = {
        "Label = x\n",                          // before the first entry
        "[A]\nLabel = x\n[A]\nLabel = y\n",     // duplicate ID
        "[A]\nText = x\n",                      // no label
        "[A]\nLabel = x\nLabel = y\n",          // key twice
        "[A]\nLabel = x\nColour = red\n",       // unknown key
        "[A]\nLabel = x\nRecommended = yes\n",  // bad flag
        "[A\nLabel = x\n",                      // unclosed ID
        "[]\nLabel = x\n",                      // empty ID
        "[A]\njust words\n",                    // no key
        "# nothing\n",                          // no entries
    };
    const std::string output = folder.Path("out.TIDescLib");
    for (const char* content : sources) {
        // The same output path is used each time, and since no failed run may leave the file or
        // its ".part" sibling, each round starts with no output.
        EXPECT_EQ(Compile(folder.Write("s.desc", content), output), 1) << content;
        EXPECT_FALSE(fs::exists(output)) << content;
        EXPECT_FALSE(fs::exists(output + ".part")) << content;
    }
    // A source file that does not exist also ends with exit code 1.
    EXPECT_EQ(Compile(folder.Path("absent.desc"), output), 1);
}

} // namespace
