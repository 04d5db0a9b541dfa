// Pages built from the study model alone: variable information, variable
// groups, datasets and other materials, on small fixtures.

#include "OpenedStudy.h"

#include "study/Dataset.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/StudyDescription.h"
#include "study/variables/VarGroups.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Resources.h"
#include "views/DatasetPages.h"
#include "views/OtherMaterialsPages.h"
#include "views/VariablePages.h"

#include <gtest/gtest.h>

namespace {

using namespace Views;

// These must match OpenPage and ClosePage byte for byte, since whole pages are compared below.
const std::string Frame = "<font face=\"Arial Unicode MS, VERDANA, ARIAL, HELVETICA\" size=-2>\n";
const std::string FrameEnd = "</font>\n";

using StudyWriter::SysMissing;

// The "Missing values" item of a numeric variable with these slots; "" when
// the page has none.
std::string MissingItem(const StudyWriter::TNumericVariable::TMissing (&slots)[3]) {
    // Builds a one-case study with a single numeric variable numbered 1 and opens it. The result
    // is the page text between the "Missing values" heading and the next heading.
    StudyWriter::TStudy study;
    StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 1;
    auto var = std::make_shared<StudyWriter::TNumericVariable>(1, u"v");
    for (int i = 0; i < 3; ++i)
        var->Missing[i] = slots[i];
    dataset.Add(var);
    TOpenedStudy opened(study);
    std::string page = GetVarInfoAsHTML(opened.Study, 1);
    auto begin = page.find("<h5>Missing values</h5>\n");
    if (begin == std::string::npos)
        return "";
    // 24 is the length of "<h5>Missing values</h5>\n" (4 + 14 + 5 + 1), so begin lands on the
    // first value line.
    begin += 24;
    // If no heading follows, find gives npos and substr takes the rest of the page, closing tag
    // included.
    return page.substr(begin, page.find("<h5>", begin) - begin);
}

// An interval takes slots 0 and 1, joined by "..". Greater-or-equal and less-or-equal prefix their
// value with ">=" and "<=". System-missing prints as "*", and each value line ends in "<br/>\n".
TEST(VariableInformation, NumericMissingValueLines) {
    using namespace StudyWriter;
    const struct {
        TNumericVariable::TMissing Slots[3];
        std::string Lines;
    } cases[] = {
        {{{MISSING_INTERVAL, 1}, {MISSING_INTERVAL, 3}, {MISSING_DISCRETE, 9}}, "1..3<br/>\n9<br/>\n"},
        {{{MISSING_GREATER_OR_EQUAL, 100}, {}, {}}, ">=100<br/>\n"},
        {{{MISSING_LESS_OR_EQUAL, -0.5}, {MISSING_DISCRETE, SysMissing}, {MISSING_DISCRETE, 7}},
         "<=-0.5<br/>\n*<br/>\n7<br/>\n"},
        // Slot 2 counts only after slot 1.
        {{{MISSING_DISCRETE, 8}, {}, {MISSING_DISCRETE, 9}}, "8<br/>\n"},
        // Nothing without slot 0.
        {{{}, {MISSING_DISCRETE, 5}, {}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissingItem(c.Slots), c.Lines) << c.Lines;
}

// SmallStudy has two datasets, and variable 2 belongs to "people". Its decimals are unset, so the
// Decimals heading is absent while Implicit decimals shows "No".
TEST(VariableInformation, DatasetItemOnlyWithSeveralDatasetsAndUnsetDecimalsHidden) {
    TOpenedStudy two(StudyWriter::SmallStudy());
    std::string sex = GetVarInfoAsHTML(two.Study, 2);
    EXPECT_NE(sex.find("<h5>Dataset</h5>\npeople<br/>\n"), std::string::npos);
    EXPECT_EQ(sex.find("<h5>Decimals</h5>"), std::string::npos);
    EXPECT_NE(sex.find("<h5>Implicit decimals</h5>\nNo<br/>\n"), std::string::npos);

    StudyWriter::TStudy oneDataset = StudyWriter::SmallStudy();
    // Dropping the last dataset leaves one, and the page then has no Dataset item.
    oneDataset.Datasets.pop_back();
    TOpenedStudy one(oneDataset);
    EXPECT_EQ(GetVarInfoAsHTML(one.Study, 2).find("<h5>Dataset</h5>"), std::string::npos);
}

// The first group has only notes besides its type, and the page shows its type alone. The second
// group's label is escaped, with its double space becoming " &nbsp;". Its universe shows only the
// first text.
TEST(VariableGroupPage, EmptyBlocksAreLeftOut) {
    StudyWriter::TStudy study = StudyWriter::SmallStudy();
    StudyWriter::TVarGroups groups;
    StudyWriter::TVarGroupDef bare;
    bare.ID = "bare";
    // The stored type "multipleresp" is expected on the page as "multipleResp".
    bare.Type = "multipleresp";
    bare.Notes = {"", "http://example.org/notes", "Notes", ""};
    StudyWriter::TVarGroupDef labelled;
    labelled.ID = "labelled";
    labelled.Type = "other";
    labelled.Label = "Say \"hi\"  there";
    labelled.Universe = StudyWriter::TUniverse{{"Adults", "", "", ""}, "FALSE"};
    groups.Defs = {bare, labelled};
    groups.Groups = {"bare", "labelled"};
    study.VarGroups = StudyWriter::VarGroupsBlock(groups);
    TOpenedStudy opened(study);
    const Dravono::TVarGroups& read = opened.Study->GetVarGroups();
    EXPECT_EQ(GetVarGroupInfoAsHTML(*read.GetVarGroupDef(0)), Frame + "<h5>Type</h5>\nmultipleResp<br/>\n" + FrameEnd);
    EXPECT_EQ(GetVarGroupInfoAsHTML(*read.GetVarGroupDef(1)),
              Frame + "<h5>Type</h5>\nother<br/>\n<h5>Label</h5>\nSay &quot;hi&quot; &nbsp;there<br/>\n"
                      "<h5>Universe</h5>\nAdults<br/>\n" + FrameEnd);
}

// A dataset with no variables and no cases still lists both counts, as 0.
TEST(DatasetPage, DatasetWithoutCases) {
    StudyWriter::TStudy study;
    study.Datasets.emplace_back();
    TOpenedStudy opened(study);
    EXPECT_EQ(GetDatasetInfoAsHTML(opened.Study->GetDatasetAtIndex(0)),
              Frame + "<h5>Variable count</h5>\n0<br/>\n<h5>Case count</h5>\n0<br/>\n" + FrameEnd);
}

// A material's URI is shown with "&" escaped, and a material with no fields gives only the frame.
// The list page ends each entry with an extra "<br/>\n". The study-materials page heads the
// sections present in the XML. The Title entity is read as "<" and re-escaped, while ">" stays as
// is.
TEST(OtherMaterialsPages, EntriesListsAndTheFourSections) {
    StudyWriter::TStudy study = StudyWriter::SmallStudy();
    study.OtherMaterials = StudyWriter::XmlTextBlock(R"(<OtherMaterials>
        <OtherMaterial URI="http://example.org/a?x=1&amp;y=2"/>
        <OtherMaterial/>
      </OtherMaterials>)");
    study.StudyDescription = StudyWriter::XmlTextBlock(R"(<StudyDesc><OtherStudyMaterials>
        <RelatedStudies><OtherMaterials Note="kept"/></RelatedStudies>
        <References><OtherMaterials><OtherMaterial Title="T &lt;1&gt;"><Notes>n</Notes></OtherMaterial></OtherMaterials></References>
      </OtherStudyMaterials></StudyDesc>)");
    TOpenedStudy opened(study);
    const Dravono::TOtherMaterials& own = opened.Study->GetOtherMaterials();
    EXPECT_EQ(GetOtherMaterialAsHTML(own.Get(0)),
              Frame + "<h5>URI</h5>\nhttp://example.org/a?x=1&amp;y=2<br/>\n" + FrameEnd);
    EXPECT_EQ(GetOtherMaterialAsHTML(own.Get(1)), Frame + FrameEnd);
    EXPECT_EQ(GetOtherMaterialsAsHTML(own),
              Frame + "<h5>URI</h5>\nhttp://example.org/a?x=1&amp;y=2<br/>\n<br/>\n<br/>\n" + FrameEnd);
    EXPECT_EQ(GetOtherStudyMaterialsAsHTML(opened.Study->GetStudyDescription().GetOtherStudyMaterials()),
              Frame + "<h3>Related Studies</h3>\n<h3>References</h3>\n<h5>Title</h5>\nT &lt;1><br/>\n"
                      "<h5>Notes</h5>\nn<br/>\n<br/>\n" + FrameEnd);
}

} // namespace
