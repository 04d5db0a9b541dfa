#include "reader/grid/DataGridView.h"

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
    // Rows and columns scrolled into view may hold wider values.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitShownValues(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitShownValues(); });
}

void TDataGridView::SetGridModel(TDataGridModel* model) {
    MModel = model;
    setModel(model);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    emit CellSelected(current.column());
            });
}

void TDataGridView::FitDataColWidths() {
    TRACK("TMainForm::FitDataColWidths");
    const Dravono::TDataset* dataset = MModel ? MModel->GetDataset() : nullptr;
    if (!dataset || dataset->CaseCount() == 0)
        return;
    const QFontMetrics header(horizontalHeader()->font());
    const QFontMetrics cells(font());
    // Besides the padding, the style's own text margins of headers and cells.
    const int headerMargins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    const int cellMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    auto fit = [&](int width, const std::string& text, const QFontMetrics& metrics, int margins) {
        return std::max(width, metrics.horizontalAdvance(QString::fromStdString(text)) + WidthPadding + margins);
    };
    for (int i = 0; i < dataset->VarCount(); ++i) {
        const Dravono::TVariable& variable = dataset->GetVarAtIndex(i);
        int width = fit(MinimumColumnWidth, Views::GridHeaderText(i + 1, variable), header, headerMargins);
        const Dravono::TCategories* categories = nullptr;
        if (variable.GetType() == Dravono::TVariable::NUMERIC)
            categories = &dataset->GetNumericVarAtIndex(i).GetCategories();
        else if (variable.GetType() == Dravono::TVariable::FIXED_STRING)
            categories = &dataset->GetFixedStringVarAtIndex(i).GetCategories();
        if (categories)
            for (int c = 0; c < categories->Count(); ++c)
                width = fit(width, categories->Get(c).GetLabel().GetValue(), cells, cellMargins);
        for (const std::string& text : RangeTexts(*dataset, i, MModel->GetDecimalSeparator()))
            width = fit(width, text, cells, cellMargins);
        setColumnWidth(i, width);
    }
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

bool TDataGridView::FitShownValues() {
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
    const QModelIndex cell = MModel->index(std::max(rowAt(0), 0), column);
    // Each scroll may bring wider values into view; a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        scrollTo(cell, QAbstractItemView::EnsureVisible);
        if (!FitShownValues())
            break;
    }
    scrollTo(cell, QAbstractItemView::EnsureVisible);
}

bool TDataGridView::viewportEvent(QEvent* event) {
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
