// The main window's information panel: the title strip, the page shown for
// the selected tree node, links clicked in a page, Copy and Select All.
#include "reader/MainForm.h"

#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "reader/LinkTargets.h"
#include "reader/StudyNodes.h"
#include "reader/StudyTreeBuilder.h"
#include "reader/components/HtmlView.h"
#include "reader/grid/DataViewTab.h"
#include "reader/grid/VarInfoPanel.h"
#include "foundation/Shell.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/StudyDescription.h"
#include "study/resources/ExternalResources.h"
#include "study/variables/VarGroups.h"
#include "templates/Templates.h"
#include "templates/resdesc/ResDescTemplates.h"
#include "views/DatasetPages.h"
#include "views/DocumentationPages.h"
#include "views/FileDescriptionPages.h"
#include "views/OtherMaterialsPages.h"
#include "views/ResourceDescriptionPages.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Reader {

// Builds the right-hand panel: a title strip in the palette's highlight colours above a stack with
// two pages, the HTML page and the data grid. CopyAction, SelectAllAction and StudyView must
// already exist, because they go into the popup menu and their signals are connected here.
void TMainForm::CreateInfoPanel() {
    QVBoxLayout* layout = new QVBoxLayout(InfoPanel);
    layout->setContentsMargins(0, 4, 4, 4);
    layout->setSpacing(2);

    InfoTitlePanel = new QFrame(InfoPanel);
    InfoTitlePanel->setObjectName("InfoTitlePanel");
    InfoTitlePanel->setAutoFillBackground(true);
    InfoTitlePanel->setBackgroundRole(QPalette::Highlight);
    QVBoxLayout* titleLayout = new QVBoxLayout(InfoTitlePanel);
    titleLayout->setContentsMargins(6, 3, 6, 3);
    TitleLabel = new QLabel(InfoTitlePanel);
    TitleLabel->setObjectName("TitleLabel");
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    TitleLabel->setForegroundRole(QPalette::HighlightedText);
    titleLayout->addWidget(TitleLabel);
    layout->addWidget(InfoTitlePanel);

    // UpdateInfoView switches between the two pages by widget, not by index, so their order in the
    // stack carries no meaning.
    InfoPages = new QStackedWidget(InfoPanel);
    InfoPages->setObjectName("InfoPages");
    HTMLViewTab = new QWidget(InfoPages);
    HTMLViewTab->setObjectName("HTMLViewTab");
    QVBoxLayout* htmlLayout = new QVBoxLayout(HTMLViewTab);
    htmlLayout->setContentsMargins(0, 0, 0, 0);
    HTMLView = new THtmlView(HTMLViewTab);
    HTMLView->setObjectName("HTMLView");
    HTMLView->setFrameShape(QFrame::NoFrame);
    htmlLayout->addWidget(HTMLView);
    DataViewTab = new TDataViewTab(InfoPages);
    InfoPages->addWidget(HTMLViewTab);
    InfoPages->addWidget(DataViewTab);
    // A stretch of 1 gives the pages all spare height, so the title strip keeps its own height.
    layout->addWidget(InfoPages, 1);

    EditPopupMenu = new QMenu(this);
    EditPopupMenu->setObjectName("EditPopupMenu");
    EditPopupMenu->addAction(CopyAction);
    EditPopupMenu->addAction(SelectAllAction);

    connect(HTMLView, &QTextBrowser::anchorClicked, this, &TMainForm::HTMLViewHotSpotClick);
    // The four HTML views share the context menu and the Copy and Select All
    // commands, which follow the focused view's selection.
    const TVarInfoPanel& panel = *DataViewTab->VarInfoDDP;
    // The other three views belong to the data tab's variable panel, so DataViewTab has to be
    // created before this loop runs.
    for (QTextBrowser* view : {HTMLView, panel.VarStatsHTMLView, panel.VarDocHTMLView, panel.VarInfoHTMLView}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QTextBrowser::customContextMenuRequested, this, [this, view](const QPoint& at) {
            // Focus moves to the clicked view first because UpdateEditActions and both commands
            // act on the focused browser, not on the one under the mouse.
            view->setFocus(Qt::PopupFocusReason);
            UpdateEditActions();
            EditPopupMenu->popup(view->viewport()->mapToGlobal(at));
        });
        connect(view, &QTextBrowser::selectionChanged, this, &TMainForm::UpdateEditActions);
    }
    // When focus leaves every text browser, this turns both commands off.
    connect(qApp, &QApplication::focusChanged, this, &TMainForm::UpdateEditActions);
    // currentItemChanged covers keyboard and programmatic selection. itemClicked also reloads the
    // page when the already current item is clicked again.
    connect(StudyView, &QTreeWidget::currentItemChanged, this, &TMainForm::UpdateInfoView);
    connect(StudyView, &QTreeWidget::itemClicked, this, &TMainForm::UpdateInfoView);
}

// An ID of 0 counts as no node. Any other ID is looked up in MNodeMap, which ReleaseStudy clears
// together with the tree so the two stay in step.
Utils::TMappedNode* TMainForm::SelectedNode() {
    int id = TStudyTreeBuilder::NodeID(StudyView->currentItem());
    return id ? &MNodeMap.GetMappedNode(id) : nullptr;
}

// New content removes any old selection, so Copy is checked again.
void TMainForm::ShowPage(const std::string& html) {
    HTMLView->LoadFromString(html);
    UpdateEditActions();
}

// The data grid state is cleared on every call, so a grid from the previous node never stays
// behind. Each return path restores the wait cursor set here.
void TMainForm::UpdateInfoView() {
    TRACK("TMainForm::UpdateInfoView");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // MDataViewDatasetID is non-zero only while the grid shows a variable of that dataset.
    MDataViewDatasetID = 0;
    DataViewTab->ClearDataView();
    Utils::TMappedNode* node = SelectedNode();
    if (!node) {
        InfoPages->setCurrentWidget(HTMLViewTab);
        ShowPage("");
        TitleLabel->clear();
        QApplication::restoreOverrideCursor();
        return;
    }
    // The tree item's text is the default title; variable, dataset and variable group nodes
    // replace it.
    TitleLabel->setText(StudyView->currentItem()->text(0));
    // A variable node opens the grid on its dataset and passes its own ID, so the grid can show
    // that variable.
    if (node->GetType() == NODE_VARIABLE) {
        TitleLabel->setText("Data View");
        MDataViewDatasetID = node->GetIntProperty(DatasetIDProperty);
        InfoPages->setCurrentWidget(DataViewTab);
        TDataViewSources sources{MStudy, MTemplates.get(), MTemplateItemsDesc.get(), MItemEditManager.get(),
                                 MStatistics.get()};
        DataViewTab->UpdateDataView(sources, MDataViewDatasetID, node->GetIntProperty(IDProperty));
        QApplication::restoreOverrideCursor();
        return;
    }
    InfoPages->setCurrentWidget(HTMLViewTab);
    switch (node->GetType()) {
    case NODE_FILE_DESCRIPTION: UpdateFileDesc(); break;
    case NODE_FILE_DESCRIPTION_TAB: UpdateFileDescTab(); break;
    case NODE_DATASET:
        TitleLabel->setText("Dataset information");
        UpdateDatasetInfo();
        break;
    case NODE_VARIABLE_GROUP:
        TitleLabel->setText("Variable group information");
        UpdateVarGroupInfo();
        break;
    case NODE_OTHER_STUDY_MATERIALS: UpdateOtherStudyMaterialsInfo(); break;
    case NODE_OTHER_MATERIALS:
    case NODE_RELATED_MATERIALS:
    case NODE_RELATED_STUDIES:
    case NODE_RELATED_PUBLICATIONS:
    case NODE_REFERENCES: UpdateOtherMaterialsInfo(node->GetType()); break;
    case NODE_MATERIAL: UpdateOtherMaterialInfo(); break;
    case NODE_DOCUMENTATION_SECTION: UpdateTemplateGroupView(); break;
    case NODE_DOCUMENTATION_TAB: UpdateTemplateTabView(); break;
    case NODE_EXTERNAL_RESOURCE: UpdateResDescView(); break;
    case NODE_RESOURCE_DESCRIPTION_TAB: UpdateResDescTemplateTabView(); break;
    // Node types without a page of their own get an empty page.
    default: ShowPage(""); break;
    }
    QApplication::restoreOverrideCursor();
}

namespace {

// The list of other materials that a list node's type names.
const Dravono::TOtherMaterials& MaterialList(const Dravono::TStudy& study, int type) {
    // The five node types here are the same ones that UpdateInfoView sends to
    // UpdateOtherMaterialsInfo.
    const Dravono::TOtherStudyMaterials& related = study.GetStudyDescription().GetOtherStudyMaterials();
    switch (type) {
    case NODE_OTHER_MATERIALS: return study.GetOtherMaterials();
    case NODE_RELATED_MATERIALS: return related.GetRelatedMaterials();
    case NODE_RELATED_STUDIES: return related.GetRelatedStudies();
    case NODE_RELATED_PUBLICATIONS: return related.GetRelatedPublications();
    case NODE_REFERENCES: return related.GetReferences();
    }
    // Any other type is reported, and the study's own list is returned so the caller still gets a
    // valid reference.
    InvariantTest("false", "'" + std::to_string(type) + "' is not a legal other material type.",
                  "TMainForm::UpdateOtherMaterialInfo", __FILE__, __LINE__);
    return study.GetOtherMaterials();
}

} // namespace

// Only the first template is used. Any section other than SECTION_DOCUMENT_DESCRIPTION yields the
// study-description group. MTemplates must not be null here.
const Templates::TTabGroup& TMainForm::DocumentationGroup(int section) const {
    const Templates::TTemplate& first = MTemplates->Template(0);
    return section == SECTION_DOCUMENT_DESCRIPTION ? first.DocDesc() : first.StudyDesc();
}

// The page methods below are reached only from UpdateInfoView's switch, after it has found a
// selected node. That is why they dereference SelectedNode() and MStudy without checks.
void TMainForm::UpdateVarGroupInfo() {
    // DefProperty holds an untyped pointer into the study, set when the tree was built; it is cast
    // back to the variable group definition.
    auto* definition = static_cast<Dravono::TVarGroupDef*>(SelectedNode()->GetPointerProperty(DefProperty));
    ShowPage(Views::GetVarGroupInfoAsHTML(*definition));
}

void TMainForm::UpdateOtherMaterialInfo() {
    Utils::TMappedNode& node = *SelectedNode();
    // TypeProperty names which of the five lists holds the material, and IndexProperty gives its
    // position in that list.
    const Dravono::TOtherMaterials& list = MaterialList(*MStudy, node.GetIntProperty(TypeProperty));
    ShowPage(Views::GetOtherMaterialAsHTML(list.Get(node.GetIntProperty(IndexProperty))));
}

void TMainForm::UpdateOtherStudyMaterialsInfo() {
    ShowPage(Views::GetOtherStudyMaterialsAsHTML(MStudy->GetStudyDescription().GetOtherStudyMaterials()));
}

void TMainForm::UpdateOtherMaterialsInfo(int type) {
    ShowPage(Views::GetOtherMaterialsAsHTML(MaterialList(*MStudy, type)));
}

void TMainForm::UpdateFileDesc() {
    ShowPage(Views::GetFileDescAsHTML(MStudy, SelectedNode()->GetIntProperty(DatasetIDProperty), *MTemplates,
                                      *MTemplateItemsDesc, *MItemEditManager));
}

void TMainForm::UpdateFileDescTab() {
    Utils::TMappedNode& node = *SelectedNode();
    ShowPage(Views::GetFileDescTabAsHTML(MStudy, node.GetIntProperty(DatasetIDProperty),
                                         node.GetIntProperty(TabIndexProperty), *MTemplates, *MTemplateItemsDesc,
                                         *MItemEditManager));
}

void TMainForm::UpdateTemplateGroupView() {
    // For documentation nodes, TypeProperty holds the section number that DocumentationGroup
    // expects.
    const Templates::TTabGroup& group = DocumentationGroup(SelectedNode()->GetIntProperty(TypeProperty));
    ShowPage(Views::GetTabGroupAsHTML(MStudy, group, *MTemplateItemsDesc, *MItemEditManager));
}

void TMainForm::UpdateTemplateTabView() {
    Utils::TMappedNode& node = *SelectedNode();
    const Templates::TTabGroup& group = DocumentationGroup(node.GetIntProperty(TypeProperty));
    ShowPage(Views::GetTabAsHTML(MStudy, group, node.GetIntProperty(TabIndexProperty), *MTemplateItemsDesc,
                                 *MItemEditManager));
}

void TMainForm::UpdateResDescView() {
    // Resource pages use the first resource-description template's tab group. The whole-resource
    // page also gets the study's file name.
    auto* definition = static_cast<Dravono::TExtResDef*>(SelectedNode()->GetPointerProperty(ExtResDefProperty));
    ShowPage(Views::GetResDescAsHTML(MStudy->GetFileName(), definition->GetResourceDescription(),
                                     MResDescTemplates->Template(0).TabGroup(), *MResDescTemplateItemsDesc,
                                     *MResDescItemEditManager));
}

void TMainForm::UpdateResDescTemplateTabView() {
    Utils::TMappedNode& node = *SelectedNode();
    // TabIndexProperty is the index of the tab within that group, as recorded by BuildStudyView's
    // resource test.
    auto* definition = static_cast<Dravono::TExtResDef*>(node.GetPointerProperty(ExtResDefProperty));
    ShowPage(Views::GetResDescTabAsHTML(definition->GetResourceDescription(), MResDescTemplates->Template(0).TabGroup(),
                                        node.GetIntProperty(TabIndexProperty), *MResDescTemplateItemsDesc,
                                        *MResDescItemEditManager));
}

void TMainForm::UpdateDatasetInfo() {
    // The dataset is found by the ID stored on the node.
    ShowPage(Views::GetDatasetInfoAsHTML(MStudy->GetDataset(SelectedNode()->GetIntProperty(DatasetIDProperty))));
}

// Passes the open study's directory, or an empty string while no study is open, to SafeLinkTarget.
// A refused link yields no URL, and nothing is opened.
void TMainForm::HTMLViewHotSpotClick(const QUrl& target) {
    TRACK("TMainForm::HTMLViewHotSpotClick");
    std::string folder = MStudy.IsNull() ? std::string() : MStudy->GetFileName().GetDirectory();
    // A link that is not safe, or that the desktop cannot open, changes nothing.
    if (std::optional<QUrl> url = SafeLinkTarget(target, folder))
        Desktop().OpenUrl(*url);
}

namespace {

// qobject_cast gives null when nothing has focus or the focused widget is not a text browser. Any
// of the four views therefore counts.
QTextBrowser* FocusedHTMLView() { return qobject_cast<QTextBrowser*>(QApplication::focusWidget()); }

} // namespace

// Select All needs only a focused browser; Copy also needs a selection in it.
void TMainForm::UpdateEditActions() {
    QTextBrowser* view = FocusedHTMLView();
    SelectAllAction->setEnabled(view != nullptr);
    CopyAction->setEnabled(view && view->textCursor().hasSelection());
}

void TMainForm::CopyActionExecute() {
    TRACK("TMainForm::CopyActionExecute");
    // Copies from whichever browser has focus, which may be one of the variable panel's views.
    if (QTextBrowser* view = FocusedHTMLView())
        view->copy();
}

void TMainForm::SelectAllActionExecute() {
    TRACK("TMainForm::SelectAllActionExecute");
    if (QTextBrowser* view = FocusedHTMLView()) {
        view->selectAll();
        // Refreshes Copy at once, now that the view has a selection.
        UpdateEditActions();
    }
}

} // namespace Reader
