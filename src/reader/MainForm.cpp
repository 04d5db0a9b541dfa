/*
 * Builds and runs the reader's main window. The constructor lays out actions, menus, toolbar and
 * panels, restores the saved layout and sets up the template catalogues and the reopen list.
 * Initialize then shows the window and opens a study from the command line or through the open
 * dialog. Studies come from the open dialog, the command line or a drop, and all pass through
 * OpenStudy. Closing the window only asks the application to end. The destructor saves the layout
 * and settings, reports failures, and tears the views down before the study they show.
 */
#include "reader/MainForm.h"

#include "foundation/CrashReport.h"
#include "foundation/Process.h"
#include "foundation/Shell.h"
#include "foundation/ShellHooks.h"
#include "foundation/StopRequest.h"
#include "foundation/Tracker.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsWriter.h"
#include "reader/AboutForm.h"
#include "reader/Application.h"
#include "reader/ComponentSavers.h"
#include "reader/Dialogs.h"
#include "reader/FormStateSaver.h"
#include "reader/GlobalsModule.h"
#include "reader/grid/DataViewTab.h"
#include "reader/Identity.h"
#include "reader/Pictures.h"
#include "reader/Program.h"
#include "reader/RememberedDirectories.h"
#include "reader/ReopenList.h"
#include "reader/ReopenListNotifier.h"
#include "study/Study.h"
#include "templates/TemplateEditItems.h"
#include "templates/TemplateItemsDesc.h"
#include "templates/TemplateItemsDescIO.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplateItemsDesc.h"
#include "templates/resdesc/ResDescTemplateItemsDescIO.h"
#include "templates/Templates.h"
#include "templates/resdesc/ResDescTemplates.h"
#include "views/statistics/BufferedStatistics.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QTextBrowser>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace Reader {

namespace {

// The hint serves as both tooltip and status tip; an empty key sequence leaves the action without
// a shortcut.
QAction* MakeAction(QObject* owner, const char* name, const char* caption, const char* hint,
                    const QKeySequence& shortcut, bool enabled) {
    QAction* action = new QAction(caption, owner);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

// Flushing at once lets the text appear even when the process ends right after.
void WriteToStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace

// Every widget is created and named before the state saver exists, so Loaded can find the named
// components and restore them.
TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
    setObjectName("MainForm");
    setWindowTitle(InitialCaption);
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(DesignWidth, DesignHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // A small screen takes the designed window too.
    FitIntoScreen(this, x(), y(), DesignWidth, DesignHeight);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreatePanels();
    FormStateSaver = std::make_unique<TFormStateSaver>(this);
    if (GlobalsModule)
        FormStateSaver->SetKey(&GlobalsModule->RegistryKey);
    // The handler runs only when saving, so DataViewTab only needs to exist by the time the window
    // is saved, not at this point.
    FormStateSaver->OnCanSave = [this](TFormStateSaver&, QObject* component, bool& canSave) {
        canSave = canSave && DataViewTab->CanSaveComponent(component);
    };
    FormStateSaver->Loaded();

    TRACK("TMainForm::TMainForm");
    setAcceptDrops(true);
    MDataViewDatasetID = 0;
    MItemEditManager.reset(Templates::CreateItemEditManager());
    MResDescItemEditManager.reset(ResDescTemplates::CreateItemEditManager());
    LoadTemplateItemsDesc();
    LoadResDescTemplateItemsDesc();
    // Without a globals module the constant settings branch is used, so the file history always
    // lives at "<settings branch>File History".
    const std::string settingsKey = GlobalsModule ? GlobalsModule->RegistryKey.GetKey() : TGlobalsModule::SettingsKey;
    MReopenList = std::make_unique<TReopenList>(settingsKey + "File History", "H");
    // Parented to the window, so Qt deletes it with the window.
    MReopenListNotifier = new TReopenListNotifier(this);
    connect(MReopenListNotifier, &TReopenListNotifier::Received, this, &TMainForm::ReopenListReceived);
    // The change handler is in place before the menu is first filled, so each later change to the
    // list rebuilds the menu.
    MReopenList->OnChange = [this](TReopenList&) { ReopenListChanged(); };
    FillReopenMenu();
    UpdateInfoView();
}

TMainForm::~TMainForm() {
    TRACK("TMainForm::~TMainForm");
    // Saving comes first, while the window and its parts still hold the layout to be stored.
    FormStateSaver->Destroying();
    // The window goes at once; what was set is written behind it, however
    // long a busy disk takes (the list's close waits for it, and what it
    // leaves in the writer's hands is not waited for again).
    hide();
    // Close returns a text describing what was left unsaved, or an empty text; the text is kept
    // and printed after the layout warning.
    const std::string unsaved = MReopenList->Close();
    ::Settings::FinishWrites();
    // FinishWrites has waited for the writer to answer, so the error read here is final. An error
    // the settings layer has already reported is not shown a second time.
    if (const std::string error = FormStateSaver->GetSaveError(); !error.empty() && !::Settings::WasReported(error)) {
        const std::string text = "The window layout could not be saved.\n" + error;
        // Closed by the system (a signal): nobody may be there to answer a
        // message, and the session waits for the program to end.
        if (Shell::StopRequested())
            WriteToStandardError("Warning: " + Identity::GetAppName() + ": " + text + "\n");
        else
            Reader::Dialogs().ShowMessage(nullptr, Reader::TMessageKind::Warning, text, Identity::GetAppName());
    }
    if (!unsaved.empty())
        WriteToStandardError("Warning: " + Identity::GetAppName() + ": " + unsaved + "\n");
    // No signal reaches the window while Qt takes its parts down.
    disconnect(qApp, nullptr, this, nullptr);
    StudyView->disconnect(this);
    HTMLView->disconnect(this);
    MReopenList.reset();
    // Nothing shown may outlive the study it shows.
    StudyView->clear();
    MNodeMap.Clear();
    DataViewTab->ClearDataView();
    MStatistics.reset();
    MStudy.DeletePointer();
    MTemplates.reset();
    MResDescTemplates.reset();
    MItemEditManager.reset();
}

// Only Open, Exit and About start enabled; the others are enabled elsewhere once there is
// something to export or copy.
void TMainForm::CreateActions() {
    OpenAction = MakeAction(this, "OpenAction", "Open...", "Open Study...", QKeySequence("Ctrl+O"), true);
    ExportDatasetAction = MakeAction(this, "ExportDatasetAction", "Export Dataset...", "Export Selected Dataset",
                                     QKeySequence("Ctrl+E"), false);
    ExportDDIAction =
        MakeAction(this, "ExportDDIAction", "Export DDI...", "Export DDI...", QKeySequence("Ctrl+Alt+E"), false);
    ExportDCAction =
        MakeAction(this, "ExportDCAction", "Export Dublin Core...", "Export Dublin Core...", QKeySequence(), false);
    ExportAllDCAction = MakeAction(this, "ExportAllDCAction", "Export all to Dublin Core...",
                                   "Export all to Dublin Core...", QKeySequence(), false);
    ExitAction = MakeAction(this, "ExitAction", "Exit", "Close the program", QKeySequence(), true);
    CopyAction = MakeAction(this, "CopyAction", "Copy", "Copy", QKeySequence("Ctrl+C"), false);
    SelectAllAction = MakeAction(this, "SelectAllAction", "Select All", "Select All", QKeySequence("Ctrl+A"), false);
    AboutAction = MakeAction(this, "AboutAction", "About", "About", QKeySequence(), true);

    OpenAction->setIcon(Reader::ActionIcon(Reader::TActionPicture::Open));
    CopyAction->setIcon(Reader::ActionIcon(Reader::TActionPicture::Copy));
    ExportDatasetAction->setIcon(Reader::ActionIcon(Reader::TActionPicture::ExportDataset));
    ExportDDIAction->setIcon(Reader::ActionIcon(Reader::TActionPicture::ExportDDI));

    connect(OpenAction, &QAction::triggered, this, &TMainForm::OpenActionExecute);
    connect(ExitAction, &QAction::triggered, this, &TMainForm::ExitActionExecute);
    connect(AboutAction, &QAction::triggered, this, &TMainForm::AboutActionExecute);
    connect(CopyAction, &QAction::triggered, this, &TMainForm::CopyActionExecute);
    connect(SelectAllAction, &QAction::triggered, this, &TMainForm::SelectAllActionExecute);
    ConnectExportActions();
}

void TMainForm::CreateMenus() {
    QMenuBar* mainMenu = menuBar();
    mainMenu->setObjectName("MainMenu");
    FileMenu = mainMenu->addMenu("File");
    FileMenu->setObjectName("File1");
    FileMenu->addAction(OpenAction);
    ReopenMItem = FileMenu->addMenu("Reopen");
    ReopenMItem->setObjectName("ReopenMItem");
    ReopenMItem->setEnabled(false);
    FileMenu->addSeparator();
    FileMenu->addAction(ExportDatasetAction);
    FileMenu->addAction(ExportDDIAction);
    FileMenu->addAction(ExportDCAction);
    FileMenu->addAction(ExportAllDCAction);
    FileMenu->addSeparator();
    FileMenu->addAction(ExitAction);
    EditMenu = mainMenu->addMenu("Edit");
    EditMenu->setObjectName("Edit1");
    EditMenu->addAction(CopyAction);
    EditMenu->addAction(SelectAllAction);
    HelpMenu = mainMenu->addMenu("Help");
    HelpMenu->setObjectName("Help1");
    HelpMenu->addAction(AboutAction);
}

void TMainForm::CreateToolBar() {
    MainToolBar = addToolBar("Tool Bar");
    MainToolBar->setObjectName("MainToolBar");
    MainToolBar->setMovable(false);
    MainToolBar->setFloatable(false);
    MainToolBar->setIconSize(QSize(16, 16));
    // Disabling the toggle action keeps the toolbar's context menu from hiding the bar.
    MainToolBar->toggleViewAction()->setEnabled(false);
    const std::pair<QAction*, const char*> buttons[] = {{OpenAction, "OpenBtn"},
                                                        {CopyAction, "CopyBtn"},
                                                        {ExportDatasetAction, "ExportDatasetBtn"},
                                                        {ExportDDIAction, "ExportDDIBtn"}};
    // Each button is preceded by a separator, the first one too. The button widget is named after
    // it is added, because widgetForAction only returns it once the action is on the bar.
    for (const auto& [action, name] : buttons) {
        MainToolBar->addSeparator();
        MainToolBar->addAction(action);
        QWidget* button = MainToolBar->widgetForAction(action);
        button->setObjectName(name);
        button->setFixedSize(22, 23);
    }
}

void TMainForm::CreatePanels() {
    AnchorBugFixPanel = new QWidget(this);
    AnchorBugFixPanel->setObjectName("AnchorBugFixPanel");
    QVBoxLayout* anchorLayout = new QVBoxLayout(AnchorBugFixPanel);
    anchorLayout->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Horizontal, AnchorBugFixPanel);
    Splitter->setObjectName("Splitter");
    Splitter->setHandleWidth(5);
    // With collapsing off, the 250-pixel minimum widths of the two panels hold whenever the
    // splitter is dragged.
    Splitter->setChildrenCollapsible(false);
    anchorLayout->addWidget(Splitter);

    Panel1 = new QWidget(Splitter);
    Panel1->setObjectName("Panel1");
    Panel1->setMinimumWidth(250);
    QVBoxLayout* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 4, 0, 4);
    Label1 = new QLabel("Study Content:", Panel1);
    Label1->setObjectName("Label1");
    StudyView = new QTreeWidget(Panel1);
    StudyView->setObjectName("StudyView");
    StudyView->header()->hide();
    panelLayout->addWidget(Label1);
    panelLayout->addWidget(StudyView);

    InfoPanel = new QWidget(Splitter);
    InfoPanel->setObjectName("InfoPanel");
    InfoPanel->setMinimumWidth(250);
    CreateInfoPanel();
    Splitter->addWidget(Panel1);
    Splitter->addWidget(InfoPanel);
    SetSplitterSide(Splitter, TSplitterSide::First);
    // The left panel starts at 295 pixels and the right takes the rest: DesignWidth minus 295
    // minus the 5-pixel handle.
    Splitter->setSizes({295, DesignWidth - 295 - Splitter->handleWidth()});
    setCentralWidget(AnchorBugFixPanel);
}

void TMainForm::LoadTemplateItemsDesc() {
    TRACK("TMainForm::LoadTemplateItemsDesc");
    if (MTemplateItemsDesc)
        _assert("MTemplateItemsDesc==NULL", __FILE__, __LINE__);
    // The catalogue is read from the program's own directory, with the file name and extension
    // given by the IO unit.
    FileUtils::TFileName fileName = GetProgramDirectory();
    fileName.SetName(TemplateItemsDescIO::CatalogueName);
    fileName.SetExtension(TemplateItemsDescIO::CatalogueExtension);
    MTemplateItemsDesc = TemplateItemsDescIO::ReadItemsDesc(fileName);
}

void TMainForm::LoadResDescTemplateItemsDesc() {
    TRACK("TMainForm::LoadResDescTemplateItemsDesc");
    if (MResDescTemplateItemsDesc)
        _assert("MResDescTemplateItemsDesc==NULL", __FILE__, __LINE__);
    FileUtils::TFileName fileName = GetProgramDirectory();
    fileName.SetName(ResDescTemplateItemsDescIO::CatalogueName);
    fileName.SetExtension(ResDescTemplateItemsDescIO::CatalogueExtension);
    MResDescTemplateItemsDesc = ResDescTemplateItemsDescIO::ReadItemsDesc(fileName);
}

void TMainForm::Initialize() {
    TRACK("TMainForm::Initialize");
    // Start-up mode ends before the window is shown. If no study from the command line opens, the
    // open dialog is offered at once. The caption is updated in both cases.
    SetStartingUp(false);
    show();
    if (!OpenStudyFromParameters())
        OpenAction->trigger();
    UpdateCaption();
}

bool TMainForm::OpenStudyFromParameters() {
    TRACK("TMainForm::OpenStudyFromParameters");
    std::set<FileUtils::TFileName> files = Identity::GetCommandLineFiles();
    if (files.empty())
        return false;
    // The set is ordered by file name, so with several arguments only the first in that order is
    // opened and the rest are ignored.
    return OpenStudy(*files.begin());
}

void TMainForm::OpenDroppedFiles(const std::vector<std::string>& files) {
    TRACK("TMainForm::OpenDroppedFiles");
    if (files.empty())
        return;
    // Only the first dropped local file is opened, in the order the drop listed them.
    OpenStudy(FileUtils::TFileName(files.front()));
}

void TMainForm::UpdateCaption() {
    TRACK("TMainForm::UpdateCaption");
    std::string caption = Identity::GetAppNameAndVersion();
    if (!MStudy.IsNull())
        caption += " - [" + MStudy->GetFileName().GetName() + "]";
    setWindowTitle(QString::fromStdString(caption));
    // The application name carries the same text as the caption, including the study's file name.
    QCoreApplication::setApplicationName(QString::fromStdString(caption));
}

void TMainForm::OpenActionExecute() {
    TRACK("TMainForm::OpenActionExecute");
    Reader::TFileDialogSettings settings;
    settings.Title = "Select file to open";
    settings.Filters = {{"Dravono Study", "*.Dravono"}};
    settings.DefaultExtension = "*.Dravono";
    Reader::LoadInitialDirDialog(settings, Reader::OpenPurpose);
    // The folder is remembered before the open is tried, so after a refused file the dialog
    // reopens in that file's folder. Cancelling the dialog ends the loop.
    while (std::optional<Reader::TFileDialogResult> chosen = Reader::Dialogs().GetOpenFileName(this, settings)) {
        FileUtils::TFileName file(chosen->FileName);
        Reader::SaveInitialDirDialog(Reader::OpenPurpose, file);
        if (OpenStudy(file))
            return;
        // The dialog opens again where the refused file lies.
        Reader::LoadInitialDirDialog(settings, Reader::OpenPurpose);
    }
}

void TMainForm::ExitActionExecute() {
    TRACK("TMainForm::ExitActionExecute");
    close();
}

void TMainForm::AboutActionExecute() {
    TRACK("TMainForm::AboutActionExecute");
    TAboutForm about;
    about.exec();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    TRACK("TMainForm::FormClose");
    // The window stays; the program entry deletes it once the message loop has ended.
    event->ignore();
    Reader::TReaderApplication::Terminate();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Any drop that carries URLs is accepted here; dropEvent keeps only local files, so a drop
    // with none of them opens nothing.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    event->acceptProposedAction();
    OpenDroppedFiles(files);
}

// Must be called from inside a catch handler, because the bare throw rethrows the exception being
// handled; without one the program terminates.
void TMainForm::ApplicationEventsException() {
    TRACK("TMainForm::ApplicationEventsException");
    Mishlog::TProgramInfo program = GetProgramInfo();
    try {
        throw;
    } catch (const Exceptions::EException& exception) {
        ReportException(exception.GetExceptionInfo(), program);
    } catch (const std::exception& exception) {
        ReportVclException(exception, program);
    } catch (...) {
        ReportText("Unknown error.", program);
    }
    // _Exit ends the process at once with code 3, the same code as the terminate handler. It skips
    // destructors and atexit handlers, so the window's layout is not saved.
    std::_Exit(3);
}

} // namespace Reader
