/*
 * Tests reading templates out of a written study file. Each case writes a study with StudyWriter
 * into a temporary folder, opens it as a Dravono::TStudy, and passes it to
 * TemplateIO::ReadStudyTemplates together with a field-kind source. The fixture owns the folder
 * and the file path, and WithBlock builds a study whose only named data is a templates block
 * holding the given bytes. One test walks the writer's sample document, using the edit-item
 * registry as the kind source. The others cover missing, empty, NUL-terminated and malformed
 * blocks, where nullptr means the study has no templates.
 */
#include "templates/TemplateIO.h"

#include "foundation/TempFolder.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/TemplatesDocument.h"
#include "templates/FieldKindTable.h"
#include "templates/TabItems.h"
#include "templates/TemplateEditItems.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Templates;

// Default field-kind source, used when a test passes none.
const TFieldKindTable Kinds;

class StudyTemplates : public ::testing::Test {
public:
    // Writes the study to MPath, reopens it, and returns whatever ReadStudyTemplates yields for
    // it, nullptr included.
    std::unique_ptr<TTemplates> ReadFrom(const StudyWriter::TStudy& study, const AFieldKinds& kinds = Kinds) {
        StudyWriter::Write(study, MPath);
        Dravono::TStudy opened(FileUtils::TFileName(MPath), true);
        return TemplateIO::ReadStudyTemplates(opened, kinds);
    }

    static StudyWriter::TStudy WithBlock(const std::string& data) {
        StudyWriter::TStudy study;
        study.NamedData.push_back({StudyWriter::TemplatesID, 0, 0, data});
        return study;
    }

    // MFolder is declared before MPath so that it is constructed first, because MPath's
    // initializer calls MFolder.Path.
    TTempFolder MFolder;
    std::string MPath = MFolder.Path("study.Dravono");
};

// The tab item kind of a field kind: dataset and variable fields share the
// item kinds of the study fields of the same value type.
int ItemKindOf(int fieldKind) {
    // Kinds not listed are returned unchanged, so study field kinds map to themselves. For
    // example, 22 gives 1 and 5 gives 5.
    switch (fieldKind) {
    case 19: case 22: return 1;
    case 23: return 3;
    case 20: case 24: return 4;
    case 21: case 25: return 6;
    case 26: return 18;
    case 27: return 13;
    default: return fieldKind;
    }
}

std::vector<std::string> TabNames(const TTabGroup& group) {
    std::vector<std::string> names;
    for (int i = 0; i < group.TabCount(); ++i)
        names.push_back(group.Tab(i).GetName().GetValue());
    return names;
}

// Read as the reader reads it, with the field-accessor registry.
TEST_F(StudyTemplates, TheWritersDocumentReadsBack) {
    // The edit-item registry serves as the field-kind source here, as it does in the reader.
    std::unique_ptr<TItemEditManager> registry(CreateItemEditManager());
    auto templates = ReadFrom(StudyWriter::SmallStudy(), *registry);
    ASSERT_NE(templates, nullptr);
    ASSERT_EQ(templates->Count(), 2);
    EXPECT_EQ(templates->GetDefault().GetValue(), "Standard Study Template");
    const TTemplate& standard = templates->Template(0);
    EXPECT_EQ(standard.GetName().GetValue(), "Standard Study Template");
    EXPECT_EQ(standard.GetOrganization().GetValue(), "Social Science Data Archive");
    EXPECT_EQ(standard.GetCreated().ToString(), "2004-09-15");

    EXPECT_EQ(TabNames(standard.DocDesc()), (std::vector<std::string>{"Document Citation", "Document Information"}));
    EXPECT_EQ(TabNames(standard.StudyDesc()),
              (std::vector<std::string>{"Citation", "Scope", "Methodology", "Access"}));
    EXPECT_EQ(TabNames(standard.FileDesc()), (std::vector<std::string>{"File", "Version"}));
    EXPECT_EQ(TabNames(standard.VarDesc()), (std::vector<std::string>{"Question", "Variable", "Version"}));

    // Every item kind appears, and each item has the kind of its field.
    std::set<int> kinds;
    int items = 0;
    for (const TTabGroup* group : {&standard.DocDesc(), &standard.StudyDesc(), &standard.FileDesc(), &standard.VarDesc()})
        for (int t = 0; t < group->TabCount(); ++t)
            for (int i = 0; i < group->Tab(t).ItemCount(); ++i) {
                auto item = group->Tab(t).Item(i);
                ASSERT_TRUE(registry->Contains(item->GetID())) << item->GetID();
                EXPECT_EQ(item->GetKind(), ItemKindOf(registry->GetKind(item->GetID()))) << item->GetID();
                kinds.insert(item->GetKind());
                ++items;
            }
    // The 19 distinct kinds match the 19 item classes, codes 0 to 18, listed in the TabItem kind
    // test. 79 is the item total across the four sections.
    EXPECT_EQ(kinds.size(), 19u);
    EXPECT_EQ(items, 79);

    const TTab& citation = standard.StudyDesc().Tab(0);
    auto title = citation.Item(0);
    EXPECT_EQ(title->GetID(), "StudyDescription_Citation_TitleStatement_Title");
    EXPECT_EQ(title->GetLabel().GetValue(), "Study Title");
    EXPECT_TRUE(title->IsMandatory());
    EXPECT_EQ(title->GetDescription().GetValue(), "The full title of the study as it appears on its publications.");

    const TTab& variable = standard.VarDesc().Tab(1);
    // dynamic_cast gives nullptr if the first Variable item is not a universe item, and the ASSERT
    // stops the test before that pointer is dereferenced.
    auto* universe = dynamic_cast<TUniverseItem*>(variable.Item(0).operator->());
    ASSERT_NE(universe, nullptr);
    EXPECT_EQ(universe->GetDefault().GetText().GetText(), "All respondents");
    EXPECT_TRUE(universe->GetDefault().IsIncludedInUniverse());
    EXPECT_EQ(universe->Vocabulary().Count(), 2);

    const TTab& scope = standard.StudyDesc().Tab(1);
    auto* keywords = dynamic_cast<TKeywordsItem*>(scope.Item(1).operator->());
    ASSERT_NE(keywords, nullptr);
    EXPECT_EQ(keywords->KeywordsVocabulary().GetName().GetValue(), "ELSST");
    // Walks three levels down from the second top-level keyword entry.
    EXPECT_EQ(keywords->KeywordsVocabulary().GetItem(1).GetItem(0).GetItem(0).GetValue().GetValue(), "Hospitals");
}

TEST_F(StudyTemplates, NoBlockOrNoTextMeansNoTemplates) {
    // A study with no named data at all gives nullptr.
    EXPECT_EQ(ReadFrom(StudyWriter::TStudy{}), nullptr);
    // An empty block is stored as a record that names no data block.
    EXPECT_EQ(ReadFrom(WithBlock("")), nullptr);
    // Reopens the file to confirm that the empty block was stored with a data size of zero.
    EXPECT_EQ(Dravono::TStudy(FileUtils::TFileName(MPath), true).GetProgramSpecificDataSize(StudyWriter::TemplatesID), 0);
    // The explicit length 13 keeps the leading NUL: 1 byte plus 12 for "<Templates/>". Since the
    // text ends at the first NUL, it is empty and yields nullptr.
    EXPECT_EQ(ReadFrom(WithBlock(std::string("\0<Templates/>", 13))), nullptr);
}

TEST_F(StudyTemplates, TheBlockTextEndsAtItsFirstNul) {
    // The length is 51 bytes: 43 of XML, the NUL, then 7 of "garbage". It must be given
    // explicitly, because a plain char pointer would stop at the NUL. The reader also stops there,
    // so the trailing bytes never reach the parser.
    auto templates = ReadFrom(WithBlock(std::string("<Templates><Template Name=\"A\"/></Templates>\0garbage", 51)));
    ASSERT_NE(templates, nullptr);
    EXPECT_EQ(templates->Template(0).GetName().GetValue(), "A");
}

TEST_F(StudyTemplates, AMalformedBlockIsAParseError) {
    // An unclosed root is a parse error, not a null result.
    EXPECT_THROW(ReadFrom(WithBlock("<Templates>")), TemplateIO::EParseError);
}

} // namespace
