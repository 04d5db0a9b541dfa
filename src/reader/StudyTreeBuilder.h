#pragma once

#include <QIcon>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace Dravono {
class TExtResDef;
class TExtResGroupDef;
class TOtherMaterials;
class TStudy;
class TVarGroupDef;
}
namespace Templates {
class TTab;
class TTabGroup;
class TTemplates;
}
namespace Utils {
class TNodeMap;
}

namespace Reader {

// Whether a tab has something to show, asked once per tab while the tree is
// built, so that tabs without content get no node.
struct TStudyContentTests {
    std::function<bool(const Templates::TTab&)> StudyTab;
    std::function<bool(int datasetID, const Templates::TTab&)> FileDescriptionTab;
    // The resource-description tabs with content, as index and name; unset
    // while the study carries no resource-description templates, which
    // leaves out the external resources.
    std::function<std::vector<std::pair<int, std::string>>(const Dravono::TExtResDef&)> ResourceDescriptionTabs;
};

// Fills the study tree with one node per part of the study that has something
// to show: documentation sections and tabs (template 0), other study
// materials, datasets with their file description and variables, variable
// groups, other materials and external resources, in this order. Each tree
// node carries the ID of a mapped node (Qt::UserRole) whose type and
// properties say what it stands for.
//
// Group definitions that reach themselves again (a damaged study) end the
// descent: a definition met again on its own path becomes a leaf node.
class TStudyTreeBuilder {
public:
    TStudyTreeBuilder(QTreeWidget& tree, Utils::TNodeMap& nodeMap, Dravono::TStudy& study,
                      const Templates::TTemplates* templates, TStudyContentTests tests);

    // Replaces the whole tree and the node map, then selects the first root node.
    // Ends with TStopRequest at a request to stop, and with std::bad_alloc
    // where too little address space is left for more nodes.
    void Build();

    // The mapped node ID a tree node carries; 0 for none.
    static int NodeID(const QTreeWidgetItem* item);

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, int type, const std::string& caption);
    const QIcon& Icon(int type);
    void AddTabGroupNodes(const Templates::TTabGroup& group, int section, const std::string& caption);
    void AddOtherStudyMaterialsNodes();
    void AddOtherMaterialsNodes(QTreeWidgetItem* parent, const Dravono::TOtherMaterials& list,
                                const std::string& caption, int type);
    void AddDatasetNodes();
    void AddFileDescNodes(QTreeWidgetItem* parent, int datasetID);
    void AddVariableNode(QTreeWidgetItem* parent, int datasetID, int index);
    void AddVarGroupNodes();
    void AddVarGroupNode(QTreeWidgetItem* parent, Dravono::TVarGroupDef& definition);
    void AddGroupVariableNode(QTreeWidgetItem* parent, int variableID);
    void AddExternalResourceNodes();
    void AddExtResGroupNode(QTreeWidgetItem* parent, Dravono::TExtResGroupDef& definition);
    void AddResourceNode(QTreeWidgetItem* parent, Dravono::TExtResDef& definition);

    QTreeWidget& MTree;
    Utils::TNodeMap& MNodeMap;
    Dravono::TStudy& MStudy;
    const Templates::TTemplates* MTemplates;
    TStudyContentTests MTests;
    // One icon per picture, shared by every node that shows it: the style
    // makes a new icon with pixmaps of its own on every call.
    QIcon MIcons[4];
    // Nodes added so far by this build, for the memory margin checks.
    int MNodeCount = 0;
};

} // namespace Reader
