#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <functional>

namespace Reader {

class TDrawGridEx;

// The grid's in-place editor: one line, no Escape (the editor never sees it),
// Ctrl+Enter and Shift+Ctrl+Enter go to the grid's events.
class TDrawGridExEdit : public QLineEdit {
    Q_OBJECT
public:
    TDrawGridExEdit(TDrawGridEx& grid, QWidget* parent);
    // Set while a key with Shift held is handled: a cell move then comes from the editor.
    bool ShiftDown() const { return MShiftDown; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    TDrawGridEx& MGrid;
    bool MShiftDown = false;
};

// A grid with a controlled in-place editor: the editor is allowed only for
// the current cell, only while a single cell is selected and only when the
// application says the cell may be edited; the grid switches editing on
// (armed) and off (disarmed) itself. It asks before rows or columns are
// dragged and before a context menu comes up, reports Ctrl+Enter, selection
// and column-width changes, scrolls a partly visible edge cell into view when
// it is clicked, and can be painted without the focus rectangle.
//
// Columns and rows are the model's, from 0: the headers play the fixed cells.
class TDrawGridEx : public QTableView {
    Q_OBJECT
public:
    explicit TDrawGridEx(QWidget* owner = nullptr);

    bool ShowFocusRect = true;
    // Maximum text length of the editor for a cell; arrives 0 (no limit).
    std::function<void(TDrawGridEx&, int row, int col, int& editLimit)> OnGetEditLimit;
    // Asked on a press on a header (row is -1 on the column header, col -1 on the row header).
    std::function<void(TDrawGridEx&, int row, bool& canMove)> OnCanMoveRow;
    std::function<void(TDrawGridEx&, int col, bool& canMove)> OnCanMoveCol;
    // Arrives true.
    std::function<void(TDrawGridEx&, int col, int row, bool& canEdit)> OnCanEditCell;
    // Arrives true; false brings up no context menu and acts like a left press.
    std::function<void(TDrawGridEx&, int col, int row, bool& canShow)> OnCanShowPopupMenu;
    std::function<void(TDrawGridEx&)> OnCtrlEnter;
    std::function<void(TDrawGridEx&)> OnShiftCtrlEnter;
    std::function<void(TDrawGridEx&)> OnSelectionChanged;
    std::function<void(TDrawGridEx&)> OnColWidthsChanged;

    // False while the grid is disabled, else what OnCanEditCell answers.
    bool CanEditCell(int col, int row);
    bool HasMultiSelection() const;
    // Disarms: editing off, an open editor closed.
    void HideEditField();
    // Armed: the current cell's editor may come up.
    bool IsArmed() const { return MArmed; }
    // A row or column header is pressed with its sections movable.
    bool IsDragging() const { return !MDraggingHeader.isNull(); }
    // The editor is showing.
    bool IsEditing() const { return state() == EditingState; }
    int GetEditLimit();
    TDrawGridExEdit* GetInplaceEditor() const { return MEditor.data(); }

    void RaiseCtrlEnter(bool shift);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TDrawGridExEdit;
    class TDelegate;

    void Arm();
    void Disarm();
    void SelectionChanged();
    // True when the press was on a partly visible edge cell, which was scrolled in.
    bool ScrollEdgeCell(const QModelIndex& cell, const QPoint& position);

    bool MArmed = false;
    bool MMousePressInProgress = false;
    bool MShiftDown = false;
    bool MRowMovingSuspended = false;
    bool MColMovingSuspended = false;
    // The header a press may be dragging a section of, and where it was pressed.
    QPointer<QWidget> MDraggingHeader;
    QPoint MDragStart;
    // Null once Qt has deleted the editor.
    QPointer<TDrawGridExEdit> MEditor;
};

} // namespace Reader
