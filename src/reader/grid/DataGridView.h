#pragma once

#include <QHash>
#include <QString>
#include <QTableView>

#include <vector>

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

    // Starts fitting the variable columns of the model's dataset anew. Each
    // column is widened to its header text and the value labels of its
    // variable (numeric and fixed-string variables), each plus 8 pixels and
    // the style's text margins, and never below 50 pixels. Numeric and date
    // columns also take the texts of their variable's range, so that a number
    // or date is never cut; string columns may be. A column is fitted once,
    // before it is first seen: the first and the last screen of columns here,
    // the others as they come into view, so that the cost does not grow with
    // the variables and a dataset of any width is shown at once.
    void FitDataColWidths();
    // Fits the columns in view that were not fitted yet, and widens the
    // numeric and date columns in view to the values of the rows in view.
    // Answers whether a column changed.
    //
    // Fitting runs from paints and scrolls and never throws: a request to
    // stop ends it, and the columns it did not reach stay unfitted.
    bool FitShownColumns();
    // Scrolls the column (a variable index) fully into view, as far as it
    // fits, and keeps it there while the columns coming into view widen.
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
    // Fits a column to its header, labels and range, the first time only.
    // Answers whether its width changed.
    bool FitColumn(int column);
    // Fits the columns from First on, towards the end (Step 1) or the start
    // (Step -1), until they fill Room pixels.
    void FitColumns(int first, int step, int room);
    bool IsValueColumn(int column) const;
    // The advance of Text in the cells' font, measured once per text: values
    // repeat from row to row, and measuring is the dearest part of fitting.
    int TextWidth(const QString& text) const;

    // Texts measured; the measures are dropped beyond this many.
    static constexpr int MaxKeptWidths = 8192;

    TDataGridModel* MModel = nullptr;
    bool MFitting = false;
    // One mark per column of the dataset: fitted to its header and labels.
    std::vector<bool> MFitted;
    mutable QHash<QString, int> MTextWidths;
};

} // namespace Reader
