/*
 * Tests the reader for the item description catalogue. Each test writes XML text into a temporary
 * file, reads it back with ReadItemsDesc, and checks the entries, flags and texts that come out.
 * It also checks the exact messages thrown for damaged input, and the rules Add and Get keep on
 * the catalogue itself. The last test reads the catalogue placed in the build directory and
 * matches it, ID for ID, against the registry of field editors.
 */
#include "templates/resdesc/ResDescTemplateItemsDescIO.h"

#include "foundation/TempFolder.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ResDescTemplates;

class ResDescItemsDesc : public ::testing::Test {
public:
    // Writes content to the same file name, c.RDTIDescLib, in the fixture's folder on every call,
    // then reads that file, so one test can call it several times.
    std::unique_ptr<TTemplateItemsDesc> Read(const std::string& content) {
        return ResDescTemplateItemsDescIO::ReadItemsDesc(FileUtils::TFileName(MFolder.Write("c.RDTIDescLib", content)));
    }

    // Returns the message of the first EException that reading throws, or an empty string when
    // reading succeeds, so a test can tell "no error" apart from any message.
    std::string ErrorOf(const std::string& content) {
        try {
            Read(content);
        } catch (const Exceptions::EException& e) {
            return e.what();
        }
        return "";
    }

    // Wraps the given Desc elements in a root carrying version "1.00", the version the reader
    // accepts; the damaged-case table shows "1.01" is refused.
    static std::string Catalogue(const std::string& descs) {
        return "<ResDescTemplateItemsDesc BackVersion=\"1.00\">" + descs + "</ResDescTemplateItemsDesc>";
    }

    // Lives as long as the fixture, so every file one test writes sits in one folder.
    TTempFolder MFolder;
};

TEST_F(ResDescItemsDesc, ReadsEveryTextAndFlag) {
    auto catalogue = Read(
        Catalogue("<Desc ID=\"Titles_Title\" Label=\"Title\" Mandatory=\"TRUE\" DublinCore=\"TRUE\">"
                  " <Definition>first</Definition><Definition>second</Definition><Purpose>p</Purpose><Notes>n</Notes>"
                  " <NotToBeConfusedWith>c</NotToBeConfusedWith><Examples>e</Examples></Desc>"
                  "<Desc ID=\"titles_title\" Label=\"\"/>"
                  "<Other ID=\"x\"/>"));
    // The Other element is not a Desc and is skipped, so only two entries count; their IDs differ
    // only in letter case, so IDs are compared case-sensitively.
    ASSERT_EQ(catalogue->Count(), 2) << "IDs differing in letter case are two entries";
    TItemDesc title = catalogue->Get("Titles_Title");
    EXPECT_EQ(title.GetLabel().GetValue(), "Title");
    // With two Definition elements, the first one is the one kept.
    EXPECT_EQ(title.GetDefinition().GetValue(), "first");
    EXPECT_EQ(title.GetPurpose().GetValue(), "p");
    EXPECT_EQ(title.GetNotes().GetValue(), "n");
    EXPECT_EQ(title.GetNotToBeConfusedWith().GetValue(), "c");
    EXPECT_EQ(title.GetExamples().GetValue(), "e");
    // A flag is set by the text TRUE, and a flag attribute left out reads as false, as Recommended
    // does here; the damaged cases show lower-case "true" is refused.
    EXPECT_TRUE(title.GetMandatory() && title.GetDublinCore() && !title.GetRecommended());
    TItemDesc lower = catalogue->Get("titles_title");
    // An empty Label attribute is accepted and gives an empty label, whereas a missing Label
    // attribute is refused.
    EXPECT_TRUE(lower.GetLabel().IsEmpty());
    EXPECT_FALSE(lower.GetMandatory() || lower.GetRecommended() || lower.GetDublinCore());

    // Changing this local copy must not reach the entry stored in the catalogue.
    title.SetLabel(TUnicode("changed"));
    EXPECT_EQ(catalogue->Get("Titles_Title").GetLabel().GetValue(), "Title") << "Get returns a copy";
    // For an ID with no entry, LabelOf gives NoLabelText instead of throwing, as Get does for an
    // unknown ID.
    EXPECT_EQ(catalogue->LabelOf("Format_Format").GetValue(), NoLabelText);
}

TEST_F(ResDescItemsDesc, RefusesDamagedCataloguesWithTheirMessages) {
    // Each pair is an input and the exact message it must raise; a message ending in a space is
    // only a prefix, because the parser's column number follows it.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Parsing failed at line 1 column "},
        {"<TemplateItemsDesc BackVersion=\"1.00\"/>", "Root element!=\"ResDescTemplateItemsDesc\"."},
        {"<ResDescTemplateItemsDesc/>", "Root element is missing attribute \"BackVersion\"."},
        {"<ResDescTemplateItemsDesc BackVersion=\"1.01\"/>", "Wrong version (1.01), \"1.00\" expected."},
        {Catalogue(""), "'ResDescTemplateItemsDesc' element must at least contain one 'Desc' element."},
        {Catalogue("<Desc/>"), "ID attribute is missing."},
        {Catalogue("<Desc ID=\"a\"/>"), "Label attribute is missing."},
        {Catalogue("<Desc ID=\"\" Label=\"x\"/>"), "Invalid ID. ID=''."},
        {Catalogue("<Desc ID=\"a\" Label=\"x\"/><Desc ID=\"a\" Label=\"y\"/>"), "Desc 'a' occurred more than once."},
        {Catalogue("<Desc ID=\"a\" Label=\"x\" Recommended=\"true\"/>"),
         "\"true\" is not a legal value for a boolean attribute."},
    };
    for (const auto& [content, message] : cases) {
        const std::string error = ErrorOf(content);
        // rfind with start position 0 only tries a match at the start, so it returns 0 exactly
        // when error begins with message.
        if (message.ends_with(" "))
            EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        else
            EXPECT_EQ(error, message) << content;
    }
    // A file that was never written shows that a missing file has its own exception type and a
    // message naming the full path.
    const std::string missing = MFolder.Path("none.RDTIDescLib");
    try {
        ResDescTemplateItemsDescIO::ReadItemsDesc(FileUtils::TFileName(missing));
        // Reached only if reading a file that does not exist returned normally.
        FAIL();
    } catch (const ResDescTemplateItemsDescIO::ETemplateItemsDescIOError& e) {
        EXPECT_EQ(std::string(e.what()), "Can't find file '" + missing + "'");
    }
}

TEST_F(ResDescItemsDesc, CatalogueAddAndGetRefuseWithTheirMessages) {
    TTemplateItemsDesc catalogue;
    catalogue.Add(TItemDesc("a"));
    // Runs f and returns the ETemplatesError message it throws, or an empty string when it does
    // not throw.
    auto errorOf = [](auto f) -> std::string {
        try {
            f();
        } catch (const ETemplatesError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(errorOf([&] { catalogue.Add(TItemDesc("a")); }), "Already contains a item with ID='a'.");
    EXPECT_EQ(errorOf([&] { catalogue.Get("b"); }), "There is no item with ID='b'.");
    // The refused duplicate Add left the count at one.
    EXPECT_EQ(catalogue.Count(), 1);
}

// The catalogue that the build puts beside the reader labels exactly the
// fields that have editors.
TEST_F(ResDescItemsDesc, BuiltCatalogueDescribesEveryRegisteredField) {
    // DRAVONO_BIN_DIR comes from the build, so this reads the catalogue file the build placed
    // there, not one written by the test.
    auto catalogue = ResDescTemplateItemsDescIO::ReadItemsDesc(
        FileUtils::TFileName(std::string(DRAVONO_BIN_DIR) + "/RDTItemsDescEng.RDTIDescLib"));
    std::unique_ptr<TItemEditManager> registry(CreateItemEditManager());
    // Duplicate IDs are refused when reading, so equal counts plus every registry ID being present
    // mean the two ID sets match exactly.
    ASSERT_EQ(catalogue->Count(), registry->Count());
    for (const std::string& id : registry->IDs()) {
        ASSERT_TRUE(catalogue->Contains(id)) << id;
        EXPECT_FALSE(catalogue->Get(id).GetLabel().IsEmpty()) << id;
        EXPECT_FALSE(catalogue->Get(id).GetDefinition().IsEmpty()) << id;
    }
}

} // namespace
