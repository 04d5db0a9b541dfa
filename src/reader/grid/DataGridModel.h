#pragma once

#include "views/grid/GridCellText.h"

#include <QAbstractTableModel>

namespace Dravono {
class TDataset;
}

namespace Reader {

// The cases of one dataset as a table: a row per case, a column per
// variable. Nothing is copied: each cell is read from the study model when
// the view asks for it. The headers are the variable headers ("v1 - name")
// and the case numbers from 1. The selected column, the variable shown
// below the grid, comes out inverted, its header included.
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

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const Views::TGridCell& Cell(int row, int column) const;
    bool HasCases() const;

    const Dravono::TDataset* MDataset = nullptr;
    bool MViewLabels = true;
    int MSelectedColumn = -1;
    char MDecimalSeparator = '.';
    // The view asks for several roles of one cell in a row: the last cell
    // read is kept so that each cell is read from the study once.
    mutable int MCachedRow = -1;
    mutable int MCachedColumn = -1;
    mutable Views::TGridCell MCachedCell;
};

} // namespace Reader
