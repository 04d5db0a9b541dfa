/*
 * Presents a dataset as a table without copying it: Cell reads a cell on demand into a fixed slot
 * array, and HeaderText reads each header once into a hash. While busy work runs, both serve only
 * what they already hold and return empty otherwise; the notifier's Ended signal then calls
 * RepaintAll so the views ask again. Changing the labels setting or the separator forgets the kept
 * cells by setting their keys to -1. Moving the selected column repaints the old and new columns
 * so both change colour.
 */
#include "reader/grid/DataGridModel.h"

#include "reader/BusyWork.h"
#include "study/Dataset.h"

#include <QApplication>
#include <QColor>
#include <QLocale>
#include <QPalette>

namespace Reader {
namespace {

// Each channel inverted, e.g. a white base gives black; alpha is dropped.
QColor Inverse(const QColor& colour) { return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()); }

char UserDecimalSeparator() {
    QString point = QLocale().decimalPoint();
    // Only a one-character ASCII separator fits in a char; any other falls back to a point.
    return point.size() == 1 && point.at(0).unicode() < 0x80 ? static_cast<char>(point.at(0).unicode()) : '.';
}

} // namespace

TDataGridModel::TDataGridModel(QObject* parent)
    : QAbstractTableModel(parent), MDecimalSeparator(UserDecimalSeparator()) {
    connect(&TBusyWorkNotifier::Instance(), &TBusyWorkNotifier::Ended, this, &TDataGridModel::RepaintAll);
}

void TDataGridModel::SetDataset(const Dravono::TDataset* dataset) {
    beginResetModel();
    MDataset = dataset;
    // A dataset without cases shows no columns either, so no header row appears.
    const bool hasCases = dataset && dataset->CaseCount() > 0;
    MRowCount = hasCases ? dataset->CaseCount() : 0;
    MColumnCount = hasCases ? dataset->VarCount() : 0;
    // Slot storage is kept; only the keys are reset.
    ForgetCells();
    MHeaders.clear();
    endResetModel();
}

void TDataGridModel::ForgetCells() {
    for (TKeptCell& kept : MCells)
        kept.Key = -1;
}

// Everything shown, as the cells left empty while busy work ran.
void TDataGridModel::RepaintAll() {
    // An empty table has no valid index to name a range with.
    if (MRowCount == 0 || MColumnCount == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, MColumnCount - 1);
    emit dataChanged(index(0, 0), index(MRowCount - 1, MColumnCount - 1));
}

void TDataGridModel::SetViewLabels(bool viewLabels) {
    if (viewLabels == MViewLabels)
        return;
    MViewLabels = viewLabels;
    ForgetCells();
    RepaintAll();
}

void TDataGridModel::SetSelectedColumn(int column) {
    int previous = MSelectedColumn;
    MSelectedColumn = column;
    // Both the old and the new column are repainted; -1 and columns out of range are skipped.
    for (int changed : {previous, column}) {
        if (changed < 0 || changed >= columnCount())
            continue;
        emit headerDataChanged(Qt::Horizontal, changed, changed);
        if (rowCount() > 0)
            emit dataChanged(index(0, changed), index(rowCount() - 1, changed));
    }
}

void TDataGridModel::SetDecimalSeparator(char separator) {
    MDecimalSeparator = separator;
    // The next read of each cell formats it with the new separator; no change signal is emitted
    // here.
    ForgetCells();
}

int TDataGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : MRowCount; }

int TDataGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : MColumnCount; }

const Views::TGridCell* TDataGridModel::Cell(int row, int column) const {
    // Row in the high 32 bits, column in the low: row 2, column 5 gives 0x0000000200000005, and no
    // valid cell gives -1.
    const qint64 key = (static_cast<qint64>(row) << 32) | static_cast<quint32>(column);
    // The slots are allocated on the first read.
    if (MCells.empty())
        MCells.resize(KeptRows * KeptColumns);
    // Row 130, column 3 falls in slot 2 * 128 + 3 = 259, the slot of row 2, column 3, so the later
    // read replaces the earlier one.
    TKeptCell& kept = MCells[static_cast<std::size_t>(row % KeptRows * KeptColumns + column % KeptColumns)];
    if (kept.Key == key)
        return &kept.Cell;
    // A kept cell is still served while busy; a miss leaves the slot unchanged and shows empty.
    if (BusyWorkRunning())
        return nullptr;
    ++MStudyReads;
    kept.Cell = Views::GridCellText(*MDataset, column, row, MViewLabels, MDecimalSeparator);
    kept.Key = key;
    return &kept.Cell;
}

QString TDataGridModel::HeaderText(int column) const {
    auto kept = MHeaders.constFind(column);
    if (kept != MHeaders.constEnd())
        return kept.value();
    if (BusyWorkRunning())
        return QString();
    ++MStudyReads;
    // Headers are numbered from 1 and stay in the hash until SetDataset clears it.
    return MHeaders.insert(column, QString::fromStdString(Views::GridHeaderText(column + 1, MDataset->GetVarAtIndex(column))))
        .value();
}

QVariant TDataGridModel::data(const QModelIndex& index, int role) const {
    // Views may ask for indexes beyond a table that has just shrunk.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const Views::TGridCell* cell = Cell(index.row(), index.column());
        return cell ? QString::fromStdString(cell->Text) : QString();
    }
    case Qt::TextAlignmentRole: {
        const Views::TGridCell* cell = Cell(index.row(), index.column());
        if (!cell)
            return {};
        Qt::Alignment horizontal = Qt::AlignLeft;
        switch (cell->Alignment) {
        case Views::TCellAlignment::Left: horizontal = Qt::AlignLeft; break;
        case Views::TCellAlignment::Centre: horizontal = Qt::AlignHCenter; break;
        case Views::TCellAlignment::Right: horizontal = Qt::AlignRight; break;
        }
        // Text is always centred vertically.
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        if (index.column() == MSelectedColumn)
            return Inverse(QApplication::palette().color(QPalette::Base));
        return {};
    case Qt::ForegroundRole:
        if (index.column() == MSelectedColumn)
            return Inverse(QApplication::palette().color(QPalette::Text));
        return {};
    default: return {};
    }
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Case numbers start at 1 while sections start at 0.
    if (section < 0)
        return {};
    bool horizontal = orientation == Qt::Horizontal;
    if (section >= (horizontal ? columnCount() : rowCount()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (horizontal)
            return HeaderText(section);
        return QString::number(section + 1);
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
        if (horizontal && section == MSelectedColumn)
            return Inverse(QApplication::palette().color(QPalette::Button));
        return {};
    case Qt::ForegroundRole:
        if (horizontal && section == MSelectedColumn)
            return Inverse(QApplication::palette().color(QPalette::ButtonText));
        return {};
    default: return {};
    }
}

Qt::ItemFlags TDataGridModel::flags(const QModelIndex& index) const {
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace Reader
