/*
 * Tests the splash, about and busy windows and the drawn pictures by sending Qt events straight to
 * widgets with sendEvent, so no event loop has to run. TStartUpState saves the start-up flag and
 * the global MainForm pointer and puts both back when a test ends. The splash is expected to stay
 * open through ticks, keys and clicks while the program is starting up. Once start-up ends, a
 * character key closes it, stops its timer and enables the main window.
 */
#include "ReaderFixture.h"

#include "reader/AboutForm.h"
#include "reader/Identity.h"
#include "reader/MainForm.h"
#include "reader/Pictures.h"
#include "reader/Program.h"
#include "reader/ProgressForm.h"
#include "reader/SplashForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QUrlQuery>

using namespace Reader;

namespace {

// Restores the start-up flag and the program-wide main window pointer.
class TStartUpState {
public:
    // Both values are read before the flag changes, so the destructor can restore them even when
    // the test later assigns MainForm itself.
    explicit TStartUpState(bool startingUp) : MPrevious(IsStartingUp()), MMainForm(MainForm) {
        SetStartingUp(startingUp);
    }
    ~TStartUpState() {
        SetStartingUp(MPrevious);
        MainForm = MMainForm;
    }

private:
    bool MPrevious;
    TMainForm* MMainForm;
};

// Text stays empty for non-character keys such as Shift, Escape or F4, which is how the splash can
// tell them apart from letters.
void PressKey(QWidget* widget, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
}

} // namespace

using SmallWindowsTest = ReaderTest;

TEST_F(SmallWindowsTest, SplashStaysWhileStartingUpThenClosesAndEnablesTheMainWindow) {
    TStartUpState state(true);
    TMainForm mainForm;
    MainForm = &mainForm;
    mainForm.setEnabled(false);

    TSplashForm splash;
    EXPECT_EQ(splash.size(), QSize(424, 266));
    EXPECT_EQ(splash.SplashImage->geometry(), QRect(2, 2, 420, 262));
    EXPECT_EQ(splash.Timer->interval(), 1000);
    splash.show();
    // Four ticks, one more than the three that close the splash when not starting up, show that
    // ticks alone cannot close it during start-up.
    for (int tick = 1; tick <= 4; ++tick)
        splash.TimerTimer();
    PressKey(&splash, Qt::Key_A, "a");
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(splash.SplashImage, &click);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(mainForm.isEnabled());

    // Ending start-up is what lets the next character key close the splash.
    SetStartingUp(false);
    PressKey(&splash, Qt::Key_Shift); // not a character
    EXPECT_TRUE(splash.isVisible());
    PressKey(&splash, Qt::Key_A, "a");
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer->isActive());
    EXPECT_TRUE(mainForm.isEnabled());
}

TEST_F(SmallWindowsTest, SplashClosesOnTheThirdTick) {
    TStartUpState state(false);
    // With no main window set, the splash is expected to close without a main form to enable.
    MainForm = nullptr;
    TSplashForm splash;
    splash.show();
    splash.TimerTimer();
    splash.TimerTimer();
    EXPECT_TRUE(splash.isVisible());
    // The third tick is the one that closes the splash.
    splash.TimerTimer();
    EXPECT_EQ(splash.GetTickCount(), 3);
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SmallWindowsTest, AboutBoxTextsLinkAndEscape) {
    TAboutForm about;
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(420, 346));
    EXPECT_EQ(about.InfoPanel->geometry(), QRect(0, 262, 420, 84));
    EXPECT_EQ(about.ProductName->text(), "Dravono Rivaravi v3.5 Beta 6");
    EXPECT_EQ(about.CompiledLabel->text().toStdString(), "Date of production: " + Identity::GetBuildDate());
    EXPECT_EQ(about.Comments->text(), "Author:");
    EXPECT_EQ(about.Comments->pos(), QPoint(8, 45));
    EXPECT_EQ(about.AuthorLabel->y(), 45);
    EXPECT_GE(about.AuthorLabel->x(), 48);
    EXPECT_GT(about.AuthorLabel->x(), about.Comments->geometry().right());

    // A button release is sent to the author label, and the test expects exactly one mailto URL to
    // be recorded in MDesktop.Opened as a result.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(about.AuthorLabel, &click);
    ASSERT_EQ(MDesktop.Opened.size(), 1u);
    const QUrl& mail = MDesktop.Opened[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path().toStdString(), Identity::GetSupportAddress());
    EXPECT_EQ(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded).toStdString(),
              Identity::GetAppNameAndVersion() + " " + Identity::GetBuildDate());

    about.show();
    // Return and a letter are expected to leave the box open, and only Escape closes it.
    PressKey(&about, Qt::Key_Return, "\r");
    PressKey(&about, Qt::Key_A, "a");
    EXPECT_TRUE(about.isVisible());
    PressKey(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(SmallWindowsTest, BusyWindowAnimatesAndCannotBeClosedByTheUser) {
    TProgressForm busy;
    EXPECT_EQ(busy.windowTitle(), "Working, please wait...");
    EXPECT_EQ(busy.size(), QSize(308, 89));
    EXPECT_FALSE(busy.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(busy.windowFlags() & Qt::WindowSystemMenuHint);
    busy.show();
    EXPECT_TRUE(busy.Animate->IsActive());
    EXPECT_EQ(busy.Animate->GetStopFrame(), 26);
    // Twenty-six steps are expected to bring the animation back to frame 1, one full pass of the
    // played range.
    for (int i = 0; i < 26; ++i)
        busy.Animate->NextFrame();
    EXPECT_EQ(busy.Animate->GetFrame(), 1); // the played range wraps after the stop frame

    // A false return means the form refused the close, and Escape and F4 must be refused as well.
    EXPECT_FALSE(busy.close());
    PressKey(&busy, Qt::Key_Escape);
    PressKey(&busy, Qt::Key_F4);
    EXPECT_TRUE(busy.isVisible());
}

TEST(PicturesTest, SplashAndAnimationFramesAreDrawn) {
    // Pixmaps need a Qt GUI application object to exist before they are made.
    TestApplication();
    QImage splash = Reader::SplashPicture().toImage();
    EXPECT_EQ(splash.size(), QSize(420, 262));
    QImage first = Reader::TAnimation::Frame(1).toImage();
    QImage later = Reader::TAnimation::Frame(10).toImage();
    EXPECT_EQ(first.size(), QSize(200, 70));
    // Different frame numbers must give different images, not one repeated picture.
    EXPECT_NE(first, later);
}
