/*
 * Shows HTML pages in a read-only browser and, after each load, widens the table columns that hold
 * nested tables. FitFrame walks the frame tree children first, so an inner table is fitted before
 * the table around it measures it. For each table it measures every directly nested table with
 * NeededWidth. NeededWidth adds spacing, borders, padding and, per column, the larger of a fixed
 * width and the widest unwrapped line that TextWidth measures. Only columns of variable width are
 * given the result as a fixed width; widths the page set itself are kept.
 */
#include "reader/components/HtmlView.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace Reader {
namespace {

// The width of the widest line of a cell's text, each fragment in its font.
qreal TextWidth(const QTextTableCell& cell, const QFont& defaultFont) {
    qreal widest = 0;
    // Each block of the cell is one line here; fragments without a font of their own are measured
    // in the document's default font.
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        qreal width = 0;
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            if (fragment.isValid())
                width += QFontMetricsF(fragment.charFormat().font().resolve(defaultFont))
                             .horizontalAdvance(fragment.text());
        }
        widest = std::max(widest, width);
    }
    return widest;
}

// The width a table needs without wrapping any of its texts.
qreal NeededWidth(const QTextTable& table, const QFont& defaultFont) {
    const QTextTableFormat format = table.format();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    // Cell spacing lies between and outside the columns, and the border is on both sides: 3
    // columns with spacing 2 and border 1 start at 4 * 2 + 2 * 1 = 10.
    qreal width = format.cellSpacing() * (table.columns() + 1) + 2 * format.border();
    for (int column = 0; column < table.columns(); ++column) {
        qreal widest = 0;
        // A fixed width the table already has is the floor; texts can only widen the column beyond
        // it.
        if (column < constraints.size() && constraints[column].type() == QTextLength::FixedLength)
            widest = constraints[column].rawValue();
        for (int row = 0; row < table.rows(); ++row) {
            const QTextTableCell cell = table.cellAt(row, column);
            // Cells spanning columns are skipped, and the column check drops positions covered by
            // a cell that starts in an earlier column.
            if (cell.isValid() && cell.column() == column && cell.columnSpan() == 1)
                widest = std::max(widest, TextWidth(cell, defaultFont));
        }
        // Padding on both sides, and a pixel against rounding.
        width += widest + 2 * format.cellPadding() + 1;
    }
    return width;
}

void FitFrame(QTextFrame& frame, const QFont& defaultFont) {
    // Children first, so that nested tables carry their fitted fixed widths when their parent
    // measures them.
    for (QTextFrame* child : frame.childFrames())
        FitFrame(*child, defaultFont);
    auto* table = qobject_cast<QTextTable*>(&frame);
    if (!table)
        return;
    // Zero means no nested table was found in that column, and the column is left alone.
    std::vector<qreal> needed(table->columns(), 0);
    for (QTextFrame* child : table->childFrames()) {
        auto* nested = qobject_cast<QTextTable*>(child);
        // The position before a nested frame lies in the cell that holds it.
        const QTextTableCell cell = nested ? table->cellAt(nested->firstPosition() - 1) : QTextTableCell();
        if (cell.isValid() && cell.columnSpan() == 1)
            needed[cell.column()] = std::max(needed[cell.column()], NeededWidth(*nested, defaultFont));
    }
    QTextTableFormat format = table->format();
    QList<QTextLength> constraints = format.columnWidthConstraints();
    bool changed = false;
    for (int column = 0; column < table->columns(); ++column) {
        if (needed[column] <= 0)
            continue;
        // The padding entries are default text lengths, which are variable, so they can be fixed
        // below.
        if (constraints.size() <= column)
            constraints.resize(table->columns());
        // Percentage and fixed widths the page set are kept as they are.
        if (constraints[column].type() != QTextLength::VariableLength)
            continue;
        constraints[column] = QTextLength(QTextLength::FixedLength, needed[column]);
        changed = true;
    }
    // The format is set only on a change, since setting it lays the table out again.
    if (changed) {
        format.setColumnWidthConstraints(constraints);
        table->setFormat(format);
    }
}

} // namespace

void FitNestedTableColumns(QTextDocument& document) { FitFrame(*document.rootFrame(), document.defaultFont()); }

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent) {
    // Links go to whoever listens to anchorClicked, never followed here.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Word wrap breaks lines only between words.
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document()->setDefaultTextOption(option);
}

void THtmlView::LoadFromString(const std::string& html) {
    setHtml(QString::fromStdString(html));
    // Runs after setHtml, because setHtml replaces the whole document and with it any fitted
    // widths.
    FitNestedTableColumns(*document());
}

} // namespace Reader
