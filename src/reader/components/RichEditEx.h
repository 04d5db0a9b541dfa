#pragma once

#include <QPlainTextEdit>

#include <functional>
#include <string>

namespace Reader {

// A plain-text editor for code-like text: Enter keeps the indentation of the
// line above, Tab inserts spaces up to the next word start of the line above
// (or the next multiple of four), pasting inserts plain text only, line feeds
// typed alone are dropped, and the text sits 5 pixels in from the left and top
// edges. Menus and tool bars ask it through CanX / DoX whether select-all,
// cut, copy, paste and delete are possible and have them done.
class TRichEditEx : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TRichEditEx(QWidget* owner = nullptr);

    // Enter without Ctrl, Ctrl+Enter and Shift+Ctrl+Enter, raised before the key is handled.
    std::function<void(TRichEditEx&)> OnEnterKey;
    std::function<void(TRichEditEx&)> OnCtrlEnter;
    std::function<void(TRichEditEx&)> OnShiftCtrlEnter;
    // The text changed by the user or a command; not raised by SetText.
    std::function<void(TRichEditEx&)> OnChange;

    bool CanSelectAll() const { return true; }
    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanDelete() const;
    void DoSelectAll();
    void DoCut();
    void DoCopy();
    void DoPaste();
    void DoDelete();

    // The caret's line and column, from 0.
    int GetSelLine() const;
    int GetSelCol() const;
    int GetSelLength() const;

    void SetText(const std::string& text);
    std::string GetText() const;

    // Inserts at the caret as many spaces as the line above starts with whitespace characters.
    void SmartIndent();
    // Replaces the selection with spaces up to the next stop that the line above gives.
    void SmartTab();
    // The number of spaces SmartTab inserts at a column below a line (null: the first line).
    static int SmartTabWidth(const QString* previousLine, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool MSettingText = false;
};

} // namespace Reader
