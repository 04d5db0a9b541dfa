/*
 * Tests linked texts, which pair a text with an ExtLink element, lists of them, and the XmlFields
 * helpers that move texts, attributes and flags between XML elements and these values. A
 * TCountingLinks owner counts change notices in Changes, and most steps check that count and the
 * XML that Text serializes after a write. Reading takes what it reads out of the source element
 * but keeps in place a child that still holds something else; writing fills such a child again or
 * adds a new one. Errors are checked through their message and, where recorded, the function that
 * raised them.
 */
#include "DocParts.h"
#include "Expect.h"
#include "foundation/FailedCheck.h"
#include "kvtstat/Errors.h"
#include "kvtstat/XmlFields.h"

using namespace KVTstat;
using namespace DocParts;

namespace {

// A link manager that writes a linked text through the module's routine.
std::string Written(TCountingLinks& owner, const TLinkedText& text, const std::string& parent = "<P/>") {
    // A new parent is parsed on every call, so repeated writes of the same text never pile up
    // children.
    auto element = Parse(parent);
    InsertLinkedText(&owner, &text, element.get(), "T");
    return Text(element.get());
}

TEST(KVTstatLinks, SettersWriteAttributesInTheOrderFirstGivenAndNotifyOnlyForNewValues) {
    TCountingLinks owner;
    auto text = CreateLinkedText(&owner);
    TLink& link = text->GetLink();
    // On a fresh link an empty title is no change, so it gives no notice and no content. Repeating
    // the URI below sends no notice either, so the three distinct setters give three notices.
    link.SetTitle("");
    EXPECT_EQ(owner.Changes, 0);
    EXPECT_FALSE(link.HasContent());
    link.SetTitle("t");
    link.SetRole("r");
    link.SetURI("u");
    link.SetURI("u");
    EXPECT_EQ(owner.Changes, 3);
    EXPECT_EQ(Written(owner, *text), "<P><T><ExtLink Title=\"t\" Role=\"r\" URI=\"u\"/></T></P>");
    // The emptied role drops its attribute, while the new title keeps the first place it was
    // given.
    link.SetRole("");
    link.SetTitle("t2");
    EXPECT_EQ(owner.Changes, 5);
    EXPECT_EQ(Written(owner, *text), "<P><T><ExtLink Title=\"t2\" URI=\"u\"/></T></P>");
}

TEST(KVTstatLinks, ALinkReadFromAFileKeepsItsElementAndStartsWithEmptyHeldValues) {
    TCountingLinks owner;
    auto element = Parse("<P><T>abc<ExtLink Title=\"old\" X=\"1\"><!--c--></ExtLink></T></P>");
    // Reading removes the T child whole. The link keeps its element, so the unknown attribute X
    // and the comment survive into the write, with the link placed before the text.
    auto text = ReadLinkedText(&owner, *element, "T");
    EXPECT_EQ(Text(element.get()), "<P/>");
    EXPECT_EQ(text->GetText().GetValue(), "abc");
    EXPECT_EQ(owner.Changes, 1); // the text, set while reading
    // The held title is empty, so an empty title changes nothing.
    text->GetLink().SetTitle("");
    EXPECT_EQ(owner.Changes, 1);
    text->GetLink().SetTitle("new");
    EXPECT_EQ(owner.Changes, 2);
    EXPECT_EQ(Written(owner, *text), "<P><T><ExtLink Title=\"new\" X=\"1\"><!--c--></ExtLink>abc</T></P>");
}

TEST(KVTstatLinks, AssignmentSendsOneNoticeAndCopiesAreStandAlone) {
    TCountingLinks owner;
    auto text = CreateLinkedText(&owner);
    TLinkedText value = Linked("v", "u");
    *text = value;
    EXPECT_EQ(owner.Changes, 1);
    *text = value; // equal: still one notice
    EXPECT_EQ(owner.Changes, 2);
    *text = *text;
    EXPECT_EQ(owner.Changes, 2);

    // The copy's setters reach neither the owner nor the original.
    TLinkedText copy(*text);
    copy.SetText("other");
    copy.GetLink().SetURI("elsewhere");
    EXPECT_EQ(owner.Changes, 2);
    EXPECT_EQ(text->GetText().GetValue(), "v");
    EXPECT_EQ(Written(owner, *text), "<P><T><ExtLink URI=\"u\"/>v</T></P>");

    // A text of blanks has content; a link holding only a comment too.
    EXPECT_TRUE(Linked("  ").HasContent());
    EXPECT_FALSE(TLinkedText().HasContent());
    auto commented = Parse("<P><T><ExtLink><!--c--></ExtLink></T></P>");
    EXPECT_TRUE(ReadLinkedText(&owner, *commented, "T")->HasContent());
}

TEST(KVTstatLinks, FactoriesRefuseAMissingOwnerOrAWrongElement) {
    TCountingLinks owner;
    // GetLastExceptionInfo names the function that raised, here the impl's InvalidOp.
    EXPECT_EQ(RaisedMessage<ELinkError>([] { CreateLinkedText(nullptr); }), "Owner==NULL.");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TLinkedTextImpl::InvalidOp");
    EXPECT_EQ(RaisedMessage<ELinkError>([] { CreateLink(nullptr); }), "Owner==NULL.");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TLinkImpl::InvalidOp");
    EXPECT_EQ(RaisedMessage<ELinkError>([&] { CreateLink(&owner, nullptr); }), "Element==NULL");
    auto wrong = Parse("<Link/>");
    EXPECT_EQ(RaisedMessage<ELinkError>([&] { CreateLinkedText(&owner, wrong.get()); }),
              "Expected 'ExtLink' element, got 'Link' element.");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TLinkImpl::InvalidOp");
}

TEST(KVTstatLinkedTextLists, AddReadAssignAndIndexes) {
    TCountingLinks owner;
    auto list = CreateLinkedTextList(&owner);
    list->Add(Linked("a", "u"));
    EXPECT_EQ(owner.Changes, 2); // the item's link, then the list
    list->Add(TLinkedText());
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(list->HasContent());
    // Both -1 and the count itself are refused, and the failed Get leaves the list as it was.
    for (int index : {-1, 2}) {
        EXPECT_EQ(RaisedMessage<ELinkedTextListError>([&] { list->Get(index); }),
                  "Index(" + std::to_string(index) + ") out of bounds.");
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TLinkedTextListImpl::InvalidOp");
    }
    EXPECT_EQ(list->Count(), 2);

    // Written: text first, then the link; items without content are skipped.
    auto parent = Parse("<P><I>kept</I></P>");
    InsertLinkedTextList(&owner, list.get(), parent.get(), "I");
    EXPECT_EQ(Text(parent.get()), "<P><I>kept</I><I>a<ExtLink URI=\"u\"/></I></P>");

    // Reading takes every child of the name and removes them, whatever else they held.
    auto element = Parse("<P><I x=\"1\">one</I><O/><I><ExtLink URI=\"v\"/></I><I/></P>");
    int before = owner.Changes;
    auto read = CreateLinkedTextList(&owner, *element, "I");
    EXPECT_EQ(owner.Changes - before, 1); // one non-empty text
    EXPECT_EQ(Text(element.get()), "<P><O/></P>");
    ASSERT_EQ(read->Count(), 3);
    EXPECT_EQ(read->Get(0).GetText().GetValue(), "one");
    EXPECT_TRUE(read->Get(1).GetLink().HasContent());
    EXPECT_FALSE(read->Get(2).HasContent());

    // Assigning an empty list empties without a notice; copies are stand-alone.
    TLinkedTextList copy(*read);
    before = owner.Changes;
    *read = TLinkedTextList();
    EXPECT_EQ(owner.Changes, before);
    EXPECT_EQ(read->Count(), 0);
    // Editing the copy notifies nobody, so the copy is not tied to the owner.
    copy.Get(0).SetText("changed");
    EXPECT_EQ(owner.Changes, before);
    *read = copy;
    EXPECT_EQ(read->Get(0).GetText().GetValue(), "changed");
    EXPECT_EQ(owner.Changes, before + 6); // per item: its link and the list
}

TEST(KVTstatXmlFields, LinkedTextsReadAndWriteInPlace) {
    TCountingLinks owner;
    // A child that keeps something of its own stays where it is and is filled again there.
    auto element = Parse("<E><T k=\"1\">abc<ExtLink URI=\"u\"/></T><T>second</T><After/></E>");
    // The first T keeps its attribute k and is emptied in place; the second T is left for another
    // read.
    auto text = ReadLinkedText(&owner, *element, "T");
    EXPECT_EQ(Text(element.get()), "<E><T k=\"1\"/><T>second</T><After/></E>");
    InsertLinkedText(&owner, text.get(), element.get(), "T");
    EXPECT_EQ(Text(element.get()), "<E><T k=\"1\"><ExtLink URI=\"u\"/>abc</T><T>second</T><After/></E>");

    // Nothing to read gives an empty text; nothing to write writes nothing.
    auto empty = ReadLinkedText(&owner, *element, "Missing");
    EXPECT_FALSE(empty->HasContent());
    EXPECT_EQ(Written(owner, *empty), "<P/>");
    // release() hands the raw element over and stops the unique_ptr from deleting it. A text with
    // a link and no words is still written.
    EXPECT_EQ(Written(owner, *CreateLinkedText(&owner, Parse("<ExtLink URI=\"x\"/>").release())),
              "<P><T><ExtLink URI=\"x\"/></T></P>");
}

TEST(KVTstatXmlFields, TextsAttributesAndFlags) {
    auto element = Parse("<E a=\"1\" b=\"2\" F1=\"FALSE\" F2=\"false\"><D><!--c-->text</D><N>n</N></E>");
    // Reading skips the comment in D and leaves it there, takes N away whole, and removes each
    // attribute it reads, so only b is left at the end.
    EXPECT_EQ(ReadElementText(*element, "D").GetValue(), "text");
    EXPECT_EQ(ReadElementText(*element, "N").GetValue(), "n");
    EXPECT_EQ(ReadElementText(*element, "Missing").GetValue(), "");
    EXPECT_EQ(ReadAttribute(*element, "a").GetValue(), "1");
    // The second read of a finds nothing, because the first read removed it.
    EXPECT_EQ(ReadAttribute(*element, "a").GetValue(), "");
    EXPECT_FALSE(ReadFlagAttribute(*element, "F1", true));
    EXPECT_TRUE(ReadFlagAttribute(*element, "F2", false));
    EXPECT_FALSE(ReadFlagAttribute(*element, "F3", false));
    EXPECT_EQ(Text(element.get()), "<E b=\"2\"><D><!--c--></D></E>");

    // An empty value removes; another replaces in place or appends.
    element->AddAttribute(TName("c"), TAttributeValue("3"));
    // Attribute b is replaced where it stands and d is appended. The empty value removes c, and an
    // empty value for an absent name does nothing.
    InsertAttribute(*element, "b", "22");
    InsertAttribute(*element, "d", "4");
    InsertAttribute(*element, "c", "");
    InsertAttribute(*element, "missing", "");
    InsertElementText("", *element, "D");
    InsertElementText("x", *element, "D");
    InsertElementText("y", *element, "New");
    EXPECT_EQ(Text(element.get()), "<E b=\"22\" d=\"4\"><D><!--c-->x</D><New>y</New></E>");
}

TEST(KVTstatXmlFields, BooleanAttributes) {
    // Only the exact lowercase words are accepted. Changed case, digits, an empty text and a
    // leading blank are all refused with the same message.
    EXPECT_TRUE(AttributeToBool("true"));
    EXPECT_FALSE(AttributeToBool("false"));
    EXPECT_EQ(BoolToAttribute(true), "true");
    EXPECT_EQ(BoolToAttribute(false), "false");
    for (std::string text : {"TRUE", "False", "1", "", " true"}) {
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { AttributeToBool(text); }),
                  "\"" + text + "\" is not a legal value for a boolean attribute.");
    }
}

TEST(KVTstatXmlFields, WritersRefuseMissingArgumentsAsFailedChecks) {
    TCatchFailedChecks checks;
    TCountingLinks owner;
    TLinkedText text = Linked("t");
    TLinkedTextList list;
    XML::TElement parent(TName("P"));
    // Each missing pointer or empty name fails a check whose text contains the condition, and none
    // of the refused calls adds content to the parent.
    EXPECT_NE(FailedCheckText([&] { InsertLinkedText(nullptr, &text, &parent, "T"); }).find("LinkManager!=NULL"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { InsertLinkedText(&owner, nullptr, &parent, "T"); }).find("LinkedText!=NULL"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { InsertLinkedText(&owner, &text, nullptr, "T"); }).find("ParentElement!=NULL"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { InsertLinkedText(&owner, &text, &parent, ""); }).find("!ElementName.empty()"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { InsertLinkedTextList(&owner, nullptr, &parent, "T"); })
                  .find("LinkedTextList!=NULL"),
              std::string::npos);
    EXPECT_EQ(parent.GetContentCount(), 0u);
}

} // namespace
