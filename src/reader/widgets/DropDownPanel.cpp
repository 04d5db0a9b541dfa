/*
 * Builds a foldable panel: the panel paints its header strip itself, and a child content widget
 * fills the rest. Each sizing setter funnels into Resize. Resize pins the minimum and maximum
 * along the opening axis, sizes the panel to HS or HS + U, docks it into a parent that has no
 * layout, and lets Realign place the content. resizeEvent takes a new U from any resize of an open
 * panel that Resize did not make itself. A left click toggles folding, mouse moves request the
 * shared hint, and painting draws bevel, arrow and then caption in the room the arrow leaves.
 */
#include "reader/widgets/DropDownPanel.h"

#include <QBitmap>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QSplitter>

#include <map>

namespace Reader {
namespace {

// The 32 x 32 direction cursors: a solid arrow 19 pixels long, its head 13
// wide and 7 long, its shaft 5 wide, the hot spot at its tip.
QCursor MakeDirectionCursor(int id) {
    // Format_Mono filled with 0 starts with every bit clear; only the arrow's pixels are set
    // below.
    QImage image(32, 32, QImage::Format_Mono);
    image.fill(0);
    // The arrow pointing up, tip at (6, 0); other directions are mapped from it.
    auto up = [](int x, int y) { return y <= 6 ? std::abs(x - 6) <= y : y <= 18 && x >= 4 && x <= 8; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool on = false;
            switch (id) {
            case TDropDownPanel::CursorUp: on = up(x, y); break;
            // Down mirrors rows so that y 18 maps to 0 and the tip lands at (6, 18). Left swaps x
            // and y, putting the tip at (0, 6). Right swaps and mirrors, putting it at (18, 6).
            case TDropDownPanel::CursorDown: on = up(x, 18 - y); break;
            case TDropDownPanel::CursorLeft: on = up(y, x); break;
            case TDropDownPanel::CursorRight: on = up(y, 18 - x); break;
            }
            image.setPixel(x, y, on ? 1 : 0);
        }
    QBitmap bitmap = QBitmap::fromImage(image);
    QPoint hotSpot = id == TDropDownPanel::CursorUp     ? QPoint(6, 0)
                     : id == TDropDownPanel::CursorDown ? QPoint(6, 18)
                     : id == TDropDownPanel::CursorLeft ? QPoint(0, 6)
                                                        : QPoint(18, 6);
    // With the same bitmap as both image and mask, Qt draws set pixels black and leaves clear ones
    // transparent.
    return QCursor(bitmap, bitmap, hotSpot.x(), hotSpot.y());
}

// Each id's cursor is built on first use and kept for the process; std::map nodes do not move on
// insertion, so returned references stay valid.
const QCursor& DirectionCursor(int id) {
    static std::map<int, QCursor> cursors;
    auto found = cursors.find(id);
    if (found == cursors.end())
        found = cursors.emplace(id, MakeDirectionCursor(id)).first;
    return found->second;
}

TDropDownPanel::TDirection Opposite(TDropDownPanel::TDirection direction) {
    switch (direction) {
    case TDropDownPanel::drLeft: return TDropDownPanel::drRight;
    case TDropDownPanel::drRight: return TDropDownPanel::drLeft;
    case TDropDownPanel::drUp: return TDropDownPanel::drDown;
    case TDropDownPanel::drDown: return TDropDownPanel::drUp;
    }
    return direction;
}

void DrawArrowHead(QPainter& painter, const QRect& box, TDropDownPanel::TDirection direction) {
    // right and bottom lie one past the box's last pixel, unlike QRect::right(). For a drDown box
    // (10, 20, 8, 4) the corners are (10, 20) and (18, 20), with the tip at (14, 24).
    int left = box.left(), top = box.top(), right = box.left() + box.width(), bottom = box.top() + box.height();
    int middle = top + (bottom - top) / 2;
    int centre = left + (right - left) / 2;
    QPolygon triangle;
    switch (direction) {
    case TDropDownPanel::drLeft: triangle << QPoint(right, bottom) << QPoint(right, top) << QPoint(left, middle); break;
    case TDropDownPanel::drRight: triangle << QPoint(left, top) << QPoint(left, bottom) << QPoint(right, middle); break;
    case TDropDownPanel::drUp: triangle << QPoint(right, bottom) << QPoint(left, bottom) << QPoint(centre, top); break;
    case TDropDownPanel::drDown: triangle << QPoint(left, top) << QPoint(right, top) << QPoint(centre, bottom); break;
    }
    painter.drawPolygon(triangle);
}

} // namespace

TDropDownPanel::TDropDownPanel(QWidget* parent) : QWidget(parent) {
    MContent = new QWidget(this);
    MContent->setObjectName("DropDownContent");
    MContent->setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    // Starts from the shared default (screen-wide area, max width) and then sets this panel's
    // timings.
    MHintState = SharedHint().GetDefaultState();
    MHintState.ShowDelay = 200;
    MHintState.HideTimeout = 2000;
    // Once the hint is up, further moves stop re-requesting it; leaving the hint's area turns
    // requests back on.
    MHintState.OnShown = [this] { MHintEnabled = false; };
    // A request cancelled during a click-drag also turns requests off, so moves with a button held
    // do not keep re-requesting.
    MHintState.OnCancelled = [this] {
        if (IsAnyMouseButtonDown())
            MHintEnabled = false;
    };
    MHintState.OnLeftArea = [this] { MHintEnabled = true; };
    // Marks this panel's requests, so that it can take them back.
    static int lastRequester = 0;
    // The counter is shared by all panels and starts at 1, so each panel's requests carry a
    // distinct nonzero mark.
    MHintState.UserData = ++lastRequester;
    setCursor(DirectionCursor(GetDirectionCursor()));
    // Filters the parent's resizes so the panel re-docks; Resize then applies the size constraints
    // and the initial size.
    WatchParent();
    Resize();
}

TDropDownPanel::~TDropDownPanel() {
    THint& hint = SharedHint();
    // Only this panel's own current or pending request is withdrawn; another panel's hint stays.
    if ((hint.IsVisible() || hint.IsPending()) && hint.GetUserData() == MHintState.UserData)
        hint.HideHint();
}

void TDropDownPanel::SetBevel(bool bevel) {
    if (bevel == MBevel)
        return;
    // The bevel adds 2 to HS, so the whole geometry changes.
    MBevel = bevel;
    Resize();
}

void TDropDownPanel::SetDirection(TDirection direction) {
    if (direction == MDirection)
        return;
    MDirection = direction;
    setCursor(DirectionCursor(GetDirectionCursor()));
    Resize();
}

void TDropDownPanel::SetHidden(bool hidden) {
    if (hidden == MHidden)
        return;
    // Goes through Hide or UnHide, so the cursor, layout and signals follow the change.
    if (hidden)
        Hide();
    else
        UnHide();
}

void TDropDownPanel::SetMargin(std::uint8_t margin) {
    if (margin == MMargin)
        return;
    MMargin = margin;
    Resize();
}

void TDropDownPanel::SetShowArrow(bool showArrow) {
    if (showArrow == MShowArrow)
        return;
    // Only painting depends on the arrow, so a repaint suffices.
    MShowArrow = showArrow;
    update();
}

void TDropDownPanel::SetArrowPosition(TArrowPosition position) {
    if (position == MArrowPosition)
        return;
    MArrowPosition = position;
    update();
}

void TDropDownPanel::SetHeaderPosition(THeaderPosition position) {
    if (position == MHeaderPosition)
        return;
    // Sizes stay the same; only the order of header and content along the axis changes.
    MHeaderPosition = position;
    Realign();
}

void TDropDownPanel::SetCaption(const QString& caption) {
    if (caption == MCaption)
        return;
    MCaption = caption;
    Resize();
}

void TDropDownPanel::SetUnHiddenSize(int size) {
    // Has no equality check. A negative size becomes 0, and an open panel takes the new size at
    // once through Resize.
    MUnHiddenSize = std::max(size, 0);
    Resize();
}

int TDropDownPanel::TextHeight() const {
    QFontMetrics metrics(font());
    // The height of every text in the font, "I\u00C5j" with an empty caption included.
    return metrics.height();
}

// With text height 16, margin 3 and a bevel, HS is 16 + 6 + 2 = 24.
int TDropDownPanel::GetHiddenSize() const { return TextHeight() + 2 * MMargin + (MBevel ? 2 : 0); }

int TDropDownPanel::AxisSize() const { return IsVerticalAxis() ? height() : width(); }

// The panel docks to the side opposite its opening way; for example, a drDown panel sits on the
// parent's top edge.
Qt::Edge TDropDownPanel::GetDockEdge() const {
    switch (MDirection) {
    case drLeft: return Qt::RightEdge;
    case drRight: return Qt::LeftEdge;
    case drUp: return Qt::BottomEdge;
    case drDown: return Qt::TopEdge;
    }
    return Qt::TopEdge;
}

int TDropDownPanel::GetDirectionCursor() const {
    // The cursor points the way a click moves the panel's free edge: a folded panel opens in its
    // direction, and an open one folds back.
    TDirection way = MHidden ? MDirection : Opposite(MDirection);
    switch (way) {
    case drLeft: return CursorLeft;
    case drRight: return CursorRight;
    case drUp: return CursorUp;
    case drDown: return CursorDown;
    }
    return CursorDown;
}

void TDropDownPanel::SetAxisConstraints() {
    int hs = GetHiddenSize();
    // With HS 24, a folded panel is pinned to 24..24 and an open one to 25..max, so no splitter
    // can squeeze an open panel down to the folded size. The cross axis is unconstrained.
    int lowest = MHidden ? hs : hs + 1;
    int highest = MHidden ? hs : QWIDGETSIZE_MAX;
    if (IsVerticalAxis()) {
        setMinimumSize(0, lowest);
        setMaximumSize(QWIDGETSIZE_MAX, highest);
    } else {
        setMinimumSize(lowest, 0);
        setMaximumSize(highest, QWIDGETSIZE_MAX);
    }
}

void TDropDownPanel::Resize() {
    // While this is set, resizeEvent keeps U, so Resize's own resize does not overwrite the stored
    // open size.
    MResizing = true;
    SetAxisConstraints();
    // An open drDown panel with HS 24 and U 100 becomes 124 tall; a folded one becomes 24 tall.
    int size = GetHiddenSize() + (MHidden ? 0 : MUnHiddenSize);
    if (IsVerticalAxis())
        resize(width(), size);
    else
        resize(size, height());
    MResizing = false;
    // Layouts learn of the new constraints. Dock runs before Realign because docking can change
    // the cross-axis size that Realign reads.
    updateGeometry();
    Dock();
    Realign();
}

// Content is U long along the axis. A stationary header sits at the docked edge with the content
// beyond it; a moving header rides at the free edge behind the content. For drDown with HS 24 and
// U 100, stationary content is (0, 24, w, 100).
void TDropDownPanel::Realign() {
    int hs = GetHiddenSize();
    int u = MUnHiddenSize;
    int w = width(), h = height();
    bool moving = MHeaderPosition == hpMoving;
    QRect bounds;
    switch (MDirection) {
    case drLeft: bounds = moving ? QRect(hs, 0, u, h) : QRect(0, 0, u, h); break;
    case drRight: bounds = moving ? QRect(0, 0, u, h) : QRect(hs, 0, u, h); break;
    case drUp: bounds = moving ? QRect(0, hs, w, u) : QRect(0, 0, w, u); break;
    case drDown: bounds = moving ? QRect(0, 0, w, u) : QRect(0, hs, w, u); break;
    }
    MContent->setGeometry(bounds);
    update();
}

QRect TDropDownPanel::GetDrawRect() const {
    int m = MMargin, b = MBevel ? 2 : 0, u = MUnHiddenSize;
    // s is the text height. t is where the header text starts along the axis, skipping the margin,
    // the bevel on the free edge of folded left and up panels, and U when the header comes after
    // the content.
    int s = GetHiddenSize() - 2 * m - b;
    bool stationary = MHeaderPosition == hpStationary;
    int t = 0;
    switch (MDirection) {
    case drLeft: t = MHidden || !stationary ? m + b : m + b + u; break;
    case drRight: t = MHidden || stationary ? m : m + u; break;
    case drUp: t = MHidden || !stationary ? m + b : m + b + u; break;
    case drDown: t = MHidden || stationary ? m : m + u; break;
    }
    if (IsVerticalAxis())
        return QRect(QPoint(m, t), QPoint(width() - m, t + s)).adjusted(0, 0, -1, -1);
    return QRect(QPoint(t, m), QPoint(t + s, height() - m)).adjusted(0, 0, -1, -1);
}

void TDropDownPanel::Hide() {
    if (MHidden)
        return;
    MHidden = true;
    // Content is hidden before resizing, so it is never squeezed into the header strip.
    MContent->hide();
    setCursor(DirectionCursor(GetDirectionCursor()));
    Resize();
    emit Folded();
}

void TDropDownPanel::UnHide() {
    if (!MHidden)
        return;
    MHidden = false;
    // Resizes first so the content appears at its final geometry.
    Resize();
    MContent->show();
    setCursor(DirectionCursor(GetDirectionCursor()));
    emit DroppedDown();
}

void TDropDownPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!MResizing && !MHidden) {
        int hs = GetHiddenSize();
        // U never drops below 1. With HS 24, a layout giving 150 stores U 126, and one giving 20
        // stores U 1.
        MUnHiddenSize = std::max(AxisSize(), hs + 1) - hs;
    }
    Realign();
}

void TDropDownPanel::WatchParent() {
    // Moves the event filter from the old parent to the new one; nothing happens when the parent
    // is unchanged.
    if (MWatchedParent == parentWidget())
        return;
    if (MWatchedParent)
        MWatchedParent->removeEventFilter(this);
    MWatchedParent = parentWidget();
    if (MWatchedParent)
        MWatchedParent->installEventFilter(this);
}

// A parent without a layout of its own (a splitter or a layout places the
// panel itself) gets the panel along its docked edge.
void TDropDownPanel::Dock() {
    QWidget* parent = parentWidget();
    if (!parent || parent->layout() || qobject_cast<QSplitter*>(parent))
        return;
    // Inside the parent's contents rectangle; with room height 300 from top 0 and size 124, a
    // bottom-docked panel starts at y 176.
    QRect room = parent->contentsRect();
    int size = AxisSize();
    switch (GetDockEdge()) {
    case Qt::TopEdge: setGeometry(room.left(), room.top(), room.width(), size); break;
    case Qt::BottomEdge: setGeometry(room.left(), room.bottom() + 1 - size, room.width(), size); break;
    case Qt::LeftEdge: setGeometry(room.left(), room.top(), size, room.height()); break;
    case Qt::RightEdge: setGeometry(room.right() + 1 - size, room.top(), size, room.height()); break;
    }
}

bool TDropDownPanel::eventFilter(QObject* watched, QEvent* event) {
    // Returning the base result lets the parent still handle its own resize.
    if (watched == MWatchedParent && event->type() == QEvent::Resize)
        Dock();
    return QWidget::eventFilter(watched, event);
}

bool TDropDownPanel::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        WatchParent();
        Dock();
    }
    return QWidget::event(event);
}

void TDropDownPanel::changeEvent(QEvent* event) {
    // The font sets the text height, and with it HS.
    if (event->type() == QEvent::FontChange)
        Resize();
    QWidget::changeEvent(event);
}

void TDropDownPanel::mousePressEvent(QMouseEvent* event) {
    // Any press removes a shown or pending hint; only the left button toggles folding.
    SharedHint().HideHint();
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        SetHidden(!MHidden);
}

void TDropDownPanel::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    // Mouse tracking is on, so moves arrive without a button held. Each move restarts the 200 ms
    // delay, so the hint appears only once the mouse rests. The area is the header's draw
    // rectangle, so moves outside it are cancelled by the hint.
    if (!MHintEnabled)
        return;
    QRect area = GetDrawRect();
    MHintState.Area = QRect(mapToGlobal(area.topLeft()), area.size());
    SharedHint().HideHint();
    SharedHint().ShowHint(MHidden ? ShowHintText : HideHintText, MHintState);
}

void TDropDownPanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Turns requests back on only when the cursor is really off the header, not merely over a
    // child.
    if (!GetDrawRect().contains(mapFromGlobal(QCursor::pos())))
        MHintEnabled = true;
}

void TDropDownPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawBevel(painter);
    QRect captionRect = DrawArrow(painter);
    DrawCaption(painter, captionRect);
}

void TDropDownPanel::DrawBevel(QPainter& painter) {
    // Only a folded panel has the 2-pixel bevel, a grey and a white line along its free edge.
    if (!MBevel || !MHidden)
        return;
    int hs = GetHiddenSize();
    const QColor colours[2] = {QColor(128, 128, 128), Qt::white};
    for (int i = 0; i < 2; ++i) {
        painter.setPen(colours[i]);
        switch (MDirection) {
        case drLeft: painter.drawLine(i, 0, i, height() - 1); break;
        case drRight: painter.drawLine(hs - 2 + i, 0, hs - 2 + i, height() - 1); break;
        case drUp: painter.drawLine(0, i, width() - 1, i); break;
        case drDown: painter.drawLine(0, hs - 2 + i, width() - 1, hs - 2 + i); break;
        }
    }
}

QRect TDropDownPanel::DrawArrow(QPainter& painter) {
    QRect r = GetDrawRect();
    if (!MShowArrow)
        return r;
    // With s 16, the arrow unit a is 4 and the gap d is 6. The box is 8 by 4 across a vertical
    // axis, and 4 by 8 otherwise, centred in the 16 pixels: 6 + 4 + 6.
    int s = GetHiddenSize() - 2 * MMargin - (MBevel ? 2 : 0);
    int a = s / 4;
    int d = (s - a) / 2;
    QRect box;
    if (IsVerticalAxis()) {
        if (MArrowPosition == apLeft) {
            box = QRect(r.left() + d, r.top() + d, 2 * a, a);
            r.setLeft(box.left() + box.width() + d);
        } else {
            box = QRect(r.right() + 1 - d - 2 * a, r.top() + d, 2 * a, a);
            r.setRight(box.left() - d - 1);
        }
    } else {
        // Sideways captions read downwards for drLeft and upwards for drRight, so apLeft, the
        // caption's start, is the top for drLeft and the bottom for drRight.
        bool atTop = (MDirection == drLeft) == (MArrowPosition == apLeft);
        if (atTop) {
            box = QRect(r.left() + d, r.top() + d, a, 2 * a);
            r.setTop(box.top() + box.height() + d);
        } else {
            box = QRect(r.left() + d, r.bottom() + 1 - d - 2 * a, a, 2 * a);
            r.setBottom(box.top() - d - 1);
        }
    }
    QColor colour = palette().color(QPalette::WindowText);
    painter.setPen(colour);
    painter.setBrush(colour);
    // Points the same way as the header cursor.
    DrawArrowHead(painter, box, MHidden ? MDirection : Opposite(MDirection));
    // The caption gets what remains of the draw rectangle beyond the arrow and its gap.
    return r;
}

void TDropDownPanel::DrawCaption(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Clipping keeps a long caption off the arrow and the content.
    painter.setClipRect(rect);
    if (MDirection == drLeft) {
        // Running downwards from the top-right corner.
        painter.translate(rect.right() + 1, rect.top());
        // After the turn, x runs down and y runs left, so the swapped width and height fill the
        // rectangle.
        painter.rotate(90);
        painter.drawText(QRect(0, 0, rect.height(), rect.width()), Qt::AlignLeft | Qt::AlignTop, MCaption);
    } else if (MDirection == drRight) {
        // Running upwards from the bottom-left corner.
        painter.translate(rect.left(), rect.bottom() + 1);
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, rect.height(), rect.width()), Qt::AlignLeft | Qt::AlignTop, MCaption);
    } else {
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, MCaption);
    }
    painter.restore();
}

} // namespace Reader
