/*
 * Replaces the tab widget's bar with one that widens tabs to a set width, and keeps the page
 * frame, the bar's base line and the bar's visibility in step with two flags through Apply. Every
 * flag setter calls Apply after changing state, and the constructor calls it once so the defaults
 * (tabs shown, no border) hold from the start.
 */
#include "reader/widgets/PageControlEx.h"

#include <QTabBar>

#include <algorithm>

namespace Reader {
namespace {

class TFixedWidthTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    // 0 or less leaves each tab at its own size hint.
    int TabWidth = 0;

protected:
    // Example: TabWidth 80 with a caption needing 95 gives 95; with one needing 60 it gives 80.
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        // Never narrower than the caption needs.
        if (TabWidth > 0)
            size.setWidth(std::max(TabWidth, size.width()));
        return size;
    }
};

} // namespace

TPageControlEx::TPageControlEx(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new TFixedWidthTabBar(this));
    // With expanding on, the bar stretches tabs to fill its width and the set width would not
    // hold.
    tabBar()->setExpanding(false);
    Apply();
}

void TPageControlEx::SetTabsVisible(bool visible) {
    if (visible == MTabsVisible)
        return;
    MTabsVisible = visible;
    if (!visible)
        MBorderVisible = false;
    Apply();
}

void TPageControlEx::SetBorderVisible(bool visible) {
    if (visible == MBorderVisible)
        return;
    MBorderVisible = visible;
    Apply();
}

int TPageControlEx::GetTabWidth() const { return static_cast<TFixedWidthTabBar*>(tabBar())->TabWidth; }

void TPageControlEx::SetTabWidth(int width) {
    // The cast holds because the constructor installed this bar type; the bar is then re-measured
    // so the new hint takes effect.
    static_cast<TFixedWidthTabBar*>(tabBar())->TabWidth = width;
    tabBar()->adjustSize();
    tabBar()->updateGeometry();
    updateGeometry();
}

bool TPageControlEx::IsTabStripShown() const { return MTabsVisible || MBorderVisible; }

void TPageControlEx::Apply() {
    // The document mode draws the pages without a frame.
    setDocumentMode(!MBorderVisible);
    tabBar()->setDrawBase(MBorderVisible);
    tabBar()->setVisible(IsTabStripShown());
}

} // namespace Reader
