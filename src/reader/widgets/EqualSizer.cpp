/*
 * Lays out a sizer's child widgets along one axis. A resize or an added or removed child leads to
 * AlignControls, which skips sizers too small to lay out and hands the contents rectangle to the
 * subclass's MakeLayout; both subclasses call LayoutAlong with their axis. CanChangeSize first
 * excludes the matching fixed panel type and then lets an optional callback veto. GetUnitCount and
 * LayoutAlong count units the same way: a TRelativeSizePanel gives its relative size, and any
 * other resizable child gives 1.
 */
#include "reader/widgets/EqualSizer.h"

#include <QChildEvent>

#include <algorithm>

namespace Reader {

// 0 becomes 1, and 5000 becomes 1000.
void TRelativeSizePanel::SetRelativeSize(int size) { MRelativeSize = std::clamp(size, 1, 1000); }

QList<QWidget*> TEqualSizer::VisibleChildren() const {
    QList<QWidget*> children;
    for (QObject* child : this->children())
        if (QWidget* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow() && !widget->isHidden())
            children.append(widget);
    return children;
}

int TEqualSizer::GetUnitCount() const {
    int units = 0;
    for (QWidget* child : VisibleChildren())
        if (CanChangeSize(child)) {
            TRelativeSizePanel* relative = qobject_cast<TRelativeSizePanel*>(child);
            units += relative ? relative->GetRelativeSize() : 1;
        }
    return units;
}

void TEqualSizer::AlignControls() {
    QRect rect = contentsRect();
    int count = 0;
    for (QObject* child : children())
        count += qobject_cast<QWidget*>(child) != nullptr;
    if (count < rect.width() && count < rect.height())
        MakeLayout(rect);
}

void TEqualSizer::LayoutAlong(const QRect& rect, bool vertical) {
    QList<QWidget*> children = VisibleChildren();
    if (children.isEmpty())
        return;
    auto along = [vertical](const QRect& r) { return vertical ? r.height() : r.width(); };
    int room = along(rect);
    for (QWidget* child : children)
        if (!CanChangeSize(child))
            room -= along(child->geometry());
    // Orders children by their current position; ties keep child order.
    std::stable_sort(children.begin(), children.end(),
                     [vertical](QWidget* a, QWidget* b) { return vertical ? a->y() < b->y() : a->x() < b->x(); });
    QWidget* last = nullptr;
    for (QWidget* child : children)
        if (CanChangeSize(child))
            last = child;
    auto unitsOf = [](QWidget* child) {
        TRelativeSizePanel* relative = qobject_cast<TRelativeSizePanel*>(child);
        return relative ? relative->GetRelativeSize() : 1;
    };
    int n = GetUnitCount();
    int unit = n > 0 ? room / n : 0;
    // Room 100 with three plain children gives unit 33 and a last share of 100 - 2 × 33 = 34. With
    // sizes 2 and 1 the shares are 66 and 34.
    int lastShare = room - (n - (last ? unitsOf(last) : 1)) * unit;
    int position = vertical ? rect.top() : rect.left();
    for (QWidget* child : children) {
        // Fixed children keep their length but are still moved to the running position and
        // stretched across the axis.
        int share = !CanChangeSize(child) ? along(child->geometry())
                    : child == last       ? lastShare
                                          : unitsOf(child) * unit;
        if (vertical)
            child->setGeometry(rect.left(), position, rect.width(), share);
        else
            child->setGeometry(position, rect.top(), share, rect.height());
        position += share;
    }
}

void TEqualSizer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AlignControls();
}

void TEqualSizer::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // A child being added is not built yet: the layout waits for the event loop.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        QMetaObject::invokeMethod(this, &TEqualSizer::AlignControls, Qt::QueuedConnection);
}

bool TVerticalEqualSizer::CanChangeSize(QWidget* control) const {
    // TFixedHeightPanel is refused before the callback runs. The callback starts from true and may
    // clear it; the const_cast exists because the callback takes a non-const sender.
    if (qobject_cast<TFixedHeightPanel*>(control))
        return false;
    bool canChange = true;
    if (OnCanChangeHeight)
        OnCanChangeHeight(const_cast<TVerticalEqualSizer&>(*this), control, canChange);
    return canChange;
}

bool THorizontalEqualSizer::CanChangeSize(QWidget* control) const {
    if (qobject_cast<TFixedWidthPanel*>(control))
        return false;
    bool canChange = true;
    if (OnCanChangeWidth)
        OnCanChangeWidth(const_cast<THorizontalEqualSizer&>(*this), control, canChange);
    return canChange;
}

} // namespace Reader
