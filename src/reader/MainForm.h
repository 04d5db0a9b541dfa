#pragma once

#include "foundation/FileName.h"
#include "foundation/NodeMap.h"
#include "foundation/SafePointer.h"
#include "reader/components/HtmlView.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace Dravono {
class TStudy;
}
namespace Templates {
class TItemEditManager;
class TTabGroup;
class TTemplateItemsDesc;
class TTemplates;
}
namespace ResDescTemplates {
class TItemEditManager;
class TTemplateItemsDesc;
class TTemplates;
}
namespace BufferedStatistics {
class TBufferedStatistics;
}

namespace Reader {

class TDataViewTab;
class TFormStateSaver;
class TReopenList;
class TReopenListNotifier;

// The reader's main window: menus, commands and tool bar, the study tree on
// the left and the information panel on the right, the catalogues that the
// pages need, and the window's layout kept across runs.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* InitialCaption = "Dravono Data Reader";
    static constexpr int DesignWidth = 755;
    static constexpr int DesignHeight = 607;
    static constexpr int MinimumWidth = 550;
    static constexpr int MinimumHeight = 462;

    // Builds the window and reads the field-description catalogue beside the
    // program; raises what the catalogue reader raises.
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The first actions after start-up: ends the start-up, shows the window,
    // opens the first study of the command line or else runs the Open command,
    // and sets the caption.
    void Initialize();
    // True when a study named on the command line was opened.
    bool OpenStudyFromParameters();
    // Opens the first of the dropped files.
    void OpenDroppedFiles(const std::vector<std::string>& files);
    // True when the file is the open study afterwards. A file that fails the
    // checks keeps the open study; one that fails while it is read shows why
    // and leaves the window without a study.
    bool OpenStudy(const FileUtils::TFileName& file);
    void UpdateCaption();

    // The study tree from the open study; selects the first node, which shows its page.
    void BuildStudyView();
    // Shows what the selected tree node stands for in the information panel.
    void UpdateInfoView();
    // Hands a link of a page to the desktop when it is safe to open.
    void HTMLViewHotSpotClick(const QUrl& target);

    // A change of the reopen list made here has landed in the settings: tells
    // every running reader.
    void ReopenListChanged();
    // A reader (this one too) changed the reopen list: another one's list is
    // read again; the menu is built anew in any case.
    void ReopenListReceived(qint64 senderID);
    // The Reopen menu's item at that position was chosen.
    void HistoryItemClick(int position);

    void CopyActionExecute();
    void SelectAllActionExecute();
    // Enables Copy and Select All for the focused HTML view.
    void UpdateEditActions();

    void OpenActionExecute();
    // The export commands; each does nothing while it is disabled.
    void ExportDatasetActionExecute();
    void ExportDDIActionExecute();
    void ExportDCActionExecute();
    void ExportAllDCActionExecute();
    // Enables the export commands for the open study and the selected tree node.
    void UpdateExportActions();
    void ExitActionExecute();
    void AboutActionExecute();

    // Turns an exception that escaped a command into a crash report and ends
    // the program with exit code 3. Called inside the handler that caught it.
    [[noreturn]] static void ApplicationEventsException();

    // Designed components.
    QToolBar* MainToolBar;
    QWidget* AnchorBugFixPanel;
    QSplitter* Splitter;
    QWidget* Panel1;
    QLabel* Label1;
    QTreeWidget* StudyView;
    QWidget* InfoPanel;
    QWidget* InfoTitlePanel;
    QLabel* TitleLabel;
    QStackedWidget* InfoPages;
    QWidget* HTMLViewTab;
    THtmlView* HTMLView;
    TDataViewTab* DataViewTab;
    QMenu* EditPopupMenu;
    QMenu* FileMenu;
    QMenu* ReopenMItem;
    QMenu* EditMenu;
    QMenu* HelpMenu;
    QAction* OpenAction;
    QAction* ExportDatasetAction;
    QAction* ExportDDIAction;
    QAction* ExportDCAction;
    QAction* ExportAllDCAction;
    QAction* ExitAction;
    QAction* CopyAction;
    QAction* SelectAllAction;
    QAction* AboutAction;
    std::unique_ptr<TFormStateSaver> FormStateSaver;

    const Templates::TTemplateItemsDesc* GetTemplateItemsDesc() const { return MTemplateItemsDesc.get(); }
    const Templates::TItemEditManager* GetItemEditManager() const { return MItemEditManager.get(); }
    const ResDescTemplates::TTemplateItemsDesc* GetResDescTemplateItemsDesc() const {
        return MResDescTemplateItemsDesc.get();
    }
    const ResDescTemplates::TItemEditManager* GetResDescItemEditManager() const {
        return MResDescItemEditManager.get();
    }
    // Null while no study is open.
    const Dravono::TStudy* GetStudy() const { return MStudy.IsNull() ? nullptr : MStudy.GetPointer(); }
    const Templates::TTemplates* GetTemplates() const { return MTemplates.get(); }
    const ResDescTemplates::TTemplates* GetResDescTemplates() const { return MResDescTemplates.get(); }
    // The statistics cache of the open study; null while none is open.
    BufferedStatistics::TBufferedStatistics* GetStatistics() const { return MStatistics.get(); }
    TReopenList& GetReopenList() const { return *MReopenList; }
    int32_t GetDataViewDatasetID() const { return MDataViewDatasetID; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void ConnectExportActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePanels();
    void CreateInfoPanel();
    void LoadTemplateItemsDesc();
    void LoadResDescTemplateItemsDesc();
    void FillReopenMenu();
    // Lets go of the open study and of everything shown of it.
    void ReleaseStudy();
    // The mapped node of the selected tree node; null when none is selected.
    Utils::TMappedNode* SelectedNode();
    void ShowPage(const std::string& html);
    // Template 0's document-description (section 0) or study-description tab group.
    const Templates::TTabGroup& DocumentationGroup(int section) const;

    void UpdateVarGroupInfo();
    void UpdateOtherMaterialInfo();
    void UpdateOtherStudyMaterialsInfo();
    void UpdateOtherMaterialsInfo(int type);
    void UpdateFileDesc();
    void UpdateFileDescTab();
    void UpdateTemplateGroupView();
    void UpdateTemplateTabView();
    void UpdateResDescView();
    void UpdateResDescTemplateTabView();
    void UpdateDatasetInfo();

    // Shared with the window's other parts: the open study (owned while one is
    // open), the catalogues, the field-accessor registries, the study's two
    // template sets (null when it carries none), its statistics cache, the
    // node map behind the study tree, the
    // reopen list and its notifier, and the dataset shown in the data grid (0
    // for none). The data page keeps the grid's own state: value labels, the
    // refilling flag and the selected column.
    Memory::TSafePointer<Dravono::TStudy> MStudy;
    std::unique_ptr<Templates::TTemplateItemsDesc> MTemplateItemsDesc;
    std::unique_ptr<Templates::TItemEditManager> MItemEditManager;
    std::unique_ptr<ResDescTemplates::TTemplateItemsDesc> MResDescTemplateItemsDesc;
    std::unique_ptr<ResDescTemplates::TItemEditManager> MResDescItemEditManager;
    std::unique_ptr<Templates::TTemplates> MTemplates;
    std::unique_ptr<ResDescTemplates::TTemplates> MResDescTemplates;
    std::unique_ptr<BufferedStatistics::TBufferedStatistics> MStatistics;
    Utils::TNodeMap MNodeMap;
    std::unique_ptr<TReopenList> MReopenList;
    TReopenListNotifier* MReopenListNotifier = nullptr;
    int32_t MDataViewDatasetID = 0;
};

} // namespace Reader
