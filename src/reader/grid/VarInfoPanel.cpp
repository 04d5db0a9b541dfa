/*
 * Builds the fold-up panel's three tabbed HTML pages and fills them for one variable. The
 * constructor makes each page through AddPage, which also sets the matching view field.
 * ShowVariable always rebuilds the Information page from the study, but rebuilds the Documentation
 * page only when templates, catalogue and registry are all set, and the Statistics page only with
 * a statistics cache. ShowNothing clears all three.
 */
#include "reader/grid/VarInfoPanel.h"

#include "reader/components/HtmlView.h"
#include "reader/widgets/PageControlEx.h"
#include "views/VariablePages.h"
#include "views/statistics/StatisticsPreview.h"

#include <QVBoxLayout>

#include <memory>

namespace Reader {
namespace {

// The view fills its page edge to edge and is handed back through the reference, so the caller's
// field points at it.
QWidget* AddPage(TPageControlEx* pages, const char* name, const char* caption, const char* viewName,
                 THtmlView*& view) {
    QWidget* page = new QWidget;
    page->setObjectName(name);
    QVBoxLayout* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new THtmlView(page);
    view->setObjectName(viewName);
    layout->addWidget(view);
    pages->addTab(page, caption);
    return page;
}

} // namespace

TVarInfoPanel::TVarInfoPanel(QWidget* parent) : TDropDownPanel(parent) {
    setObjectName("VarInfoDDP");
    // The bold font is meant for the header caption; the pages are switched back to plain below.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    SetCaption("Variable Information");
    SetDirection(drUp);
    SetMargin(5);
    SetArrowPosition(apLeft);
    SetHeaderPosition(hpMoving);
    HideHintText = "Hide";
    ShowHintText = "Show";

    VarInfoPages = new TPageControlEx(GetContent());
    VarInfoPages->setObjectName("VarInfoPages");
    QFont plain = font();
    plain.setBold(false);
    VarInfoPages->setFont(plain);
    VarInfoPages->SetTabWidth(90);
    VarStatsTab = AddPage(VarInfoPages, "VarStatsTab", "Statistics", "VarStatsHTMLView", VarStatsHTMLView);
    VarDocTab = AddPage(VarInfoPages, "VarDocTab", "Documentation", "VarDocHTMLView", VarDocHTMLView);
    VarInfoTab = AddPage(VarInfoPages, "VarInfoTab", "Information", "VarInfoHTMLView", VarInfoHTMLView);
    VarInfoPages->setCurrentWidget(VarStatsTab);
    QVBoxLayout* layout = new QVBoxLayout(GetContent());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VarInfoPages);
    // The folded size plus the open part comes to DesignHeight: with 285 and a folded size of 25,
    // the open part is 260.
    SetUnHiddenSize(DesignHeight - GetHiddenSize());
}

void TVarInfoPanel::ShowVariable(const TDataViewSources& sources, int varID) {
    VarInfoHTMLView->LoadFromString(Views::GetVarInfoAsHTML(sources.Study, varID));
    // If any of the three is null, the Documentation page keeps the previous variable's text.
    if (sources.Templates && sources.Catalogue && sources.Registry)
        VarDocHTMLView->LoadFromString(
            Views::GetVarDocAsHTML(sources.Study, varID, *sources.Templates, *sources.Catalogue, *sources.Registry));
    if (sources.Statistics) {
        auto preview = std::make_unique<DravonoPublisher::TDravonoStatPreview>();
        VarStatsHTMLView->LoadFromString(preview->GetFormattedStatistics(sources.Study, varID, *sources.Statistics));
    }
}

void TVarInfoPanel::ShowNothing() {
    // Loading an empty string blanks each page.
    VarInfoHTMLView->LoadFromString("");
    VarDocHTMLView->LoadFromString("");
    VarStatsHTMLView->LoadFromString("");
}

} // namespace Reader
