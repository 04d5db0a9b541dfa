#pragma once

#include <QHash>
#include <QString>
#include <QTableView>

namespace Reader {

class TDataGridModel;

// The data grid: a table over a TDataGridModel with a row per case, grid
// lines, rows 18 pixels high, columns the user may widen, no editing and no
// range selection. The current cell is drawn like any other; texts stand 4
// pixels off the cell edge they are aligned to. A cell whose text does not
// fit shows the whole text as its tooltip.
class TDataGridView : public QTableView {
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 18;
    static constexpr int MinimumColumnWidth = 50;
    static constexpr int TextIndent = 4;
    static constexpr int WidthPadding = 8;

    explicit TDataGridView(QWidget* parent = nullptr);

    // The model must be a TDataGridModel; the view does not own it.
    void SetGridModel(TDataGridModel* model);
    TDataGridModel* GetGridModel() const { return MModel; }

    // Widens each variable column to its header text and the value labels
    // of its variable (numeric and fixed-string variables), each plus 8
    // pixels and the style's text margins, and never below 50 pixels. Numeric
    // and date columns also take the texts of their variable's range, so
    // that a number or date is never cut; string columns may be.
    void FitDataColWidths();
    // Widens the numeric and date columns in view to the values of the rows
    // in view. Answers whether a column changed.
    bool FitShownValues();
    // Scrolls the column (a variable index) fully into view, as far as it
    // fits, and keeps it there while the values in view widen columns.
    void ShowColumn(int column);

    // The width a cell needs for its text, margins and padding included.
    int NeededWidth(const QModelIndex& index) const;

signals:
    // The user moved to the cell of this column (a variable index).
    void CellSelected(int column);

protected:
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool IsValueColumn(int column) const;
    // The advance of Text in the cells' font, measured once per text: values
    // repeat from row to row, and measuring is the dearest part of fitting.
    int TextWidth(const QString& text) const;

    // Texts measured; the measures are dropped beyond this many.
    static constexpr int MaxKeptWidths = 8192;

    TDataGridModel* MModel = nullptr;
    bool MFitting = false;
    mutable QHash<QString, int> MTextWidths;
};

} // namespace Reader
