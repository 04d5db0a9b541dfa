#pragma once

#include "views/grid/GridCellText.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <vector>

namespace Dravono {
class TDataset;
}

namespace Reader {

// The cases of one dataset as a table: a row per case, a column per
// variable. Nothing is copied: each cell is read from the study model when
// the view asks for it, and the cells read last are kept for repaints. The
// headers are the variable headers ("v1 - name") and the case numbers from 1.
// The selected column, the variable shown below the grid, comes out
// inverted, its header included.
//
// While busy work runs (an export on the worker thread) the model reads
// nothing from the study: it shows the cells it has kept and leaves the
// others empty until the work has ended, then it repaints them.
class TDataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataGridModel(QObject* parent = nullptr);

    // Not owned; it must outlive its use here. Null, or a dataset without
    // cases, leaves the table empty.
    void SetDataset(const Dravono::TDataset* dataset);
    const Dravono::TDataset* GetDataset() const { return MDataset; }
    // Whether value labels stand in for the values that have one.
    void SetViewLabels(bool viewLabels);
    bool GetViewLabels() const { return MViewLabels; }
    // The variable index of the selected column; -1 for none.
    void SetSelectedColumn(int column);
    int GetSelectedColumn() const { return MSelectedColumn; }
    // The decimal separator numbers are shown with; the user's by default.
    void SetDecimalSeparator(char separator);
    char GetDecimalSeparator() const { return MDecimalSeparator; }
    // How many cells and headers the model has read from the study so far.
    long GetStudyReads() const { return MStudyReads; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Null while busy work runs and the cell has not been kept.
    const Views::TGridCell* Cell(int row, int column) const;
    QString HeaderText(int column) const;
    void ForgetCells();
    void RepaintAll();

    // Cell (row, column) is kept in slot (row mod KeptRows, column mod
    // KeptColumns), so a screen of up to that many rows and columns is kept
    // whole and finding a cell costs no hashing or allocation.
    static constexpr int KeptRows = 128;
    static constexpr int KeptColumns = 128;
    struct TKeptCell {
        qint64 Key = -1;
        Views::TGridCell Cell;
    };

    const Dravono::TDataset* MDataset = nullptr;
    int MRowCount = 0;
    int MColumnCount = 0;
    bool MViewLabels = true;
    int MSelectedColumn = -1;
    char MDecimalSeparator = '.';
    mutable std::vector<TKeptCell> MCells;
    mutable QHash<int, QString> MHeaders;
    mutable long MStudyReads = 0;
};

} // namespace Reader
