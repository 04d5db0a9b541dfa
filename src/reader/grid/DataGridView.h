#pragma once

#include <QTableView>

namespace Reader {

class TDataGridModel;

// The data grid: a table over a TDataGridModel with a row per case, grid
// lines, rows 18 pixels high, columns the user may widen, no editing and no
// range selection. The current cell is drawn like any other; texts stand 4
// pixels off the cell edge they are aligned to.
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
    // pixels and the style's text margins, and never below 50 pixels.
    // Values are not measured.
    void FitDataColWidths();

signals:
    // The user moved to the cell of this column (a variable index).
    void CellSelected(int column);

private:
    TDataGridModel* MModel = nullptr;
};

} // namespace Reader
