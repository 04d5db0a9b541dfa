/*
 * Fills a tree widget with the nodes of a study: AddNode gives each item a mapped node in the node
 * map, stores its ID as the item's user data, and the mapped node's properties tell the page
 * display and export what the item stands for. Build clears tree and map, then adds the top-level
 * groups in a fixed order, each only when it has something to show. Every AddNode checks for a
 * stop request and, every 1024 nodes, for free address space, so a build can end part-way. Nested
 * variable and resource groups are walked with explicit stacks.
 */
#include "reader/StudyTreeBuilder.h"

#include "foundation/NodeMap.h"
#include "foundation/StopRequest.h"
#include "foundation/Tracker.h"
#include "reader/StudyNodes.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/FileDescription.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/StudyDescription.h"
#include "study/resources/ExternalResources.h"
#include "study/variables/VarGroups.h"
#include "study/variables/Variable.h"
#include "templates/Templates.h"
#include "views/DatasetPages.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

#include <sys/mman.h>

#include <new>
#include <unordered_set>

namespace Reader {
namespace {

enum class TNodePicture { Group, Leaf, Dataset, Resource };

// Only these five types draw as leaves or special items; every other type, including any value
// outside the enum, draws as a group.
TNodePicture PictureOf(int type) {
    switch (type) {
    case NODE_DOCUMENTATION_TAB:
    case NODE_MATERIAL:
    case NODE_FILE_DESCRIPTION_TAB:
    case NODE_VARIABLE:
    case NODE_RESOURCE_DESCRIPTION_TAB: return TNodePicture::Leaf;
    case NODE_DATASET: return TNodePicture::Dataset;
    case NODE_EXTERNAL_RESOURCE: return TNodePicture::Resource;
    default: return TNodePicture::Group;
    }
}

// A group shows an open folder while it is selected.
QIcon NodeIcon(TNodePicture picture) {
    QStyle* style = QApplication::style();
    switch (picture) {
    case TNodePicture::Group: {
        QIcon icon = style->standardIcon(QStyle::SP_DirClosedIcon);
        // The open folder is added as a 16-pixel pixmap for the Selected mode only; the other
        // modes keep the closed folder.
        icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
        return icon;
    }
    case TNodePicture::Leaf: return style->standardIcon(QStyle::SP_FileIcon);
    case TNodePicture::Dataset: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case TNodePicture::Resource: return style->standardIcon(QStyle::SP_FileLinkIcon);
    }
    return QIcon();
}

// Qt's item classes do not check their allocations: where memory runs out
// inside them, the program ends by a fault instead of a bad_alloc. So while the
// tree grows, every so many nodes it makes sure that a margin of address space
// is still free for them and for painting the tree afterwards, and ends with
// bad_alloc where it is not, while the reader can still say so.
constexpr std::size_t MemoryMargin = std::size_t(64) << 20;
// With a check on every 1024th node, a tree of 3000 nodes checks at nodes 0, 1024 and 2048.
constexpr int NodesPerMarginCheck = 1024;

void CheckMemoryMargin() {
    // Reserved, never touched: it counts against the address-space limit and
    // costs no memory.
    void* margin = ::mmap(nullptr, MemoryMargin, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // When 64 MiB of address space cannot be reserved, the build ends with bad_alloc; otherwise
    // the reservation is released at once.
    if (margin == MAP_FAILED)
        throw std::bad_alloc();
    ::munmap(margin, MemoryMargin);
}

// Turns the tree's painting back on however the building ends.
class TUpdatesOff {
public:
    explicit TUpdatesOff(QTreeWidget& tree) : MTree(tree) { MTree.setUpdatesEnabled(false); }
    ~TUpdatesOff() { MTree.setUpdatesEnabled(true); }
    TUpdatesOff(const TUpdatesOff&) = delete;
    TUpdatesOff& operator=(const TUpdatesOff&) = delete;

private:
    QTreeWidget& MTree;
};

// The name, with " - label" after it when the label is not empty: name AGE with label "Age in
// years" gives "AGE - Age in years", without a label just "AGE".
std::string VariableCaption(const Dravono::TVariable& variable) {
    std::string caption = variable.GetName().GetValue();
    std::string label = variable.GetLabel().GetValue();
    if (!label.empty())
        caption += " - " + label;
    return caption;
}

} // namespace

// Keeps references to the tree, node map and study, which must outlive the builder; templates may
// be null, which drops the documentation and file description nodes.
TStudyTreeBuilder::TStudyTreeBuilder(QTreeWidget& tree, Utils::TNodeMap& nodeMap, Dravono::TStudy& study,
                                     const Templates::TTemplates* templates, TStudyContentTests tests)
    : MTree(tree), MNodeMap(nodeMap), MStudy(study), MTemplates(templates), MTests(std::move(tests)) {}

int TStudyTreeBuilder::NodeID(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

QTreeWidgetItem* TStudyTreeBuilder::AddNode(QTreeWidgetItem* parent, int type, const std::string& caption) {
    // The tree of a large study takes a while: a request to stop ends it.
    Shell::CheckStop();
    // MNodeCount is tested before it counts up, so the very first node of every build checks the
    // margin.
    if (MNodeCount++ % NodesPerMarginCheck == 0)
        CheckMemoryMargin();
    // The mapped node comes first so that its ID can be stored on the item; an item without a
    // parent goes to the top level of the tree, which owns it.
    Utils::TMappedNode& node = MNodeMap.AddNode(type);
    QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&MTree);
    item->setText(0, QString::fromStdString(caption));
    item->setData(0, Qt::UserRole, node.GetID());
    item->setIcon(0, Icon(type));
    return item;
}

// Icons are cached by picture, not by type, and made on first use, so every group type shares one
// icon.
const QIcon& TStudyTreeBuilder::Icon(int type) {
    QIcon& icon = MIcons[static_cast<int>(PictureOf(type))];
    if (icon.isNull())
        icon = NodeIcon(PictureOf(type));
    return icon;
}

void TStudyTreeBuilder::Build() {
    TRACK("TMainForm::BuildStudyView");
    MNodeCount = 0;
    {
        // Painting stays off only inside this block, so it is back on before the first item is
        // scrolled to and made current.
        TUpdatesOff updatesOff(MTree);
        // Tree and node map are cleared together, so no item keeps the ID of a mapped node from an
        // earlier build.
        MTree.clearSelection();
        MTree.clear();
        MNodeMap.Clear();
        // The documentation sections come only from the first template, and only when there is
        // one.
        if (MTemplates && MTemplates->Count() > 0) {
            const Templates::TTemplate& first = MTemplates->Template(0);
            AddTabGroupNodes(first.DocDesc(), SECTION_DOCUMENT_DESCRIPTION, "Document Description");
            AddTabGroupNodes(first.StudyDesc(), SECTION_STUDY_DESCRIPTION, "Study Description");
        }
        AddOtherStudyMaterialsNodes();
        AddDatasetNodes();
        AddVarGroupNodes();
        AddOtherMaterialsNodes(nullptr, MStudy.GetOtherMaterials(), "Other Materials", NODE_OTHER_MATERIALS);
        // External resources are added only when a resource tab test is set, since AddResourceNode
        // calls it for every resource.
        if (MTests.ResourceDescriptionTabs)
            AddExternalResourceNodes();
    }
    // A study with nothing to show leaves the tree empty and nothing selected.
    if (QTreeWidgetItem* first = MTree.topLevelItem(0)) {
        MTree.scrollToItem(first, QAbstractItemView::PositionAtTop);
        MTree.setCurrentItem(first);
    }
}

void TStudyTreeBuilder::AddTabGroupNodes(const Templates::TTabGroup& group, int section, const std::string& caption) {
    if (group.TabCount() == 0)
        return;
    // The section node is added before any tab is tested and deleted below when no tab passed, so
    // an empty section never shows.
    QTreeWidgetItem* sectionNode = AddNode(nullptr, NODE_DOCUMENTATION_SECTION, caption);
    MNodeMap.GetMappedNode(NodeID(sectionNode)).SetIntProperty(TypeProperty, section);
    for (int i = 0; i < group.TabCount(); ++i) {
        const Templates::TTab& tab = group.Tab(i);
        if (tab.ItemCount() == 0 || !MTests.StudyTab(tab))
            continue;
        QTreeWidgetItem* tabNode = AddNode(sectionNode, NODE_DOCUMENTATION_TAB, tab.GetName().GetValue());
        Utils::TMappedNode& node = MNodeMap.GetMappedNode(NodeID(tabNode));
        node.SetIntProperty(TypeProperty, section);
        // TAB_INDEX is the tab's index in the template group, not among the shown tabs: with tab 1
        // skipped, the nodes carry 0 and 2.
        node.SetIntProperty(TabIndexProperty, i);
    }
    if (sectionNode->childCount() == 0)
        delete sectionNode;
}

void TStudyTreeBuilder::AddOtherStudyMaterialsNodes() {
    const Dravono::TOtherStudyMaterials& materials = MStudy.GetStudyDescription().GetOtherStudyMaterials();
    if (!materials.HasContent())
        return;
    QTreeWidgetItem* parent = AddNode(nullptr, NODE_OTHER_STUDY_MATERIALS, "Other Study Materials");
    AddOtherMaterialsNodes(parent, materials.GetRelatedMaterials(), "Related Materials", NODE_RELATED_MATERIALS);
    AddOtherMaterialsNodes(parent, materials.GetRelatedStudies(), "Related Studies", NODE_RELATED_STUDIES);
    AddOtherMaterialsNodes(parent, materials.GetRelatedPublications(), "Related Publications",
                           NODE_RELATED_PUBLICATIONS);
    AddOtherMaterialsNodes(parent, materials.GetReferences(), "References", NODE_REFERENCES);
}

void TStudyTreeBuilder::AddOtherMaterialsNodes(QTreeWidgetItem* parent, const Dravono::TOtherMaterials& list,
                                               const std::string& caption, int type) {
    if (!list.HasContent())
        return;
    QTreeWidgetItem* listNode = AddNode(parent, type, caption);
    for (int i = 0; i < list.Count(); ++i) {
        std::string title = list.Get(i).GetTitle().GetValue();
        // Each material records the list's node type as TYPE and its position in the list as
        // INDEX; an empty title shows as "No Title".
        QTreeWidgetItem* material = AddNode(listNode, NODE_MATERIAL, title.empty() ? "No Title" : title);
        Utils::TMappedNode& node = MNodeMap.GetMappedNode(NodeID(material));
        node.SetIntProperty(TypeProperty, type);
        node.SetIntProperty(IndexProperty, i);
    }
}

void TStudyTreeBuilder::AddDatasetNodes() {
    if (MStudy.DatasetCount() == 0)
        return;
    QTreeWidgetItem* datasets = AddNode(nullptr, NODE_DATASETS, "Datasets");
    for (int d = 0; d < MStudy.DatasetCount(); ++d) {
        Dravono::TDataset& dataset = MStudy.GetDatasetAtIndex(d);
        const int id = dataset.GetID();
        QTreeWidgetItem* datasetNode = AddNode(datasets, NODE_DATASET, Views::GetDatasetCaption(dataset));
        MNodeMap.GetMappedNode(NodeID(datasetNode)).SetIntProperty(DatasetIDProperty, id);
        // File description nodes come before the Variables node, and a dataset without variables
        // gets no Variables node.
        AddFileDescNodes(datasetNode, id);
        if (dataset.VarCount() == 0)
            continue;
        QTreeWidgetItem* variables = AddNode(datasetNode, NODE_VARIABLES, "Variables");
        MNodeMap.GetMappedNode(NodeID(variables)).SetIntProperty(DatasetIDProperty, id);
        for (int v = 0; v < dataset.VarCount(); ++v)
            AddVariableNode(variables, id, v);
    }
}

void TStudyTreeBuilder::AddFileDescNodes(QTreeWidgetItem* parent, int datasetID) {
    if (!MTemplates || MTemplates->Count() == 0)
        return;
    const Templates::TTabGroup& group = MTemplates->Template(0).FileDesc();
    if (group.TabCount() == 0)
        return;
    // Made for every dataset once the first template has file description tabs, and deleted again
    // when the per-dataset test lets no tab through.
    QTreeWidgetItem* fileDescription = AddNode(parent, NODE_FILE_DESCRIPTION, "File Description");
    MNodeMap.GetMappedNode(NodeID(fileDescription)).SetIntProperty(DatasetIDProperty, datasetID);
    for (int i = 0; i < group.TabCount(); ++i) {
        const Templates::TTab& tab = group.Tab(i);
        if (tab.ItemCount() == 0 || !MTests.FileDescriptionTab(datasetID, tab))
            continue;
        QTreeWidgetItem* tabNode = AddNode(fileDescription, NODE_FILE_DESCRIPTION_TAB, tab.GetName().GetValue());
        Utils::TMappedNode& node = MNodeMap.GetMappedNode(NodeID(tabNode));
        node.SetIntProperty(DatasetIDProperty, datasetID);
        node.SetIntProperty(TabIndexProperty, i);
    }
    if (fileDescription->childCount() == 0)
        delete fileDescription;
}

void TStudyTreeBuilder::AddVariableNode(QTreeWidgetItem* parent, int datasetID, int index) {
    const Dravono::TVariable& variable = MStudy.GetDataset(datasetID).GetVarAtIndex(index);
    // Variables are numbered from 1 by position: index 0 named AGE gives "V1 - AGE".
    QTreeWidgetItem* item =
        AddNode(parent, NODE_VARIABLE, "V" + std::to_string(index + 1) + " - " + VariableCaption(variable));
    Utils::TMappedNode& node = MNodeMap.GetMappedNode(NodeID(item));
    node.SetIntProperty(DatasetIDProperty, datasetID);
    node.SetIntProperty(IDProperty, variable.GetID());
}

void TStudyTreeBuilder::AddVarGroupNodes() {
    Dravono::TVarGroups& groups = MStudy.GetVarGroups();
    if (groups.VarGroupCount() == 0)
        return;
    QTreeWidgetItem* parent = AddNode(nullptr, NODE_VARIABLE_GROUPS, "Variable Groups");
    for (int i = 0; i < groups.VarGroupCount(); ++i)
        AddVarGroupNode(parent, *groups.GetVarGroup(i).GetVarGroupDef());
}

// Depth first with a stack of its own, so that no nesting depth of a damaged
// study can exhaust the call stack; an exit step takes a definition off the path.
void TStudyTreeBuilder::AddVarGroupNode(QTreeWidgetItem* parent, Dravono::TVarGroupDef& definition) {
    struct TStep {
        QTreeWidgetItem* Parent;
        Dravono::TVarGroupDef* Def;
        bool Exit;
    };
    // Steps pop last-in first-out: the exit step is pushed before the children, so it pops after
    // the whole subtree, and children are pushed in reverse so they pop in their own order.
    std::vector<TStep> steps{{parent, &definition, false}};
    std::unordered_set<const Dravono::TVarGroupDef*> path;
    while (!steps.empty()) {
        TStep step = steps.back();
        steps.pop_back();
        if (step.Exit) {
            // Taking a definition off the path when its subtree ends lets the same definition
            // expand fully again under another branch.
            path.erase(step.Def);
            continue;
        }
        QTreeWidgetItem* item = AddNode(step.Parent, NODE_VARIABLE_GROUP, step.Def->GetLabel().GetValue());
        // DEF is set before the path test, so a node that stops a cycle still points at its
        // definition.
        MNodeMap.GetMappedNode(NodeID(item)).SetPointerProperty(DefProperty, step.Def);
        // A definition already on the path gets its node but no variables or children, which ends
        // a cycle: with A holding B and B holding A, the tree shows A, B under it, and an empty A
        // under B.
        if (!path.insert(step.Def).second)
            continue;
        // Member variables are added before child groups, so they come first under each group.
        for (int v = 0; v < step.Def->VarCount(); ++v)
            AddGroupVariableNode(item, step.Def->GetVar(v));
        steps.push_back({nullptr, step.Def, true});
        for (int g = step.Def->VarGroupCount() - 1; g >= 0; --g)
            steps.push_back({item, step.Def->GetVarGroup(g).GetVarGroupDef(), false});
    }
}

void TStudyTreeBuilder::AddGroupVariableNode(QTreeWidgetItem* parent, int variableID) {
    // Members are kept as read; an ID that no dataset holds has no node.
    for (int d = 0; d < MStudy.DatasetCount(); ++d) {
        const Dravono::TDataset& dataset = MStudy.GetDatasetAtIndex(d);
        if (!dataset.ContainsVar(variableID))
            continue;
        const Dravono::TVariable& variable = dataset.GetVar(variableID);
        QTreeWidgetItem* item = AddNode(parent, NODE_VARIABLE, VariableCaption(variable));
        Utils::TMappedNode& node = MNodeMap.GetMappedNode(NodeID(item));
        node.SetIntProperty(DatasetIDProperty, dataset.GetID());
        node.SetIntProperty(IDProperty, variableID);
        return;
    }
}

void TStudyTreeBuilder::AddExternalResourceNodes() {
    Dravono::TExternalResources& resources = MStudy.GetExternalResources();
    // Skipped when the study has no resource definitions, or neither resources nor groups;
    // top-level resources come before the groups.
    if (resources.ExtResDefCount() == 0 || (resources.ExtResCount() == 0 && resources.ExtResGroupCount() == 0))
        return;
    QTreeWidgetItem* parent = AddNode(nullptr, NODE_EXTERNAL_RESOURCES, "External Resources");
    for (int i = 0; i < resources.ExtResCount(); ++i)
        AddResourceNode(parent, *resources.GetExtRes(i).GetExtResDef());
    for (int i = 0; i < resources.ExtResGroupCount(); ++i)
        AddExtResGroupNode(parent, *resources.GetExtResGroup(i).GetExtResGroupDef());
}

// As AddVarGroupNode: resources first, then the child groups.
void TStudyTreeBuilder::AddExtResGroupNode(QTreeWidgetItem* parent, Dravono::TExtResGroupDef& definition) {
    struct TStep {
        QTreeWidgetItem* Parent;
        Dravono::TExtResGroupDef* Def;
        bool Exit;
    };
    std::vector<TStep> steps{{parent, &definition, false}};
    std::unordered_set<const Dravono::TExtResGroupDef*> path;
    while (!steps.empty()) {
        TStep step = steps.back();
        steps.pop_back();
        if (step.Exit) {
            path.erase(step.Def);
            continue;
        }
        // Unlike variable groups, resource group nodes carry no definition pointer; only resources
        // and their tabs do.
        QTreeWidgetItem* item = AddNode(step.Parent, NODE_RESOURCE_GROUP, step.Def->GetLabel().GetValue());
        if (!path.insert(step.Def).second)
            continue;
        for (int r = 0; r < step.Def->ExtResCount(); ++r)
            AddResourceNode(item, *step.Def->GetExtRes(r).GetExtResDef());
        steps.push_back({nullptr, step.Def, true});
        for (int g = step.Def->ExtResGroupCount() - 1; g >= 0; --g)
            steps.push_back({item, step.Def->GetExtResGroup(g).GetExtResGroupDef(), false});
    }
}

void TStudyTreeBuilder::AddResourceNode(QTreeWidgetItem* parent, Dravono::TExtResDef& definition) {
    QTreeWidgetItem* item = AddNode(parent, NODE_EXTERNAL_RESOURCE, definition.GetLabel().GetValue());
    // The resource node points at its definition, and each tab node below it points at the same
    // one.
    MNodeMap.GetMappedNode(NodeID(item)).SetPointerProperty(ExtResDefProperty, &definition);
    // One tab node for each pair the test returns, captioned with the name; TAB_INDEX takes the
    // pair's index, not the node's position.
    for (const auto& [index, name] : MTests.ResourceDescriptionTabs(definition)) {
        QTreeWidgetItem* tab = AddNode(item, NODE_RESOURCE_DESCRIPTION_TAB, name);
        Utils::TMappedNode& node = MNodeMap.GetMappedNode(NodeID(tab));
        node.SetPointerProperty(ExtResDefProperty, &definition);
        node.SetIntProperty(TabIndexProperty, index);
    }
}

} // namespace Reader
