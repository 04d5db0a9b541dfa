/*
 * Tests for TVariableDocumentation and its TVariableDocumentationImpl. They cover the VarDoc
 * element it writes, the unknown parts of a stored element it keeps, and the change notices it
 * sends to the owning variable. Further tests cover constructor refusals, retrying a failed lazy
 * read, and storage in a dataset's documentation blocks. The owner is a TCountingVariable so that
 * notices can be counted, and elements are compared as text through Built.
 */
#include "DocPartsFixture.h"
#include "Expect.h"
#include "VariablesFixture.h"
#include "foundation/FailedCheck.h"
#include "kvtstat/docs/Keywords.h"
#include "kvtstat/variables/Universe.h"
#include "kvtstat/variables/VariableDocumentation.h"
#include "kvtstat/variables/VariableDocumentationImpl.h"
#include "kvtstat/variables/VariableImpl.h"
#include "kvtstat/docs/Version.h"

using namespace KVTstat;
using namespace DocParts;

namespace {

// A variable part that counts the documentation notices it hears.
struct TCountingVariable : AVariableImpl {
    // Uses index 0 in the fixture's dataset. Only documentation notices are counted; the other two
    // are ignored.
    explicit TCountingVariable(TDatasetImpl* dataset) : AVariableImpl(dataset, 0) {}
    void CategoriesChanged() override {}
    void DocumentationChanged() override { ++Changes; }
    void ExtendedVarInfoChanged() override {}
    int Changes = 0;
};

class TVariableDocumentationTest : public TDocPartsTest {
protected:
    // Wraps an impl that reads the parsed element; the element is released, not freed here.
    std::unique_ptr<TVariableDocumentation> Read(const std::string& xml) {
        auto element = Parse(xml);
        auto doc = std::make_unique<TVariableDocumentation>(new TVariableDocumentationImpl(&Owner, element.get()));
        (void)element.release();
        return doc;
    }
    std::unique_ptr<TVariableDocumentation> Empty() {
        return std::make_unique<TVariableDocumentation>(new TVariableDocumentationImpl(&Owner));
    }

    // Base-class members are initialized first, so DatasetImpl is ready when this owner is built.
    TCountingVariable Owner{DatasetImpl};
};

// Sets every value, in an order other than the written one.
void FillAll(TVariableDocumentation& doc) {
    doc.SetNotes(Linked("notes", "http://n"));
    doc.SetText("Text");
    doc.SetCodingInstr("coding");
    doc.SetStdCats(Linked("ISCO"));
    doc.SetStdCatsDate(MakeDate(1988));
    doc.SetEmbargo(Linked("until 2010"));
    doc.SetEmbargoDate(MakeDate(2010, 1, 31));
    TUniverse universe;
    universe.SetText(Linked("Adults"));
    doc.SetUniverse(universe);
    doc.GetKeywords().Add({"work", "", ""});
    doc.GetVersion().SetType("v2");
    doc.SetTotalResp("2000");
    doc.SetUndocCodes("99");
    doc.SetIntrvInstr("read out");
    doc.SetPostQuest("post");
    doc.SetLitQuest("How old are you?");
    doc.SetPreQuest("pre");
    doc.SetAnlysUnit("person");
    doc.SetRespUnit("respondent");
    doc.SetSecurity("open");
    doc.SetImputation("none");
}

// The text FillAll should produce: children in a fixed order unrelated to the order they were set
// in. Notes writes its link before its text, unlike Universe.
const std::string FullElement =
    "<VarDoc><Imputation>none</Imputation><Security>open</Security><RespUnit>respondent</RespUnit>"
    "<AnlysUnit>person</AnlysUnit><PreQuest>pre</PreQuest><LitQuest>How old are you?</LitQuest>"
    "<PostQuest>post</PostQuest><IntrvInstr>read out</IntrvInstr><UndocCodes>99</UndocCodes>"
    "<TotalResp>2000</TotalResp><Text>Text</Text><CodingInstr>coding</CodingInstr>"
    "<Universe IncludedInUniverse=\"true\">Adults</Universe><EmbargoDate y=\"2010\" m=\"1\" d=\"31\"/>"
    "<StdCatsDate y=\"1988\"/><Version Type=\"v2\"/><Concepts><Keywords><kw Text=\"work\"/></Keywords></Concepts>"
    "<Embargo>until 2010</Embargo><StdCats>ISCO</StdCats><Notes><ExtLink URI=\"http://n\"/>notes</Notes></VarDoc>";

TEST_F(TVariableDocumentationTest, NewDocumentationWritesItsValuesInTheFixedOrder) {
    auto doc = Empty();
    // Empty documentation writes nothing.
    EXPECT_EQ(Built(*doc), "<none>");
    FillAll(*doc);
    std::string built = Built(*doc);
    // The version's element form is its own; only its place is checked here.
    std::string version = built.substr(built.find("<Version"), built.find("<Concepts>") - built.find("<Version"));
    std::string expected = FullElement;
    // 20 is the length of <Version Type="v2"/>, which is replaced with the version text actually
    // built.
    expected.replace(expected.find("<Version Type=\"v2\"/>"), 20, version);
    EXPECT_EQ(built, expected);
    EXPECT_EQ(doc->GetText(), "Text");

    // Read back, the same element results.
    auto read = Read(built);
    EXPECT_EQ(read->GetText(), "Text");
    EXPECT_EQ(Built(*read), built);
}

TEST_F(TVariableDocumentationTest, WhatTheReadingDoesNotKnowIsKept) {
    const std::string stored =
        "<VarDoc Extra=\"1\"><Unknown><x/></Unknown><LitQuest lang=\"en\">Age?</LitQuest>"
        "<Concepts><Keywords><kw Text=\"k\"/></Keywords><Other/></Concepts><Concepts><Second/></Concepts>"
        "<EmbargoDate y=\"2004\" m=\"5\" q=\"x\"/><Embargo Kind=\"k\">e</Embargo></VarDoc>";
    // Untouched: written back as it was.
    auto untouched = Read(stored);
    // An untouched read writes the element back as stored, since the impl has not parsed it yet.
    EXPECT_EQ(Built(*untouched), Text(Parse(stored).get()));
    EXPECT_FALSE(untouched->GetImpl().IsInitialized());

    auto doc = Read(stored);
    EXPECT_EQ(doc->GetImpl().GetTextField(TVariableDocumentationImpl::LitQuest).GetValue(), "Age?");
    EXPECT_EQ(doc->GetImpl().GetEmbargoDate(), MakeDate(2004, 5));
    EXPECT_EQ(Owner.Changes, 0); // reading reports nothing
    // Once parsed, the known parts are rewritten. The Concepts holding Keywords moves last and
    // loses Other, Embargo comes before EmbargoDate, and the date loses the unknown q. Extra,
    // Unknown and the lang attribute stay.
    EXPECT_EQ(Built(*doc),
              "<VarDoc Extra=\"1\"><Unknown><x/></Unknown><LitQuest lang=\"en\">Age?</LitQuest>"
              "<Concepts><Second/></Concepts><Embargo Kind=\"k\">e</Embargo><EmbargoDate y=\"2004\" m=\"5\"/>"
              "<Concepts><Keywords><kw Text=\"k\"/></Keywords></Concepts></VarDoc>");
    // A stored date out of range reads as no date and is not written back.
    auto dated = Read("<VarDoc><StdCatsDate y=\"1600\"/><EmbargoDate y=\"2004\" m=\"2\" d=\"30\"/><Text>t</Text></VarDoc>");
    EXPECT_TRUE(dated->GetImpl().GetStdCatsDate().IsEmpty());
    EXPECT_TRUE(dated->GetImpl().GetEmbargoDate().IsEmpty());
    EXPECT_EQ(Built(*dated), "<VarDoc><Text>t</Text></VarDoc>");
    // A stored element with only an unknown attribute is content.
    EXPECT_EQ(Built(*Read("<VarDoc a=\"1\"/>")), "<VarDoc a=\"1\"/>");
}

TEST_F(TVariableDocumentationTest, NoticesAndTheBuiltElementCache) {
    auto doc = Empty();
    doc->SetText("t");
    EXPECT_EQ(Owner.Changes, 1);
    // An equal text and an empty date send no notice.
    doc->SetText("t");
    doc->SetEmbargoDate(TDate());
    EXPECT_EQ(Owner.Changes, 1);
    // A second request returns the same cached element while nothing has changed.
    XML::TElement* first = doc->GetImpl().GetElement();
    EXPECT_EQ(doc->GetImpl().GetElement(), first);
    // Linked texts and the universe notify even for an equal value.
    doc->SetNotes(TLinkedText());
    doc->SetUniverse(TUniverse());
    EXPECT_EQ(Owner.Changes, 3);
    // Adding a keyword notifies through the documentation, taking the count from 3 to 4.
    doc->GetKeywords().Add({"k", "", ""});
    EXPECT_EQ(Owner.Changes, 4);
    // The empty notes and universe write nothing, so only Text and the keyword appear.
    EXPECT_EQ(Built(*doc), "<VarDoc><Text>t</Text><Concepts><Keywords><kw Text=\"k\"/></Keywords></Concepts></VarDoc>");

    // Assignment always ends with a notice; self-assignment does nothing.
    auto copy = Empty();
    *copy = *doc;
    // Seven notices: three from the version's linked texts, one from the
    // keywords, one from each of Embargo, StdCats and Notes.
    EXPECT_EQ(Owner.Changes, 11);
    // The copy writes the same text as its source.
    EXPECT_EQ(Built(*copy), Built(*doc));
    int before = Owner.Changes;
    *copy = *copy;
    EXPECT_EQ(Owner.Changes, before);
}

TEST_F(TVariableDocumentationTest, ConstructorsRefuseWithTheirMessages) {
    auto category = Parse("<Category/>");
    struct TCase {
        AVariableImpl* Owner;
        XML::TElement* Element;
        std::string Message;
    } cases[] = {
        {nullptr, category.get(), "Owner==NULL."},
        {&Owner, nullptr, "Element==NULL."},
        {&Owner, category.get(), "Expected 'VarDoc' element, got 'Category' element."},
    };
    // Each pair is refused with EVariableDocumentationError. A null owner is reported before the
    // element's name is looked at.
    for (const TCase& c : cases)
        EXPECT_EQ(RaisedMessage<EVariableDocumentationError>(
                      [&] { TVariableDocumentationImpl impl(c.Owner, c.Element); }),
                  c.Message);
    EXPECT_EQ(RaisedMessage<EVariableDocumentationError>([&] { TVariableDocumentationImpl impl(nullptr); }),
              "Owner==NULL.");
}

TEST_F(TVariableDocumentationTest, AFailedReadLosesNothingAndIsRetried) {
    const std::string stored =
        "<VarDoc><Text>kept</Text><Universe IncludedInUniverse=\"TRUE\">u<ExtLink URI=\"x\"/></Universe></VarDoc>";
    // Reading is lazy, so the bad TRUE flag is met only at the first get.
    auto doc = Read(stored);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { doc->GetText(); }),
                  "\"TRUE\" is not a legal value for a boolean attribute.");
    EXPECT_FALSE(doc->GetImpl().IsInitialized());
    // The stored element is written as it was, still holding the ExtLink that a successful read
    // would take out of the universe.
    EXPECT_EQ(Built(*doc), Text(Parse(stored).get()));
}

// ---------------------------------------------------------------- stored in a dataset

TEST(KVTstatVariableDocumentationBlocks, DocumentationComesBackAfterSaveAndReopen) {
    TTempFolder folder;
    // AGE gets documentation; NOTE keeps none.
    std::string path = MakeDataset(folder, "vardoc.KVTstat", 2, {IntVar("AGE", 0, 99), DynamicVar("NOTE")});
    std::string written;
    {
        TDataset dataset(path, false);
        // A variable without documentation keeps no block.
        EXPECT_EQ(Built(dataset.GetVariable(1)->GetDocumentation()), "<none>");
        // A scratch dataset supplies a filled documentation object to copy into AGE.
        TDataset scratch(folder.Path("scratch.KVTstat"), 1);
        ASSERT_TRUE(scratch.AddVariables({FloatVar("X")}, true));
        FillAll(scratch.GetVariable(0)->GetDocumentation());
        dataset.GetVariable("AGE")->SetDocumentation(scratch.GetVariable(0)->GetDocumentation());
        EXPECT_EQ(StateOnDisk(path), 4);
        written = Built(dataset.GetVariable(0)->GetDocumentation());
        EXPECT_TRUE(dataset.Save());
    }
    // AGE's stored record has a non-zero documentation reference; NOTE's stays zero.
    EXPECT_GT(GetLE(StoredRecord(path, 0), Format::RecDocumentation, 4), 0u);
    EXPECT_EQ(GetLE(StoredRecord(path, 1), Format::RecDocumentation, 4), 0u);
    std::string file = TTempFolder::Read(path);
    {
        TDataset dataset(path, true);
        const TVariable* age = dataset.GetVariable(0);
        EXPECT_EQ(age->GetDocumentation().GetText(), "Text");
        EXPECT_EQ(Built(dataset.GetVariable(0)->GetDocumentation()), written);
        // The dataset is opened with true, and setting documentation on it is refused.
        EXPECT_EQ(RaisedMessage<EVariableError>(
                      [&] { dataset.GetVariable(0)->SetDocumentation(age->GetDocumentation()); }),
                  "Cannot modify a read-only dataset.");
    }
    {
        // Reading for writing and closing changes nothing.
        TDataset dataset(path, false);
        dataset.GetVariable(0)->GetDocumentation().GetText();
    }
    EXPECT_EQ(TTempFolder::Read(path), file);
    {
        // Emptied documentation loses its block.
        TDataset dataset(path, false);
        TDataset scratch(folder.Path("empty.KVTstat"), 1);
        ASSERT_TRUE(scratch.AddVariables({FloatVar("X")}, true));
        // Copying an empty documentation clears AGE's documentation.
        dataset.GetVariable(0)->SetDocumentation(scratch.GetVariable(0)->GetDocumentation());
        EXPECT_TRUE(dataset.Save());
    }
    EXPECT_EQ(GetLE(StoredRecord(path, 0), Format::RecDocumentation, 4), 0u);
    // Saving drops the block, so the file has one table fewer than before.
    EXPECT_EQ(TableCount(TTempFolder::Read(path)), TableCount(file) - 1);
}

} // namespace
