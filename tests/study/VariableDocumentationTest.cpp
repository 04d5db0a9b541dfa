/*
 * Tests how a variable's VarDoc documentation block is read from a written study and written back.
 * Each test writes a one-dataset study whose single variable carries a given XML block, reopens
 * it, and checks the getters, the element the documentation would write back (rendered as one line
 * by Built), and the study-wide modified flag. A block that is never read is handed back as
 * stored, while a parsed one is rebuilt with known fields in a fixed order and unknown parts kept
 * in front. Setters store the value first and then notify the study. On the opened file that
 * notice raises EFileError, so the tests expect the throw and then check the stored value and the
 * flag.
 */
#include "VariableFixture.h"
#include "foundation/File.h"
#include "study/StudyImpl.h"
#include "study/variables/Universe.h"
#include "study/variables/VariableDocumentation.h"
#include "study/variables/VariableDocumentationImpl.h"
#include "study/variables/VariableImpl.h"

#include <gtest/gtest.h>

using Dravono::TLinkedText;
using Dravono::TVariableDocumentation;

namespace {

// Shows the impl's current element, whether that is the block as stored or the one rebuilt after
// parsing.
std::string Built(TVariableDocumentation& documentation) { return Line(documentation.GetImpl()->GetElement()); }

// Month and day are set only when positive, so the defaults of -1 give a date with just a year,
// and DateOf(y, m) gives one with no day.
Utils::TDate DateOf(int year, int month = -1, int day = -1) {
    Utils::TDate date;
    date.SetYear(year);
    if (month > 0)
        date.SetMonth(month);
    if (day > 0)
        date.SetDay(day);
    return date;
}

} // namespace

class VariableDocumentationTest : public VariableTest {
public:
    // Variable 0 carries the VarDoc element of the text (none for ""); the study stays open.
    TVariableDocumentation& Documentation(const std::string& xml) {
        // No cases are written, since only the variable record and its documentation matter here.
        TWriterStudy study = OneDataset(0);
        auto& variable = Data(study).Add(Numeric(1, u"Q1"));
        // An empty text means no Documentation block at all, which differs from an empty VarDoc
        // element.
        if (!xml.empty())
            variable.Documentation = StudyWriter::XmlBlock(xml);
        return WriteAndOpen(study).GetVarAtIndex(0).GetDocumentation();
    }
    bool DocumentationModified() const { return MStudy->GetImpl().IsDocumentationModified(); }
};

// Fields are stored in an order unlike the one they are written back in, so the built string shows
// that output order depends only on the field, not on the input.
TEST_F(VariableDocumentationTest, EveryFieldIsReadAndWrittenBackInItsOrder) {
    const char* stored = R"(<VarDoc>
        <Notes>Checked twice<ExtLink URI="http://notes" Title="Notes"/></Notes>
        <StdCats>ISCO-88</StdCats>
        <Embargo><ExtLink URI="http://embargo"/>Until the report</Embargo>
        <Concepts><Keywords><kw Text="income" Vocab="ELSST"/><kw Text="work"/></Keywords></Concepts>
        <Version Type="minor"><Text>Second wave</Text></Version>
        <StdCatsDate y="1988"/>
        <EmbargoDate y="2004" m="3" d="7"/>
        <Universe IncludedInUniverse="FALSE">Persons under 16<ExtLink URI="http://universe"/></Universe>
        <CodingInstr>Code the main job</CodingInstr>
        <Text>Free text</Text>
        <TotalResp>1200</TotalResp>
        <UndocCodes>99</UndocCodes>
        <IntrvInstr>Read slowly</IntrvInstr>
        <PostQuest>After</PostQuest>
        <LitQuest>What is your income?</LitQuest>
        <PreQuest>Before</PreQuest>
        <AnlysUnit>Person</AnlysUnit>
        <RespUnit>Household</RespUnit>
        <Security>Public</Security>
        <Imputation>None</Imputation>
      </VarDoc>)";
    TVariableDocumentation& documentation = Documentation(stored);
    EXPECT_EQ(documentation.GetImputation().GetValue(), "None");
    EXPECT_EQ(documentation.GetSecurity().GetValue(), "Public");
    EXPECT_EQ(documentation.GetRespUnit().GetValue(), "Household");
    EXPECT_EQ(documentation.GetAnlysUnit().GetValue(), "Person");
    EXPECT_EQ(documentation.GetPreQuest().GetValue(), "Before");
    EXPECT_EQ(documentation.GetLitQuest().GetValue(), "What is your income?");
    EXPECT_EQ(documentation.GetPostQuest().GetValue(), "After");
    EXPECT_EQ(documentation.GetIntrvInstr().GetValue(), "Read slowly");
    EXPECT_EQ(documentation.GetUndocCodes().GetValue(), "99");
    EXPECT_EQ(documentation.GetTotalResp().GetValue(), "1200");
    EXPECT_EQ(documentation.GetText().GetValue(), "Free text");
    EXPECT_EQ(documentation.GetCodingInstr().GetValue(), "Code the main job");
    // The y, m and d attributes are printed zero-padded as year-month-day; StdCatsDate has only y
    // and prints as just the year.
    EXPECT_EQ(documentation.GetEmbargoDate().ToString(), "2004-03-07");
    EXPECT_EQ(documentation.GetStdCatsDate().ToString(), "1988");
    EXPECT_EQ(documentation.GetUniverse().GetText().GetText().GetValue(), "Persons under 16");
    // The attribute value "FALSE" reads as not included.
    EXPECT_FALSE(documentation.GetUniverse().IsIncludedInUniverse());
    EXPECT_EQ(documentation.GetVersion().GetType().GetValue(), "minor");
    EXPECT_EQ(documentation.GetVersion().GetText().GetText().GetValue(), "Second wave");
    // ASSERT rather than EXPECT, so Get(0) is never called on an empty list.
    ASSERT_EQ(documentation.GetKeywords().Count(), 2);
    EXPECT_EQ(documentation.GetKeywords().Get(0).Vocab.GetValue(), "ELSST");
    EXPECT_EQ(documentation.GetEmbargo().GetText().GetValue(), "Until the report");
    EXPECT_TRUE(documentation.GetEmbargo().GetLink().HasContent());
    EXPECT_EQ(documentation.GetStdCats().GetText().GetValue(), "ISCO-88");
    EXPECT_EQ(documentation.GetNotes().GetText().GetValue(), "Checked twice");

    // Rebuilt order runs from Imputation to Notes. Notes moves its ExtLink in front of its text,
    // Universe keeps text before link, and Embargo keeps link before text.
    EXPECT_EQ(Built(documentation),
              "<VarDoc><Imputation>None</Imputation><Security>Public</Security><RespUnit>Household</RespUnit>"
              "<AnlysUnit>Person</AnlysUnit><PreQuest>Before</PreQuest><LitQuest>What is your income?</LitQuest>"
              "<PostQuest>After</PostQuest><IntrvInstr>Read slowly</IntrvInstr><UndocCodes>99</UndocCodes>"
              "<TotalResp>1200</TotalResp><Text>Free text</Text><CodingInstr>Code the main job</CodingInstr>"
              "<Universe IncludedInUniverse=\"FALSE\">Persons under 16<ExtLink URI=\"http://universe\"/></Universe>"
              "<EmbargoDate y=\"2004\" m=\"3\" d=\"7\"/><StdCatsDate y=\"1988\"/>"
              "<Version Type=\"minor\"><Text>Second wave</Text></Version>"
              "<Concepts><Keywords><kw Text=\"income\" Vocab=\"ELSST\"/><kw Text=\"work\"/></Keywords></Concepts>"
              "<Embargo><ExtLink URI=\"http://embargo\"/>Until the report</Embargo><StdCats>ISCO-88</StdCats>"
              "<Notes><ExtLink URI=\"http://notes\" Title=\"Notes\"/>Checked twice</Notes></VarDoc>");
    // Reading every field and building the element back does not count as a change.
    EXPECT_FALSE(DocumentationModified());
}

// Unknown attributes and children of VarDoc survive and are placed before the known fields. A
// known child keeps its own attributes, but an unknown child inside Concepts is dropped.
TEST_F(VariableDocumentationTest, WhatReadingDoesNotKnowStaysAndComesFirst) {
    TVariableDocumentation& documentation = Documentation(R"(<VarDoc Origin="archive">
        <PreQuest Lang="en">Before</PreQuest>
        <Comment>kept</Comment>
        <Concepts><Keywords><kw Text="age"/></Keywords><Other/></Concepts>
      </VarDoc>)");
    EXPECT_EQ(documentation.GetPreQuest().GetValue(), "Before");
    EXPECT_EQ(documentation.GetKeywords().Count(), 1);
    // The PreQuest child keeps its attribute and gets its text back; the
    // other child of Concepts is not kept.
    EXPECT_EQ(Built(documentation),
              "<VarDoc Origin=\"archive\"><PreQuest Lang=\"en\">Before</PreQuest><Comment>kept</Comment>"
              "<Concepts><Keywords><kw Text=\"age\"/></Keywords></Concepts></VarDoc>");

    // With only one field stored, the others read as defaults: empty text, a date without a year,
    // and a universe that counts as included. The whitespace between children is not kept.
    TVariableDocumentation& single = Documentation("<VarDoc>\n<LitQuest>Only this</LitQuest>\n</VarDoc>");
    EXPECT_EQ(single.GetLitQuest().GetValue(), "Only this");
    EXPECT_EQ(single.GetPreQuest().GetValue(), "");
    EXPECT_FALSE(single.GetEmbargoDate().HasYear());
    EXPECT_TRUE(single.GetUniverse().IsIncludedInUniverse());
    EXPECT_EQ(Built(single), "<VarDoc><LitQuest>Only this</LitQuest></VarDoc>");
}

// Never parsed, the block is written back as stored, with the unknown Zzz still first, and the
// impl stays uninitialized.
TEST_F(VariableDocumentationTest, DocumentationNeverReadIsWrittenBackUnchanged) {
    TVariableDocumentation& unread = Documentation("<VarDoc><Zzz a=\"1\"/><LitQuest>Q</LitQuest></VarDoc>");
    EXPECT_TRUE(unread.GetImpl()->HasContent());
    EXPECT_EQ(Built(unread), "<VarDoc><Zzz a=\"1\"/><LitQuest>Q</LitQuest></VarDoc>");
    EXPECT_FALSE(unread.GetImpl()->IsInitialized());

    // A VarDoc holding only whitespace counts as having no content, just as if there were no
    // block.
    TVariableDocumentation& empty = Documentation("<VarDoc>\n</VarDoc>");
    EXPECT_FALSE(empty.GetImpl()->HasContent());
    EXPECT_EQ(empty.GetImpl()->GetElement(), nullptr);
}

// Setting PreQuest to its stored text and EmbargoDate to an empty date when none was stored leaves
// both values unchanged, so the study is not told.
TEST_F(VariableDocumentationTest, SettersNotifyTheStudyOnlyWhenAValueDiffers) {
    TVariableDocumentation& documentation = Documentation("<VarDoc><PreQuest>Before</PreQuest></VarDoc>");
    documentation.SetPreQuest(TUnicode("Before"));
    documentation.SetEmbargoDate(Utils::TDate());
    EXPECT_FALSE(DocumentationModified());
    // The first change makes the study record its status, which the read-only
    // file refuses after the value is stored.
    EXPECT_THROW(documentation.SetStdCatsDate(DateOf(2001, 5)), FileUtils::EFileError);
    EXPECT_TRUE(DocumentationModified());
    EXPECT_EQ(documentation.GetStdCatsDate().ToString(), "2001-05");

    // A universe, a linked text or keywords always notify, also when equal.
    TVariableDocumentation& other = Documentation("");
    // An empty universe on a variable with no documentation still notifies, and so it throws.
    EXPECT_THROW(other.SetUniverse(Dravono::TUniverse()), FileUtils::EFileError);
    EXPECT_TRUE(DocumentationModified());
    TVariableDocumentation& third = Documentation("");
    EXPECT_THROW(third.SetNotes(TLinkedText()), FileUtils::EFileError);
    EXPECT_TRUE(DocumentationModified());
}

// Fresh documentation has no element until a value with content is set, and an excluded universe
// counts as content.
TEST_F(VariableDocumentationTest, NewDocumentationWritesNothingUntilItHasContent) {
    TVariableDocumentation& documentation = Documentation("");
    EXPECT_EQ(documentation.GetLitQuest().GetValue(), "");
    EXPECT_FALSE(documentation.GetImpl()->HasContent());
    EXPECT_EQ(documentation.GetImpl()->GetElement(), nullptr);
    Dravono::TUniverse excluded;
    excluded.SetIncludedInUniverse(false);
    EXPECT_THROW(documentation.SetUniverse(excluded), FileUtils::EFileError);
    EXPECT_TRUE(documentation.GetImpl()->HasContent());
    // Only the attribute that differs from the default is written; the universe has no text.
    EXPECT_EQ(Built(documentation), "<VarDoc><Universe IncludedInUniverse=\"FALSE\"/></VarDoc>");
    // A change drops the element built before it.
    documentation.SetText(TUnicode("Note"));
    EXPECT_EQ(Built(documentation),
              "<VarDoc><Text>Note</Text><Universe IncludedInUniverse=\"FALSE\"/></VarDoc>");
}

// Lowercase "true" is refused where "FALSE" elsewhere is read. Because the whole block is parsed
// at once, a getter for an unrelated field fails too, and it fails again on each later read.
TEST_F(VariableDocumentationTest, AStoredValueThatIsNotLegalFailsEveryReadAndLosesNothing) {
    TVariableDocumentation& documentation =
        Documentation("<VarDoc><LitQuest>Kept</LitQuest><Universe IncludedInUniverse=\"true\">All</Universe></VarDoc>");
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(InvalidFileMessage([&] { documentation.GetLitQuest(); }),
                  "\"true\" is not a legal value for a boolean attribute.");
    // A failed parse leaves nothing half-read, and the stored element is written back unchanged.
    EXPECT_FALSE(documentation.GetImpl()->IsInitialized());
    EXPECT_EQ(Built(documentation),
              "<VarDoc><LitQuest>Kept</LitQuest><Universe IncludedInUniverse=\"true\">All</Universe></VarDoc>");
}

TEST_F(VariableDocumentationTest, TheDocumentationBlockIsReadOnceAndMustBeAVarDoc) {
    TWriterStudy study = OneDataset(0);
    Data(study).Add(Numeric(1, u"Q1")).Documentation = StudyWriter::XmlBlock("<VarDoc><Text>T</Text></VarDoc>");
    Data(study).Add(Numeric(2, u"Q2")).Documentation = StudyWriter::XmlBlock("<Categories/>");
    Data(study).Add(Numeric(3, u"Q3")).Documentation = StudyWriter::TBlock::CompressedText("<VarDoc>");
    Dravono::TDataset& dataset = WriteAndOpen(study);
    // The same object comes back on both calls, so the block is turned into documentation only
    // once.
    EXPECT_EQ(&dataset.GetVarAtIndex(0).GetDocumentation(), &dataset.GetVarAtIndex(0).GetDocumentation());
    EXPECT_EQ(InvalidFileMessage([&] { dataset.GetVarAtIndex(1).GetDocumentation(); }),
              "Expected 'VarDoc' element, got 'Categories' element.");
    std::string message = InvalidFileMessage([&] { dataset.GetVarAtIndex(2).GetDocumentation(); });
    // rfind at position 0 tests that the message starts with this text; the ID that follows is not
    // compared.
    EXPECT_EQ(message.rfind("Failed parsing XML structure for ID=", 0), 0u) << message;
}
