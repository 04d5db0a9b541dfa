// The reader's own widgets: the drop-down panel's geometry in all four
// directions, the page control's switches and the gradient's colours.

#include "ReaderFixture.h"

#include "reader/widgets/DropDownPanel.h"
#include "reader/widgets/EqualSizer.h"
#include "reader/widgets/Gradient.h"
#include "reader/widgets/Hint.h"
#include "reader/widgets/PageControlEx.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Reader;

namespace {

using TPanel = TDropDownPanel;

void LeftPress(QWidget* widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class OwnWidgetsTest : public ReaderTest {};

// A panel in a 400 x 300 parent without a layout, open U = 100.
struct TPanelFixture {
    std::unique_ptr<QWidget> Parent = std::make_unique<QWidget>();
    TPanel* Panel;

    TPanelFixture(TPanel::TDirection direction, TPanel::THeaderPosition header) {
        Parent->resize(400, 300);
        Panel = new TPanel(Parent.get());
        Panel->SetCaption("Variable Information");
        Panel->SetMargin(5);
        Panel->SetDirection(direction);
        Panel->SetHeaderPosition(header);
        Panel->SetUnHiddenSize(100);
        // Resize notices reach shown widgets only.
        Parent->show();
    }
};

TEST_F(OwnWidgetsTest, DropDownPanelLayoutInEveryDirection) {
    const int T = QFontMetrics(QApplication::font()).height();
    const int HS = T + 10;
    const int W = 400, H = 300, U = 100;
    const struct {
        TPanel::TDirection Direction;
        TPanel::THeaderPosition Header;
        QRect Panel;   // in the parent
        QRect Content; // in the panel
        int DrawTop;   // t of the header's draw rectangle
        QRect Folded;  // the folded panel in the parent
        int OpenCursor, FoldedCursor;
    } cases[] = {
        {TPanel::drUp,
         TPanel::hpMoving,
         {0, H - HS - U, W, HS + U},
         {0, HS, W, U},
         5,
         {0, H - HS, W, HS},
         TPanel::CursorDown,
         TPanel::CursorUp},
        {TPanel::drUp,
         TPanel::hpStationary,
         {0, H - HS - U, W, HS + U},
         {0, 0, W, U},
         5 + U,
         {0, H - HS, W, HS},
         TPanel::CursorDown,
         TPanel::CursorUp},
        {TPanel::drDown,
         TPanel::hpStationary,
         {0, 0, W, HS + U},
         {0, HS, W, U},
         5,
         {0, 0, W, HS},
         TPanel::CursorUp,
         TPanel::CursorDown},
        {TPanel::drDown,
         TPanel::hpMoving,
         {0, 0, W, HS + U},
         {0, 0, W, U},
         5 + U,
         {0, 0, W, HS},
         TPanel::CursorUp,
         TPanel::CursorDown},
        {TPanel::drLeft,
         TPanel::hpStationary,
         {W - HS - U, 0, HS + U, H},
         {0, 0, U, H},
         5 + U,
         {W - HS, 0, HS, H},
         TPanel::CursorRight,
         TPanel::CursorLeft},
        {TPanel::drLeft,
         TPanel::hpMoving,
         {W - HS - U, 0, HS + U, H},
         {HS, 0, U, H},
         5,
         {W - HS, 0, HS, H},
         TPanel::CursorRight,
         TPanel::CursorLeft},
        {TPanel::drRight,
         TPanel::hpStationary,
         {0, 0, HS + U, H},
         {HS, 0, U, H},
         5,
         {0, 0, HS, H},
         TPanel::CursorLeft,
         TPanel::CursorRight},
        {TPanel::drRight,
         TPanel::hpMoving,
         {0, 0, HS + U, H},
         {0, 0, U, H},
         5 + U,
         {0, 0, HS, H},
         TPanel::CursorLeft,
         TPanel::CursorRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.Direction << " header " << c.Header);
        TPanelFixture f(c.Direction, c.Header);
        TPanel& panel = *f.Panel;
        EXPECT_EQ(panel.GetHiddenSize(), HS);
        EXPECT_EQ(panel.geometry(), c.Panel);
        EXPECT_EQ(panel.GetContent()->geometry(), c.Content);
        QRect draw = panel.GetDrawRect();
        EXPECT_EQ(panel.IsVerticalAxis() ? draw.top() : draw.left(), c.DrawTop);
        EXPECT_EQ(panel.IsVerticalAxis() ? draw.height() : draw.width(), T);
        EXPECT_EQ(panel.GetDirectionCursor(), c.OpenCursor);

        int dropped = 0, folded = 0;
        QObject::connect(&panel, &TPanel::DroppedDown, [&] { ++dropped; });
        QObject::connect(&panel, &TPanel::Folded, [&] { ++folded; });
        panel.SetHidden(true);
        EXPECT_EQ(panel.geometry(), c.Folded);
        EXPECT_TRUE(panel.GetContent()->isHidden());
        EXPECT_EQ(panel.GetDirectionCursor(), c.FoldedCursor);
        EXPECT_EQ(panel.GetUnHiddenSize(), U);
        // A folded panel snaps back to its header whatever size it is given.
        panel.resize(250, 250);
        EXPECT_EQ(panel.IsVerticalAxis() ? panel.height() : panel.width(), HS);
        panel.SetHidden(true);
        panel.SetHidden(false);
        EXPECT_EQ(panel.geometry(), c.Panel);
        EXPECT_FALSE(panel.GetContent()->isHidden());
        EXPECT_EQ(std::make_pair(dropped, folded), std::make_pair(1, 1));
    }
}

TEST_F(OwnWidgetsTest, DropDownPanelSizeRules) {
    TPanelFixture f(TPanel::drUp, TPanel::hpMoving);
    TPanel& panel = *f.Panel;
    const int HS = panel.GetHiddenSize();
    // Resizing an open panel sets its open size; it never goes below HS + 1.
    panel.resize(400, HS + 40);
    EXPECT_EQ(panel.GetUnHiddenSize(), 40);
    panel.resize(400, 2);
    EXPECT_EQ(panel.height(), HS + 1);
    EXPECT_EQ(panel.GetUnHiddenSize(), 1);
    // Margin and bevel make the header; an empty caption keeps the font's height.
    panel.SetCaption("");
    EXPECT_EQ(panel.GetHiddenSize(), HS);
    panel.SetBevel(true);
    EXPECT_EQ(panel.GetHiddenSize(), HS + 2);
    panel.SetMargin(3);
    EXPECT_EQ(panel.GetHiddenSize(), HS - 2);
    // A click on the header folds and opens the panel.
    panel.SetBevel(false);
    panel.SetUnHiddenSize(80);
    LeftPress(&panel, panel.GetDrawRect().center());
    EXPECT_TRUE(panel.GetHidden());
    LeftPress(&panel, panel.GetDrawRect().center());
    EXPECT_FALSE(panel.GetHidden());
    EXPECT_EQ(panel.GetUnHiddenSize(), 80);
    // Changing the direction docks the panel to the other side at once.
    panel.SetDirection(TPanel::drDown);
    EXPECT_EQ(panel.GetDockEdge(), Qt::TopEdge);
    EXPECT_EQ(panel.y(), 0);
}

TEST_F(OwnWidgetsTest, PageControlSwitches) {
    TPageControlEx pages;
    pages.addTab(new QWidget, "One");
    pages.addTab(new QWidget, "Two");
    pages.resize(300, 200);
    pages.show();
    EXPECT_TRUE(pages.tabBar()->isVisibleTo(&pages));
    EXPECT_FALSE(pages.GetBorderVisible());
    pages.SetBorderVisible(true);
    pages.SetTabsVisible(false);
    EXPECT_FALSE(pages.GetBorderVisible());
    EXPECT_FALSE(pages.tabBar()->isVisibleTo(&pages));
    QApplication::processEvents();
    // The current page then fills the whole control.
    EXPECT_EQ(pages.currentWidget()->size(), pages.size());
    // The border brings the standard page area back, tab strip included.
    pages.SetBorderVisible(true);
    EXPECT_FALSE(pages.GetTabsVisible());
    EXPECT_TRUE(pages.tabBar()->isVisibleTo(&pages));
    pages.SetTabWidth(90);
    EXPECT_EQ(pages.tabBar()->tabRect(1).width(), 90);
}

TEST_F(OwnWidgetsTest, GradientSteps) {
    TGradient gradient;
    EXPECT_EQ(gradient.size(), QSize(256, 20));
    gradient.SetFromColor(Qt::black);
    gradient.SetToColor(Qt::white);
    const QImage& bitmap = gradient.GetGradientBitmap();
    ASSERT_EQ(bitmap.size(), QSize(256, 1));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(bitmap.pixel(i, 0), qRgb(i, i, i)) << i;
    gradient.SetFromColor(QColor(10, 200, 0));
    gradient.SetToColor(QColor(20, 100, 255));
    gradient.SetDirection(TGradient::gdVertical);
    const QImage& vertical = gradient.GetGradientBitmap();
    ASSERT_EQ(vertical.size(), QSize(1, 256));
    EXPECT_EQ(vertical.pixel(0, 0), qRgb(10, 200, 0));
    EXPECT_EQ(vertical.pixel(0, 255), qRgb(20, 100, 255));
    // 128 x 10/255 = 5.0196 and 128 x -100/255 = -50.196 round to 5 and -50.
    EXPECT_EQ(vertical.pixel(0, 128), qRgb(15, 150, 128));
}

// The shares of a vertical sizer's children, top to bottom, after a layout.
std::vector<int> Heights(TEqualSizer& sizer) {
    sizer.AlignControls();
    std::vector<std::pair<int, int>> placed;
    for (QObject* child : sizer.children())
        if (QWidget* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden())
            placed.push_back({widget->y(), widget->height()});
    std::sort(placed.begin(), placed.end());
    std::vector<int> heights;
    for (auto [y, height] : placed)
        heights.push_back(height);
    return heights;
}

TEST_F(OwnWidgetsTest, EqualSizersShareTheirRoom) {
    {
        TVerticalEqualSizer sizer;
        sizer.resize(50, 100);
        for (int i = 0; i < 3; ++i)
            (new QWidget(&sizer))->setGeometry(0, i, 10, 10);
        EXPECT_EQ(Heights(sizer), (std::vector<int>{33, 33, 34}));
    }
    for (bool relativeFirst : {true, false}) {
        TVerticalEqualSizer sizer;
        sizer.resize(50, 90);
        auto* relative = new TRelativeSizePanel(&sizer);
        relative->SetRelativeSize(2);
        auto* plain = new QWidget(&sizer);
        relative->move(0, relativeFirst ? 0 : 5);
        plain->move(0, relativeFirst ? 5 : 0);
        sizer.AlignControls();
        EXPECT_EQ(relative->height(), 60);
        EXPECT_EQ(plain->height(), 30);
        EXPECT_EQ(sizer.GetUnitCount(), 3);
    }
    {
        // A fixed panel keeps its height and pushes the next one down.
        TVerticalEqualSizer sizer;
        sizer.resize(50, 100);
        (new QWidget(&sizer))->setGeometry(0, 0, 10, 10);
        (new TFixedHeightPanel(&sizer))->setGeometry(0, 1, 10, 40);
        (new QWidget(&sizer))->setGeometry(0, 2, 10, 10);
        EXPECT_EQ(Heights(sizer), (std::vector<int>{30, 40, 30}));
    }
    {
        // Too small for its children: nothing moves.
        THorizontalEqualSizer sizer;
        sizer.resize(3, 100);
        for (int i = 0; i < 5; ++i)
            (new QWidget(&sizer))->setGeometry(0, 0, 7, 7);
        sizer.AlignControls();
        for (QObject* child : sizer.children())
            EXPECT_EQ(static_cast<QWidget*>(child)->size(), QSize(7, 7));
    }
    TRelativeSizePanel panel;
    panel.SetRelativeSize(0);
    EXPECT_EQ(panel.GetRelativeSize(), 1);
    panel.SetRelativeSize(5000);
    EXPECT_EQ(panel.GetRelativeSize(), 1000);
}

TEST_F(OwnWidgetsTest, HintRequestsShowCancelAndHide) {
    THint hint;
    std::vector<std::string> notices;
    THintState state = hint.GetDefaultState();
    state.OnShown = [&] { notices.push_back("shown"); };
    state.OnHidden = [&] { notices.push_back("hidden"); };
    state.OnCancelled = [&] { notices.push_back("cancelled"); };
    const QPoint cursor = QCursor::pos();

    // The cursor outside the area: given up at once, nothing shown.
    state.Area = QRect(cursor + QPoint(50, 50), QSize(10, 10));
    hint.ShowHint("Show", state);
    EXPECT_EQ(notices, std::vector<std::string>{"cancelled"});
    EXPECT_FALSE(hint.IsVisible());

    // Inside the area, after the show delay; hidden by a requester.
    notices.clear();
    state.Area = QRect(cursor - QPoint(5, 5), QSize(10, 10));
    state.ShowDelay = 30;
    hint.ShowHint("Show", state);
    EXPECT_TRUE(hint.IsPending());
    QElapsedTimer clock;
    clock.start();
    while (!hint.IsVisible() && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(hint.IsVisible());
    EXPECT_GE(clock.elapsed(), 25);
    hint.HideHint();
    EXPECT_EQ(notices, (std::vector<std::string>{"shown", "hidden"}));

    // Within a tenth of a second after a hide the next hint comes after 100 ms,
    // whatever its own delay (a minute here, so that a loaded machine that
    // takes seconds to run the timer is still told apart from it); a pending
    // request that is hidden is cancelled.
    notices.clear();
    state.ShowDelay = 60000;
    hint.ShowHint("Hide", state);
    clock.restart();
    while (!hint.IsVisible() && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(hint.IsVisible());
    EXPECT_LT(clock.elapsed(), 20000);
    hint.HideHint();
    state.ShowDelay = 5000;
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    hint.ShowHint("Hide", state);
    EXPECT_TRUE(hint.IsPending());
    hint.HideHint();
    EXPECT_EQ(notices, (std::vector<std::string>{"shown", "hidden", "cancelled"}));
}

TEST_F(OwnWidgetsTest, PanelHintComesFromItsHeaderAndGoesWithThePanel) {
    auto panel = std::make_unique<TPanelFixture>(TPanel::drUp, TPanel::hpMoving);
    panel->Panel->ShowHintText = "Show";
    panel->Panel->HideHintText = "Hide";
    QPoint header = panel->Panel->GetDrawRect().center();
    QCursor::setPos(panel->Panel->mapToGlobal(header));
    if (QCursor::pos() != panel->Panel->mapToGlobal(header))
        GTEST_SKIP() << "this platform does not move the cursor";
    QMouseEvent move(QEvent::MouseMove, header, panel->Panel->mapToGlobal(header), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel->Panel, &move);
    EXPECT_TRUE(SharedHint().IsPending());
    EXPECT_EQ(SharedHint().GetText(), "Hide");
    panel.reset();
    EXPECT_FALSE(SharedHint().IsPending());
}

} // namespace
