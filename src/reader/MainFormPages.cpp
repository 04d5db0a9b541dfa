// The main window's information panel: the title strip, the page shown for
// the selected tree node, links clicked in a page, Copy and Select All.
#include "reader/MainForm.h"

#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "reader/LinkTargets.h"
#include "reader/StudyNodes.h"
#include "reader/StudyTreeBuilder.h"
#include "study/Study.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Reader {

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

    InfoPages = new QStackedWidget(InfoPanel);
    InfoPages->setObjectName("InfoPages");
    HTMLViewTab = new QWidget(InfoPages);
    HTMLViewTab->setObjectName("HTMLViewTab");
    QVBoxLayout* htmlLayout = new QVBoxLayout(HTMLViewTab);
    htmlLayout->setContentsMargins(0, 0, 0, 0);
    HTMLView = new QTextBrowser(HTMLViewTab);
    HTMLView->setObjectName("HTMLView");
    // Links go through HTMLViewHotSpotClick only, never followed by the view.
    HTMLView->setOpenLinks(false);
    HTMLView->setOpenExternalLinks(false);
    HTMLView->setFrameShape(QFrame::NoFrame);
    HTMLView->setContextMenuPolicy(Qt::CustomContextMenu);
    htmlLayout->addWidget(HTMLView);
    DataViewTab = new QWidget(InfoPages);
    DataViewTab->setObjectName("DataViewTab");
    InfoPages->addWidget(HTMLViewTab);
    InfoPages->addWidget(DataViewTab);
    layout->addWidget(InfoPages, 1);

    EditPopupMenu = new QMenu(this);
    EditPopupMenu->setObjectName("EditPopupMenu");
    EditPopupMenu->addAction(CopyAction);
    EditPopupMenu->addAction(SelectAllAction);

    connect(HTMLView, &QTextBrowser::anchorClicked, this, &TMainForm::HTMLViewHotSpotClick);
    connect(HTMLView, &QTextBrowser::customContextMenuRequested, this,
            [this](const QPoint& at) { EditPopupMenu->popup(HTMLView->viewport()->mapToGlobal(at)); });
    connect(HTMLView, &QTextBrowser::selectionChanged, this, &TMainForm::UpdateEditActions);
    connect(qApp, &QApplication::focusChanged, this, &TMainForm::UpdateEditActions);
    connect(StudyView, &QTreeWidget::currentItemChanged, this, &TMainForm::UpdateInfoView);
    connect(StudyView, &QTreeWidget::itemClicked, this, &TMainForm::UpdateInfoView);
}

Utils::TMappedNode* TMainForm::SelectedNode() {
    int id = TStudyTreeBuilder::NodeID(StudyView->currentItem());
    return id ? &MNodeMap.GetMappedNode(id) : nullptr;
}

void TMainForm::ShowPage(const std::string& html) {
    HTMLView->setHtml(QString::fromStdString(html));
    UpdateEditActions();
}

void TMainForm::UpdateInfoView() {
    TRACK("TMainForm::UpdateInfoView");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MDataViewDatasetID = 0;
    Utils::TMappedNode* node = SelectedNode();
    if (!node) {
        InfoPages->setCurrentWidget(HTMLViewTab);
        ShowPage("");
        TitleLabel->clear();
        QApplication::restoreOverrideCursor();
        return;
    }
    TitleLabel->setText(StudyView->currentItem()->text(0));
    if (node->GetType() == NODE_VARIABLE) {
        TitleLabel->setText("Data View");
        MDataViewDatasetID = node->GetIntProperty(DatasetIDProperty);
        InfoPages->setCurrentWidget(DataViewTab);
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
    default: ShowPage(""); break;
    }
    QApplication::restoreOverrideCursor();
}

void TMainForm::UpdateVarGroupInfo() { ShowPage(""); }
void TMainForm::UpdateOtherMaterialInfo() { ShowPage(""); }
void TMainForm::UpdateOtherStudyMaterialsInfo() { ShowPage(""); }
void TMainForm::UpdateOtherMaterialsInfo(int) { ShowPage(""); }
void TMainForm::UpdateFileDesc() { ShowPage(""); }
void TMainForm::UpdateFileDescTab() { ShowPage(""); }
void TMainForm::UpdateTemplateGroupView() { ShowPage(""); }
void TMainForm::UpdateTemplateTabView() { ShowPage(""); }
void TMainForm::UpdateResDescView() { ShowPage(""); }
void TMainForm::UpdateResDescTemplateTabView() { ShowPage(""); }
void TMainForm::UpdateDatasetInfo() { ShowPage(""); }

void TMainForm::HTMLViewHotSpotClick(const QUrl& target) {
    TRACK("TMainForm::HTMLViewHotSpotClick");
    std::string folder = MStudy.IsNull() ? std::string() : MStudy->GetFileName().GetDirectory();
    // A link that is not safe, or that the desktop cannot open, changes nothing.
    if (std::optional<QUrl> url = SafeLinkTarget(target, folder))
        Desktop().OpenUrl(*url);
}

namespace {

QTextBrowser* FocusedHTMLView() { return qobject_cast<QTextBrowser*>(QApplication::focusWidget()); }

} // namespace

void TMainForm::UpdateEditActions() {
    QTextBrowser* view = FocusedHTMLView();
    SelectAllAction->setEnabled(view != nullptr);
    CopyAction->setEnabled(view && view->textCursor().hasSelection());
}

void TMainForm::CopyActionExecute() {
    TRACK("TMainForm::CopyActionExecute");
    if (QTextBrowser* view = FocusedHTMLView())
        view->copy();
}

void TMainForm::SelectAllActionExecute() {
    TRACK("TMainForm::SelectAllActionExecute");
    if (QTextBrowser* view = FocusedHTMLView()) {
        view->selectAll();
        UpdateEditActions();
    }
}

} // namespace Reader
