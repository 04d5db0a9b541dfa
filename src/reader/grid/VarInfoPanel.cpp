#include "reader/grid/VarInfoPanel.h"

#include "reader/widgets/PageControlEx.h"
#include "views/VariablePages.h"
#include "views/statistics/StatisticsPreview.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include <memory>

namespace Reader {
namespace {

QWidget* AddPage(TPageControlEx* pages, const char* name, const char* caption, const char* viewName,
                 QTextBrowser*& view) {
    QWidget* page = new QWidget;
    page->setObjectName(name);
    QVBoxLayout* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new QTextBrowser(page);
    view->setObjectName(viewName);
    view->setOpenLinks(false);
    layout->addWidget(view);
    pages->addTab(page, caption);
    return page;
}

} // namespace

TVarInfoPanel::TVarInfoPanel(QWidget* parent) : TDropDownPanel(parent) {
    setObjectName("VarInfoDDP");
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
    SetUnHiddenSize(DesignHeight - GetHiddenSize());
}

void TVarInfoPanel::ShowVariable(const TDataViewSources& sources, int varID) {
    VarInfoHTMLView->setHtml(QString::fromStdString(Views::GetVarInfoAsHTML(sources.Study, varID)));
    if (sources.Templates && sources.Catalogue && sources.Registry)
        VarDocHTMLView->setHtml(QString::fromStdString(
            Views::GetVarDocAsHTML(sources.Study, varID, *sources.Templates, *sources.Catalogue, *sources.Registry)));
    if (sources.Statistics) {
        auto preview = std::make_unique<DravonoPublisher::TDravonoStatPreview>();
        VarStatsHTMLView->setHtml(
            QString::fromStdString(preview->GetFormattedStatistics(sources.Study, varID, *sources.Statistics)));
    }
}

void TVarInfoPanel::ShowNothing() {
    VarInfoHTMLView->setHtml(QString());
    VarDocHTMLView->setHtml(QString());
    VarStatsHTMLView->setHtml(QString());
}

} // namespace Reader
