// The data page in the main window over the sample study: selecting a
// variable fills the grid and its pages and shows its column, the panel folds
// and gives its room to the grid, the layout of the page survives a restart,
// statistics pages keep each percentage beside its bar, numbers and dates are
// never cut, and the grid reads nothing while an export runs. Screenshots go
// to the build's screenshots folder.

#include "MainFormFixture.h"

#include "platform/settings/Registry.h"
#include "reader/BusyWork.h"
#include "reader/MainForm.h"
#include "reader/commands/ExportDatasetCommand.h"
#include "reader/grid/DataGridModel.h"
#include "reader/grid/DataGridView.h"
#include "reader/grid/DataViewTab.h"
#include "reader/grid/VarInfoPanel.h"
#include "reader/widgets/PageControlEx.h"
#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"
#include "support/HangBound.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

#include <cstdlib>
#include <memory>

using namespace Reader;

namespace {

// Fixture over the sample study: each test gets the file survey.Dravono in the fixture's folder
// and reaches variables by walking the study tree by captions, so every check goes through the
// same selection path a user takes.
class DataViewWindowTest : public MainFormTest {
protected:
    // The base set-up runs first, and then the sample is written under the name OpenForm opens by
    // default.
    void SetUp() override {
        MainFormTest::SetUp();
        StudyWriter::Write(StudyWriter::SampleStudy(), MFolder.Path("survey.Dravono"));
    }

    // A failed open is only an EXPECT failure, so the form is still returned and the test goes on.
    // processEvents handles the pending show and layout events before the caller measures or grabs
    // widgets.
    std::unique_ptr<TMainForm> OpenForm(const std::string& name = "survey.Dravono") {
        auto form = std::make_unique<TMainForm>();
        form->resize(1000, 700);
        form->show();
        EXPECT_TRUE(form->OpenStudy(FileUtils::TFileName(MFolder.Path(name))));
        QApplication::processEvents();
        return form;
    }

    // The tree item at a path of captions; null when there is none.
    static QTreeWidgetItem* Item(TMainForm& form, std::initializer_list<std::string> path) {
        // The walk starts with no item. At the first level it searches the tree's top-level items,
        // and after that it searches the children of the item found one level up. An empty path
        // therefore returns null.
        QTreeWidgetItem* item = nullptr;
        for (const std::string& caption : path) {
            int count = item ? item->childCount() : form.StudyView->topLevelItemCount();
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* child = item ? item->child(i) : form.StudyView->topLevelItem(i);
                // The whole caption must match exactly. "Variables" does not match "Variables
                // (3)".
                if (child->text(0).toStdString() == caption)
                    next = child;
            }
            // The walk stops at the first level whose caption is missing, so a wrong caption gives
            // null rather than a partial match.
            if (!next)
                return nullptr;
            item = next;
        }
        return item;
    }

    // ASSERT_NE in a void helper only leaves Select. The calling test keeps running, and a null
    // item shows up as this failure.
    static void Select(TMainForm& form, QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        form.StudyView->setCurrentItem(item);
        QApplication::processEvents();
    }

    // The sample's variable node of that name.
    static QTreeWidgetItem* SampleVariable(TMainForm& form, const std::string& name) {
        // A variable's caption has the form "V4 - sex - Sex of the respondent". Searching for " -
        // sex - " with both separators keeps "sex" from matching a name such as "sexual". A
        // variable without a label has no second separator and is not found this way. If the
        // Variables node is missing, the loop condition stops at once and null is returned.
        QTreeWidgetItem* variables = Item(form, {"Datasets", "rlcs2004.dat", "Variables"});
        for (int i = 0; variables && i < variables->childCount(); ++i)
            if (variables->child(i)->text(0).contains(QString::fromStdString(" - " + name + " - ")))
                return variables->child(i);
        return nullptr;
    }

    // Selects the variable node of the sample's fourth variable.
    static void SelectSex(TMainForm& form) {
        // This is the same walk as Item, but it compares QStrings. It asserts at every level, so a
        // failure names the caption that was not found. The last caption, "V4 - sex - Sex of the
        // respondent", is the fourth variable.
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
        // Making the node current is what fills the data page. The events it posts are processed
        // before returning.
        form.StudyView->setCurrentItem(item);
        QApplication::processEvents();
    }
};

TEST_F(DataViewWindowTest, SelectingAVariableShowsItsCasesAndPages) {
    auto form = OpenForm();
    SelectSex(*form);
    TDataViewTab& tab = *form->DataViewTab;
    // The data page must be the page shown in InfoPages before its grid and panel are inspected.
    ASSERT_EQ(form->InfoPages->currentWidget(), static_cast<QWidget*>(&tab));
    EXPECT_EQ(tab.DataModel->rowCount(), 2400);
    // GetSelectedCol counts variables from 1, while the grid's columns count from 0. So V4 is
    // selected column 4 and current column 3.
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
        // The splitter's total height is kept, and only the split between its two widgets moves.
        // For example, sizes {400, 200} become {360, 240}.
        tab.DataViewSplitter->setSizes({sizes[0] + sizes[1] - 240, 240});
        tab.VarInfoDDP->VarInfoPages->setCurrentWidget(tab.VarInfoDDP->VarInfoTab);
        // The form is destroyed at the end of this block. The checks below then expect the 240 set
        // here in the stored settings.
        QApplication::processEvents();
    }
    for (bool dataPageShown : {true, false}) {
        // Closed without a variable selected, the data page shown once at the
        // start (as closed before) or never: the stored height stays.
        SCOPED_TRACE(dataPageShown ? "data page shown at the start" : "data page never shown");
        {
            auto form = std::make_unique<TMainForm>();
            // Making the HTML page current before show means the data page is never shown in this
            // round.
            if (!dataPageShown)
                form->InfoPages->setCurrentWidget(form->HTMLViewTab);
            form->show();
            EXPECT_TRUE(form->OpenStudy(FileUtils::TFileName(MFolder.Path("survey.Dravono"))));
            QApplication::processEvents();
        }
        // A bare object with the splitter's name lets ResolutionKeyName build the same key name
        // for it under MainForm. The assertion then requires that key to exist.
        QObject named;
        named.setObjectName("DataViewSplitter");
        Settings::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(
            std::string(TGlobalsModule::SettingsKey) + "MainForm\\" + ResolutionKeyName(&named), false));
        EXPECT_EQ(registry.ReadInteger("ControlHeight"), 240);
    }
    auto form = OpenForm();
    SelectSex(*form);
    EXPECT_EQ(form->DataViewTab->VarInfoDDP->height(), 240);
    EXPECT_EQ(form->DataViewTab->VarInfoDDP->VarInfoPages->currentWidget(),
              static_cast<QWidget*>(form->DataViewTab->VarInfoDDP->VarInfoTab));
}

// If DRAVONO_SCREENSHOT is set, the full window image is also saved to that path. The checks
// sample pixels of this one grab, so area() turns a widget's origin and size into form
// coordinates.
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
    // The sample point lies halfway across column 3 (the selected sex column). It is 9 pixels
    // below the top of the third row, and 2 pixels below the top of the header. The neighbour is
    // sampled 3 pixels inside column 1.
    int x = tab.DataView->columnViewportPosition(3) + tab.DataView->columnWidth(3) / 2;
    QPoint cellAt = tab.DataView->viewport()->mapTo(form.get(), QPoint(x, tab.DataView->rowViewportPosition(2) + 9));
    QPoint headerAt = header->mapTo(form.get(), QPoint(x, 2));
    int other = tab.DataView->columnViewportPosition(1) + 3;
    QPoint otherAt =
        tab.DataView->viewport()->mapTo(form.get(), QPoint(other, tab.DataView->rowViewportPosition(2) + 2));
    // A gray value below 64 counts as dark and one above 192 as light. The header may be lighter
    // than the cells, so 96 is allowed there.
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

// Every child of Variables is selected in turn. Child i must become selected column i + 1 and
// current column i. Its whole width must lie inside the viewport, whatever scrolling that needs.
TEST_F(DataViewWindowTest, SelectingAnyVariableShowsItsWholeColumnInverted) {
    auto form = OpenForm();
    QTreeWidgetItem* variables = Item(*form, {"Datasets", "rlcs2004.dat", "Variables"});
    ASSERT_NE(variables, nullptr);
    TDataViewTab& tab = *form->DataViewTab;
    TDataGridView& grid = *tab.DataView;
    for (int i = 0; i < variables->childCount(); ++i) {
        const std::string caption = variables->child(i)->text(0).toStdString();
        SCOPED_TRACE(caption);
        Select(*form, variables->child(i));
        ASSERT_EQ(tab.GetSelectedCol(), i + 1);
        ASSERT_EQ(grid.currentIndex().column(), i);
        const int left = grid.columnViewportPosition(i);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + grid.columnWidth(i), grid.viewport()->width());

        // Dark from the header down, where the columns beside it are light.
        QImage cells = grid.viewport()->grab().toImage();
        QImage header = grid.horizontalHeader()->grab().toImage();
        // The grabs are in device pixels, so logical points are scaled. With a ratio of 2, the
        // point (10, 5) is read at pixel (20, 10).
        const qreal ratio = cells.devicePixelRatio();
        const int y = grid.rowViewportPosition(1) + 3;
        EXPECT_LT(qGray(cells.pixel(QPoint(left + 2, y) * ratio)), 96);
        EXPECT_LT(qGray(header.pixel(QPoint(left + grid.columnWidth(i) / 2, 2) * ratio)), 96);
        // The left neighbour is used, or the right one for the first column. It is only checked
        // when its left edge is not scrolled out to the left.
        const int other = i > 0 ? i - 1 : i + 1;
        if (grid.columnViewportPosition(other) >= 0) {
            EXPECT_GT(qGray(cells.pixel(QPoint(grid.columnViewportPosition(other) + 2, y) * ratio)), 160);
        }
        // Screenshots are kept for the 20th and 43rd variables only.
        if (i == 19 || i == 42)
            SaveScreenshot(form->grab().toImage(), "grid-column-" + std::to_string(i + 1));
    }
}

TEST_F(DataViewWindowTest, FoldingThePanelGivesItsRoomToTheGridAndUnfoldingTakesItBack) {
    auto form = OpenForm();
    SelectSex(*form);
    TDataViewTab& tab = *form->DataViewTab;
    TVarInfoPanel& panel = *tab.VarInfoDDP;
    const int gridHeight = tab.DataViewPanel->height();
    const int panelHeight = panel.height();
    ASSERT_GT(panelHeight, 150);
    // A click on the header folds the panel.
    auto click = [&] {
        const QPoint at(panel.width() / 2, 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, panel.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&panel, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, panel.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&panel, &release);
        QApplication::processEvents();
    };
    click();
    ASSERT_TRUE(panel.GetHidden());
    const int header = panel.GetHiddenSize();
    EXPECT_EQ(panel.height(), header);
    // Folded, the grid and the panel's header together fill the splitter. With a grid of 400, a
    // panel of 200 and a header of 20, the grid must reach at least 580.
    EXPECT_EQ(tab.DataViewPanel->height() + header, tab.DataViewSplitter->height());
    EXPECT_GE(tab.DataViewPanel->height(), gridHeight + panelHeight - header);
    // The folded panel's bottom edge must meet the tab's bottom edge, so nothing is left below it.
    EXPECT_EQ(panel.mapTo(&tab, QPoint(0, panel.height())).y(), tab.height());
    EXPECT_FALSE(tab.IsSplitterShown());
    SaveScreenshot(form->grab().toImage(), "panel-folded");

    click();
    ASSERT_FALSE(panel.GetHidden());
    // Unfolding must restore both heights exactly, not just roughly.
    EXPECT_EQ(panel.height(), panelHeight);
    EXPECT_EQ(tab.DataViewPanel->height(), gridHeight);
    EXPECT_TRUE(tab.IsSplitterShown());
}

// The statistics page stays current while each variable is selected, so every selection rebuilds
// the page that is being measured.
TEST_F(DataViewWindowTest, EveryPercentageStandsOnOneLineBesideItsBar) {
    auto form = OpenForm();
    TVarInfoPanel& panel = *form->DataViewTab->VarInfoDDP;
    panel.VarInfoPages->setCurrentWidget(panel.VarStatsTab);
    for (const char* name : {"region", "sex", "internet", "tenure", "smoker", "isco"}) {
        SCOPED_TRACE(name);
        Select(*form, SampleVariable(*form, name));
        QTextDocument& page = *panel.VarStatsHTMLView->document();
        QAbstractTextDocumentLayout& layout = *page.documentLayout();
        int percentages = 0;
        double largest = 0;
        for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
            const QString text = block.text().trimmed();
            // Only blocks whose trimmed text ends in '%' count as percentages. chopped(1) drops
            // the sign, so "12.5%" gives 12.5.
            if (!text.endsWith('%'))
                continue;
            ++percentages;
            const double share = text.chopped(1).toDouble();
            largest = std::max(largest, share);
            const QRectF at = layout.blockBoundingRect(block);
            EXPECT_EQ(block.layout()->lineCount(), 1) << text.toStdString();
            if (share < 0.05)
                continue;
            // The bar is the cell before it in the same row, one line high.
            const QRectF bar = layout.blockBoundingRect(block.previous());
            EXPECT_LE(bar.right(), at.left() + 1) << text.toStdString();
            EXPECT_NEAR(bar.center().y(), at.center().y(), at.height() / 2) << text.toStdString();
            EXPECT_LE(bar.height(), at.height()) << text.toStdString();
        }
        EXPECT_GT(percentages, 1) << page.toPlainText().toStdString();
        // The largest tenure share must pass 50, so the page is checked with at least one long
        // bar.
        if (std::string(name) == "tenure") {
            EXPECT_GT(largest, 50);
            SaveScreenshot(panel.grab().toImage(), "statistics-tenure");
        }
    }
}

// Numbers and dates wider than the header, one variable of each, and a long text.
StudyWriter::TStudy WideValuesStudy() {
    using namespace StudyWriter;
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 3;
    auto& large = dataset.Add(std::make_shared<TNumericVariable>(1, u"n"));
    // DataType is set as it stands. Both large values must show every digit, and the second one is
    // checked as text below.
    large.DataType = 9;
    large.SetValues({-2147483648.0, 1152921504606846976.0, 7});
    // Its values are short, its range is not.
    auto& ranged = dataset.Add(std::make_shared<TNumericVariable>(2, u"r"));
    // The range's minimum has two decimals, so "-2147483648.00" must fit in the column, although
    // 1.5, 2 and 3 are short.
    ranged.Decimals = 2;
    ranged.Minimum = -2147483648.0;
    ranged.Maximum = 5;
    ranged.SetValues({1.5, 2, 3});
    auto& date = dataset.Add(std::make_shared<TDateVariable>(3, u"d"));
    // The third date is given by its year alone.
    date.SetValues({TStoredDate::Of(2004, 2, 2), TStoredDate::Of(2004, 12, 31), TStoredDate::Of(1999)});
    auto& text = dataset.Add(std::make_shared<TDynamicStringVariable>(4, u"t"));
    text.SetValues({"A long comment that cannot fit into a column of fifty pixels: ü ø – 日本語", "", "ok"});
    return study;
}

TEST_F(DataViewWindowTest, NumbersAndDatesAreNeverCutAndACutTextHasATooltip) {
    StudyWriter::Write(WideValuesStudy(), MFolder.Path("wide.Dravono"));
    auto form = OpenForm("wide.Dravono");
    Select(*form, Item(*form, {"Datasets", "Dataset 1", "Variables", "V1 - n"}));
    TDataGridView& grid = *form->DataViewTab->DataView;
    // For the first three columns (numbers, range, date), every cell's NeededWidth must fit its
    // column.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            const QModelIndex cell = grid.model()->index(row, column);
            EXPECT_LE(grid.NeededWidth(cell), grid.columnWidth(column)) << cell.data().toString().toStdString();
        }
    EXPECT_EQ(grid.model()->index(1, 0).data().toString(), "1152921504606846976");
    EXPECT_LE(grid.fontMetrics().horizontalAdvance("-2147483648.00"), grid.columnWidth(1));
    SaveScreenshot(form->grab().toImage(), "grid-wide-values");

    // The text column is cut; its tooltip holds the whole text.
    const QModelIndex text = grid.model()->index(0, 3);
    ASSERT_GT(grid.NeededWidth(text), grid.columnWidth(3));
    // A ToolTip help event at the centre of the cut cell, sent to the viewport, asks the grid for
    // its tooltip. hideText then removes it so it does not stay on screen for later tests.
    const QPoint at = grid.visualRect(text).center();
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), text.data().toString());
    EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("日本語")));
    QToolTip::hideText();
}

TEST_F(DataViewWindowTest, StudiesWithoutLayoutsCasesOrValuesAndFullOfMarkupAreShownWhole) {
    using namespace StudyWriter;
    TStudy study;
    // No cases.
    TDataset& empty = study.Datasets.emplace_back();
    // Dataset 1 has no cases and a label full of markup. The tree caption carries the label
    // unchanged, as the path used below shows.
    empty.ID = 1;
    empty.Add(std::make_shared<TNumericVariable>(1, u"none")).Label = "<b>no</b> cases & \"quotes\"";
    // Only missing values, and markup in names and labels.
    TDataset& missing = study.Datasets.emplace_back();
    missing.ID = 2;
    missing.CaseCount = 4;
    // The numeric variable gets no values, so its four cells read "*". The XML entities in its
    // category label decode to "<b>one</b>".
    auto& numbers = missing.Add(std::make_shared<TNumericVariable>(2, u"markup"));
    numbers.Label = "<script>alert(1)</script>";
    numbers.Categories = XmlBlock(R"(<Categories><Category Value="1" Label="&lt;b&gt;one&lt;/b&gt;"/></Categories>)");
    auto& texts = missing.Add(std::make_shared<TDynamicStringVariable>(3, u"s"));
    texts.SetValues({"<table><tr><td>cell", "&amp;", "</font>", ""});
    // The file description becomes the dataset's caption in the tree, and the tree is then
    // searched by "<u>file</u>".
    missing.FileDescription = FullFileDescription("<u>file</u>");
    Write(study, MFolder.Path("odd.Dravono"));
    auto form = OpenForm("odd.Dravono");
    TDataViewTab& tab = *form->DataViewTab;

    Select(*form, Item(*form, {"Datasets", "Dataset 1", "Variables", "V1 - none - <b>no</b> cases & \"quotes\""}));
    EXPECT_EQ(tab.DataModel->rowCount(), 0);
    EXPECT_TRUE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().contains("none"));

    QTreeWidgetItem* odd = Item(*form, {"Datasets", "<u>file</u>", "Variables"});
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(odd->childCount(), 2);
    Select(*form, odd->child(0));
    EXPECT_EQ(tab.DataModel->rowCount(), 4);
    EXPECT_EQ(tab.DataModel->headerData(0, Qt::Horizontal).toString(), "v1 - markup");
    EXPECT_EQ(tab.DataModel->index(0, 0).data().toString(), "*");
    // Cell text comes back exactly as it was stored, tags included.
    EXPECT_EQ(tab.DataModel->index(0, 1).data().toString(), "<table><tr><td>cell");
    // Markup is shown as text.
    EXPECT_TRUE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().contains("<script>alert(1)</script>"));
    Select(*form, odd->child(1));
    EXPECT_EQ(tab.GetSelectedCol(), 2);
    SaveScreenshot(form->grab().toImage(), "grid-markup");
}

// Answers the Export Dataset dialog with a file and a type.
class TAnsweringDialogs : public TScriptedDialogs {
public:
    // Every save dialog gets the same answer: this target and FilterIndex, whatever the widget and
    // settings passed in.
    std::string Target;
    int FilterIndex = 12;
    std::optional<Reader::TFileDialogResult> GetSaveFileName(QWidget*, const Reader::TFileDialogSettings&) override {
        return Reader::TFileDialogResult{Target, FilterIndex};
    }
};

TEST_F(DataViewWindowTest, WhileAnExportRunsTheGridIsPaintedWithoutReadingTheStudy) {
    // The large study has 300000 cases, so the export runs long enough to overlap the repaints.
    StudyWriter::Write(StudyWriter::LargeStudy(300000, 8), MFolder.Path("large.Dravono"));
    TAnsweringDialogs dialogs;
    dialogs.Target = MFolder.Path("cases.txt");
    // SetDialogs returns the dialogs it replaces, and these are restored once the export has
    // ended.
    Reader::ADialogs* previous = Reader::SetDialogs(&dialogs);
    auto form = OpenForm("large.Dravono");
    // A dataset without a file name is captioned with its ID.
    Select(*form, Item(*form, {"Datasets", "Dataset 1", "Variables", "V3 - V3"}));
    TDataViewTab& tab = *form->DataViewTab;
    ASSERT_EQ(tab.DataModel->rowCount(), 300000);

    // Resizes and repaints the window again and again while the export runs.
    std::atomic<int> paints{0};
    long reads = 0;
    QTimer painter;
    painter.setInterval(0);
    QObject::connect(&painter, &QTimer::timeout, [&] {
        // Ticks only act while BusyWorkRunning is true, so repaints before or after the export add
        // nothing.
        if (!Reader::BusyWorkRunning())
            return;
        const long before = tab.DataModel->GetStudyReads();
        // The width alternates between 900 and 1000, and the rows scroll by another 40 on each
        // tick. Repaint draws at once, so any read the paint makes shows up in GetStudyReads
        // before the difference is taken.
        form->resize(paints % 2 ? 1000 : 900, 700);
        tab.DataView->verticalScrollBar()->setValue(paints * 40);
        tab.DataView->viewport()->repaint();
        tab.DataView->horizontalHeader()->viewport()->repaint();
        reads += tab.DataModel->GetStudyReads() - before;
        ++paints;
    });
    painter.start();
    // The export starts once the window has painted a few times, so that the
    // two overlap however fast the machine is, and paints go on while it runs.
    auto exporter = [&](DatasetIO::TExportType type, const Dravono::TStudy& study, int datasetID,
                        const FileUtils::TFileName& target, const FileUtils::TFileName& temp) {
        // The exporter waits for 5 repaints, at most for HangBound of 10 seconds, and then runs
        // the real ExportDatasetCommand export with the same arguments.
        const auto end = std::chrono::steady_clock::now() + TestBounds::HangBound(std::chrono::seconds(10));
        while (paints < 5 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return DatasetIO::ExportDataset(type, study, datasetID, target, temp);
    };
    Reader::ExportDatasetCommand(form.get(), *form->GetStudy(), 1, exporter);
    painter.stop();
    Reader::SetDialogs(previous);

    EXPECT_GE(paints, 5);
    // No repaint during the export may have read the study. The file must have as many lines as
    // the dataset has cases.
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(dialogs.Messages.empty());
    std::ifstream exported(MFolder.Path("cases.txt"));
    std::string line;
    long lines = 0;
    while (std::getline(exported, line))
        ++lines;
    EXPECT_EQ(lines, 300000);
    // Once it has ended the grid reads the cells in view again.
    QApplication::processEvents();
    // After processEvents, the top row in view must read column 2's cell from the study again.
    const int top = tab.DataView->rowAt(0);
    EXPECT_FALSE(tab.DataModel->index(top, 2).data().toString().isEmpty());
}

} // namespace
