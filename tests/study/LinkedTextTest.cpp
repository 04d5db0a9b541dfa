/*
 * Tests how links, linked texts and linked-text lists read from and write back to XML elements,
 * and how they report changes to an owner whose Notices counter the tests read. A link comes from
 * an ExtLink element. A linked text pairs a text with one link. A list gathers every child of one
 * name under a parent element. Objects made for an owner notify it when they change, while
 * copy-constructed values carry no owner. The last group drives the free routines ReadLinkedText,
 * InsertLinkedText and InsertLinkedTextList, and reads the failed-check messages they raise on bad
 * arguments.
 */
#include "DocumentationSupport.h"

#include "study/docs/LinkImpl.h"
#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextImpl.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/LinkedTextListImpl.h"
#include "study/XMLIO.h"

using namespace DocTest;

namespace {

// Wraps the raw pointer from CreateLink so each test owns its link. The link keeps the owner's
// address to report changes, so every test declares the owner before the link.
std::unique_ptr<Dravono::TLink> LinkOf(TLinkOwner& owner, const std::string& xml) {
    return std::unique_ptr<Dravono::TLink>(DravonoImpl::CreateLink(&owner, Element(xml)));
}

// Other is not one of the three attributes read, yet the element text is unchanged. Reading
// therefore leaves unknown attributes where they are, and it sends no notice.
TEST(Link, ReadsItsAttributesAndLeavesTheElementAsItWas) {
    TLinkOwner owner;
    auto link = LinkOf(owner, R"(<ExtLink URI="http://a" Title="T" Role="r" Other="x"/>)");
    EXPECT_EQ(link->GetURI().GetValue(), "http://a");
    EXPECT_EQ(link->GetTitle().GetValue(), "T");
    EXPECT_EQ(link->GetRole().GetValue(), "r");
    EXPECT_EQ(Text(link->GetImpl()->GetElement()), R"(<ExtLink URI="http://a" Title="T" Role="r" Other="x"/>)");
    EXPECT_EQ(owner.Notices, 0);
}

// SetURI with the value already held sends nothing. The three setters that change something send
// one notice each, 3 in all. Setting Title to "" removes the attribute instead of writing an empty
// one, as the final element text shows.
TEST(Link, SettersWriteTheElementAndNotifyOnlyOnADifference) {
    TLinkOwner owner;
    auto link = LinkOf(owner, R"(<ExtLink URI="http://a" Title="T"/>)");
    link->SetURI("http://a");
    EXPECT_EQ(owner.Notices, 0);
    link->SetTitle("");
    link->SetRole("guide");
    link->SetURI("http://b");
    EXPECT_EQ(owner.Notices, 3);
    EXPECT_EQ(Text(link->GetImpl()->GetElement()), R"(<ExtLink URI="http://b" Role="guide"/>)");
    EXPECT_EQ(link->GetTitle().GetValue(), "");
}

// HasContent counts any attribute, even one no getter reads, and a comment child. Only whitespace
// text does not count. A default-constructed link has no element and no content.
TEST(Link, AnyAttributeOrContentCountsButWhitespaceDoesNot) {
    TLinkOwner owner;
    EXPECT_TRUE(LinkOf(owner, R"(<ExtLink Other="x"/>)")->HasContent());
    EXPECT_TRUE(LinkOf(owner, "<ExtLink><!-- c --></ExtLink>")->HasContent());
    EXPECT_FALSE(LinkOf(owner, "<ExtLink>\n   \n</ExtLink>")->HasContent());
    EXPECT_FALSE(Dravono::TLink().HasContent());
}

// Assigning an equal link still sends a notice (1), but self-assignment sends none (still 1).
// Assigning rich replaces attributes and children as a whole: URI falls back to "", and Extra and
// <x/> come across. The count is then 2.
TEST(Link, AssignmentCopiesTheWholeElementAndAlwaysNotifies) {
    TLinkOwner owner;
    auto link = LinkOf(owner, R"(<ExtLink URI="u"/>)");
    auto other = LinkOf(owner, R"(<ExtLink URI="u"/>)");
    *link = *other;
    EXPECT_EQ(owner.Notices, 1);
    *link = *link;
    EXPECT_EQ(owner.Notices, 1);
    auto rich = LinkOf(owner, R"(<ExtLink Title="t" Extra="e"><x/></ExtLink>)");
    *link = *rich;
    EXPECT_EQ(owner.Notices, 2);
    EXPECT_EQ(link->GetURI().GetValue(), "");
    EXPECT_EQ(link->GetTitle().GetValue(), "t");
    EXPECT_EQ(Text(link->GetImpl()->GetElement()), R"(<ExtLink Title="t" Extra="e"><x/></ExtLink>)");
}

// Setting "" on a new text and then setting "abc" twice give a single notice. A change made
// through GetLink reaches the same owner, which brings the count to 2.
TEST(LinkedText, SetTextNotifiesOnlyWhenTheTextDiffers) {
    TLinkOwner owner;
    std::unique_ptr<Dravono::TLinkedText> text(DravonoImpl::CreateLinkedText(&owner));
    text->SetText("");
    EXPECT_EQ(owner.Notices, 0);
    text->SetText("abc");
    text->SetText("abc");
    EXPECT_EQ(owner.Notices, 1);
    text->GetLink().SetURI("http://x");
    EXPECT_EQ(owner.Notices, 2);
}

// Unlike SetText, assignment notifies every time, even when the value equals the current one, so
// two assignments give 2. Both the text and the link URI are copied.
TEST(LinkedText, AssignmentNotifiesExactlyOnceEvenWhenEqual) {
    TLinkOwner owner;
    std::unique_ptr<Dravono::TLinkedText> text(DravonoImpl::CreateLinkedText(&owner));
    Dravono::TLinkedText value("abc");
    value.GetLink().SetURI("http://x");
    *text = value;
    EXPECT_EQ(owner.Notices, 1);
    *text = value;
    EXPECT_EQ(owner.Notices, 2);
    EXPECT_EQ(text->GetText().GetValue(), "abc");
    EXPECT_EQ(text->GetLink().GetURI().GetValue(), "http://x");
}

// A copy-constructed text has no owner. Its edits send no notice, and its link is separate: the
// source keeps "u" while the copy holds "other".
TEST(LinkedText, CopiesHaveNoOwner) {
    TLinkOwner owner;
    std::unique_ptr<Dravono::TLinkedText> text(DravonoImpl::CreateLinkedText(&owner, Element(R"(<ExtLink URI="u"/>)")));
    Dravono::TLinkedText copy(*text);
    copy.SetText("changed");
    copy.GetLink().SetURI("other");
    EXPECT_EQ(owner.Notices, 0);
    EXPECT_EQ(text->GetLink().GetURI().GetValue(), "u");
    EXPECT_EQ(copy.GetLink().GetURI().GetValue(), "other");
}

// A default TLinkedText has no content. A role on its link, or a non-empty text alone, is enough
// to give it content.
TEST(LinkedText, ContentIsTextOrLinkContent) {
    Dravono::TLinkedText text;
    EXPECT_FALSE(text.HasContent());
    text.GetLink().SetRole("r");
    EXPECT_TRUE(text.HasContent());
    EXPECT_TRUE(Dravono::TLinkedText("t").HasContent());
}

// TCatchFailedChecks catches failed checks, and FailedCheckText returns the message. The expected
// text is the condition, the reason, then the function and file. The line number that follows is
// not compared, because rfind(...,0)==0 only tests for a prefix.
TEST(LinkedText, ConstructorChecksNameTheConditionAndTheFunction) {
    TCatchFailedChecks checks;
    std::string text =
        FailedCheckText([] { DravonoImpl::TLinkedTextImpl impl(static_cast<DravonoImpl::TLinkManager*>(nullptr)); });
    EXPECT_EQ(text.rfind("Invariant test failed: Owner!=NULL\nInvalid parameter.\n"
                         "Function=TLinkedTextImpl::TLinkedTextImpl in file LinkedTextImpl.cpp at line ",
                         0),
              0u)
        << text;
    TLinkOwner owner;
    // TLinkImpl accepts only an element named ExtLink. A Link element fails the check, and the
    // message names both the expected and the actual element.
    auto element = Parse("<Link/>");
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TLinkImpl impl(&owner, element.get());
              }).find("Element->GetName()==\"ExtLink\"\nExpected 'ExtLink' element, got 'Link' element."),
              std::string::npos);
}

// The impl reads every child named name under parent and reports to owner. It is made with new and
// handed to the public list.
std::unique_ptr<Dravono::TLinkedTextList> ListOf(TLinkOwner& owner, XML::TElement& parent, const char* name) {
    return std::make_unique<Dravono::TLinkedTextList>(new DravonoImpl::TLinkedTextListImpl(&owner, &parent, name));
}

// The three U children are read in order, and the empty <U/> becomes an item with no content.
// Every U child, attributes and all, is removed from the parent, while Other stays. Reading sends
// no notice.
TEST(LinkedTextList, ReadsEveryChildOfItsNameAndRemovesThemAll) {
    TLinkOwner owner;
    auto parent = Parse(R"(<P>
        <U a="1">first<ExtLink URI="u1"/></U>
        <Other>kept</Other>
        <U/>
        <U>third</U>
      </P>)");
    auto list = ListOf(owner, *parent, "U");
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Get(0).GetText().GetValue(), "first");
    EXPECT_EQ(list->Get(0).GetLink().GetURI().GetValue(), "u1");
    EXPECT_FALSE(list->Get(1).HasContent());
    EXPECT_EQ(list->Get(2).GetText().GetValue(), "third");
    EXPECT_EQ(Text(parent.get()), "<P><Other>kept</Other></P>");
    EXPECT_EQ(owner.Notices, 0);
    EXPECT_TRUE(list->HasContent());
}

// A change to a list item reaches the owner once, through the list.
TEST(LinkedTextList, ItemChangesAndAddingReachTheOwner) {
    TLinkOwner owner;
    auto parent = Parse("<P><U>a</U></P>");
    auto list = ListOf(owner, *parent, "U");
    list->Get(0).SetText("b");
    EXPECT_EQ(owner.Notices, 1);
    // The appended copy's assignment reaches the owner through the list, and
    // the list then tells it once more.
    list->Add(Dravono::TLinkedText("c"));
    EXPECT_EQ(owner.Notices, 3);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Get(1).GetText().GetValue(), "c");
}

// Assigning an empty list to a list of two items empties it with one notice. Assigning empty again
// sends none, since nothing changes. Assigning two values sends one more notice (2). A later edit
// to values does not show in the list, so the items are copied.
TEST(LinkedTextList, AssignmentReplacesItemsAndEmptyingNotifiesOnce) {
    TLinkOwner owner;
    auto parent = Parse("<P><U>a</U><U>b</U></P>");
    auto list = ListOf(owner, *parent, "U");
    Dravono::TLinkedTextList empty;
    *list = empty;
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(owner.Notices, 1);
    *list = empty;
    EXPECT_EQ(owner.Notices, 1);
    Dravono::TLinkedTextList values;
    values.Add(Dravono::TLinkedText("x"));
    values.Add(Dravono::TLinkedText());
    *list = values;
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Get(0).GetText().GetValue(), "x");
    EXPECT_EQ(owner.Notices, 2);
    values.Get(0).SetText("changed in the copy only");
    EXPECT_EQ(list->Get(0).GetText().GetValue(), "x");
}

// Get requires 0 <= Index < Count(). Both 1 (one past the single item) and -1 fail, and each
// message gives the index.
TEST(LinkedTextList, AnIndexOutsideTheItemsFailsItsCheck) {
    TCatchFailedChecks checks;
    Dravono::TLinkedTextList list;
    list.Add(Dravono::TLinkedText("a"));
    EXPECT_NE(FailedCheckText([&] { list.Get(1); }).find("Index>=0&&Index<Count()\nIndex(1) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { list.Get(-1); }).find("Index(-1) out of bounds."), std::string::npos);
}

} // namespace

namespace {

// ---- the storage routines of linked texts

struct TReadCase {
    // Parent is the input. Text and LinkURI are what reading child X yields. Left is the parent's
    // text after the read.
    const char* Parent;
    const char* Text;
    const char* LinkURI;
    const char* Left;
};

// ReadLinkedText takes the text and the first ExtLink of the first X child only. That child is
// removed when nothing else is left in it. When an attribute or a second link remains, the child
// stays with just those leftovers. Whitespace around the text is trimmed, so "\n    text\n  "
// gives "text". Without an X child the parent is unchanged.
TEST(LinkedTextStorage, ReadingTakesTheFirstChildsTextAndFirstLink) {
    const TReadCase cases[] = {
        {"<P><X>abc</X></P>", "abc", "", "<P/>"},
        {R"(<P><X a="1">abc</X></P>)", "abc", "", R"(<P><X a="1"/></P>)"},
        {R"(<P><X><ExtLink URI="u"/></X></P>)", "", "u", "<P/>"},
        {R"(<P><X>t<ExtLink URI="1"/><ExtLink URI="2"/></X><X>second</X></P>)", "t", "1",
         R"(<P><X><ExtLink URI="2"/></X><X>second</X></P>)"},
        {"<P>\n  <X>\n    <ExtLink URI=\"u\"/>\n    text\n  </X>\n</P>", "text", "u", "<P/>"},
        {"<P><Y>other</Y></P>", "", "", "<P><Y>other</Y></P>"},
    };
    for (const TReadCase& c : cases) {
        TLinkOwner owner;
        auto parent = Parse(c.Parent);
        std::unique_ptr<Dravono::TLinkedText> text(DravonoImpl::ReadLinkedText(&owner, parent.get(), "X"));
        EXPECT_EQ(text->GetText().GetValue(), c.Text) << c.Parent;
        EXPECT_EQ(text->GetLink().GetURI().GetValue(), c.LinkURI) << c.Parent;
        EXPECT_EQ(Text(parent.get()), c.Left) << c.Parent;
        // The expected count subtracts a bool, which converts to 0 or 1. A non-empty text such as
        // "abc" gives one notice from the read, and an empty text gives none. The role set next
        // adds one more.
        EXPECT_EQ(owner.Notices, 1 - std::string(c.Text).empty()) << c.Parent;
        text->GetLink().SetRole("r");
        EXPECT_EQ(owner.Notices, 2 - std::string(c.Text).empty()) << c.Parent;
    }
}

// InsertLinkedText writes the link before the text (<X><ExtLink URI="u"/>t</X>).
// InsertLinkedTextList writes each item's text before its link. An empty item writes no element,
// whether it is the list's first item or is inserted alone under Y.
TEST(LinkedTextStorage, WritingPutsTheLinkFirstAndTheListPutsTheTextFirst) {
    TLinkOwner owner;
    Dravono::TLinkedText text("t");
    text.GetLink().SetURI("u");
    auto parent = Parse("<P/>");
    DravonoImpl::InsertLinkedText(&owner, &text, parent.get(), "X");
    Dravono::TLinkedTextList list;
    list.Add(Dravono::TLinkedText());
    list.Add(text);
    list.Add(Dravono::TLinkedText("plain"));
    DravonoImpl::InsertLinkedTextList(&owner, &list, parent.get(), "X");
    DravonoImpl::InsertLinkedText(&owner, &list.Get(0), parent.get(), "Y");
    EXPECT_EQ(Text(parent.get()), R"(<P><X><ExtLink URI="u"/>t</X><X>t<ExtLink URI="u"/></X><X>plain</X></P>)");
}

// The read leaves <X><ExtLink URI="2"/></X> in place. Writing back under X fills that kept child
// instead of adding a new one, so link 1 and the text follow link 2.
TEST(LinkedTextStorage, AChildKeptForItsSecondLinkIsWrittenBackWithBothLinks) {
    TLinkOwner owner;
    auto parent = Parse(R"(<P><X>t<ExtLink URI="1"/><ExtLink URI="2"/></X></P>)");
    std::unique_ptr<Dravono::TLinkedText> text(DravonoImpl::ReadLinkedText(&owner, parent.get(), "X"));
    DravonoImpl::InsertLinkedText(&owner, text.get(), parent.get(), "X");
    EXPECT_EQ(Text(parent.get()), R"(<P><X><ExtLink URI="2"/><ExtLink URI="1"/>t</X></P>)");
}

// Each writer checks its owner pointer, its value pointer, its parent and a non-empty name. The
// message gives the condition, "Invalid parameter." and the function name.
TEST(LinkedTextStorage, WritersCheckTheirArguments) {
    TCatchFailedChecks checks;
    TLinkOwner owner;
    Dravono::TLinkedText text("t");
    Dravono::TLinkedTextList list;
    auto parent = Parse("<P/>");
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::InsertLinkedText(nullptr, &text, parent.get(), "X");
              }).find("LinkManager!=NULL\nInvalid parameter.\nFunction=InsertLinkedText"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::InsertLinkedText(&owner, &text, parent.get(), "");
              }).find("!ElementName.empty()\nInvalid parameter."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::InsertLinkedTextList(&owner, nullptr, parent.get(), "X");
              }).find("LinkedTextList!=NULL\nInvalid parameter.\nFunction=InsertLinkedTextList"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::InsertLinkedTextList(&owner, &list, nullptr, "X");
              }).find("ParentElement!=NULL"),
              std::string::npos);
}

} // namespace
