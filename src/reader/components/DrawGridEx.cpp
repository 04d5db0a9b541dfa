/*
 * A table view whose cells open a line-edit editor only while the grid is "armed". A key or mouse
 * release, or gaining focus, arms the current cell when at most one cell is selected and
 * CanEditCell allows it. edit() refuses while disarmed. Moving to another cell clears the arm, so
 * the first click on a cell selects it and a second click edits it. Disarming commits and closes
 * an open editor. The On... handlers decide editability, edit length, popup menus and moving
 * header sections. Ctrl+Enter from either the grid or the editor calls OnCtrlEnter, or
 * OnShiftCtrlEnter with Shift.
 */
#include "reader/components/DrawGridEx.h"

#include "foundation/Tracker.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace Reader {

namespace {

// Other modifiers may be held as well, so Shift+Ctrl+Enter also matches; callers tell the two
// apart by Shift.
bool IsCtrlEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & Qt::ControlModifier);
}

} // namespace

// Makes the grid's editors, honours the edit limit, keeps Escape from the
// editor, and paints without the focus rectangle when the grid asks so.
class TDrawGridEx::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TDrawGridEx& grid) : QStyledItemDelegate(&grid), MGrid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Each new editor is recorded in MEditor so that Disarm can commit and close it. A limit
        // of 0 or below leaves the length unlimited.
        auto* editor = new TDrawGridExEdit(MGrid, parent);
        editor->setFrame(false);
        if (int limit = MGrid.GetEditLimit(); limit > 0)
            editor->setMaxLength(limit);
        MGrid.MEditor = editor;
        return editor;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem copy(option);
        // The focus state is removed only from the copy, so other painting still sees it.
        if (!MGrid.ShowFocusRect)
            copy.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, copy, index);
    }

protected:
    // Escape presses and releases are swallowed so the delegate never closes the editor on Escape.
    // Ctrl+Enter is passed on so it reaches the editor's keyPressEvent rather than the delegate's
    // commit-and-close handling of Enter.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape)
                return true;
            if (IsCtrlEnter(key))
                return false; // the editor raises the grid's event
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TDrawGridEx& MGrid;
};

TDrawGridExEdit::TDrawGridExEdit(TDrawGridEx& grid, QWidget* parent) : QLineEdit(parent), MGrid(grid) {
    TRACK("TDrawGridExEdit::TDrawGridExEdit");
}

void TDrawGridExEdit::keyPressEvent(QKeyEvent* event) {
    TRACK("TDrawGridExEdit::KeyDown");
    if (IsCtrlEnter(event)) {
        MGrid.RaiseCtrlEnter(event->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();
    // MShiftDown stays set while the copy is handled; sendEvent is synchronous. That lets the
    // grid's currentChanged see it and disarm, which commits and closes this editor.
    if (shift && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // A Shift movement typed in the editor: the editor closes and the grid extends its selection.
        MShiftDown = true;
        QKeyEvent copy(event->type(), key, event->modifiers(), event->text());
        QCoreApplication::sendEvent(&MGrid, &copy);
        MShiftDown = false;
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDrawGridExEdit::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return;
    QLineEdit::keyReleaseEvent(event);
}

bool TDrawGridExEdit::event(QEvent* event) {
    // A left release over the editor never reaches the grid's mouseReleaseEvent, so the press flag
    // is cleared here.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        MGrid.MMousePressInProgress = false;
    return QLineEdit::event(event);
}

TDrawGridEx::TDrawGridEx(QWidget* owner) : QTableView(owner) {
    TRACK("TDrawGridEx::TDrawGridEx");
    setItemDelegate(new TDelegate(*this));
    // Typing into an armed cell opens its editor; edit() decides whether it may.
    setEditTriggers(AnyKeyPressed | EditKeyPressed);
    // The filters send header presses and releases to eventFilter, where moving sections is
    // controlled.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (OnColWidthsChanged)
            OnColWidthsChanged(*this);
    });
}

bool TDrawGridEx::CanEditCell(int col, int row) {
    TRACK("TDrawGridEx::CanEditCell");
    // A disabled grid never edits. Otherwise the handler may turn the default of true to false.
    if (!isEnabled())
        return false;
    bool canEdit = true;
    if (OnCanEditCell)
        OnCanEditCell(*this, col, row, canEdit);
    return canEdit;
}

bool TDrawGridEx::HasMultiSelection() const {
    TRACK("TDrawGridEx::HasMultiSelection");
    if (!selectionModel())
        return false;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.size() > 1;
}

void TDrawGridEx::HideEditField() {
    TRACK("TDrawGridEx::HideEditField");
    Disarm();
}

int TDrawGridEx::GetEditLimit() {
    TRACK("TDrawGridEx::GetEditLimit");
    int limit = 0;
    if (OnGetEditLimit)
        OnGetEditLimit(*this, currentIndex().row(), currentIndex().column(), limit);
    return limit;
}

void TDrawGridEx::RaiseCtrlEnter(bool shift) {
    if (shift) {
        if (OnShiftCtrlEnter)
            OnShiftCtrlEnter(*this);
    } else if (OnCtrlEnter) {
        OnCtrlEnter(*this);
    }
}

void TDrawGridEx::Arm() { MArmed = true; }

void TDrawGridEx::Disarm() {
    MArmed = false;
    // The text is committed before the editor closes, so disarming keeps what was typed.
    if (MEditor && state() == EditingState) {
        commitData(MEditor);
        closeEditor(MEditor, QAbstractItemDelegate::NoHint);
    }
}

void TDrawGridEx::SelectionChanged() {
    TRACK("TDrawGridEx::SelectionChanged");
    if (OnSelectionChanged)
        OnSelectionChanged(*this);
}

bool TDrawGridEx::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // While editing, or for a trigger not enabled, the base class decides. AllEditTriggers, used
    // for the second click, always takes the armed checks below.
    if (state() == EditingState || (trigger != AllEditTriggers && !(editTriggers() & trigger)))
        return QTableView::edit(index, trigger, event);
    // Example: a click moves from cell A to cell B. currentChanged clears the arm, and the release
    // arms B. A key typed then, or a further click, opens the editor.
    if (!MArmed || index != currentIndex() || HasMultiSelection() || !CanEditCell(index.column(), index.row()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void TDrawGridEx::focusInEvent(QFocusEvent* event) {
    TRACK("TDrawGridEx::DoEnter");
    QTableView::focusInEvent(event);
    // Within a click the mouse release does the arming, so focus gained by that press arms
    // nothing.
    if (MMousePressInProgress)
        return;
    if (currentIndex().isValid() && CanEditCell(currentIndex().column(), currentIndex().row())) {
        Arm();
        SelectionChanged();
    } else {
        MArmed = false;
    }
}

void TDrawGridEx::focusOutEvent(QFocusEvent* event) {
    TRACK("TDrawGridEx::DoExit");
    QTableView::focusOutEvent(event);
}

void TDrawGridEx::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TRACK("TDrawGridEx::SelectCell");
    // Shift movements, whether typed in the editor or the grid, or an invalid or uneditable cell,
    // disarm and commit. Otherwise only the arm is cleared, without closing anything.
    if (MEditor && MEditor->ShiftDown())
        Disarm();
    else if (MShiftDown || !current.isValid() || !CanEditCell(current.column(), current.row()))
        Disarm();
    else
        MArmed = false; // the key or mouse release arms the new cell
    QTableView::currentChanged(current, previous);
}

void TDrawGridEx::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // Selecting a second cell disarms; OnSelectionChanged is raised for every selection change.
    if (HasMultiSelection())
        Disarm();
    SelectionChanged();
}

void TDrawGridEx::keyPressEvent(QKeyEvent* event) {
    TRACK("TDrawGridEx::KeyDown");
    // Ctrl+Enter is raised but still passed on to the base handling below.
    if (IsCtrlEnter(event))
        RaiseCtrlEnter(event->modifiers() & Qt::ShiftModifier);
    if (event->modifiers() & Qt::ShiftModifier)
        MShiftDown = true;
    // A synthetic left release at the drag start drops the section where it was picked up. The
    // header filter sees it too, which ends the drag and restores movability.
    if (event->key() == Qt::Key_Escape && MDraggingHeader) {
        // Drops the section where it was picked up.
        QWidget* header = MDraggingHeader;
        QMouseEvent release(QEvent::MouseButtonRelease, MDragStart, header->mapToGlobal(MDragStart), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header, &release);
        viewport()->update();
    }
    if (MDraggingHeader) {
        // Other keys wait until the drag is over.
        MShiftDown = false;
        return;
    }
    QTableView::keyPressEvent(event);
    MShiftDown = false;
}

void TDrawGridEx::keyReleaseEvent(QKeyEvent* event) {
    TRACK("TDrawGridEx::KeyUp");
    if (MDraggingHeader)
        return;
    QTableView::keyReleaseEvent(event);
    const QModelIndex current = currentIndex();
    // Releasing a key arms the current cell, so the next key typed opens its editor.
    if (!HasMultiSelection() && !MArmed && current.isValid() && CanEditCell(current.column(), current.row()))
        Arm();
}

// A cell cut off at the right or bottom edge scrolls one step, becomes current, and pulls the
// pointer to its new centre on that axis. Example: viewport right edge 500 and cell spanning
// 450–550 scroll horizontally. true means the press was used up here.
bool TDrawGridEx::ScrollEdgeCell(const QModelIndex& cell, const QPoint& position) {
    const QRect rect = visualRect(cell);
    const QRect visible = viewport()->rect();
    const bool rightEdge = rect.right() > visible.right() && rect.left() <= visible.right();
    const bool bottomEdge = rect.bottom() > visible.bottom() && rect.top() <= visible.bottom();
    if (!rightEdge && !bottomEdge)
        return false;
    if (rightEdge)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + horizontalScrollBar()->singleStep());
    if (bottomEdge)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + verticalScrollBar()->singleStep());
    setCurrentIndex(cell);
    const QRect moved = visualRect(cell);
    QPoint pointer = position;
    if (rightEdge)
        pointer.setX(moved.center().x());
    if (bottomEdge)
        pointer.setY(moved.center().y());
    QCursor::setPos(viewport()->mapToGlobal(pointer));
    return true;
}

void TDrawGridEx::mousePressEvent(QMouseEvent* event) {
    TRACK("TDrawGridEx::MouseDown");
    const QPoint position = event->position().toPoint();
    const QModelIndex cell = indexAt(position);
    // A non-left press whose menu is allowed gets the base handling unchanged. When the menu is
    // refused, the press goes through the arming logic below like a left press.
    if (event->button() != Qt::LeftButton) {
        bool canShow = true;
        if (OnCanShowPopupMenu)
            OnCanShowPopupMenu(*this, cell.column(), cell.row(), canShow);
        if (canShow) {
            QTableView::mousePressEvent(event);
            return;
        }
    }
    // Only a left press sets the flag; other buttons keep its previous value.
    MMousePressInProgress = event->button() == Qt::LeftButton || MMousePressInProgress;
    if (cell.isValid() && ScrollEdgeCell(cell, position))
        return;
    if (cell.isValid() && cell == currentIndex() && !HasMultiSelection() && CanEditCell(cell.column(), cell.row())) {
        // The base press runs first. The editor is then opened with the caret placed under the
        // click.
        if (MArmed && state() != EditingState) {
            QTableView::mousePressEvent(event);
            if (edit(cell, AllEditTriggers, event) && MEditor) {
                // The caret lands where the user clicked.
                MEditor->setCursorPosition(MEditor->cursorPositionAt(MEditor->mapFrom(viewport(), position)));
            }
            return;
        }
    } else {
        // A press on another cell, on no cell, in a multiple selection or on an uneditable cell
        // disarms, committing any open editor.
        Disarm();
    }
    QTableView::mousePressEvent(event);
}

void TDrawGridEx::mouseReleaseEvent(QMouseEvent* event) {
    TRACK("TDrawGridEx::MouseUp");
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        MMousePressInProgress = false;
    // The release arms the cell under the pointer, which the press normally made current.
    if (!HasMultiSelection() && cell.isValid() && !MArmed && CanEditCell(cell.column(), cell.row()))
        Arm();
    QTableView::mouseReleaseEvent(event);
}

void TDrawGridEx::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex cell = indexAt(event->pos());
    bool canShow = true;
    if (OnCanShowPopupMenu)
        OnCanShowPopupMenu(*this, cell.column(), cell.row(), canShow);
    if (!canShow) {
        // Taken here, so that no window above brings up its menu either.
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

// The headers are the fixed cells: a press there may suspend dragging its sections.
bool TDrawGridEx::eventFilter(QObject* watched, QEvent* event) {
    QHeaderView* header = watched == horizontalHeader()->viewport() ? horizontalHeader()
                          : watched == verticalHeader()->viewport() ? verticalHeader()
                                                                    : nullptr;
    if (header && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // section is -1 for a press beyond the last section; the handler receives it as is.
        const int section = header->logicalIndexAt(press->position().toPoint());
        bool canMove = true;
        if (header == verticalHeader()) {
            if (OnCanMoveRow)
                OnCanMoveRow(*this, section, canMove);
            // Moving is switched off only for this press when the handler refuses. The flag lets
            // the matching release turn it back on.
            if (header->sectionsMovable() && !canMove) {
                header->setSectionsMovable(false);
                MRowMovingSuspended = true;
            }
        } else {
            if (OnCanMoveCol)
                OnCanMoveCol(*this, section, canMove);
            if (header->sectionsMovable() && !canMove) {
                header->setSectionsMovable(false);
                MColMovingSuspended = true;
            }
        }
        // Only a left press on a movable header is tracked as a drag, so that Escape can cancel
        // it.
        if (header->sectionsMovable() && press->button() == Qt::LeftButton) {
            MDraggingHeader = header->viewport();
            MDragStart = press->position().toPoint();
        }
    } else if (header && event->type() == QEvent::MouseButtonRelease) {
        MDraggingHeader = nullptr;
        if (MRowMovingSuspended) {
            MRowMovingSuspended = false;
            verticalHeader()->setSectionsMovable(true);
        }
        if (MColMovingSuspended) {
            MColMovingSuspended = false;
            horizontalHeader()->setSectionsMovable(true);
        }
    }
    // Header events are only observed here; the base filter decides whether they are consumed.
    return QTableView::eventFilter(watched, event);
}

} // namespace Reader
