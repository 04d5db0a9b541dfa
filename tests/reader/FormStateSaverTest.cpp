/*
 * Tests that TFormStateSaver stores a window's layout and its components' states in the settings
 * and restores them. Each test builds a TTestForm with two nested splitters, a tab widget, a check
 * box and an edit. It calls Loaded to apply stored state and Destroying to save it, then inspects
 * either the settings file or the registry subkeys under the form's name. Screen-dependent state
 * is kept under a subkey named after the primary screen's resolution, while tab and check states
 * sit directly under the form's key. The fixture registers the savers afresh for each test and
 * unregisters them afterwards.
 */
#include "ReaderFixture.h"

#include "platform/settings/Registry.h"
#include "platform/settings/RegistryKey.h"
#include "platform/settings/SettingsWriter.h"
#include "reader/ComponentSavers.h"
#include "reader/FormStateSaver.h"
#include "reader/ProgramEntry.h"
#include "support/HangBound.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>

#include <filesystem>
#include <memory>

using namespace Reader;

namespace {

const char* const Key = "Software\\Dravono\\Data Reader\\";

// A window with one component of every kind that a saver keeps.
struct TTestForm {
    // Qt parent ownership means the form owns every child widget, so the raw pointers below are
    // valid exactly as long as Form is.
    std::unique_ptr<QWidget> Form = std::make_unique<QWidget>();
    QSplitter* Columns;
    QSplitter* Rows;
    QTabWidget* Pages;
    QCheckBox* Check;
    QLineEdit* Edit;
    // Members are destroyed in reverse order, so Saver goes first and never outlives the key whose
    // address SetKey gives it.
    Settings::TRegistryKey RegistryKey{Key};
    TFormStateSaver Saver{Form.get()};

    TTestForm() {
        Form->setObjectName("TestForm");
        Form->resize(700, 500);
        Columns = new QSplitter(Qt::Horizontal, Form.get());
        Columns->setObjectName("Columns");
        Columns->setGeometry(0, 0, 700, 400);
        Columns->addWidget(new QWidget);
        Rows = new QSplitter(Qt::Vertical);
        Rows->setObjectName("Rows");
        Columns->addWidget(Rows);
        Rows->addWidget(new QWidget);
        Rows->addWidget(new QWidget);
        // These set which pane's size is stored: the test expects ControlWidth for Columns, taken
        // from the first pane, and ControlHeight for Rows, taken from the last.
        SetSplitterSide(Columns, TSplitterSide::First);
        SetSplitterSide(Rows, TSplitterSide::Last);
        Pages = new QTabWidget(Form.get());
        Pages->setObjectName("Pages");
        // Page object names are what the restore test checks, by name, to find the current page.
        for (const char* name : {"First", "Second", "Third"}) {
            QWidget* page = new QWidget;
            page->setObjectName(name);
            Pages->addTab(page, name);
        }
        Check = new QCheckBox(Form.get());
        Check->setObjectName("Check");
        Edit = new QLineEdit(Form.get());
        Edit->setObjectName("Edit");
        Saver.SetKey(&RegistryKey);
    }
};

// Builds a suffix such as 1920x1080 from the primary screen, matching the resolution part of the
// saver's subkey names.
std::string Resolution() {
    QSize size = QGuiApplication::primaryScreen()->geometry().size();
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Writes values of the test form's state by hand.
void WriteState(const std::string& subkey, const std::function<void(Settings::TRegistry&)>& write) {
    Settings::TRegistry registry;
    // True creates the subkey if it is missing. An empty subkey writes directly under the form's
    // key.
    ASSERT_TRUE(registry.OpenKey(std::string(Key) + "TestForm\\" + subkey, true));
    write(registry);
    registry.CloseKey();
}

class FormStateSaverTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        // Unregistering first clears savers left by an earlier test, so the order checked below is
        // exactly what RegisterComponentSavers adds.
        TFormStateSaver::UnRegisterComponentSavers();
        RegisterComponentSavers();
    }
    void TearDown() override {
        TFormStateSaver::UnRegisterComponentSavers();
        ReaderTest::TearDown();
    }
};

} // namespace

TEST_F(FormStateSaverTest, RegistersTheFourSaversInOrder) {
    EXPECT_EQ(TFormStateSaver::GetRegisteredSavers(),
              (std::vector<std::string>{"TFormSaver", "TButtonControlSaver", "TSplitterSaver", "TPageControlSaver"}));
}

TEST_F(FormStateSaverTest, LayoutIsStoredPerResolutionAndRestored) {
    {
        TTestForm form;
        form.Saver.Loaded();
        form.Form->setGeometry(40, 50, 640, 480);
        form.Form->show();
        form.Columns->setSizes({180, 500});
        form.Rows->setSizes({250, 150});
        form.Pages->setCurrentIndex(2);
        form.Check->setChecked(true);
        form.Edit->setText("typed");
        form.Saver.Destroying();
        form.Pages->setCurrentIndex(0);
        // This second Destroying must not overwrite the saved state, so page index 2 rather than 0
        // is what gets restored below.
        form.Saver.Destroying(); // only the first one saves
    }
    // The file is read only after pending settings writes finish, and the bound keeps a stuck
    // writer from hanging the test.
    ASSERT_TRUE(Settings::WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    std::string text = TTempFolder::Read(SettingsFile());
    EXPECT_NE(text.find("[TestForm]"), std::string::npos) << text;
    // Spaces in subkey names are stored as %20 in the file, so the resolution subkey reads
    // TestForm%20at%20 followed by the resolution.
    EXPECT_NE(text.find("TestForm%20at%20" + Resolution()), std::string::npos) << text;
    EXPECT_NE(text.find("Columns%20at%20" + Resolution() + "\\ControlWidth=180"), std::string::npos) << text;
    EXPECT_NE(text.find("Rows%20at%20" + Resolution() + "\\ControlHeight=150"), std::string::npos) << text;
    // No registered saver handles QLineEdit, which is also why the edit comes back empty after the
    // restore.
    EXPECT_EQ(text.find("Edit"), std::string::npos) << "no saver for edits is registered";

    TTestForm form;
    form.Saver.Loaded();
    // Geometry is checked right after Loaded, while splitter sizes are checked only after show.
    EXPECT_EQ(form.Form->geometry(), QRect(40, 50, 640, 480));
    EXPECT_FALSE(form.Form->isMaximized());
    form.Form->show();
    EXPECT_EQ(form.Columns->sizes().first(), 180);
    EXPECT_EQ(form.Rows->sizes().last(), 150);
    EXPECT_EQ(form.Pages->currentWidget()->objectName(), "Third");
    EXPECT_TRUE(form.Check->isChecked());
    EXPECT_EQ(form.Edit->text(), "");
}

TEST_F(FormStateSaverTest, AMaximizedFormKeepsItsNormalBounds) {
    WriteState("TestForm at " + Resolution(), [](Settings::TRegistry& registry) {
        registry.WriteInteger("Left", 10);
        registry.WriteInteger("Top", 20);
        registry.WriteInteger("Width", 600);
        registry.WriteInteger("Height", 400);
    });
    {
        TTestForm form;
        form.Saver.Loaded();
        // The window is maximized after loading, so Destroying must keep the stored normal bounds
        // (600 wide) rather than the maximized size, and must add Maximized set to true.
        form.Form->showMaximized();
        form.Saver.Destroying();
    }
    Settings::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(std::string(Key) + "TestForm\\TestForm at " + Resolution(), false));
    EXPECT_EQ(registry.ReadBool("Maximized"), true);
    EXPECT_EQ(registry.ReadInteger("Width"), 600);

    TTestForm form;
    form.Saver.Loaded();
    EXPECT_EQ(form.Form->size(), QSize(600, 400));
    // Restoring brings back the normal size of 600x400 as well as the maximized state.
    EXPECT_TRUE(form.Form->windowState() & Qt::WindowMaximized);
}

TEST_F(FormStateSaverTest, AFixedSizeFormKeepsOnlyItsPosition) {
    {
        TTestForm form;
        // With a fixed size only Left and Top are written; Width, Height and Maximized are left
        // out entirely.
        form.Form->setFixedSize(300, 200);
        form.Form->move(5, 6);
        form.Saver.Destroying();
    }
    Settings::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(std::string(Key) + "TestForm\\TestForm at " + Resolution(), false));
    EXPECT_EQ(registry.GetValueNames(), (std::vector<std::string>{"Left", "Top"}));
}

TEST_F(FormStateSaverTest, PartialWrongAndForeignValuesLeaveTheDesign) {
    WriteState("TestForm at " + Resolution(), [](Settings::TRegistry& registry) {
        // Each bad entry is ignored on its own: Top 33 still applies, the string Width keeps the
        // 700x500 design size, and the unreadable Maximized keeps the window normal.
        registry.WriteInteger("Top", 33);
        registry.WriteString("Width", "wide");
        registry.WriteString("Maximized", "perhaps");
    });
    // A subkey for another resolution (1x1) is not read, so the splitter keeps its own width.
    WriteState("Columns at 1x1", [](Settings::TRegistry& registry) { registry.WriteInteger("ControlWidth", 77); });
    WriteState("", [](Settings::TRegistry& registry) {
        // A page name that matches no tab leaves the first page current, and a string in place of
        // a bool leaves the box unchecked.
        registry.WriteString("Pages", "NoSuchPage");
        registry.WriteString("Check", "yes");
    });
    TTestForm form;
    int designLeft = form.Form->geometry().x();
    form.Saver.Loaded();
    EXPECT_EQ(form.Form->geometry().topLeft(), QPoint(designLeft, 33));
    EXPECT_EQ(form.Form->size(), QSize(700, 500));
    EXPECT_FALSE(form.Form->isMaximized());
    form.Form->show();
    EXPECT_NE(form.Columns->sizes().first(), 77);
    EXPECT_EQ(form.Pages->currentIndex(), 0);
    EXPECT_FALSE(form.Check->isChecked());
}

TEST_F(FormStateSaverTest, RefusedComponentsAndDisabledSaversChangeNothing) {
    WriteState("", [](Settings::TRegistry& registry) { registry.WriteBool("Check", true); });
    {
        TTestForm form;
        // The handler vetoes the check box, so the stored true survives even though this form's
        // box is unchecked.
        form.Saver.OnCanSave = [](TFormStateSaver&, QObject* component, bool& canSave) {
            if (component->objectName() == "Check")
                canSave = false;
        };
        form.Saver.Destroying();
    }
    {
        TTestForm form;
        form.Saver.Loaded();
        EXPECT_TRUE(form.Check->isChecked());
        form.Check->setChecked(false);
        // A disabled saver writes nothing, so the box unchecked here is still restored as checked.
        form.Saver.SetEnabled(false);
        form.Saver.Destroying();
    }
    TTestForm form;
    form.Saver.Loaded();
    EXPECT_TRUE(form.Check->isChecked());
}
