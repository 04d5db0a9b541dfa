/*
 * These tests check the machinery shared by documentation parts. That covers the owner and element
 * checks in constructors, change notices sent to a citations manager, and reading that consumes
 * known children while keeping the rest. It also covers what counts as content, date reading and
 * writing with ReadDate and InsertDate, and the packed stored form. Parse and Text turn test
 * strings into owned elements and back. TCountingManager counts each Changed call and exposes the
 * element a citation has built.
 */
#include "DatasetFixture.h"
#include "Expect.h"
#include "foundation/XmlParser.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/docs/DocumentDescriptionImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/ProductionStatementImpl.h"
#include "kvtstat/StoredXml.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/XmlFields.h"

#include <sstream>

using namespace KVTstat;

namespace {

// The root element is released from the parsed document so it outlives that document; test XML
// that fails to parse throws runtime_error.
std::unique_ptr<XML::TElement> Parse(const std::string& text) {
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    if (!document)
        throw std::runtime_error("test XML does not parse: " + text);
    return std::unique_ptr<XML::TElement>(document->ReleaseRootElement());
}

std::string Text(const XML::TElement* element) {
    if (!element)
        return "<none>";
    std::ostringstream out;
    element->Write(out, "", true, false);
    return out.str();
}

struct TCountingManager : TCitationsManager {
    void Changed() override { ++Changes; }
    // GetElement is reachable from a TCitationsManager subclass, so this static wrapper lets the
    // tests read the element a citation built.
    static XML::TElement* ElementOf(TCitation& citation) { return GetElement(citation); }
    int Changes = 0;
};

} // namespace

TEST(KVTstatDocumentation, ConstructorsCheckOwnerThenElement) {
    TTempFolder folder;
    TDataset dataset(folder.Path("owner.KVTstat"), 1);
    // The dataset's implementation owns the two description parts, the counting manager owns the
    // citation, and that citation owns the production statement.
    TDatasetImpl* owner = &dataset.GetImpl();
    TCountingManager manager;
    TCitationImpl citation(&manager);

    // A fresh <Other/> is made for each case, so every case gets an element of its own.
    auto wrong = [] { return Parse("<Other/>"); };
    struct Case {
        std::function<void(XML::TElement*)> fromElement;
        std::function<void()> withoutOwner;
        std::string nullMessage, expectedName, function;
    };
    const Case cases[] = {
        {[&](XML::TElement* e) { TDocumentDescriptionImpl part(owner, e); },
         [] { TDocumentDescriptionImpl part(nullptr, nullptr); }, "Element==NULL", "DocDesc",
         "TDocumentDescriptionImpl::InvalidOp"},
        {[&](XML::TElement* e) { TStudyDescriptionImpl part(owner, e); },
         [] { TStudyDescriptionImpl part(nullptr, nullptr); }, "Element==NULL.", "StudyDesc",
         "TStudyDescriptionImpl::InvalidOp"},
        {[&](XML::TElement* e) { CreateCitation(&manager, e); }, [] { CreateCitation(nullptr, nullptr); },
         "Element==NULL", "Citation", "TCitationImpl::InvalidOp"},
        {[&](XML::TElement* e) { TProductionStatementImpl part(&citation, e); },
         [] { TProductionStatementImpl part(nullptr, nullptr); }, "Element==NULL", "ProdStmt",
         "TProductionStatementImpl::InvalidOp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaisedMessage<Exceptions::EException>(c.withoutOwner), "Owner==NULL.") << c.expectedName;
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), c.function);
        // Only StudyDesc's message has the trailing period among these four cases.
        EXPECT_EQ(RaisedMessage<Exceptions::EException>([&] { c.fromElement(nullptr); }), c.nullMessage);
        // A refused element stays with its caller.
        auto element = wrong();
        EXPECT_EQ(RaisedMessage<Exceptions::EException>([&] { c.fromElement(element.get()); }),
                  "Expected '" + c.expectedName + "' element, got 'Other' element.");
    }
    // The one-argument constructors throw their own class's error on a null owner.
    EXPECT_THROW(TDocumentDescriptionImpl(nullptr), EDocumentDescriptionError);
    EXPECT_THROW(TStudyDescriptionImpl(nullptr), EStudyDescriptionError);
    EXPECT_THROW(CreateCitation(nullptr), ECitationError);
    EXPECT_THROW(TProductionStatementImpl(nullptr), ECitationError);
}

TEST(KVTstatDocumentation, ChangesTravelUpOnlyWhenAValueChanges) {
    TCountingManager manager;
    // A citation created with only a manager starts empty, so it has no built element.
    auto citation = CreateCitation(&manager);
    EXPECT_FALSE(citation->HasContent());
    EXPECT_EQ(TCountingManager::ElementOf(*citation), nullptr);

    // The first real change sends exactly one Changed notice and builds the element, with the date
    // written as y, m and d attributes.
    citation->GetProductionStatement().SetProductionDate(MakeDate(2004, 3, 7));
    EXPECT_EQ(manager.Changes, 1);
    EXPECT_TRUE(citation->HasContent());
    EXPECT_EQ(Text(TCountingManager::ElementOf(*citation)),
              "<Citation><ProdStmt><ProdDate y=\"2004\" m=\"3\" d=\"7\"/></ProdStmt></Citation>");
    // Setting an equal date sends no notice, so the count stays at 1.
    citation->GetProductionStatement().SetProductionDate(MakeDate(2004, 3, 7));
    EXPECT_EQ(manager.Changes, 1);
    // A year-only date differs from 2004-03-07, so it notifies again and the rebuilt element drops
    // the m and d attributes.
    citation->GetProductionStatement().SetProductionDate(MakeDate(2004));
    EXPECT_EQ(manager.Changes, 2);
    EXPECT_EQ(Text(TCountingManager::ElementOf(*citation)),
              "<Citation><ProdStmt><ProdDate y=\"2004\"/></ProdStmt></Citation>");
    // Clearing the only value leaves no content, and the citation then holds no element at all.
    citation->GetProductionStatement().SetProductionDate(TDate());
    EXPECT_FALSE(citation->HasContent());
    EXPECT_EQ(TCountingManager::ElementOf(*citation), nullptr);
}

TEST(KVTstatDocumentation, ReadingReportsNothingAndKeepsTheRest) {
    TCountingManager manager;
    // release hands the parsed element to the citation.
    auto citation = CreateCitation(&manager, Parse("<Citation z=\"q\"><ProdStmt Copyright=\"c\">"
                                                   "<ProdDate y=\"1999\" m=\"2\"/><ProdDate y=\"2000\"/>"
                                                   "</ProdStmt><ProdStmt/></Citation>")
                                                 .release());
    // Reading the stored element sends no change notice.
    EXPECT_EQ(manager.Changes, 0);
    EXPECT_EQ(citation->GetProductionStatement().GetProductionDate(), MakeDate(1999, 2));
    // The second ProdDate and the second ProdStmt stay in the remainders, ahead of what is built.
    EXPECT_EQ(Text(TCountingManager::ElementOf(*citation)),
              "<Citation z=\"q\"><ProdStmt/><ProdStmt Copyright=\"c\"><ProdDate y=\"2000\"/>"
              "<ProdDate y=\"1999\" m=\"2\"/></ProdStmt></Citation>");
}

TEST(KVTstatDocumentation, WhatCountsAsContent) {
    TCountingManager manager;
    TCitationImpl citation(&manager);
    struct Case {
        std::string element;
        bool content;
    };
    // A comment, a processing instruction, a CDATA section holding a space, and an empty attribute
    // all count as content; line-break-only text does not.
    const Case cases[] = {
        {"<ProdStmt/>", false},
        // A date child without a year is consumed and leaves nothing.
        {"<ProdStmt><ProdDate/></ProdStmt>", false},
        // Line breaks of a stored block read as character data without text.
        {"<ProdStmt>\n  <ProdDate/>\n</ProdStmt>", false},
        {"<ProdStmt>text</ProdStmt>", true},
        {"<ProdStmt><!--note--></ProdStmt>", true},
        {"<ProdStmt><?pi data?></ProdStmt>", true},
        {"<ProdStmt><![CDATA[ ]]></ProdStmt>", true},
        {"<ProdStmt a=\"\"/>", true},
        // An empty list is read and leaves nothing; an unknown child stays.
        {"<ProdStmt><Producers/></ProdStmt>", false},
        {"<ProdStmt><Other/></ProdStmt>", true},
        {"<ProdStmt><ProdDate y=\"2001\"/></ProdStmt>", true},
    };
    for (const auto& c : cases) {
        auto element = Parse(c.element);
        // The part is built from the element and release follows, so the unique_ptr does not also
        // free the element the part was given.
        TProductionStatementImpl part(&citation, element.get());
        element.release();
        EXPECT_EQ(part.HasContent(), c.content) << c.element;
        // A part holds an element exactly when it has content.
        EXPECT_EQ(part.GetElement() != nullptr, c.content) << c.element;
    }
}

TEST(KVTstatDocumentation, ReadDate) {
    struct Case {
        std::string attributes;
        std::string date; // as ToString gives it
    };
    // 2004 is a leap year, so Feb 29 is read but Feb 30 gives an empty date. A day without a month
    // is ignored, keeping the year only. Year 1600, non-numeric text, a trailing space, a missing
    // year and month 13 all give an empty date, while a leading space is accepted.
    const Case cases[] = {
        {"y=\"2004\" m=\"2\" d=\"29\"", "2004-02-29"},
        {"y=\"2004\" m=\"2\" d=\"30\"", ""},
        {"y=\"2004\" m=\"2\"", "2004-02"},
        {"y=\"2004\" d=\"5\"", "2004"},
        {"y=\"1600\"", ""},
        {"y=\"abc\"", ""},
        {"y=\"2004 \"", ""},
        {"y=\" 2004\"", "2004"},
        {"m=\"3\"", ""},
        {"y=\"2004\" m=\"13\"", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto parent = Parse("<P><When " + c.attributes + "/><Other/></P>");
        // With true, the named child is removed even when its date is refused, while the other
        // child stays.
        EXPECT_EQ(ReadDate(*parent, "When", true).ToString(), c.date) << c.attributes;
        EXPECT_EQ(Text(parent.get()), "<P><Other/></P>") << c.attributes;
    }
    // With false, the When child is read but kept. The call without a name reads and removes the
    // child named Date, and a missing name gives an empty date.
    auto parent = Parse("<P><Date y=\"1999\"/><When y=\"2000\"/></P>");
    EXPECT_EQ(ReadDate(*parent, "When", false).ToString(), "2000");
    EXPECT_TRUE(ReadDate(*parent, "Missing", true).IsEmpty());
    EXPECT_EQ(ReadDate(*parent).ToString(), "1999");
    EXPECT_EQ(Text(parent.get()), "<P><When y=\"2000\"/></P>");
}

// An empty date inserts nothing. Children are appended in call order, only the set parts become y,
// m and d attributes, and the two-argument form uses the name Date.
TEST(KVTstatDocumentation, InsertDate) {
    XML::TElement parent(TName("P"));
    InsertDate(parent, "When", TDate());
    EXPECT_EQ(parent.GetElementCount(), 0u);
    InsertDate(parent, "When", MakeDate(2004, 3, 7));
    InsertDate(parent, "When", MakeDate(2004));
    InsertDate(parent, MakeDate(1601, 12));
    EXPECT_EQ(Text(&parent), "<P><When y=\"2004\" m=\"3\" d=\"7\"/><When y=\"2004\"/><Date y=\"1601\" m=\"12\"/></P>");
}

// The packed form adds an XML declaration and puts a newline around each child element and each
// text. ParseDocumentation reverses this, dropping those newlines, and reports a failure through
// the error string.
TEST(KVTstatDocumentation, StoredForm) {
    XML::TElement empty(TName("X"));
    std::string packed = PackDocumentation(empty);
    EXPECT_EQ(UnpackDocumentationText(packed), "<?xml version='1.0'?><X/>");
    std::string error;
    auto back = ParseDocumentation(packed, error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName().GetValue(), "X");

    auto nested = Parse("<A k=\"v\"><B>t</B><C/></A>");
    EXPECT_EQ(UnpackDocumentationText(PackDocumentation(*nested)),
              "<?xml version='1.0'?><A k=\"v\">\n<B>\nt\n</B>\n<C/>\n</A>");
    EXPECT_EQ(Text(ParseDocumentation(PackDocumentation(*nested), error).get()),
              "<A k=\"v\"><B>t</B><C/></A>");
}
