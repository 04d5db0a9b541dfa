#pragma once

#include <QTextBrowser>

#include <string>

class QTextDocument;

namespace Reader {

// The HTML view of the reader's pages: a read-only browser that takes a
// page's text unchanged, copies and selects its text and reports link
// clicks without following them. Like a web browser it breaks lines only
// between words, and it gives a table column that holds nested tables the
// width those tables need, so that a text beside a fixed-width cell (a
// percentage beside its bar) stays on one line.
class THtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit THtmlView(QWidget* parent = nullptr);

    // Shows the page; the empty text clears the view.
    void LoadFromString(const std::string& html);
};

// Widens each table column that holds nested tables to what the widest of
// them needs: its fixed column widths and the texts of its other cells.
void FitNestedTableColumns(QTextDocument& document);

} // namespace Reader
