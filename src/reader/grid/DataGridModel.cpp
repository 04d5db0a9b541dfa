#include "reader/grid/DataGridModel.h"

#include "study/Dataset.h"

#include <QApplication>
#include <QColor>
#include <QLocale>
#include <QPalette>

namespace Reader {
namespace {

QColor Inverse(const QColor& colour) { return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()); }

char UserDecimalSeparator() {
    QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 0x80 ? static_cast<char>(point.at(0).unicode()) : '.';
}

} // namespace

TDataGridModel::TDataGridModel(QObject* parent)
    : QAbstractTableModel(parent), MDecimalSeparator(UserDecimalSeparator()) {}

void TDataGridModel::SetDataset(const Dravono::TDataset* dataset) {
    beginResetModel();
    MDataset = dataset;
    MCachedRow = MCachedColumn = -1;
    endResetModel();
}

void TDataGridModel::SetViewLabels(bool viewLabels) {
    if (viewLabels == MViewLabels)
        return;
    MViewLabels = viewLabels;
    MCachedRow = MCachedColumn = -1;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TDataGridModel::SetSelectedColumn(int column) {
    int previous = MSelectedColumn;
    MSelectedColumn = column;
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
    MCachedRow = MCachedColumn = -1;
}

bool TDataGridModel::HasCases() const { return MDataset && MDataset->CaseCount() > 0; }

int TDataGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !HasCases() ? 0 : MDataset->CaseCount();
}

int TDataGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !HasCases() ? 0 : MDataset->VarCount();
}

const Views::TGridCell& TDataGridModel::Cell(int row, int column) const {
    if (row != MCachedRow || column != MCachedColumn) {
        MCachedCell = Views::GridCellText(*MDataset, column, row, MViewLabels, MDecimalSeparator);
        MCachedRow = row;
        MCachedColumn = column;
    }
    return MCachedCell;
}

QVariant TDataGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(Cell(index.row(), index.column()).Text);
    case Qt::TextAlignmentRole: {
        Qt::Alignment horizontal = Qt::AlignLeft;
        switch (Cell(index.row(), index.column()).Alignment) {
        case Views::TCellAlignment::Left: horizontal = Qt::AlignLeft; break;
        case Views::TCellAlignment::Centre: horizontal = Qt::AlignHCenter; break;
        case Views::TCellAlignment::Right: horizontal = Qt::AlignRight; break;
        }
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
    if (!HasCases() || section < 0)
        return {};
    bool horizontal = orientation == Qt::Horizontal;
    if (section >= (horizontal ? columnCount() : rowCount()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (horizontal)
            return QString::fromStdString(Views::GridHeaderText(section + 1, MDataset->GetVarAtIndex(section)));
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
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace Reader
