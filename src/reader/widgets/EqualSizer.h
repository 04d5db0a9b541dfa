#pragma once

#include <QWidget>

#include <functional>

namespace Reader {

// A panel that an equal sizer never resizes along its axis.
class TFixedHeightPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
class TFixedWidthPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A panel that takes RelativeSize shares (1 to 1000) of an equal sizer's room.
class TRelativeSizePanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int GetRelativeSize() const { return MRelativeSize; }
    // Clamped into 1..1000; the sizer lays out anew only at its next layout.
    void SetRelativeSize(int size);

private:
    int MRelativeSize = 1;
};

// Shares its room among its visible child widgets along one axis, in the
// order of their position: each resizable child gets its units (1, or the
// relative size) times room / units, the last resizable one the rounding
// remainder; fixed panels keep their size and push the following ones on.
// A sizer smaller than its child count in either direction keeps the
// children where they are.
class TEqualSizer : public QWidget {
    Q_OBJECT
public:
    using TCanChangeSizeEvent = std::function<void(TEqualSizer& sender, QWidget* control, bool& canChangeSize)>;

    using QWidget::QWidget;

    // The number of share units of the visible resizable children.
    int GetUnitCount() const;
    // Lays the children out in the sizer's contents.
    void AlignControls();
    virtual bool CanChangeSize(QWidget* control) const = 0;

protected:
    virtual void MakeLayout(const QRect& rect) = 0;
    // The children to share the room among, in child order.
    QList<QWidget*> VisibleChildren() const;
    void LayoutAlong(const QRect& rect, bool vertical);
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
};

class TVerticalEqualSizer : public TEqualSizer {
    Q_OBJECT
public:
    using TEqualSizer::TEqualSizer;
    TCanChangeSizeEvent OnCanChangeHeight;
    bool CanChangeSize(QWidget* control) const override;

protected:
    void MakeLayout(const QRect& rect) override { LayoutAlong(rect, true); }
};

class THorizontalEqualSizer : public TEqualSizer {
    Q_OBJECT
public:
    using TEqualSizer::TEqualSizer;
    TCanChangeSizeEvent OnCanChangeWidth;
    bool CanChangeSize(QWidget* control) const override;

protected:
    void MakeLayout(const QRect& rect) override { LayoutAlong(rect, false); }
};

} // namespace Reader
