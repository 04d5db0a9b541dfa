#include "reader/grid/DataGridView.h"

#include "foundation/Tracker.h"
#include "reader/grid/DataGridModel.h"
#include "study/Dataset.h"
#include "study/variables/Categories.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"
#include "views/grid/GridCellText.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <algorithm>

namespace Reader {
namespace {

// Draws a cell without the focus frame and selection colour of the current
// cell, its text indented from the edge it is aligned to.
class TDataGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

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
        setColumnWidth(i, width);
    }
}

} // namespace Reader
