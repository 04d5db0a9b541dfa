/*
 * Runs the reporter window against a real crash. Each fixture copies an installation into a
 * temporary folder and runs the crash probe, which must exit with code 3 and leave a message file
 * there. It then points the program path at that folder. TMainForm reads the message with
 * LoadParams, fills its captions from the language file and shows the error. Report writes the
 * HTML page beside the program and passes its file URL to QDesktopServices, which the tests route
 * to TUrlCatcher instead of a browser. ChangeMessage rewrites the message before a window is
 * built, and the last test runs the reporter program itself without a message.
 */
#include "LanguageFileFixture.h"
#include "ReporterFixture.h"
#include "foundation/FileUtils.h"
#include "foundation/ParamsIO.h"
#include "foundation/Shell.h"
#include "reporter/MainForm.h"
#include "reporter/Reporter.h"
#include "reporter/Texts.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <memory>
#include <regex>

using namespace Mishlog;

// Receives the addresses that the window hands to the desktop.
class TUrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // Registered through QDesktopServices::setUrlHandler, so each opened URL is recorded here
    // instead of reaching the desktop.
    void Open(const QUrl& url) { Urls.push_back(url); }

public:
    std::vector<QUrl> Urls;
};

namespace {

// Drops carriage returns, so a message that uses CR LF can be compared with the window's plain
// text.
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// An installation whose reader has just failed an invariant: the crash
// message file lies in the folder, which is the running program's.
class ReporterWindow : public testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        std::filesystem::remove(MFolder.Path("Mishlog")); // the test plays the reporter's part
        // Exit code 3 is the fatal exit of the crashing program.
        ASSERT_EQ(WaitForExit(Spawn({MFolder.Path("DravonoDataReader")})), 3);
        ASSERT_TRUE(std::filesystem::exists(MFolder.Path("Mishlog.msg")));
        // The window finds the message and language files through this path.
        Shell::SetProgramPath(MFolder.Path("Mishlog"));
    }
    void TearDown() override {
        Shell::SetProgramPath("");
        // Closes the shared language texts so the next test loads its own file.
        LanguageTexts.Close();
    }
    // Rewrites the crash message with some texts changed.
    template <class Change>
    void ChangeMessage(Change change) {
        // Loads the message the probe wrote, applies the change and writes it back before any
        // window reads it.
        Mishlog::TParams params = Mishlog::LoadParams();
        change(params);
        Mishlog::WriteMessageFile(params);
    }
    TInstallFolder MFolder;
};

TEST_F(ReporterWindow, ShowsTheErrorOfTheCrashMessage) {
    TMainForm window;
    window.show();
    QApplication::processEvents();

    Mishlog::TParams params = Mishlog::LoadParams();
    std::string shown = window.ErrorMessageEdit->toPlainText().toStdString();
    EXPECT_EQ(shown, WithoutCarriageReturns(params.GetMessage().GetValue()));
    // An rfind at 0 that returns 0 means the shown text starts with the probe's invariant message;
    // the line number after it is left open.
    EXPECT_EQ(shown.rfind("Invariant test failed: dataset != nullptr\nThe study has no dataset.\n"
                          "Function=Probe::OpenStudy in file CrashProbe.cpp at line ",
                          0),
              0u);
    // Titles and captions come from the shipped English language file copied into the folder.
    EXPECT_EQ(window.windowTitle(), "Internal program error!");
    EXPECT_EQ(window.ReportButton->text(), "&Report");
    EXPECT_EQ(window.CloseButton->text(), "&Close");
    EXPECT_EQ(window.ErrorMessageLabel->text(), "Error information:");
    std::string info = window.InfoEdit->toPlainText().toStdString();
    EXPECT_NE(info.find("an error in DravonoDataReader. We apologize"), std::string::npos);
    EXPECT_NE(info.find("report this error to Dravono, by doing"), std::string::npos);
    // The info text has the program and company names in place of its %s slots, and its line
    // breaks appear as line feeds in the edit box.
    EXPECT_NE(info.find("error.\nAfter sending"), std::string::npos);
    EXPECT_TRUE(window.ReportButton->isEnabled());
    EXPECT_TRUE(window.ReportButton->isDefault());
    // The window fills in the memory status after the crash, in this fixed format.
    EXPECT_TRUE(std::regex_match(window.GetParams().GetMemStatusAfter().GetValue(),
                                 std::regex("Total Physical=[0-9]+, Total=[0-9]+, Available=[0-9]+")));

    // The screenshot shows the message: the message box's pixels change with its text.
    QImage shot = window.grab().toImage();
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(shot.save(QString(SCREENSHOT_DIR) + "/Mishlog-window.png"));
    // The message box's rectangle in window coordinates, used to cut the same area out of both
    // grabs.
    QRect box(window.ErrorMessageEdit->mapTo(&window, QPoint(0, 0)), window.ErrorMessageEdit->size());
    QImage withText = shot.copy(box);
    window.ErrorMessageEdit->setPlainText("");
    QImage withoutText = window.grab().toImage().copy(box);
    EXPECT_NE(withText, withoutText);
    // Counts pixels darker than gray 96 in the left two thirds of the box; more than 50 shows that
    // text was drawn there.
    int dark = 0;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width() * 2 / 3; ++x)
            dark += qGray(withText.pixel(x, y)) < 96;
    EXPECT_GT(dark, 50);
}

TEST_F(ReporterWindow, ReportWritesThePageAndHandsItToTheBrowser) {
    TUrlCatcher catcher;
    // File URLs go to the catcher's Open slot; the handler is removed right after the click so no
    // other test inherits it.
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    TMainForm window;
    window.show();
    QApplication::processEvents();
    window.ReportButton->click();
    QDesktopServices::unsetUrlHandler("file");

    std::string page = MFolder.Path("Mishlog.html");
    ASSERT_EQ(catcher.Urls.size(), 1u);
    EXPECT_EQ(catcher.Urls[0], QUrl::fromLocalFile(QString::fromStdString(page)));
    // Report also hides the window.
    EXPECT_FALSE(window.isVisible());

    Mishlog::TParams params = Mishlog::LoadParams();
    EXPECT_EQ(XPath(page, "string(//form/@action)"), params.GetReportURL().GetValue());
    EXPECT_EQ(XPath(page, "string(//form/@method)"), "post");
    EXPECT_EQ(XPath(page, "string(//input[@type=\"hidden\"][@name=\"Message\"]/@value)"),
              params.GetMessage().GetValue());
    EXPECT_EQ(XPath(page, "string(//input[@type=\"hidden\"][@name=\"Trace\"]/@value)"), params.GetTrace().GetValue());
    EXPECT_EQ(XPath(page, "string(//input[@type=\"hidden\"][@name=\"MemStatusAfter\"]/@value)"),
              window.GetParams().GetMemStatusAfter().GetValue());
    EXPECT_EQ(XPath(page, "string(//input[@type=\"hidden\"][@name=\"Subject\"]/@value)"),
              "Error report for DravonoDataReader");
    EXPECT_EQ(XPath(page, "count(//input[@type=\"hidden\"])"), "13");
}

TEST_F(ReporterWindow, LanguageTextsAreWindows1252) {
    // "é", "ß" and "€" as a Windows-1252 file holds them.
    std::vector<std::string> texts = {"Fehler in %s \xE9",  "&Melden \xDF", "&Schlie\xDF" "en", "Info \x80 %s",
                                      "Fehlerbeschreibung \x80:", "E-Mail \xE9:", "Bericht \xDF %s",
                                      "Titel \x80 %s",      "Kommentar \xE9:", "Danke \xDF",  "Senden \x80",
                                      "Fertig \xE9"};
    // Writes a one-entry English file with twelve Windows-1252 texts over the shipped one, and the
    // message asks for English, so this file is the one loaded.
    MFolder.Write("Mishlogeng.btx", LanguageFileBytes({texts}));
    ChangeMessage([](Mishlog::TParams& params) { params.SetLanguage("eng"); });
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    TMainForm window;
    window.show();
    QApplication::processEvents();
    // The window decodes the bytes as Windows-1252, so 0x80 shows as the euro sign, and %s takes
    // the program name.
    EXPECT_EQ(window.windowTitle().toStdString(), "Fehler in DravonoDataReader \u00E9");
    EXPECT_EQ(window.ReportButton->text().toStdString(), "&Melden \u00DF");
    EXPECT_EQ(window.CloseButton->text().toStdString(), "&Schlie\u00DF" "en");
    EXPECT_EQ(window.ErrorMessageLabel->text().toStdString(), "Fehlerbeschreibung \u20AC:");
    // Text 3's single %s takes the program name, which leaves no slot for the company name.
    EXPECT_EQ(window.InfoEdit->toPlainText().toStdString(), "Info \u20AC DravonoDataReader");

    window.ReportButton->click();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.Urls.size(), 1u);
    // The page holds the file's bytes and declares iso-8859-1, which browsers read as Windows-1252.
    const std::string page = TTempFolder::Read(MFolder.Path("Mishlog.html"));
    for (const char* bytes :
         {"<title>Titel \x80 DravonoDataReader</title>", "name=\"Subject\" value=\"Bericht \xDF DravonoDataReader\"",
          "Fehlerbeschreibung \x80:<br />", "E-Mail \xE9:<br />", "Kommentar \xE9:<br />",
          "<br /><br />Danke \xDF\n", "value=\"Senden \x80\"", "value=\"Fertig \xE9\"", "charset=iso-8859-1"})
        EXPECT_NE(page.find(bytes), std::string::npos) << bytes;
}

TEST_F(ReporterWindow, WithoutAWebAddressThereIsNoReport) {
    // A javascript: address fails IsReportAddress, so the window offers no report.
    ChangeMessage([](Mishlog::TParams& params) { params.SetReportURL("javascript:alert(1)"); });
    TMainForm window;
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(window.ReportButton->isEnabled());
    // The focus moves to Close: in the window's own record, and as the real
    // keyboard focus once the window is active.
    EXPECT_EQ(window.focusWidget(), window.CloseButton);
    window.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(window.isActiveWindow());
    EXPECT_TRUE(window.CloseButton->hasFocus());
    // Close hides the window without writing a page.
    window.CloseButton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(std::filesystem::exists(MFolder.Path("Mishlog.html")));
}

TEST_F(ReporterWindow, TextOfTheMessageFileIsShownAsPlainText) {
    ChangeMessage([](Mishlog::TParams& params) {
        // Markup in the message and in the program and company names must reach the window as
        // literal text.
        params.SetMessage("<b>bold</b> &amp; <a href=\"x\">link</a>\n");
        params.SetProgramName("P%s");
        params.SetCompanyName("<i>C</i>");
    });
    TMainForm window;
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.ErrorMessageEdit->toPlainText(), "<b>bold</b> &amp; <a href=\"x\">link</a>\n");
    // The second substitution takes the first "%s" left after the first one.
    EXPECT_NE(window.InfoEdit->toPlainText().toStdString().find("an error in P<i>C</i>. We"), std::string::npos);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape closes the window just as the Close button does.
    QApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ReporterWindow, ForgedMessagesFailTheConstruction) {
    MFolder.Write("Mishlog.msg", "<?xml version='1.0'?><Mishlog Version=\"2.0\"><ErrInfo/></Mishlog>");
    // Building the window parses the message file, so a wrong version throws from the constructor,
    // and the last exception record keeps its text.
    EXPECT_THROW(TMainForm window, Mishlog::EParseError);
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetMessageText(), "Wrong version (2.0), \"1.03\" expected.");
    MFolder.Write("Mishlog.msg", "<?xml version='1.0'?><Mishlog Version=\"1.03\"><ErrInfo Language=\"/../x\"/></Mishlog>");
    // A language code with a path part is refused while the window is built.
    EXPECT_THROW(TMainForm window, FileUtils::EInvalidFileName);
}

TEST(Reporter, WithoutAMessageFileTheReporterEndsAtOnceWithExitCodeOne) {
    TInstallFolder folder;
    // The real reporter program, run with unrelated arguments and no message file in its folder,
    // exits with 1.
    EXPECT_EQ(WaitForExit(Spawn({folder.Path("Mishlog"), "--any", "argument"})), 1);
    Shell::SetProgramPath(folder.Path("Mishlog"));
    // The same check is made in this process, with the fatal handler cleared for the call and the
    // previous one put back afterwards.
    auto previous = Shell::SetFatalHandler(nullptr);
    char name[] = "Mishlog";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(RunReporter(1, argv), 1);
    Shell::SetFatalHandler(previous);
    Shell::SetProgramPath("");
}

} // namespace

#include "ReporterWindowTest.moc"
