// The data page in the main window over the sample study: selecting a
// variable fills the grid and its pages, the layout of the page survives a
// restart, and a screenshot shows grid, marked column and panel.

#include "MainFormFixture.h"

#include "reader/MainForm.h"
#include "reader/grid/DataGridModel.h"
#include "reader/grid/DataGridView.h"
#include "reader/grid/DataViewTab.h"
#include "reader/grid/VarInfoPanel.h"
#include "reader/widgets/PageControlEx.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"

#include <QApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

using namespace Reader;

namespace {

class DataViewWindowTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        StudyWriter::Write(StudyWriter::SampleStudy(), MFolder.Path("survey.Dravono"));
    }

    std::unique_ptr<TMainForm> OpenForm() {
        auto form = std::make_unique<TMainForm>();
        form->show();
        EXPECT_TRUE(form->OpenStudy(FileUtils::TFileName(MFolder.Path("survey.Dravono"))));
        return form;
    }

    // Selects the variable node of the sample's fourth variable.
    static void SelectSex(TMainForm& form) {
        QTreeWidgetItem* item = nullptr;
        for (const char* caption : {"Datasets", "rlcs2004.dat", "Variables", "V4 - sex - Sex of the respondent"}) {
            int count = item ? item->childCount() : form.StudyView->topLevelItemCount();
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* child = item ? item->child(i) : form.StudyView->topLevelItem(i);
                if (child->text(0) == caption)
                    next = child;
            }
            ASSERT_NE(next, nullptr) << caption;
            item = next;
        }
        form.StudyView->setCurrentItem(item);
        QApplication::processEvents();
    }
};

TEST_F(DataViewWindowTest, SelectingAVariableShowsItsCasesAndPages) {
    auto form = OpenForm();
    SelectSex(*form);
    TDataViewTab& tab = *form->DataViewTab;
    ASSERT_EQ(form->InfoPages->currentWidget(), static_cast<QWidget*>(&tab));
    EXPECT_EQ(tab.DataModel->rowCount(), 2400);
    EXPECT_EQ(tab.GetSelectedCol(), 4);
    EXPECT_EQ(tab.DataView->currentIndex().column(), 3);
    EXPECT_EQ(tab.DataModel->headerData(3, Qt::Horizontal).toString(), "v4 - sex");
    EXPECT_TRUE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().contains("sex"));
    EXPECT_FALSE(tab.VarInfoDDP->VarStatsHTMLView->toPlainText().isEmpty());
    EXPECT_FALSE(tab.VarInfoDDP->VarDocHTMLView->toPlainText().isEmpty());

    // Another node empties the grid; the pages stay.
    QString info = tab.VarInfoDDP->VarInfoHTMLView->toPlainText();
    form->StudyView->setCurrentItem(form->StudyView->topLevelItem(0));
    EXPECT_EQ(tab.DataModel->rowCount(), 0);
    EXPECT_EQ(tab.VarInfoDDP->VarInfoHTMLView->toPlainText(), info);
}

TEST_F(DataViewWindowTest, PanelLayoutIsKeptWithTheWindow) {
    {
        auto form = OpenForm();
        SelectSex(*form);
        TDataViewTab& tab = *form->DataViewTab;
        QList<int> sizes = tab.DataViewSplitter->sizes();
        tab.DataViewSplitter->setSizes({sizes[0] + sizes[1] - 240, 240});
        tab.VarInfoDDP->VarInfoPages->setCurrentWidget(tab.VarInfoDDP->VarInfoTab);
        QApplication::processEvents();
    }
    auto form = OpenForm();
    SelectSex(*form);
    EXPECT_EQ(form->DataViewTab->VarInfoDDP->height(), 240);
    EXPECT_EQ(form->DataViewTab->VarInfoDDP->VarInfoPages->currentWidget(),
              static_cast<QWidget*>(form->DataViewTab->VarInfoDDP->VarInfoTab));
}

TEST_F(DataViewWindowTest, ScreenshotShowsGridMarkedColumnAndPanel) {
    auto form = OpenForm();
    SelectSex(*form);
    QApplication::processEvents();
    QImage shot = form->grab().toImage();
    if (const char* path = std::getenv("DRAVONO_SCREENSHOT"))
        shot.save(path);
    TDataViewTab& tab = *form->DataViewTab;
    auto area = [&](QWidget* widget) { return QRect(widget->mapTo(form.get(), QPoint(0, 0)), widget->size()); };

    // The grid stands above the panel, both of a useful size.
    QRect grid = area(tab.DataView), panel = area(tab.VarInfoDDP);
    EXPECT_GE(grid.height(), 100);
    EXPECT_GE(panel.height(), 100);
    EXPECT_LT(grid.bottom(), panel.top());

    // The selected column is dark from its header down; its neighbour is light.
    QHeaderView* header = tab.DataView->horizontalHeader();
    int x = tab.DataView->columnViewportPosition(3) + tab.DataView->columnWidth(3) / 2;
    QPoint cellAt = tab.DataView->viewport()->mapTo(form.get(), QPoint(x, tab.DataView->rowViewportPosition(2) + 9));
    QPoint headerAt = header->mapTo(form.get(), QPoint(x, 2));
    int other = tab.DataView->columnViewportPosition(1) + 3;
    QPoint otherAt =
        tab.DataView->viewport()->mapTo(form.get(), QPoint(other, tab.DataView->rowViewportPosition(2) + 2));
    EXPECT_LT(qGray(shot.pixel(cellAt)), 64);
    EXPECT_LT(qGray(shot.pixel(headerAt)), 96);
    EXPECT_GT(qGray(shot.pixel(otherAt)), 192);

    // The panel's caption is drawn in its header.
    QRect caption = tab.VarInfoDDP->GetDrawRect().translated(panel.topLeft());
    int ink = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x2 = caption.left(); x2 <= caption.right(); ++x2)
            ink += qGray(shot.pixel(x2, y)) < 128;
    EXPECT_GT(ink, 30);
}

} // namespace
