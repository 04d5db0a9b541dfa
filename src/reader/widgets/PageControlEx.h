#pragma once

#include <QTabWidget>

namespace Reader {

// A tab widget whose tab strip and border can be switched off, so that it
// serves as an invisible page switcher (TabsVisible false: the current page
// fills the whole control) or as a flat strip of tabs without a frame around
// the pages (BorderVisible false, the default). With BorderVisible on, the
// standard page area with its tab strip shows whatever TabsVisible says.
// A tab width, when set, gives every tab that width, or more where its
// caption needs more.
class TPageControlEx : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControlEx(QWidget* parent = nullptr);

    bool GetTabsVisible() const { return MTabsVisible; }
    // False also switches the border off.
    void SetTabsVisible(bool visible);
    bool GetBorderVisible() const { return MBorderVisible; }
    void SetBorderVisible(bool visible);
    int GetTabWidth() const;
    // 0: each tab as wide as its caption.
    void SetTabWidth(int width);

    // Whether the tab strip is shown now.
    bool IsTabStripShown() const;

private:
    void Apply();

    bool MTabsVisible = true;
    bool MBorderVisible = false;
};

} // namespace Reader
