/*
 * Writes a study with StudyWriter, reads it back as a Dravono::TStudy together with its templates,
 * then runs TStudyTreeBuilder into a QTreeWidget and a TNodeMap. Dump renders the tree as indented
 * captions with the node type taken from the map, and Find reaches one item by its caption path so
 * that its mapped properties can be checked. Tests() supplies the content predicates the builder
 * consults, which decide which tabs count as having content. The cases cover the full tree with
 * groups and resources that reach themselves again, a study without templates, a stop request,
 * running out of address space, and sections or studies that have no content.
 */
#include "ReaderFixture.h"

#include "foundation/NodeMap.h"
#include "foundation/StopRequest.h"
#include "reader/StudyNodes.h"
#include "reader/StudyTreeBuilder.h"
#include "study/Study.h"
#include "study/resources/ExternalResources.h"
#include "studywriter/Documentation.h"
#include "studywriter/Kinds.h"
#include "studywriter/Resources.h"
#include "studywriter/TemplatesDocument.h"
#include "templates/TemplateEditItems.h"
#include "templates/TemplateIO.h"
#include "templates/Templates.h"

#include <QTreeWidget>

#include <fstream>
#include <memory>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace StudyWriter;

// The ASCII name is widened byte by byte to UTF-16, and every variable gets the same two values.
std::shared_ptr<TNumericVariable> Numeric(std::uint32_t id, const std::string& name, const std::string& label) {
    auto variable = std::make_shared<TNumericVariable>(id, std::u16string(name.begin(), name.end()));
    variable->Label = label;
    variable->SetValues({1, 2});
    return variable;
}

// Two datasets (the second without variables or a file name), full documentation with both
// templates documents, variable groups and external resources that each
// reach themselves again, and other materials of which one has no title.
StudyWriter::TStudy TreeStudy() {
    StudyWriter::TStudy study;
    StudyWriter::TDataset& people = study.Datasets.emplace_back();
    people.ID = 1;
    people.CaseCount = 2;
    people.Add(Numeric(1, "age", "Age in years"));
    people.Add(Numeric(2, "sex", "Sex"));
    people.Add(Numeric(3, "q3", ""));
    // The second dataset gets only ID 7, with no variables, so the tree shows it as "Dataset 7"
    // with no children.
    study.Datasets.emplace_back().ID = 7;
    AddFullDocumentation(study);
    study.Datasets[0].FileDescription = FullFileDescription("people.dat");
    study.Datasets[1].FileDescription = FullFileDescription("");
    study.OtherMaterials = XmlTextBlock("<OtherMaterials><OtherMaterial Title=\"Printed codebook\"/>"
                                        "<OtherMaterial URI=\"http://example.org/x\"/></OtherMaterials>");

    TVarGroups groups;
    TVarGroupDef person;
    person.ID = "person";
    person.Label = "Person";
    person.Vars = {"1", "77"}; // 77: no dataset holds it
    // Person and economy list each other, a cycle the builder must cut: the dump shows Person
    // again under Economy, but with no children below it.
    person.Groups = {"economy"};
    TVarGroupDef economy;
    economy.ID = "economy";
    economy.Label = "Economy";
    economy.Vars = {"3"};
    economy.Groups = {"person"};
    groups.Defs = {person, economy};
    // Only person is a top-level group, so economy appears only nested beneath it.
    groups.Groups = {"person"};
    study.VarGroups = VarGroupsBlock(groups);

    TExternalResources resources;
    // The instruments group lists itself among its own groups and holds q and codebook.
    resources.GroupDefs.push_back({"instruments", "Instruments", "", {"instruments"}, {"q", "codebook"}});
    resources.Defs = {{"q", "Questionnaire", XmlTextBlock("<ResourceDescription/>"), "", "0"},
                      {"codebook", "Codebook", XmlTextBlock("<ResourceDescription/>"), "", "0"}};
    resources.Groups = {"instruments"};
    // Codebook is also a top-level resource, so it appears twice in the tree, and both nodes point
    // at the same definition.
    resources.Resources = {"codebook"};
    SetExternalResources(study, resources);
    AddTemplates(study);
    return study;
}

// The tree as indented lines "caption [type]".
std::string Dump(const QTreeWidgetItem* item, Utils::TNodeMap& map, int depth) {
    // Each line is indented two spaces per level of depth and shows the type of the mapped node
    // whose ID the builder stored in the item.
    std::string text = std::string(2 * depth, ' ') + item->text(0).toStdString() + " [" +
                       std::to_string(map.GetMappedNode(Reader::TStudyTreeBuilder::NodeID(item)).GetType()) + "]\n";
    for (int i = 0; i < item->childCount(); ++i)
        text += Dump(item->child(i), map, depth + 1);
    return text;
}

std::string Dump(QTreeWidget& tree, Utils::TNodeMap& map) {
    std::string text;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        text += Dump(tree.topLevelItem(i), map, 0);
    return text;
}

// Walks the path one caption at a time, taking the first matching child at each level, and returns
// null as soon as a step has no match. For "Datasets/people.dat", the '/' at 8 gives "Datasets";
// the next step starts at 9, finds no more '/', and substr takes the rest of the string.
QTreeWidgetItem* Find(QTreeWidget& tree, const std::string& path) {
    QTreeWidgetItem* item = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        QString caption = QString::fromStdString(path.substr(start, end - start));
        QTreeWidgetItem* next = nullptr;
        int count = item ? item->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* child = item ? item->child(i) : tree.topLevelItem(i);
            if (child->text(0) == caption)
                next = child;
        }
        if (!next)
            return nullptr;
        item = next;
        // The last segment has been matched, so stop here rather than step past the end of the
        // string.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return item;
}

class StudyTreeTest : public ReaderTest {
protected:
    // Writes the study to a file in the fixture folder and reads it back, then reads its templates
    // through the item-edit registry. Calling Open again replaces both the study and its
    // templates.
    void Open(const StudyWriter::TStudy& written) {
        Write(written, MFolder.Path("tree.Dravono"));
        MStudy = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MFolder.Path("tree.Dravono")), true);
        MTemplates = TemplateIO::ReadStudyTemplates(*MStudy, *MRegistry);
    }
    // StudyTab accepts every tab except the one named "Scope", and only dataset 1 has
    // file-description content. Only the Codebook definition has a resource-description tab (tab
    // 2, "Title"), which is why every Codebook node in the dump has a Title child.
    Reader::TStudyContentTests Tests() {
        Reader::TStudyContentTests tests;
        tests.StudyTab = [](const Templates::TTab& tab) { return tab.GetName().GetValue() != "Scope"; };
        tests.FileDescriptionTab = [](int datasetID, const Templates::TTab&) { return datasetID == 1; };
        tests.ResourceDescriptionTabs = [](const Dravono::TExtResDef& def) {
            std::vector<std::pair<int, std::string>> tabs;
            if (def.GetLabel().GetValue() == "Codebook")
                tabs.emplace_back(2, "Title");
            return tabs;
        };
        return tests;
    }

    // Members are destroyed in reverse order, so the templates go before the study and the
    // registry they were read with.
    std::unique_ptr<Templates::TItemEditManager> MRegistry{Templates::CreateItemEditManager()};
    std::unique_ptr<Dravono::TStudy> MStudy;
    std::unique_ptr<Templates::TTemplates> MTemplates;
    void SetUp() override {
        ReaderTest::SetUp();
        // Each test builds into a fresh tree.
        MTreeWidget = std::make_unique<QTreeWidget>();
    }

    std::unique_ptr<QTreeWidget> MTreeWidget;
    QTreeWidget& MTree() { return *MTreeWidget; }
    Utils::TNodeMap MMap;
};

TEST_F(StudyTreeTest, ShowsEveryPartWithContentInOrderAndStopsAtGroupsThatReachThemselves) {
    Open(TreeStudy());
    Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, MTemplates.get(), Tests()).Build();
    EXPECT_EQ(Dump(MTree(), MMap), R"(Document Description [19]
  Document Citation [20]
  Document Information [20]
Study Description [19]
  Citation [20]
  Methodology [20]
  Access [20]
Other Study Materials [12]
  Related Materials [15]
    Questionnaire [14]
  Related Studies [16]
    Regional Living Conditions Survey 2000 [14]
  Related Publications [17]
    Living in the North [14]
  References [18]
    Sampling in sparse regions [14]
Datasets [4]
  people.dat [5]
    File Description [2]
      File [3]
      Version [3]
    Variables [6]
      V1 - age - Age in years [9]
      V2 - sex - Sex [9]
      V3 - q3 [9]
  Dataset 7 [5]
Variable Groups [7]
  Person [8]
    age - Age in years [9]
    Economy [8]
      q3 [9]
      Person [8]
Other Materials [13]
  Printed codebook [14]
  No Title [14]
External Resources [21]
  Codebook [23]
    Title [24]
  Instruments [22]
    Questionnaire [23]
    Codebook [23]
      Title [24]
    Instruments [22]
)");
    // After a build, the first top-level item is the current one.
    EXPECT_EQ(MTree().currentItem(), MTree().topLevelItem(0));

    auto node = [&](const std::string& path) -> Utils::TMappedNode& {
        QTreeWidgetItem* item = Find(MTree(), path);
        EXPECT_NE(item, nullptr) << path;
        return MMap.GetMappedNode(Reader::TStudyTreeBuilder::NodeID(item));
    };
    EXPECT_EQ(node("Study Description/Methodology").GetIntProperty(Reader::TabIndexProperty), 2);
    EXPECT_EQ(node("Study Description/Methodology").GetIntProperty(Reader::TypeProperty), 1);
    EXPECT_EQ(node("Datasets/Dataset 7").GetIntProperty(Reader::DatasetIDProperty), 7);
    EXPECT_EQ(node("Datasets/people.dat/File Description/Version").GetIntProperty(Reader::TabIndexProperty), 1);
    // A group refers to a variable by the string "3", yet its node carries dataset 1 and variable
    // ID 3.
    Utils::TMappedNode& grouped = node("Variable Groups/Person/Economy/q3");
    EXPECT_EQ(grouped.GetIntProperty(Reader::DatasetIDProperty), 1);
    EXPECT_EQ(grouped.GetIntProperty(Reader::IDProperty), 3);
    // The untitled second material keeps its position, index 1, and is shown as "No Title".
    EXPECT_EQ(node("Other Materials/No Title").GetIntProperty(Reader::IndexProperty), 1);
    EXPECT_EQ(node("Other Study Materials/References/Sampling in sparse regions").GetIntProperty(Reader::TypeProperty),
              18);
    // Both uses of a resource stand for the same definition.
    EXPECT_EQ(node("External Resources/Codebook").GetPointerProperty(Reader::ExtResDefProperty),
              node("External Resources/Instruments/Codebook/Title").GetPointerProperty(Reader::ExtResDefProperty));
    EXPECT_EQ(node("Variable Groups/Person").GetPointerProperty(Reader::DefProperty),
              node("Variable Groups/Person/Economy/Person").GetPointerProperty(Reader::DefProperty));
}

TEST_F(StudyTreeTest, WithoutTemplatesTheDocumentationAndTheResourcesAreLeftOutAndIDsStartAgain) {
    StudyWriter::TStudy written = TreeStudy();
    // Once the named data is cleared, the expected roots lack both the documentation sections and
    // the External Resources section.
    written.NamedData.clear();
    Open(written);
    Reader::TStudyContentTests tests = Tests();
    // The resource-description callback is left empty for this build.
    tests.ResourceDescriptionTabs = nullptr;
    Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, MTemplates.get(), tests).Build();
    // A second build onto the same tree and map replaces the first: each root appears once and
    // node IDs start again at 1.
    Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, MTemplates.get(), tests).Build();
    std::vector<std::string> roots;
    for (int i = 0; i < MTree().topLevelItemCount(); ++i)
        roots.push_back(MTree().topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(roots, (std::vector<std::string>{"Other Study Materials", "Datasets", "Variable Groups",
                                               "Other Materials"}));
    // Without templates there is no File Description node, so Variables is the first child.
    EXPECT_EQ(Find(MTree(), "Datasets/people.dat")->child(0)->text(0), "Variables");
    EXPECT_EQ(Reader::TStudyTreeBuilder::NodeID(MTree().topLevelItem(0)), 1);
}

TEST_F(StudyTreeTest, ARequestToStopEndsTheBuildingAtItsNextNode) {
    Open(TreeStudy());
    // The stop is requested before Build starts, so the check at the first node throws, and the
    // request must be cleared or every later build throws too.
    Shell::RequestStop();
    EXPECT_THROW(Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, MTemplates.get(), Tests()).Build(),
                 Shell::TStopRequest);
    Shell::ClearStopRequest();
    Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, MTemplates.get(), Tests()).Build();
    EXPECT_GT(MTree().topLevelItemCount(), 0);
}

// The address space this process holds now, in bytes.
rlim_t AddressSpaceInUse() {
    // The first field of statm is the process's total size in pages. If the read fails, pages
    // stays 0 and the result is 0.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(StudyTreeTest, TooLittleAddressSpaceLeftEndsTheBuildingWithBadAllocAndTheTreePaintsAgain) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process where an allocation fails";
#else
    Open(TreeStudy());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
    // Room for small allocations, less than the margin the builder keeps for
    // the widgets, whose own allocations would fail by a fault.
    rlimit tight = saved;
    // The current use plus 16 MiB, since 16 << 20 is 16777216 bytes.
    tight.rlim_cur = AddressSpaceInUse() + (rlim_t(16) << 20);
    // A finite hard limit below the new soft limit would make setrlimit fail.
    if (saved.rlim_max != RLIM_INFINITY && tight.rlim_cur > saved.rlim_max)
        GTEST_SKIP() << "the address space is bounded already";
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    bool ranShort = false;
    try {
        Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, MTemplates.get(), Tests()).Build();
    } catch (const std::bad_alloc&) {
        ranShort = true;
    }
    ::setrlimit(RLIMIT_AS, &saved);
    EXPECT_TRUE(ranShort);
    // Tree updates must be switched back on even though Build ended with an exception.
    EXPECT_TRUE(MTree().updatesEnabled());
    Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, MTemplates.get(), Tests()).Build();
    EXPECT_GT(MTree().topLevelItemCount(), 0);
#endif
}

TEST_F(StudyTreeTest, ASectionWithoutATabWithContentHasNoNodeAndAnEmptyStudyNoSelection) {
    Open(TreeStudy());
    Reader::TStudyContentTests tests = Tests();
    // Rejecting every study tab and every file-description tab removes Document Description and
    // Study Description from the roots.
    tests.StudyTab = [](const Templates::TTab&) { return false; };
    tests.FileDescriptionTab = [](int, const Templates::TTab&) { return false; };
    Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, MTemplates.get(), tests).Build();
    EXPECT_EQ(MTree().topLevelItem(0)->text(0), "Other Study Materials");
    EXPECT_EQ(Find(MTree(), "Datasets/people.dat/File Description"), nullptr);

    // Reopening with an empty study replaces the one built above, and this build is given no
    // templates at all.
    Open(StudyWriter::TStudy{});
    Reader::TStudyTreeBuilder(MTree(), MMap, *MStudy, nullptr, tests).Build();
    EXPECT_EQ(MTree().topLevelItemCount(), 0);
    EXPECT_EQ(MTree().currentItem(), nullptr);
}

} // namespace
