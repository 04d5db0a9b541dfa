/*
 * A plain-text editor whose key handling sends Enter to SmartIndent and Tab to SmartTab, after
 * raising the Enter callbacks. The CanX and DoX pairs check the read-only flag and the selection
 * before cutting, pasting or deleting. MSettingText is set around SetText so the textChanged
 * connection raises OnChange only for edits by the user or by commands. Pasting and dropping take
 * only the text of the data.
 */
#include "reader/components/RichEditEx.h"

#include "foundation/Tracker.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

namespace Reader {

namespace {

constexpr int TextMargin = 5;
constexpr int TabStop = 4;

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

} // namespace

TRichEditEx::TRichEditEx(QWidget* owner) : QPlainTextEdit(owner) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Left and top only; the scroll bars stay flush on the right and bottom.
    setViewportMargins(TextMargin, TextMargin, 0, 0);
    // textChanged is emitted while setPlainText runs, which is when SetText holds MSettingText
    // true.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!MSettingText && OnChange)
            OnChange(*this);
    });
}

bool TRichEditEx::CanCut() const { return !isReadOnly() && textCursor().hasSelection(); }
bool TRichEditEx::CanCopy() const { return textCursor().hasSelection(); }
bool TRichEditEx::CanPaste() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return !isReadOnly() && data && data->hasText();
}
bool TRichEditEx::CanDelete() const { return !isReadOnly() && textCursor().hasSelection(); }

void TRichEditEx::DoSelectAll() { selectAll(); }
void TRichEditEx::DoCut() {
    if (!isReadOnly())
        cut();
}
void TRichEditEx::DoCopy() { copy(); }
void TRichEditEx::DoPaste() {
    if (!isReadOnly())
        paste();
}
void TRichEditEx::DoDelete() {
    if (!isReadOnly())
        textCursor().removeSelectedText();
}

int TRichEditEx::GetSelLine() const {
    QTextCursor cursor = textCursor();
    // The selection start, so a selection made backwards reports where it begins, not where the
    // caret is.
    cursor.setPosition(cursor.selectionStart());
    return cursor.blockNumber();
}

int TRichEditEx::GetSelCol() const {
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursor.selectionStart());
    return cursor.positionInBlock();
}

int TRichEditEx::GetSelLength() const {
    const QTextCursor cursor = textCursor();
    // Zero without a selection.
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TRichEditEx::SetText(const std::string& text) {
    MSettingText = true;
    setPlainText(QString::fromStdString(text));
    MSettingText = false;
}

std::string TRichEditEx::GetText() const { return toPlainText().toStdString(); }

void TRichEditEx::SmartIndent() {
    TRACK("TRichEditEx::SmartIndent");
    QTextCursor cursor = textCursor();
    const QTextBlock previous = cursor.block().previous();
    if (!previous.isValid())
        return;
    const QString line = previous.text();
    int count = 0;
    // Each leading blank, a tab included, becomes one space.
    while (count < line.size() && IsBlank(line[count]))
        ++count;
    cursor.insertText(QString(count, u' '));
    setTextCursor(cursor);
}

int TRichEditEx::SmartTabWidth(const QString* previousLine, int column) {
    // The default: to the next multiple of four, e.g. column 6 gives 4 - 2 = 2 spaces, to column
    // 8.
    const int toStop = TabStop - column % TabStop;
    if (!previousLine)
        return toStop;
    const QString& line = *previousLine;
    const int length = static_cast<int>(line.size());
    // At or past the last character of the line above there is no word to line up with.
    if (column + 1 >= length)
        return toStop;
    int n = 0;
    int i = column;
    // Counts the rest of the current word, then the blanks after it: "int  x" at column 0 gives 3
    // + 2 = 5, under the x.
    for (; i < length && !IsBlank(line[i]); ++i)
        ++n;
    for (; i < length && IsBlank(line[i]); ++i)
        ++n;
    if (i < length)
        return n;
    // Off the end: to the end of the line's last word.
    for (int back = length - 1; back >= 1 && IsBlank(line[back]); --back)
        --n;
    return n;
}

void TRichEditEx::SmartTab() {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // A separate cursor reads the column at the selection start before the insertion replaces the
    // selection.
    QTextCursor at(document());
    at.setPosition(start);
    const QTextBlock previous = at.block().previous();
    const QString previousText = previous.isValid() ? previous.text() : QString();
    const int n = SmartTabWidth(previous.isValid() ? &previousText : nullptr, at.positionInBlock());
    // Zero or a negative width just deletes the selection.
    cursor.insertText(n > 0 ? QString(n, u' ') : QString());
    // The caret goes after the inserted spaces, or stays at the start when none were inserted.
    cursor.setPosition(start + std::max(n, 0));
    setTextCursor(cursor);
    document()->setModified(true);
}

void TRichEditEx::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    // The callbacks run before the key's text is handled.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (control && (modifiers & Qt::ShiftModifier)) {
            if (OnShiftCtrlEnter)
                OnShiftCtrlEnter(*this);
        } else if (control) {
            if (OnCtrlEnter)
                OnCtrlEnter(*this);
        } else if (OnEnterKey) {
            OnEnterKey(*this);
        }
        // Ctrl+Enter types a line feed, which the editor drops.
        if (control || isReadOnly())
            return;
        // The line feed is inserted here so that the new line exists when SmartIndent reads the
        // line above it.
        textCursor().insertText(QStringLiteral("\n"));
        SmartIndent();
        return;
    }
    // Tab with Ctrl or Alt is left to the base class.
    if (key == Qt::Key_Tab && !isReadOnly() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        SmartTab();
        return;
    }
    // A key whose text is a line feed alone is dropped.
    if (event->text() == QStringLiteral("\n"))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

bool TRichEditEx::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

// Only the text part is inserted, so no formatting comes in with a paste or drop.
void TRichEditEx::insertFromMimeData(const QMimeData* source) {
    if (!isReadOnly() && source->hasText())
        textCursor().insertText(source->text());
}

} // namespace Reader
