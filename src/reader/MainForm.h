#pragma once

#include "foundation/FileName.h"
#include "foundation/NodeMap.h"
#include "foundation/SafePointer.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeWidget;

namespace Dravono {
class TStudy;
}
namespace Templates {
class TItemEditManager;
class TTemplateItemsDesc;
}
namespace ResDescTemplates {
class TItemEditManager;
class TTemplateItemsDesc;
}

namespace Reader {

class TFormStateSaver;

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
    // True when the file is the open study afterwards.
    bool OpenStudy(const FileUtils::TFileName& file);
    void UpdateCaption();

    void OpenActionExecute();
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePanels();
    void LoadTemplateItemsDesc();
    void LoadResDescTemplateItemsDesc();

    // Shared with the window's other parts: the open study (owned while one is
    // open), the catalogue, the field-accessor registry, the node map behind
    // the study tree, the dataset shown in the data grid (0 for none), whether
    // the grid shows value labels, whether it is being refilled, and the grid
    // column of the variable shown below it (-1 for none).
    Memory::TSafePointer<Dravono::TStudy> MStudy;
    std::unique_ptr<Templates::TTemplateItemsDesc> MTemplateItemsDesc;
    std::unique_ptr<Templates::TItemEditManager> MItemEditManager;
    std::unique_ptr<ResDescTemplates::TTemplateItemsDesc> MResDescTemplateItemsDesc;
    std::unique_ptr<ResDescTemplates::TItemEditManager> MResDescItemEditManager;
    Utils::TNodeMap MNodeMap;
    int32_t MDataViewDatasetID = 0;
    bool MViewLabels = true;
    bool MUpdatingDataView = false;
    int32_t MSelectedCol = -1;
};

} // namespace Reader
