// The element writers that every section shares: linked texts with their
// links, linked-text lists, version statements and keywords.

#include "DdiFixture.h"

#include "ddi/ElementWriters.h"
#include "foundation/XmlElement.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/docs/PartOwners.h"
#include "study/docs/VersionImpl.h"

#include <functional>

using DdiTest::Text;

namespace {

Dravono::TLinkedText Linked(const std::string& text, const std::string& uri = "", const std::string& role = "",
                            const std::string& title = "") {
    Dravono::TLinkedText linked{TUnicode(text)};
    linked.GetLink().SetURI(uri);
    linked.GetLink().SetRole(role);
    linked.GetLink().SetTitle(title);
    return linked;
}

// What WriteLinkedText appends to an empty parent.
std::string Written(const Dravono::TLinkedText& text, bool always) {
    XML::TElement parent("p");
    DDI::WriteLinkedText(parent, "e", text, always);
    return Text(&parent);
}

struct TOwner : DravonoImpl::APartOwner {
    void Changed() override {}
};

std::string VerStmt(const std::function<void(Dravono::TVersion&)>& fill) {
    TOwner owner;
    Dravono::TVersion version(new DravonoImpl::TVersionImpl(&owner));
    fill(version);
    XML::TElement parent("p");
    DDI::WriteVerStmt(parent, version);
    return Text(&parent);
}

Utils::TDate Date(int year, int month = -1, int day = -1) {
    Utils::TDate date;
    date.SetYear(year);
    if (month > 0)
        date.SetMonth(month);
    if (day > 0)
        date.SetDay(day);
    return date;
}

} // namespace

TEST(DdiLinkedText, TrimsTheEndOnlyAndWritesTheLinkWithItsURI) {
    struct TCase {
        Dravono::TLinkedText Input;
        bool Always;
        std::string Expected;
    };
    const TCase cases[] = {
        // Blanks at the end go, blanks in front stay (two of them, kept in a CDATA section).
        {Linked("  two  \n"), false, "<p><e><![CDATA[  two]]></e></p>"},
        // U+00E0 ends in the byte 0xA0 and stays whole; a trailing U+00A0 goes whole.
        {Linked("voil\xC3\xA0"), false, "<p><e>voil\xC3\xA0</e></p>"},
        {Linked("a\xC2\xA0"), false, "<p><e>a</e></p>"},
        // Empty text with a link: the element, empty, with its ExtLink (URI, then role, then title).
        {Linked("", "http://x", "r"), false, "<p><e><ExtLink URI=\"http://x\" role=\"r\"/></e></p>"},
        {Linked("t", "http://x", "r", "T"), false,
         "<p><e>t<ExtLink URI=\"http://x\" role=\"r\" title=\"T\"/></e></p>"},
        // Nothing at all: nothing, unless forced.
        {Linked(""), false, "<p/>"},
        {Linked(" \t "), false, "<p/>"},
        {Linked(""), true, "<p><e/></p>"},
        // A title or role without a URI never makes an ExtLink.
        {Linked("t", "", "r", "T"), false, "<p><e>t</e></p>"},
        {Linked("", "", "r", "T"), false, "<p/>"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Written(c.Input, c.Always), c.Expected) << c.Input.GetText().GetValue();
}

TEST(DdiLinkedText, ListWritesEveryItemWithContent) {
    Dravono::TLinkedTextList list;
    list.Add(Linked("first  "));
    list.Add(Linked(""));
    list.Add(Linked("   "));                 // blanks: an empty element
    list.Add(Linked("", "", "", "Title"));  // a link without URI: an empty element without ExtLink
    list.Add(Linked("", "http://x"));
    XML::TElement parent("p");
    DDI::WriteLinkedTextList(parent, "i", list);
    EXPECT_EQ(Text(&parent), "<p><i>first</i><i/><i/><i><ExtLink URI=\"http://x\"/></i></p>");

    XML::TElement empty("p");
    DDI::WriteLinkedTextList(empty, "i", Dravono::TLinkedTextList());
    EXPECT_EQ(Text(&empty), "<p/>");
}

TEST(DdiVersionStatement, WritesWhatTheVersionHolds) {
    EXPECT_EQ(VerStmt([](Dravono::TVersion&) {}), "<p/>");
    EXPECT_EQ(VerStmt([](Dravono::TVersion& v) { v.SetDate(Date(2005, 6)); }),
              "<p><verStmt><version date=\"2005-06\"/></verStmt></p>");
    EXPECT_EQ(VerStmt([](Dravono::TVersion& v) { v.SetAffiliation("Archive"); }),
              "<p><verStmt><verResp affiliation=\"Archive\"/></verStmt></p>");
    EXPECT_EQ(VerStmt([](Dravono::TVersion& v) { v.SetNotes(Linked("only notes ")); }),
              "<p><verStmt><notes>only notes</notes></verStmt></p>");
    EXPECT_EQ(VerStmt([](Dravono::TVersion& v) {
                  v.SetText(Linked("2.0 ", "http://v"));
                  v.SetType("release");
                  v.SetDate(Date(2005, 6, 1));
                  v.SetResponsibility(Linked("Team"));
                  v.SetAffiliation("Archive");
                  v.SetNotes(Linked("second"));
              }),
              "<p><verStmt><version date=\"2005-06-01\" type=\"release\">2.0<ExtLink URI=\"http://v\"/></version>"
              "<verResp affiliation=\"Archive\">Team</verResp><notes>second</notes></verStmt></p>");
}

TEST(DdiKeywords, SkipsKeywordsWithoutTextAndAddsTheVocabularyWhenSet) {
    Dravono::TKeywords keywords;
    keywords.Add({"", "ELSST", "http://vocab"});
    keywords.Add({"housing", "", ""});
    keywords.Add({"health", "ELSST", "http://vocab"});
    XML::TElement parent("p");
    DDI::WriteKeywordElements(keywords, parent, "keyword");
    EXPECT_EQ(Text(&parent), "<p><keyword>housing</keyword>"
                             "<keyword vocab=\"ELSST\" vocabURI=\"http://vocab\">health</keyword></p>");
}
