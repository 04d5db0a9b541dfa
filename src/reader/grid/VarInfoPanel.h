#pragma once

#include "reader/components/HtmlView.h"
#include "reader/grid/DataViewSources.h"
#include "reader/widgets/DropDownPanel.h"


namespace Reader {

class TPageControlEx;

// The fold-up panel "Variable Information" below the data grid: the
// Statistics, Documentation and Information pages of one variable.
class TVarInfoPanel : public TDropDownPanel {
    Q_OBJECT
public:
    static constexpr int DesignHeight = 285;

    explicit TVarInfoPanel(QWidget* parent = nullptr);

    // Builds all three pages for the variable. Without documentation
    // templates the Documentation page keeps what it shows.
    void ShowVariable(const TDataViewSources& sources, int varID);
    // Empties the three pages.
    void ShowNothing();

    TPageControlEx* VarInfoPages;
    QWidget* VarStatsTab;
    QWidget* VarDocTab;
    QWidget* VarInfoTab;
    THtmlView* VarStatsHTMLView;
    THtmlView* VarDocHTMLView;
    THtmlView* VarInfoHTMLView;
};

} // namespace Reader
