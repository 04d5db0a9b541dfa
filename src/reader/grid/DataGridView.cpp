#include "reader/grid/DataGridView.h"

#include "foundation/StopRequest.h"
#include "foundation/Tracker.h"
#include "reader/BusyWork.h"
#include "reader/grid/DataGridModel.h"
#include "study/Dataset.h"
#include "study/variables/Categories.h"
#include "study/variables/DateVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"
#include "views/grid/GridCellText.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <string>
#include <vector>

namespace Reader {
namespace {

// Draws a cell without the focus frame and selection colour of the current
// cell, its text indented from the edge it is aligned to.
class TDataGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The background fills the whole cell, also beside the indented text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>())
            painter->fillRect(option.rect, background.value<QBrush>());
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        if (option->displayAlignment & Qt::AlignLeft)
            option->rect.adjust(TDataGridView::TextIndent, 0, 0, 0);
        else if (option->displayAlignment & Qt::AlignRight)
            option->rect.adjust(0, 0, -TDataGridView::TextIndent, 0);
    }
};

// The texts of the ends of a numeric or date variable's range.
std::vector<std::string> RangeTexts(const Dravono::TDataset& dataset, int index, char separator) {
    std::vector<std::string> texts;
    const Dravono::TVariable& variable = dataset.GetVarAtIndex(index);
    if (variable.GetType() == Dravono::TVariable::NUMERIC) {
        const Dravono::TNumericVar& numeric = dataset.GetNumericVarAtIndex(index);
        for (double end : {numeric.GetMin(), numeric.GetMax()})
            if (!IsSysMissing(end))
                texts.push_back(Views::GridNumberText(end, numeric.GetDataType(), numeric.GetDecimals(), separator));
    } else if (variable.GetType() == Dravono::TVariable::DATE) {
        const Dravono::TDateVar& date = dataset.GetDateVarAtIndex(index);
        for (const Utils::TDate& end : {date.GetMin(), date.GetMax()})
            if (!IsDateMissing(end))
                texts.push_back(end.ToString());
    }
    return texts;
}

} // namespace

TDataGridView::TDataGridView(QWidget* parent) : QTableView(parent) {
    setObjectName("DataView");
    setItemDelegate(new TDataGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // The grid scrolls by whole columns, as its widths are fitted when columns
    // come into view: where the columns in view start never depends on the
    // widths of columns far off.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setDefaultSectionSize(MinimumColumnWidth);
    // Rows and columns scrolled into view may hold wider values.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitShownColumns(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitShownColumns(); });
}

void TDataGridView::SetGridModel(TDataGridModel* model) {
    MModel = model;
    setModel(model);
    // Another dataset is fitted from FitDataColWidths on.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { MFitted.clear(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    emit CellSelected(current.column());
            });
}

void TDataGridView::FitDataColWidths() {
    TRACK("TMainForm::FitDataColWidths");
    // The model made every column as wide as the header's default, the
    // narrowest width a fitted column has.
    MFitted.assign(MModel ? MModel->columnCount() : 0, false);
    if (MFitted.empty())
        return;
    // The view may not have its size yet: as many columns as the screen could
    // show, at the start and at the end, whose widths decide how far the grid
    // scrolls.
    int room = viewport()->width();
    if (const QScreen* shown = screen())
        room = std::max(room, shown->availableGeometry().width());
    FitColumns(0, 1, room);
    FitColumns(int(MFitted.size()) - 1, -1, room);
}

void TDataGridView::FitColumns(int first, int step, int room) {
    const int count = int(MFitted.size());
    bool changed = false;
    for (int column = first, filled = 0; column >= 0 && column < count && filled < room; column += step) {
        changed = FitColumn(column) || changed;
        filled += columnWidth(column);
    }
    if (!changed)
        return;
    // Columns left of those in view may have widened: the view starts again
    // at the column its scroll bar names, and the scroll range follows the
    // widths at once, not after the view's own deferred update.
    updateGeometries();
    horizontalHeader()->setOffsetToSectionPosition(horizontalScrollBar()->value());
}

bool TDataGridView::FitColumn(int column) {
    // A study with many value labels takes a while: a request to stop ends
    // it. Fitting runs from paints and scrolls too, so the stop never throws:
    // the column stays unfitted, and the close follows from the signal.
    if (column < 0 || column >= int(MFitted.size()) || MFitted[column] || Shell::StopRequested())
        return false;
    const Dravono::TDataset& dataset = *MModel->GetDataset();
    // Besides the padding, the style's own text margins of headers and cells.
    const int headerMargins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    const int cellMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    auto fit = [](int width, const std::string& text, const QFontMetrics& metrics, int margins) {
        return std::max(width, metrics.horizontalAdvance(QString::fromStdString(text)) + WidthPadding + margins);
    };
    const Dravono::TVariable& variable = dataset.GetVarAtIndex(column);
    int width = fit(MinimumColumnWidth, Views::GridHeaderText(column + 1, variable), horizontalHeader()->fontMetrics(),
                    headerMargins);
    const QFontMetrics cells = fontMetrics();
    const Dravono::TCategories* categories = nullptr;
    if (variable.GetType() == Dravono::TVariable::NUMERIC)
        categories = &dataset.GetNumericVarAtIndex(column).GetCategories();
    else if (variable.GetType() == Dravono::TVariable::FIXED_STRING)
        categories = &dataset.GetFixedStringVarAtIndex(column).GetCategories();
    if (categories)
        for (int c = 0; c < categories->Count(); ++c) {
            if (Shell::StopRequested())
                return false;
            width = fit(width, categories->Get(c).GetLabel().GetValue(), cells, cellMargins);
        }
    for (const std::string& text : RangeTexts(dataset, column, MModel->GetDecimalSeparator()))
        width = fit(width, text, cells, cellMargins);
    MFitted[column] = true;
    if (width == columnWidth(column))
        return false;
    setColumnWidth(column, width);
    return true;
}

bool TDataGridView::IsValueColumn(int column) const {
    const Dravono::TDataset* dataset = MModel ? MModel->GetDataset() : nullptr;
    if (!dataset || column < 0 || column >= MModel->columnCount())
        return false;
    const int type = dataset->GetVarAtIndex(column).GetType();
    return type == Dravono::TVariable::NUMERIC || type == Dravono::TVariable::DATE;
}

int TDataGridView::TextWidth(const QString& text) const {
    auto kept = MTextWidths.constFind(text);
    if (kept != MTextWidths.constEnd())
        return kept.value();
    if (MTextWidths.size() >= MaxKeptWidths)
        MTextWidths.clear();
    return MTextWidths.insert(text, fontMetrics().horizontalAdvance(text)).value();
}

int TDataGridView::NeededWidth(const QModelIndex& index) const {
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return TextWidth(index.data().toString()) + WidthPadding + margins;
}

void TDataGridView::changeEvent(QEvent* event) {
    // Another font or style measures texts anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        MTextWidths.clear();
    QTableView::changeEvent(event);
}

bool TDataGridView::FitShownColumns() {
    // The study is read only while no worker reads it.
    if (!MModel || MModel->rowCount() == 0 || BusyWorkRunning() || MFitting)
        return false;
    // Widening a column moves the scroll bars, which ask again.
    const QScopedValueRollback<bool> fitting(MFitting, true);
    const QRect area = viewport()->rect();
    int firstRow = rowAt(area.top()), lastRow = rowAt(area.bottom());
    int firstColumn = columnAt(area.left()), lastColumn = columnAt(area.right());
    if (firstRow < 0 || firstColumn < 0)
        return false;
    if (lastRow < 0)
        lastRow = MModel->rowCount() - 1;
    if (lastColumn < 0)
        lastColumn = MModel->columnCount() - 1;
    bool changed = false;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // Fitting only widens: the columns found in view above stay a superset
        // of those in view now.
        if (FitColumn(column))
            changed = true;
        if (!IsValueColumn(column))
            continue;
        int width = columnWidth(column);
        for (int row = firstRow; row <= lastRow; ++row)
            width = std::max(width, NeededWidth(MModel->index(row, column)));
        if (width != columnWidth(column)) {
            setColumnWidth(column, width);
            changed = true;
        }
    }
    return changed;
}

void TDataGridView::ShowColumn(int column) {
    if (!MModel || MModel->rowCount() == 0 || column < 0 || column >= MModel->columnCount())
        return;
    // Every column that can stand beside it in view gets its width first.
    FitColumns(column, -1, viewport()->width());
    FitColumns(column, 1, viewport()->width());
    const QModelIndex cell = MModel->index(std::max(rowAt(0), 0), column);
    // Each scroll may bring wider values into view; a few rounds settle it.
    // The scroll range follows the widths at once, not after the view's own
    // deferred update: the last columns decide how far the grid scrolls.
    for (int round = 0; round < 3; ++round) {
        updateGeometries();
        scrollTo(cell, QAbstractItemView::EnsureVisible);
        if (!FitShownColumns())
            break;
    }
    updateGeometries();
    scrollTo(cell, QAbstractItemView::EnsureVisible);
}

bool TDataGridView::viewportEvent(QEvent* event) {
    // Whatever brought columns into view (a scroll, a wider window, a column
    // dragged narrower), they are fitted before they are painted.
    if (event->type() == QEvent::Paint)
        FitShownColumns();
    if (event->type() == QEvent::ToolTip && MModel) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && NeededWidth(index) > columnWidth(index.column()))
            QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

} // namespace Reader
