#include "reader/grid/DataViewTab.h"

#include "foundation/Tracker.h"
#include "reader/ComponentSavers.h"
#include "reader/grid/DataGridModel.h"
#include "reader/grid/DataGridView.h"
#include "reader/grid/VarInfoPanel.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/variables/Variable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Reader {
namespace {

// The hourglass while the pages are built, restored on every way out.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TDataViewTab::TDataViewTab(QWidget* parent) : QWidget(parent) {
    setObjectName("DataViewTab");
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DataViewSplitter = new QSplitter(Qt::Vertical, this);
    DataViewSplitter->setObjectName("DataViewSplitter");
    DataViewSplitter->setHandleWidth(SplitterHeight);
    DataViewSplitter->setChildrenCollapsible(false);
    layout->addWidget(DataViewSplitter);

    DataViewPanel = new QWidget(DataViewSplitter);
    DataViewPanel->setObjectName("DataViewPanel");
    QVBoxLayout* panelLayout = new QVBoxLayout(DataViewPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    QHBoxLayout* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    ViewLabelsBtn = new QToolButton(DataViewPanel);
    ViewLabelsBtn->setObjectName("ViewLabelsBtn");
    ViewLabelsBtn->setText("L");
    ViewLabelsBtn->setToolTip("View Labels");
    ViewLabelsBtn->setCheckable(true);
    ViewLabelsBtn->setChecked(true);
    buttonRow->addWidget(ViewLabelsBtn);
    panelLayout->addLayout(buttonRow);
    DataView = new TDataGridView(DataViewPanel);
    DataModel = new TDataGridModel(DataView);
    DataView->SetGridModel(DataModel);
    panelLayout->addWidget(DataView);

    VarInfoDDP = new TVarInfoPanel(DataViewSplitter);
    DataViewSplitter->addWidget(DataViewPanel);
    DataViewSplitter->addWidget(VarInfoDDP);
    DataViewSplitter->setStretchFactor(0, 1);
    DataViewSplitter->setStretchFactor(1, 0);
    SetSplitterSide(DataViewSplitter, TSplitterSide::Last);
    DataViewSplitter->setSizes({200, TVarInfoPanel::DesignHeight});

    connect(ViewLabelsBtn, &QToolButton::clicked, this, &TDataViewTab::ViewLabelsBtnClick);
    connect(DataView, &TDataGridView::CellSelected, this, [this](int column) {
        if (!MUpdatingDataView)
            UpdateVarInfo(column + 1);
    });
    connect(DataViewSplitter, &QSplitter::splitterMoved, this, &TDataViewTab::KeepSplitterMinSize);
    DataViewSplitter->installEventFilter(this);
    connect(VarInfoDDP, &TDropDownPanel::Folded, this, &TDataViewTab::VarInfoDDPHide);
    connect(VarInfoDDP, &TDropDownPanel::DroppedDown, this, &TDataViewTab::VarInfoDDPDropDown);
}

TDataViewTab::~TDataViewTab() { DataModel->SetDataset(nullptr); }

void TDataViewTab::UpdateDataView(const TDataViewSources& sources, int32_t datasetID, int varID) {
    TRACK("TMainForm::UpdateDataView");
    MSources = sources;
    MDataViewDatasetID = sources.Study.IsNull() ? 0 : datasetID;
    const Dravono::TDataset* dataset =
        MDataViewDatasetID != 0 ? &MSources.Study->GetDataset(MDataViewDatasetID) : nullptr;
    int column = 0;
    {
        // Rolled back on every way out.
        const QScopedValueRollback<bool> updating(MUpdatingDataView, true);
        DataModel->SetSelectedColumn(-1);
        DataModel->SetDataset(dataset);
        DataView->horizontalScrollBar()->setValue(0);
        DataView->verticalScrollBar()->setValue(0);
        column = dataset && dataset->ContainsVar(varID) ? dataset->GetVar(varID).GetIndex() + 1 : 0;
        // The widths first: scrolling to the column must see them.
        DataView->FitDataColWidths();
        if (DataModel->rowCount() > 0 && column > 0) {
            DataView->setCurrentIndex(DataModel->index(0, column - 1));
            // The page may just have been shown: its layout gives the grid its size.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            DataView->ShowColumn(column - 1);
        }
    }
    // Also without cases the pages show the selected variable.
    UpdateVarInfo(column);
}

void TDataViewTab::ClearDataView() {
    MDataViewDatasetID = 0;
    MSources = TDataViewSources();
    DataModel->SetDataset(nullptr);
}

void TDataViewTab::UpdateVarInfo(int column) {
    TRACK("TMainForm::UpdateVarInfo");
    MSelectedCol = column;
    DataModel->SetSelectedColumn(column - 1);
    TWaitCursor wait;
    const Dravono::TDataset* dataset =
        MDataViewDatasetID != 0 && !MSources.Study.IsNull() ? &MSources.Study->GetDataset(MDataViewDatasetID) : nullptr;
    if (dataset && dataset->VarCount() >= 1 && column >= 1 && column <= dataset->VarCount())
        VarInfoDDP->ShowVariable(MSources, dataset->GetVarAtIndex(column - 1).GetID());
    else
        VarInfoDDP->ShowNothing();
    DataView->viewport()->update();
}

void TDataViewTab::ViewLabelsBtnClick() {
    TRACK("TMainForm::ViewLabelsBtnClick");
    MViewLabels = !MViewLabels;
    ViewLabelsBtn->setChecked(MViewLabels);
    DataModel->SetViewLabels(MViewLabels);
    DataView->viewport()->update();
}

bool TDataViewTab::CanSaveComponent(const QObject* component) const {
    return !(component == DataViewSplitter && VarInfoDDP->GetHidden());
}

// The splitter shows its handles itself: a folded panel's handle is made
// zero pixels high and cannot be dragged.
void TDataViewTab::VarInfoDDPHide() {
    DataViewSplitter->setHandleWidth(0);
    if (QSplitterHandle* handle = DataViewSplitter->handle(1))
        handle->setEnabled(false);
    // The grid takes the room the panel gave up; the panel keeps its header.
    int panel = VarInfoDDP->GetHiddenSize();
    DataViewSplitter->setSizes({std::max(SplitterRoom() - panel, 0), panel});
}

bool TDataViewTab::IsSplitterShown() const {
    QSplitterHandle* handle = DataViewSplitter->handle(1);
    return handle && handle->isEnabled() && DataViewSplitter->handleWidth() > 0;
}

void TDataViewTab::VarInfoDDPDropDown() {
    // Before the splitter lays the panel out again in the room it had folded.
    const int open = VarInfoDDP->GetHiddenSize() + VarInfoDDP->GetUnHiddenSize();
    DataViewSplitter->setHandleWidth(SplitterHeight);
    if (QSplitterHandle* handle = DataViewSplitter->handle(1))
        handle->setEnabled(true);
    // The splitter gives the panel its open size again, as far as there is room.
    int total = SplitterRoom();
    int panel =
        std::min(open, std::max(total - DataViewPanel->minimumSizeHint().height(), VarInfoDDP->GetHiddenSize() + 1));
    DataViewSplitter->setSizes({total - panel, panel});
    KeepSplitterMinSize();
}

// The height the grid and the panel share: the panel has just resized itself,
// so the splitter's own sizes no longer add up to it.
int TDataViewTab::SplitterRoom() const {
    return DataViewSplitter->contentsRect().height() - DataViewSplitter->handleWidth();
}

bool TDataViewTab::eventFilter(QObject* watched, QEvent* event) {
    // After the splitter has laid out its widgets in the new size.
    if (watched == DataViewSplitter && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &TDataViewTab::KeepSplitterMinSize, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// The splitter's minimum size holds for the open panel as far as there is
// room beside the grid's own minimum; the panel always keeps more than its header.
void TDataViewTab::KeepSplitterMinSize() {
    if (VarInfoDDP->GetHidden())
        return;
    QList<int> sizes = DataViewSplitter->sizes();
    int total = sizes.value(0) + sizes.value(1);
    int room = std::max(total - DataViewPanel->minimumSizeHint().height(), VarInfoDDP->GetHiddenSize() + 1);
    int panel = std::min(std::max(sizes.value(1), SplitterMinSize), std::min(room, total));
    if (panel != sizes.value(1))
        DataViewSplitter->setSizes({total - panel, panel});
}

} // namespace Reader
