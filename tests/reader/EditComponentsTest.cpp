/*
 * Drives the reader's text editor and grid widgets with synthetic key and mouse events and checks
 * their editing rules. The Key and Click helpers send a press and then a release straight to the
 * target widget, so each event goes through the widget's own handlers without a real window
 * system. The editor tests cover smart tabs, Enter and its events, plain paste and the read-only
 * state. GridTest builds a fresh 20-by-8 grid for each test and covers when the in-place editor
 * opens, refused popups and header drags, and scrolling a partly shown column into view.
 */
#include "ReaderFixture.h"

#include "reader/components/DrawGridEx.h"
#include "reader/components/RichEditEx.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace {

// Sends the press and then the matching release with the same key, modifiers and text. The text
// argument is what the widget receives as typed characters, so tests pass "\t" or "\r" when the
// typed character matters.
void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
}

// Maps the local point to global coordinates for both events. The press carries the button in its
// held-buttons set and the release carries none, as a real click does.
void Click(QWidget& viewport, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QPointF global = viewport.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &release);
}

class EditComponentsTest : public ReaderTest {};

TEST_F(EditComponentsTest, TabGoesToTheNextStopOfTheLineAbove) {
    const QString words = "abc def";
    // With no line above, column 6 gives 2 spaces (next stop 8), column 8 gives 4 (stop 12) and
    // column 0 gives 4. Under "abc def", column 1 gives 3 to reach "def" at column 4, and column 5
    // gives 2 to reach the end at 7. Column 9 gives 3 to reach 12.
    struct {
        const QString* Previous;
        int Column;
        int Spaces;
    } cases[] = {
        {nullptr, 6, 2}, {nullptr, 8, 4}, {nullptr, 0, 4},
        // Under the start of the next word, or to the end of the last one.
        {&words, 0, 4}, {&words, 1, 3}, {&words, 5, 2},
        // At or beyond the line's last character: the multiple-of-four rule.
        {&words, 6, 2}, {&words, 9, 3},
    };
    for (const auto& c : cases) {
        // Labels any failure with its column, since every case shares one expectation line.
        SCOPED_TRACE(c.Column);
        EXPECT_EQ(Reader::TRichEditEx::SmartTabWidth(c.Previous, c.Column), c.Spaces);
    }

    Reader::TRichEditEx edit;
    edit.SetText("abc def\nx");
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::End);
    edit.setTextCursor(cursor);
    Key(edit, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(edit.GetText(), "abc def\nx   ");
    EXPECT_EQ(edit.GetSelCol(), 4);
    EXPECT_EQ(edit.GetSelLine(), 1);
    EXPECT_TRUE(edit.document()->isModified());
}

TEST_F(EditComponentsTest, EnterKeepsTheIndentationAndRaisesItsEvents) {
    Reader::TRichEditEx edit;
    std::vector<std::string> raised;
    edit.OnEnterKey = [&](Reader::TRichEditEx&) { raised.push_back("enter"); };
    edit.OnCtrlEnter = [&](Reader::TRichEditEx&) { raised.push_back("ctrl"); };
    edit.OnShiftCtrlEnter = [&](Reader::TRichEditEx&) { raised.push_back("shift+ctrl"); };
    // The line starts with two tabs, and Return is expected to begin the new line with two spaces.
    // Only plain Return changes the text; Ctrl+Return and Shift+Ctrl+Return only raise their
    // events.
    edit.SetText("\t\tif");
    edit.moveCursor(QTextCursor::End);
    Key(edit, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(edit.GetText(), "\t\tif\n  ");
    Key(edit, Qt::Key_Return, Qt::ControlModifier);
    Key(edit, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    // A line feed typed alone is dropped.
    Key(edit, Qt::Key_J, Qt::ControlModifier, "\n");
    EXPECT_EQ(edit.GetText(), "\t\tif\n  ");
    EXPECT_EQ(raised, (std::vector<std::string>{"enter", "ctrl", "shift+ctrl"}));
}

TEST_F(EditComponentsTest, PasteIsPlainAndReadOnlyRefusesChanges) {
    TestApplication();
    // The clipboard holds both HTML and plain text. QClipboard::setMimeData takes ownership of the
    // object, so it is not deleted here. The paste is expected to insert the plain text only.
    auto* data = new QMimeData();
    data->setHtml("<b>bold</b>");
    data->setText("bold");
    QApplication::clipboard()->setMimeData(data);

    Reader::TRichEditEx edit;
    int changes = 0;
    edit.OnChange = [&](Reader::TRichEditEx&) { ++changes; };
    edit.SetText("x");
    // SetText raises no OnChange; only the paste below is expected to.
    EXPECT_EQ(changes, 0);
    edit.moveCursor(QTextCursor::End);
    ASSERT_TRUE(edit.CanPaste());
    edit.DoPaste();
    EXPECT_EQ(edit.GetText(), "xbold");
    // The widget's text and the document's text agree, so no formatting came in with the paste.
    EXPECT_EQ(edit.toPlainText(), edit.document()->toPlainText());
    EXPECT_GT(changes, 0);

    // Once read-only, the whole text "xbold" (5 characters) can still be selected and copied.
    // Delete, Paste and a typed Tab must leave it unchanged.
    edit.setReadOnly(true);
    edit.DoSelectAll();
    EXPECT_EQ(edit.GetSelLength(), 5);
    EXPECT_TRUE(edit.CanCopy());
    EXPECT_FALSE(edit.CanCut());
    EXPECT_FALSE(edit.CanPaste());
    EXPECT_FALSE(edit.CanDelete());
    edit.DoDelete();
    edit.DoPaste();
    Key(edit, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(edit.GetText(), "xbold");
    // Moving to the end clears the selection, so nothing is left to copy.
    edit.moveCursor(QTextCursor::End);
    EXPECT_FALSE(edit.CanCopy());
}

// Each test gets a shown 300-by-200 grid over 20 rows and 8 columns, with the current cell at
// (0,0), so visualRect returns real geometry for clicks.
class GridTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        MGrid = std::make_unique<Reader::TDrawGridEx>();
        MModel.setRowCount(20);
        MModel.setColumnCount(8);
        MGrid->setModel(&MModel);
        MGrid->resize(300, 200);
        MGrid->show();
        MGrid->setCurrentIndex(MModel.index(0, 0));
    }
    // Centre of the cell in viewport coordinates, the space Click expects.
    QPoint CellCentre(int row, int col) { return MGrid->visualRect(MModel.index(row, col)).center(); }

    QStandardItemModel MModel;
    // Made once the application object exists.
    std::unique_ptr<Reader::TDrawGridEx> MGrid;
};

TEST_F(GridTest, OnlyTheSingleSelectedEditableCurrentCellGetsTheEditor) {
    // Column 1 is refused, and every cell accepts at most 3 characters.
    MGrid->OnCanEditCell = [](Reader::TDrawGridEx&, int col, int, bool& canEdit) { canEdit = col != 1; };
    MGrid->OnGetEditLimit = [](Reader::TDrawGridEx&, int, int, int& limit) { limit = 3; };

    // A click on the refused column does not arm. The first click on an editable cell arms it, and
    // only a second click on the same cell opens the editor, whose maxLength comes from
    // OnGetEditLimit.
    Click(*MGrid->viewport(), CellCentre(2, 1));
    EXPECT_FALSE(MGrid->IsArmed());
    Click(*MGrid->viewport(), CellCentre(2, 0));
    EXPECT_TRUE(MGrid->IsArmed());
    EXPECT_FALSE(MGrid->IsEditing());
    Click(*MGrid->viewport(), CellCentre(2, 0));
    ASSERT_TRUE(MGrid->IsEditing());
    ASSERT_NE(MGrid->GetInplaceEditor(), nullptr);
    EXPECT_EQ(MGrid->GetInplaceEditor()->maxLength(), 3);

    // The editor never sees Escape; Ctrl+Enter goes to the grid's events.
    int ctrlEnter = 0;
    MGrid->OnCtrlEnter = [&](Reader::TDrawGridEx&) { ++ctrlEnter; };
    Key(*MGrid->GetInplaceEditor(), Qt::Key_Escape);
    EXPECT_TRUE(MGrid->IsEditing());
    Key(*MGrid->GetInplaceEditor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ctrlEnter, 1);

    // A multi-cell selection closes the editor and never arms it.
    MGrid->selectionModel()->select(QItemSelection(MModel.index(2, 0), MModel.index(3, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(MGrid->IsArmed());
    EXPECT_FALSE(MGrid->IsEditing());
    // While several cells are selected, typing a letter still opens no editor.
    Key(*MGrid, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_FALSE(MGrid->IsEditing());

    // A disabled grid refuses editing for cell (0,0), which the callback alone would allow.
    MGrid->setEnabled(false);
    EXPECT_FALSE(MGrid->CanEditCell(0, 0));
}

TEST_F(GridTest, RefusedPopupsAndHeaderDragsAreHeldBack) {
    std::vector<std::pair<int, int>> asked;
    MGrid->OnCanShowPopupMenu = [&](Reader::TDrawGridEx&, int col, int row, bool& canShow) {
        asked.emplace_back(col, row);
        canShow = false;
    };
    QContextMenuEvent menu(QContextMenuEvent::Mouse, CellCentre(1, 0));
    // The event is ignored before it is sent, so isAccepted afterwards shows that the grid itself
    // took the refused menu. The callback gets column before row, so the cell at row 1, column 0
    // is asked as (0, 1).
    menu.ignore();
    QApplication::sendEvent(MGrid->viewport(), &menu);
    EXPECT_TRUE(menu.isAccepted());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), std::make_pair(0, 1));

    // A refused right click acts on the cell like a left press.
    Click(*MGrid->viewport(), CellCentre(3, 0), Qt::RightButton);
    EXPECT_EQ(MGrid->currentIndex(), MModel.index(3, 0));

    // The press on section 1 asks OnCanMoveCol about column 1 and turns section moving off while
    // the button is down. The release turns it back on, so the refusal covers only that press.
    MGrid->horizontalHeader()->setSectionsMovable(true);
    int askedColumn = -1;
    MGrid->OnCanMoveCol = [&](Reader::TDrawGridEx&, int col, bool& canMove) {
        askedColumn = col;
        canMove = false;
    };
    QWidget& header = *MGrid->horizontalHeader()->viewport();
    QPoint at(MGrid->horizontalHeader()->sectionViewportPosition(1) + 5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, header.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&header, &press);
    EXPECT_EQ(askedColumn, 1);
    EXPECT_FALSE(MGrid->horizontalHeader()->sectionsMovable());
    EXPECT_FALSE(MGrid->IsDragging());
    QMouseEvent release(QEvent::MouseButtonRelease, at, header.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&header, &release);
    EXPECT_TRUE(MGrid->horizontalHeader()->sectionsMovable());

    // An allowed drag: keys wait, Escape ends it.
    MGrid->OnCanMoveCol = nullptr;
    // The same press, now with no callback, is expected to start a drag.
    QApplication::sendEvent(&header, &press);
    ASSERT_TRUE(MGrid->IsDragging());
    const QModelIndex pressed = MGrid->currentIndex();
    // During the drag, Down leaves the current cell alone. After Escape ends the drag, Down moves
    // one row.
    Key(*MGrid, Qt::Key_Down);
    EXPECT_EQ(MGrid->currentIndex(), pressed);
    Key(*MGrid, Qt::Key_Escape);
    EXPECT_FALSE(MGrid->IsDragging());
    Key(*MGrid, Qt::Key_Down);
    EXPECT_EQ(MGrid->currentIndex().row(), pressed.row() + 1);
}

TEST_F(GridTest, AClickOnThePartlyVisibleLastColumnScrollsItIn) {
    // Walks right to the first column whose right edge lies past the viewport's right edge, the
    // one only partly visible in the 300-pixel-wide grid.
    int col = 0;
    while (MGrid->visualRect(MModel.index(0, col)).right() <= MGrid->viewport()->rect().right())
        ++col;
    // Clicks 2 pixels inside the column's left edge, in its visible part. The grid is expected to
    // make that cell current and scroll so its right edge fits.
    const QPoint at(MGrid->visualRect(MModel.index(0, col)).left() + 2, CellCentre(0, col).y());
    Click(*MGrid->viewport(), at);
    EXPECT_EQ(MGrid->currentIndex(), MModel.index(0, col));
    const QRect moved = MGrid->visualRect(MModel.index(0, col));
    EXPECT_LE(moved.right(), MGrid->viewport()->rect().right());
}

} // namespace
