#pragma once

#include "reader/grid/DataViewSources.h"

#include <QWidget>

#include <cstdint>

class QSplitter;
class QToolButton;

namespace Reader {

class TDataGridModel;
class TDataGridView;
class TVarInfoPanel;

// The page of a selected variable: the data grid of its dataset with the
// View Labels button, and below a splitter the fold-up variable information
// panel. The panel follows the grid: filling the grid for a variable and
// every move to another cell rebuild its pages for the cell's column, which
// the grid marks.
class TDataViewTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int SplitterHeight = 3;
    // The open panel is never dragged below this height.
    static constexpr int SplitterMinSize = 200;

    explicit TDataViewTab(QWidget* parent = nullptr);
    ~TDataViewTab() override;

    // Shows the dataset with that ID (0: none) scrolled to its first case
    // and variable, makes the variable's column current and shows its pages.
    void UpdateDataView(const TDataViewSources& sources, int32_t datasetID, int varID);
    // Another node is selected: the grid shows nothing (and holds nothing
    // of the study) until the next variable; the pages keep what they show.
    void ClearDataView();
    // Rebuilds the three pages for the variable of a grid column (from 1;
    // outside the variables: empty pages) and marks the column.
    void UpdateVarInfo(int column);
    // Toggles value labels in place of values and redraws the grid.
    void ViewLabelsBtnClick();

    // False for the splitter while the panel is folded: its stored height
    // is then the one the panel had open.
    bool CanSaveComponent(const QObject* component) const;

    // False while the panel is folded.
    bool IsSplitterShown() const;
    int32_t GetDataViewDatasetID() const { return MDataViewDatasetID; }
    bool GetViewLabels() const { return MViewLabels; }
    int32_t GetSelectedCol() const { return MSelectedCol; }

    QWidget* DataViewPanel;
    TDataGridView* DataView;
    TDataGridModel* DataModel;
    QToolButton* ViewLabelsBtn;
    QSplitter* DataViewSplitter;
    TVarInfoPanel* VarInfoDDP;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void VarInfoDDPHide();
    void VarInfoDDPDropDown();
    // Gives the open panel its minimum height as far as the grid keeps its
    // own: after a drag and whenever the splitter gets another size, so that
    // a stored layout saved with the panel squeezed by a small window, or a
    // window grown again, gives the panel its room back.
    void KeepSplitterMinSize();
    int SplitterRoom() const;

    TDataViewSources MSources;
    int32_t MDataViewDatasetID = 0;
    bool MViewLabels = true;
    bool MUpdatingDataView = false;
    int32_t MSelectedCol = -1;
};

} // namespace Reader
