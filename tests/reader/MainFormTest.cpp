/*
 * Tests of the reader's main window, built on the MainFormTest fixture with fake dialogs that
 * record each open dialog and message in MDialogs and answer from MDialogs.OpenAnswers. The tests
 * check what the constructor builds, how the window draws, how Initialize, the Open command,
 * command-line arguments and drops lead to opening, how Exit ends the message loop, and how the
 * window and splitter layout goes to the settings and comes back. Layout tests rely on the form
 * writing its layout when destroyed and reading it when constructed. So each test ends a form in
 * its own scope before it reads the registry or builds the next form. The settings store and the
 * MDialogs record are shared by every form within a test.
 */
#include "MainFormFixture.h"

#include "foundation/Exceptions.h"
#include "foundation/StopRequest.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsWriter.h"
#include "reader/ComponentSavers.h"
#include "reader/FormStateSaver.h"
#include "reader/GlobalsModule.h"
#include "reader/Identity.h"
#include "reader/MainForm.h"
#include "reader/Program.h"
#include "reader/ProgramEntry.h"
#include "reader/grid/DataViewTab.h"
#include "reader/grid/VarInfoPanel.h"
#include "templates/TemplateEditItems.h"
#include "templates/TemplateItemsDesc.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplateItemsDesc.h"
#include <QStackedWidget>

#include <QAction>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <set>
#include <system_error>

// Bounds in test messages as x, y, width x height.
void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height();
}

using namespace Reader;

namespace {

// Flattens a menu into its captions, with "-" for each separator, so a whole menu compares against
// one vector; the File menu, for example, gives "Open...", "Reopen", "-" and so on.
std::vector<std::string> MenuTexts(QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

// Drags the data onto the window and drops it there.
void Drop(QWidget& window, QMimeData& data) {
    // Sends the pair of events a real drag delivers, enter and then drop, both at (10, 10) with a
    // copy action and the left button; the caller keeps ownership of the data.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

} // namespace

// Only the constructor runs here, without Initialize, so the caption, the 755 x 607 size, the 550
// x 462 minimum, both template registries and the menus must all exist straight after
// construction.
TEST_F(MainFormTest, FrameMenusCommandsAndToolBar) {
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), "Dravono Data Reader");
    EXPECT_EQ(form.size(), QSize(755, 607));
    EXPECT_EQ(form.minimumSize(), QSize(550, 462));
    ASSERT_NE(form.GetTemplateItemsDesc(), nullptr);
    EXPECT_GT(form.GetTemplateItemsDesc()->Count(), 0);
    ASSERT_NE(form.GetItemEditManager(), nullptr);

    std::vector<std::string> menus;
    for (QAction* action : form.menuBar()->actions())
        menus.push_back(action->text().toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"File", "Edit", "Help"}));
    EXPECT_EQ(MenuTexts(form.FileMenu),
              (std::vector<std::string>{"Open...", "Reopen", "-", "Export Dataset...", "Export DDI...",
                                        "Export Dublin Core...", "Export all to Dublin Core...", "-", "Exit"}));
    EXPECT_EQ(MenuTexts(form.EditMenu), (std::vector<std::string>{"Copy", "Select All"}));
    EXPECT_EQ(MenuTexts(form.HelpMenu), (std::vector<std::string>{"About"}));

    // One row per command, giving caption, tool tip, shortcut and enabled state; a fresh form has
    // no study, and only Open, Exit and About are enabled.
    struct {
        QAction* Action;
        const char* Caption;
        const char* Hint;
        const char* Shortcut;
        bool Enabled;
    } commands[] = {
        {form.OpenAction, "Open...", "Open Study...", "Ctrl+O", true},
        {form.ExportDatasetAction, "Export Dataset...", "Export Selected Dataset", "Ctrl+E", false},
        {form.ExportDDIAction, "Export DDI...", "Export DDI...", "Ctrl+Alt+E", false},
        {form.ExportDCAction, "Export Dublin Core...", "Export Dublin Core...", "", false},
        {form.ExportAllDCAction, "Export all to Dublin Core...", "Export all to Dublin Core...", "", false},
        {form.ExitAction, "Exit", "Close the program", "", true},
        {form.CopyAction, "Copy", "Copy", "Ctrl+C", false},
        {form.SelectAllAction, "Select All", "Select All", "Ctrl+A", false},
        {form.AboutAction, "About", "About", "", true},
    };
    // The caption streamed after each check names the failing row; an empty Shortcut builds an
    // empty QKeySequence, so those rows expect no shortcut at all.
    for (const auto& command : commands) {
        EXPECT_EQ(command.Action->text(), command.Caption);
        EXPECT_EQ(command.Action->toolTip(), command.Hint) << command.Caption;
        EXPECT_EQ(command.Action->shortcut(), QKeySequence(command.Shortcut)) << command.Caption;
        EXPECT_EQ(command.Action->isEnabled(), command.Enabled) << command.Caption;
    }

    // The tool bar is listed by the object names of the widgets Qt made for its actions, so it
    // checks buttons rather than captions; it starts with a separator.
    std::vector<std::string> toolBar;
    for (QAction* action : form.MainToolBar->actions())
        toolBar.push_back(action->isSeparator() ? "-" : form.MainToolBar->widgetForAction(action)->objectName().toStdString());
    EXPECT_EQ(toolBar, (std::vector<std::string>{"-", "OpenBtn", "-", "CopyBtn", "-", "ExportDatasetBtn", "-",
                                                 "ExportDDIBtn"}));
    EXPECT_EQ(form.MainToolBar->widgetForAction(form.OpenAction)->size(), QSize(22, 23));
    EXPECT_TRUE(form.acceptDrops());
}

TEST_F(MainFormTest, ScreenshotShowsTheStudyTreeAndThePageArea) {
    TMainForm form;
    form.show();
    // Processing events lets the shown window lay out and paint before it is grabbed; the size
    // check then makes window coordinates and image pixels the same.
    QApplication::processEvents();
    QImage shot = form.grab().toImage();
    ASSERT_EQ(shot.size(), form.size());
    // Maps a widget's top-left corner into window coordinates, so the returned rectangle can be
    // cut out of the window shot.
    auto area = [&](QWidget* widget) { return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size()); };
    // A widget is on the screenshot when the window's pixels where it sits are
    // the widget's own: shown, of its size and covered by nothing.
    auto onShot = [&](QWidget* widget) {
        // The widget's own grab is converted to the shot's format so the two images compare pixel
        // for pixel rather than failing on format alone.
        return shot.copy(area(widget)) == widget->grab().toImage().convertToFormat(shot.format());
    };

    // The study tree: a large white field on the left below its caption.
    QRect tree = area(form.StudyView);
    ASSERT_TRUE(form.StudyView->isVisible());
    EXPECT_GE(tree.width(), 250);
    EXPECT_GE(tree.height(), 300);
    EXPECT_TRUE(onShot(form.StudyView));
    // The tree's base colour must differ from the window colour, otherwise the centre-pixel check
    // could not tell the tree from the background.
    const QRgb base = form.StudyView->palette().color(QPalette::Base).rgb();
    EXPECT_NE(base, form.palette().color(QPalette::Window).rgb());
    EXPECT_EQ(shot.pixel(tree.center()), base);
    QRect caption = area(form.Label1);
    EXPECT_LT(caption.bottom(), tree.top());
    // Counts dark pixels (grey below 128) inside the caption label; more than 20 of them means
    // text was drawn there and not just an empty label.
    int ink = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            ink += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20) << "the caption above the tree is not drawn";

    // The page area: right of the tree, as tall as the tree's panel, on the shot.
    QRect page = area(form.InfoPanel);
    ASSERT_TRUE(form.InfoPanel->isVisible());
    EXPECT_GT(page.left(), tree.right());
    EXPECT_GE(page.width(), 250);
    // The page area must be exactly as tall as Panel1, and must reach to within 10 pixels of the
    // window's right edge.
    EXPECT_EQ(page.height(), area(form.Panel1).height());
    EXPECT_TRUE(onShot(form.InfoPanel));
    EXPECT_GE(page.right(), form.width() - 10);

    // Samples every third pixel in both directions and counts distinct colours; more than 8 rules
    // out a window that is blank or a single fill.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8u) << "the window shows hardly anything";
}

// With no arguments, Initialize leaves the start-up state, shows the form and asks for a study
// with one open dialog, whose title and single filter are checked. The caption then becomes the
// application name, both on the window and as the Qt application name, and no message is shown.
TEST_F(MainFormTest, StartsWithTheOpenDialogWhenNoFileIsGivenAndShowsItsCaption) {
    TMainForm form;
    form.Initialize();
    EXPECT_FALSE(IsStartingUp());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(MDialogs.OpenDialogs.size(), 1u);
    const Reader::TFileDialogSettings& dialog = MDialogs.OpenDialogs[0];
    EXPECT_EQ(dialog.Title, "Select file to open");
    ASSERT_EQ(dialog.Filters.size(), 1u);
    EXPECT_EQ(dialog.Filters[0].Description, "Dravono Study");
    EXPECT_EQ(dialog.Filters[0].Patterns, "*.Dravono");
    EXPECT_EQ(form.windowTitle(), "Dravono Rivaravi v3.5 Beta 6");
    EXPECT_EQ(QCoreApplication::applicationName(), "Dravono Rivaravi v3.5 Beta 6");
    EXPECT_TRUE(MDialogs.Messages.empty());
}

// The only queued answer is a plain-text file, so the open is refused with one "Open Study"
// message and the open dialog is shown a second time. Nothing opened, so the caption stays the
// constructor's.
TEST_F(MainFormTest, ARefusedFileLeadsBackToTheOpenDialog) {
    MFolder.Write("not a study.Dravono", "plain text");
    MDialogs.OpenAnswers = {MFolder.Path("not a study.Dravono")};
    TMainForm form;
    form.OpenAction->trigger();
    ASSERT_EQ(MDialogs.Messages.size(), 1u);
    EXPECT_EQ(MDialogs.Messages[0].Caption, "Open Study");
    EXPECT_EQ(MDialogs.OpenDialogs.size(), 2u);
    EXPECT_EQ(form.windowTitle(), "Dravono Data Reader");
}

// Both files hold "x" and are not studies, so each attempt ends in one refusal message. The single
// message per attempt shows that only one file is tried. The arguments give b then A and the
// message names A; the drop gives b then A and the message names b. After the refused argument the
// open dialog follows, which is why exactly one dialog is recorded.
TEST_F(MainFormTest, CommandLineAndDroppedFilesOpenOnlyTheFirst) {
    MFolder.Write("b.Dravono", "x");
    MFolder.Write("A.Dravono", "x");
    Identity::SetArguments({MFolder.Path("b.Dravono"), MFolder.Path("A.Dravono")});
    TMainForm form;
    form.Initialize();
    ASSERT_EQ(MDialogs.Messages.size(), 1u);
    EXPECT_NE(MDialogs.Messages[0].Text.find(MFolder.Path("A.Dravono")), std::string::npos);
    EXPECT_EQ(MDialogs.OpenDialogs.size(), 1u); // the refused file leads to the open dialog

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(MFolder.Path("b.Dravono"))),
                  QUrl::fromLocalFile(QString::fromStdString(MFolder.Path("A.Dravono")))});
    Drop(form, data);
    ASSERT_EQ(MDialogs.Messages.size(), 2u);
    EXPECT_NE(MDialogs.Messages[1].Text.find(MFolder.Path("b.Dravono")), std::string::npos);

    // A drop that carries text but no file URLs opens nothing, so the message count stays at 2.
    QMimeData text;
    text.setText("no files");
    Drop(form, text);
    EXPECT_EQ(MDialogs.Messages.size(), 2u);
}

// Exit is triggered from a zero-delay timer so that it runs inside the loop that Run starts. Run
// returns once the application is terminated, and the window is still visible afterwards: Exit
// ends the loop, not the form.
TEST_F(MainFormTest, ClosingEndsTheMessageLoopButKeepsTheWindow) {
    TMainForm form;
    form.show();
    QTimer::singleShot(0, &form, [&] { form.ExitAction->trigger(); });
    TestApplication().Run();
    EXPECT_TRUE(Reader::TReaderApplication::IsTerminated());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainFormTest, LayoutIsSavedWhenTheWindowGoesAndRestoredWhenItIsBuilt) {
    {
        TMainForm form;
        form.show();
        form.setGeometry(30, 40, 700, 560);
        form.Splitter->setSizes({320, 375});
    }
    // The key is computed from a bare QObject that carries the form's object name, which is all
    // that ResolutionKeyName is given.
    QObject named;
    named.setObjectName("MainForm");
    Settings::TRegistry registry;
    EXPECT_TRUE(
        registry.KeyExists(std::string(TGlobalsModule::SettingsKey) + "MainForm\\" + ResolutionKeyName(&named)));
    TMainForm form;
    // The geometry is already restored by the constructor, before show; the splitter sizes are
    // read after show.
    EXPECT_EQ(form.geometry(), QRect(30, 40, 700, 560));
    form.show();
    EXPECT_EQ(form.Splitter->sizes().first(), 320);
}

// Whatever bounds the settings hold (edited by hand, saved on a screen that
// is gone), the window comes back whole within the screen's available area,
// as large as it fits and never below its minimum; and it is stored so.
TEST_F(MainFormTest, ARestoredWindowLiesWithinTheScreenAndIsStoredSo) {
    // Every case needs an available area that holds the default 755 x 607 size. Here right and
    // bottom are one past the last pixel (x + width), unlike QRect::right(), which is one less.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(area.width(), 755);
    ASSERT_GE(area.height(), 607);
    const int right = area.x() + area.width(), bottom = area.y() + area.height();
    // Worked cases include these. At right - 100 with a width of 640, the window is moved left to
    // right - 640 so it ends at the edge. A window on a screen up and to the left is pulled to the
    // area's top-left corner. A size of 100 x -5 becomes the 550 x 462 minimum. Sizes far too
    // large give the whole area, including values of 2147483647, the largest int, whose sums would
    // overflow.
    const struct {
        const char* Case;
        int Left, Top, Width, Height;
        QRect Expected;
    } cases[] = {
        {"in the screen", area.x() + 40, area.y() + 50, 640, 480, QRect(area.x() + 40, area.y() + 50, 640, 480)},
        {"far off and huge", -20000, -20000, 1000000000, 1000000000, area},
        {"at the largest numbers", 2147483647, 2147483647, 2147483647, 2147483647, area},
        {"past the right and bottom edges", right - 100, bottom - 100, 640, 480,
         QRect(right - 640, bottom - 480, 640, 480)},
        {"on a second screen to the right", right + 500, area.y() + 10, 700, 500,
         QRect(right - 700, area.y() + 10, 700, 500)},
        {"on a screen to the left and above", -1700, -900, 700, 500, QRect(area.x(), area.y(), 700, 500)},
        {"below the minimum size", area.x() + 10, area.y() + 10, 100, -5,
         QRect(area.x() + 10, area.y() + 10, 550, 462)},
    };
    const std::string key = std::string(TGlobalsModule::SettingsKey) + "MainForm\\";
    QObject named;
    named.setObjectName("MainForm");
    // For each case the four values are written, a form is built and destroyed in its own scope
    // (reading and then writing the layout), and the stored values are read back. They must equal
    // the corrected rectangle, so the correction is what gets saved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        {
            Settings::TRegistry registry;
            ASSERT_TRUE(registry.OpenKey(key + ResolutionKeyName(&named), true));
            registry.WriteInteger("Left", c.Left);
            registry.WriteInteger("Top", c.Top);
            registry.WriteInteger("Width", c.Width);
            registry.WriteInteger("Height", c.Height);
        }
        {
            TMainForm form;
            EXPECT_EQ(form.geometry(), c.Expected);
            EXPECT_EQ(form.minimumSize(), QSize(550, 462));
        }
        Settings::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(key + ResolutionKeyName(&named), false));
        EXPECT_EQ(QRect(*registry.ReadInteger("Left"), *registry.ReadInteger("Top"), *registry.ReadInteger("Width"),
                        *registry.ReadInteger("Height")),
                  c.Expected);
    }

    // Moved partly off the screen while open: stored where it comes back
    // whole, with the frame it has now that it is shown.
    int frameRight = 0;
    {
        TMainForm form;
        form.show();
        // A 700-wide window placed at right - 300 sticks 400 pixels past the area. frameRight is
        // how far the frame reaches past the client area on the right, so the expected stored
        // left, right - frameRight - 700, ends the whole frame exactly at the area's edge.
        form.setGeometry(right - 300, area.y() + 20, 700, 500);
        frameRight = form.frameGeometry().right() - form.geometry().right();
    }
    Settings::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(key + ResolutionKeyName(&named), false));
    EXPECT_EQ(registry.ReadInteger("Left"), right - frameRight - 700);
    EXPECT_EQ(registry.ReadInteger("Top"), area.y() + 20);
}

// Settings that cannot be written (a full disk): the close box gets one
// message with the file and the cause; a close by a signal gets none, only a
// line on standard error, and ends.
TEST_F(MainFormTest, ALayoutThatCannotBeSavedIsOneMessageOrAtASignalALineOnStandardError) {
    // Every settings write now fails with ENOSPC, which the message reports as a full disk.
    // TUnhook removes the hook when the test leaves, even when an ASSERT returns early, so later
    // tests can write settings again.
    Settings::SetSettingsWriteHook([](const char*, const std::string&) { return ENOSPC; });
    struct TUnhook {
        ~TUnhook() { Settings::SetSettingsWriteHook(nullptr); }
    } unhook;
    // The same text is expected in both places: as the message of the ordinary close, and on
    // standard error at the close by a signal.
    const std::string text = "The window layout could not be saved.\nThe settings could not be saved to \"" +
                             SettingsFile() + "\": Not enough free disk space.";
    {
        TMainForm form;
        form.show();
    }
    ASSERT_EQ(MDialogs.Messages.size(), 1u);
    EXPECT_EQ(MDialogs.Messages[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(MDialogs.Messages[0].Text, text);
    EXPECT_EQ(MDialogs.Messages[0].Caption, Identity::GetAppName());

    // The stop request makes the second form's close behave as a close by a signal. Standard error
    // is captured only around its destruction, and the request is cleared before the checks so
    // that it does not reach later tests.
    Shell::RequestStop();
    ::testing::internal::CaptureStderr();
    {
        TMainForm form;
        form.show();
    }
    const std::string written = ::testing::internal::GetCapturedStderr();
    Shell::ClearStopRequest();
    // Still one message: the close during a stop request adds none and writes the text to standard
    // error instead.
    EXPECT_EQ(MDialogs.Messages.size(), 1u);
    EXPECT_NE(written.find(text), std::string::npos) << written;
}

// Besides the template registries, the form holds the resource-description catalogue and its field
// registry. The registry has 119 entries, and the catalogue resolves the label of Titles_Title.
TEST_F(MainFormTest, HoldsBothCataloguesAndFieldRegistries) {
    TMainForm form;
    EXPECT_TRUE(form.GetTemplateItemsDesc() && form.GetItemEditManager());
    ASSERT_TRUE(form.GetResDescTemplateItemsDesc() && form.GetResDescItemEditManager());
    EXPECT_EQ(form.GetResDescItemEditManager()->Count(), 119);
    EXPECT_EQ(form.GetResDescTemplateItemsDesc()->LabelOf("Titles_Title").GetValue(), "Title");
}

// Only the items catalogue is copied beside the new program path, so the resource-description
// catalogue is the one missing. Construction must throw, and the error must name that file's exact
// path.
TEST_F(MainFormTest, AMissingResourceDescriptionCatalogueStopsTheWindowBeingBuilt) {
    std::filesystem::copy_file(std::string(DRAVONO_BIN_DIR) + "/TItemsDescEng.TIDescLib",
                               MFolder.Path("TItemsDescEng.TIDescLib"));
    Shell::SetProgramPath(MFolder.Path("DravonoDataReader"));
    try {
        TMainForm form;
        FAIL() << "built without the resource-description catalogue";
    } catch (const Exceptions::EException& error) {
        EXPECT_EQ(std::string(error.what()), "Can't find file '" + MFolder.Path("RDTItemsDescEng.RDTIDescLib") + "'");
    }
}

// Nothing is copied this time, so the first missing catalogue makes the constructor throw; the
// error is only checked to contain the items catalogue's path.
TEST_F(MainFormTest, AMissingCatalogueStopsTheWindowBeingBuilt) {
    Shell::SetProgramPath(MFolder.Path("DravonoDataReader"));
    try {
        TMainForm form;
        FAIL() << "built without a catalogue";
    } catch (const Exceptions::EException& error) {
        EXPECT_NE(std::string(error.what()).find(MFolder.Path("TItemsDescEng.TIDescLib")), std::string::npos)
            << error.what();
    }
}

// A stored layout fits the window it is restored into: whatever widths and
// heights were stored (a panel squeezed by a small window, values from a
// larger screen), no pane comes back at zero size and the open variable
// information panel gets its room, not only its header.
TEST_F(MainFormTest, ARestoredLayoutFitsTheWindowAndLeavesNoPaneWithoutRoom) {
    const std::string key = std::string(TGlobalsModule::SettingsKey) + "MainForm\\";
    // Writes one integer under the key of a named component; an ASSERT inside this lambda returns
    // from the lambda only, not from the test.
    auto store = [&](const char* component, const char* value, int number) {
        QObject named;
        named.setObjectName(component);
        Settings::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(key + ResolutionKeyName(&named), true));
        registry.WriteInteger(value, number);
    };
    store("MainForm", "Width", 700);
    store("MainForm", "Height", 500);
    // The window is fixed at 700 x 500 while stored splitter widths of 0 and 5000 meet data view
    // heights of 0, 24, 150 and 5000, giving eight layouts to restore.
    for (int width : {0, 5000}) {
        for (int height : {0, 24, 150, 5000}) {
            SCOPED_TRACE("stored width " + std::to_string(width) + ", height " + std::to_string(height));
            store("Splitter", "ControlWidth", width);
            store("DataViewSplitter", "ControlHeight", height);
            TMainForm form;
            form.show();
            form.InfoPages->setCurrentWidget(form.DataViewTab);
            // Several rounds of events run after the data view tab is made current, before any
            // size is measured.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            for (int size : form.Splitter->sizes())
                EXPECT_GT(size, 0);
            EXPECT_GE(form.InfoPanel->width(), form.InfoPanel->minimumWidth());
            const TDataViewTab& tab = *form.DataViewTab;
            ASSERT_FALSE(tab.VarInfoDDP->GetHidden());
            const QList<int> rows = tab.DataViewSplitter->sizes();
            const int grid = tab.DataViewPanel->minimumSizeHint().height();
            EXPECT_GE(rows[0], grid);
            // The variable panel's row gets at least SplitterMinSize, or whatever is left of the
            // two rows after the grid's minimum if that is less. The panel must also stand more
            // than one pixel above its hidden, header-only size.
            EXPECT_GE(rows[1], std::min(TDataViewTab::SplitterMinSize, rows[0] + rows[1] - grid));
            EXPECT_GT(tab.VarInfoDDP->height(), tab.VarInfoDDP->GetHiddenSize() + 1);
        }
    }
}
