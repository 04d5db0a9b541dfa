// The data grid and the variable information panel over a written study:
// what the grid's model answers per data type, and how the panel follows the
// grid.

#include "ReaderFixture.h"

#include "foundation/Progress.h"
#include "foundation/SafePointer.h"
#include "foundation/StopRequest.h"
#include "foundation/TempFolder.h"
#include "platform/settings/RegistryKey.h"
#include "reader/FormStateSaver.h"
#include "reader/ProgramEntry.h"
#include "reader/grid/DataGridModel.h"
#include "reader/grid/DataGridView.h"
#include "reader/grid/DataViewTab.h"
#include "reader/grid/VarInfoPanel.h"
#include "reader/widgets/PageControlEx.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/variables/Categories.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "views/statistics/BufferedStatistics.h"

#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>

using namespace Reader;

namespace {

StudyWriter::TBlock Labels(const std::string& value, const std::string& label) {
    return StudyWriter::XmlBlock("<Categories><Category Value=\"" + value + "\" Label=\"" + label +
                                 "\"/></Categories>");
}

// Dataset 1: three cases of a numeric (2 decimals, a label for 1), a
// whole-number, a fixed-string (a label for "ab"), a dynamic-string and a
// date variable. Dataset 2: one variable and no cases.
StudyWriter::TStudy GridStudy() {
    StudyWriter::TStudy study;
    StudyWriter::TDataset& data = study.Datasets.emplace_back();
    data.ID = 1;
    data.CaseCount = 3;
    auto& doubles = data.Add(std::make_shared<StudyWriter::TNumericVariable>(1, u"score"));
    doubles.SetValues({3.14159, 1, StudyWriter::SysMissing});
    doubles.Decimals = 2;
    doubles.Categories = Labels("1", "One");
    auto& bytes = data.Add(std::make_shared<StudyWriter::TNumericVariable>(2, u"count"));
    bytes.SetValues({2, 5, 0});
    bytes.DataType = 3;
    auto& fixed = data.Add(std::make_shared<StudyWriter::TFixedStringVariable>(3, u"age", 4));
    fixed.SetValues({"ab", "x", ""});
    fixed.Categories = Labels("ab", "Alpha Beta");
    data.Add(std::make_shared<StudyWriter::TDynamicStringVariable>(4, u"text"))
        .SetValues({"free", "", std::string(200, 'w')});
    data.Add(std::make_shared<StudyWriter::TDateVariable>(5, u"when"))
        .SetValues({StudyWriter::TStoredDate::Of(2001, 2, 3), {}, {}});
    StudyWriter::TDataset& empty = study.Datasets.emplace_back();
    empty.ID = 2;
    empty.CaseCount = 0;
    empty.Add(std::make_shared<StudyWriter::TNumericVariable>(6, u"nothing"));
    return study;
}

class DataGridTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        StudyWriter::Write(GridStudy(), MFolder.Path("grid.Dravono"));
        MOwner.SetPointer(new Dravono::TStudy(FileUtils::TFileName(MFolder.Path("grid.Dravono")), true));
        MSources.Study = MOwner;
        MSources.Statistics = &MCache;
    }

    const Dravono::TDataset& Dataset(int id) { return MOwner->GetDataset(id); }

    TTempFolder MFolder;
    Memory::TSafePointer<Dravono::TStudy> MOwner;
    BufferedStatistics::TBufferedStatistics MCache{Memory::TShared<Progress::TProgress>()};
    TDataViewSources MSources;
};

TEST_F(DataGridTest, ModelAnswersTextAndAlignmentPerDataType) {
    TDataGridModel model;
    model.SetDecimalSeparator(',');
    model.SetDataset(&Dataset(1));
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "v3 - age");
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), "3");

    const Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter, C = Qt::AlignHCenter | Qt::AlignVCenter,
                        R = Qt::AlignRight | Qt::AlignVCenter;
    const struct {
        int Row, Column;
        const char* Off;
        Qt::Alignment OffAlignment;
        const char* On;
        Qt::Alignment OnAlignment;
    } cases[] = {
        {0, 0, "3,14", R, "3,14", R},     {1, 0, "1,00", R, "One", L},
        {2, 0, "*", C, "*", C},           {0, 1, "2", R, "2", R},
        {0, 2, "ab", L, "Alpha Beta", L}, {1, 2, "x", L, "x", L},
        {0, 3, "free", L, "free", L},     {0, 4, "2001-02-03", L, "2001-02-03", L},
    };
    for (bool labels : {false, true}) {
        model.SetViewLabels(labels);
        for (const auto& c : cases) {
            QModelIndex index = model.index(c.Row, c.Column);
            EXPECT_EQ(model.data(index).toString(), labels ? c.On : c.Off) << c.Row << "/" << c.Column;
            EXPECT_EQ(model.data(index, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                      labels ? c.OnAlignment : c.OffAlignment)
                << c.Row << "/" << c.Column << " labels " << labels;
        }
    }

    // The selected column, its header included, is inverted; the others are not.
    model.SetSelectedColumn(1);
    QColor base = QApplication::palette().color(QPalette::Base);
    QColor inverted(255 - base.red(), 255 - base.green(), 255 - base.blue());
    EXPECT_EQ(model.data(model.index(2, 1), Qt::BackgroundRole).value<QColor>(), inverted);
    EXPECT_TRUE(model.headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());

    // A dataset without cases is an empty grid.
    model.SetDataset(&Dataset(2));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
}

TEST_F(DataGridTest, ColumnsFitHeadersAndLabelsNotValues) {
    TDataGridView view;
    TDataGridModel model;
    view.SetGridModel(&model);
    model.SetDataset(&Dataset(1));
    view.FitDataColWidths();
    QFontMetrics cells(view.font());
    QFontMetrics header(view.horizontalHeader()->font());
    for (int column = 0; column < 5; ++column) {
        EXPECT_GE(view.columnWidth(column), 50);
        EXPECT_GE(view.columnWidth(column),
                  header.horizontalAdvance(model.headerData(column, Qt::Horizontal).toString()) + 8);
    }
    EXPECT_GE(view.columnWidth(2), cells.horizontalAdvance("Alpha Beta") + 8);
    // Values are not measured: the long text of the dynamic string leaves its column narrow.
    EXPECT_LT(view.columnWidth(3), 100);
    EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), 18);
}

// 3 cases of 4000 numeric variables; every ninth has a long name, every
// thirteenth a long value label, so that fitted columns differ in width.
StudyWriter::TStudy WideStudy() {
    StudyWriter::TStudy study;
    StudyWriter::TDataset& data = study.Datasets.emplace_back();
    data.ID = 1;
    data.CaseCount = 3;
    for (std::uint32_t id = 1; id <= 4000; ++id) {
        std::string name = (id % 9 == 0 ? "a_rather_long_variable_name_" : "n") + std::to_string(id);
        auto& variable =
            data.Add(std::make_shared<StudyWriter::TNumericVariable>(id, std::u16string(name.begin(), name.end())));
        variable.SetValues({1, 2, double(id)});
        if (id % 13 == 0)
            variable.Categories = Labels("1", "Ein recht langer Wertelabel – ü日本語 " + std::to_string(id));
    }
    return study;
}

// Every column in view is at least 50 pixels wide and as wide as its header
// and its value labels, each plus 8 pixels.
void ExpectColumnsInViewFitted(const TDataGridView& grid, const Dravono::TDataset& dataset) {
    const QFontMetrics header(grid.horizontalHeader()->font());
    const QFontMetrics cells(grid.font());
    const int first = grid.columnAt(0);
    int last = grid.columnAt(grid.viewport()->width() - 1);
    if (last < 0)
        last = grid.model()->columnCount() - 1;
    ASSERT_GE(first, 0);
    for (int column = first; column <= last; ++column) {
        int needed =
            std::max(50, header.horizontalAdvance(grid.model()->headerData(column, Qt::Horizontal).toString()) + 8);
        const Dravono::TCategories& labels = dataset.GetNumericVarAtIndex(column).GetCategories();
        for (int c = 0; c < labels.Count(); ++c)
            needed = std::max(needed,
                              cells.horizontalAdvance(QString::fromStdString(labels.Get(c).GetLabel().GetValue())) + 8);
        EXPECT_GE(grid.columnWidth(column), needed) << "column " << column;
    }
}

TEST_F(DataGridTest, ColumnsOfAWideDatasetAreFittedAsTheyComeIntoView) {
    StudyWriter::Write(WideStudy(), MFolder.Path("wide.Dravono"));
    Memory::TSafePointer<Dravono::TStudy> study;
    study.SetPointer(new Dravono::TStudy(FileUtils::TFileName(MFolder.Path("wide.Dravono")), true));
    TDataViewSources sources = MSources;
    sources.Study = study;
    const Dravono::TDataset& dataset = study->GetDataset(1);
    TDataViewTab tab;
    tab.resize(900, 600);
    tab.show();
    TDataGridView& grid = *tab.DataView;

    // The selected variable stands fully in view among fitted columns,
    // wherever it is and however wide its neighbours are.
    for (int variable : {1, 2000, 2007, 2008, 3999, 4000}) {
        SCOPED_TRACE(variable);
        tab.UpdateDataView(sources, 1, variable);
        QApplication::processEvents();
        const int left = grid.columnViewportPosition(variable - 1);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + grid.columnWidth(variable - 1), grid.viewport()->width());
        ExpectColumnsInViewFitted(grid, dataset);
    }

    // Columns brought into view by the scroll bar, or by a wider window.
    for (int scrolled : {1234, 3000, 17}) {
        SCOPED_TRACE(scrolled);
        grid.horizontalScrollBar()->setValue(scrolled);
        QApplication::processEvents();
        ExpectColumnsInViewFitted(grid, dataset);
    }
    tab.resize(2600, 600);
    QApplication::processEvents();
    ExpectColumnsInViewFitted(grid, dataset);
    tab.DataModel->SetDataset(nullptr);
}

TEST_F(DataGridTest, ARequestToStopEndsTheFittingAndTheGridWorksAfterwards) {
    TDataViewTab tab;
    tab.resize(700, 600);
    tab.show();
    Shell::RequestStop();
    // Fitting runs from paints and scrolls too: a stop ends it and throws nowhere.
    EXPECT_NO_THROW(tab.UpdateDataView(MSources, 1, 3));
    Shell::ClearStopRequest();

    // The grid follows the cells again, and the next fill fits the columns.
    tab.DataView->setCurrentIndex(tab.DataModel->index(1, 4));
    EXPECT_EQ(tab.GetSelectedCol(), 5);
    tab.UpdateDataView(MSources, 1, 3);
    EXPECT_GE(tab.DataView->columnWidth(2), QFontMetrics(tab.DataView->font()).horizontalAdvance("Alpha Beta") + 8);
    EXPECT_EQ(tab.GetSelectedCol(), 3);
}

// Columns that come into view while a stop is requested (the program is about
// to close) are painted as they are and fitted once the stop is gone: none is
// taken for fitted without its width.
TEST_F(DataGridTest, WhileAStopIsRequestedScrollsAndPaintsThrowNothingAndFitNothing) {
    StudyWriter::Write(WideStudy(), MFolder.Path("wide.Dravono"));
    Memory::TSafePointer<Dravono::TStudy> study;
    study.SetPointer(new Dravono::TStudy(FileUtils::TFileName(MFolder.Path("wide.Dravono")), true));
    TDataViewSources sources = MSources;
    sources.Study = study;
    TDataViewTab tab;
    tab.resize(900, 600);
    tab.show();
    tab.UpdateDataView(sources, 1, 1);
    QApplication::processEvents();
    TDataGridView& grid = *tab.DataView;

    Shell::RequestStop();
    EXPECT_NO_THROW(grid.horizontalScrollBar()->setValue(2000));
    const int first = grid.columnAt(0);
    ASSERT_GE(first, 1900);
    EXPECT_EQ(grid.columnWidth(first), TDataGridView::MinimumColumnWidth) << "not fitted while stopping";
    // The paint that finds unfitted columns in view still draws the cells.
    const QImage painted = grid.viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            dark += qGray(painted.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50) << "the cells' texts are painted";
    Shell::ClearStopRequest();

    grid.viewport()->update();
    QApplication::processEvents();
    ExpectColumnsInViewFitted(grid, study->GetDataset(1));
    tab.DataModel->SetDataset(nullptr);
}

TEST_F(DataGridTest, PanelFollowsTheGrid) {
    TDataViewTab tab;
    tab.resize(700, 600);
    tab.show();
    tab.UpdateDataView(MSources, 1, 3);
    // The grid is filled for the variable: its column is current and marked,
    // and its pages are built although no cell was clicked.
    EXPECT_EQ(tab.GetSelectedCol(), 3);
    EXPECT_EQ(tab.DataView->currentIndex().column(), 2);
    EXPECT_EQ(tab.DataModel->GetSelectedColumn(), 2);
    EXPECT_TRUE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().contains("age"));
    EXPECT_FALSE(tab.VarInfoDDP->VarStatsHTMLView->toPlainText().isEmpty());
    // No templates: the Documentation page stays as it was.
    EXPECT_TRUE(tab.VarInfoDDP->VarDocHTMLView->toPlainText().isEmpty());

    // Moving to another cell, even in the same column, rebuilds the pages.
    tab.VarInfoDDP->VarInfoHTMLView->clear();
    tab.DataView->setCurrentIndex(tab.DataModel->index(1, 2));
    EXPECT_TRUE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().contains("age"));
    tab.DataView->setCurrentIndex(tab.DataModel->index(1, 4));
    EXPECT_EQ(tab.GetSelectedCol(), 5);
    EXPECT_TRUE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().contains("when"));
    EXPECT_FALSE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().contains("age"));

    // A column outside the variables gives empty pages.
    tab.UpdateVarInfo(0);
    EXPECT_TRUE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().isEmpty());
    EXPECT_TRUE(tab.VarInfoDDP->VarStatsHTMLView->toPlainText().isEmpty());

    // View Labels toggles the texts.
    EXPECT_EQ(tab.DataModel->data(tab.DataModel->index(0, 2)).toString(), "Alpha Beta");
    tab.ViewLabelsBtn->click();
    EXPECT_FALSE(tab.GetViewLabels());
    EXPECT_FALSE(tab.ViewLabelsBtn->isChecked());
    EXPECT_EQ(tab.DataModel->data(tab.DataModel->index(0, 2)).toString(), "ab");

    // A dataset without cases still shows the selected variable's pages.
    tab.UpdateDataView(MSources, 2, 6);
    EXPECT_EQ(tab.DataModel->rowCount(), 0);
    EXPECT_TRUE(tab.VarInfoDDP->VarInfoHTMLView->toPlainText().contains("nothing"));

    // Dataset 0 (another node selected) leaves the grid empty.
    tab.UpdateDataView(MSources, 0, 0);
    EXPECT_EQ(tab.DataModel->columnCount(), 0);
}

TEST_F(DataGridTest, FoldingHidesTheSplitterHandle) {
    TDataViewTab tab;
    tab.resize(700, 600);
    tab.show();
    QApplication::processEvents();
    QSplitterHandle* handle = tab.DataViewSplitter->handle(1);
    int open = tab.VarInfoDDP->height();
    ASSERT_GT(open, tab.VarInfoDDP->GetHiddenSize());
    EXPECT_TRUE(tab.CanSaveComponent(tab.DataViewSplitter));

    tab.VarInfoDDP->SetHidden(true);
    QApplication::processEvents();
    EXPECT_FALSE(tab.IsSplitterShown());
    EXPECT_FALSE(handle->isEnabled());
    EXPECT_EQ(tab.VarInfoDDP->height(), tab.VarInfoDDP->GetHiddenSize());
    EXPECT_FALSE(tab.CanSaveComponent(tab.DataViewSplitter));
    EXPECT_TRUE(tab.CanSaveComponent(tab.VarInfoDDP->VarInfoPages));

    tab.VarInfoDDP->SetHidden(false);
    QApplication::processEvents();
    EXPECT_TRUE(tab.IsSplitterShown());
    EXPECT_EQ(tab.VarInfoDDP->height(), open);

    // Dragging the splitter down stops at the panel's minimum height.
    QPoint grab = handle->rect().center();
    QPoint below = grab + QPoint(0, tab.VarInfoDDP->height() - 50);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    send(QEvent::MouseMove, below, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, below, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(tab.VarInfoDDP->height(), TDataViewTab::SplitterMinSize);
    // The handle sits directly above the panel (the style may widen it a
    // little into its neighbours for grabbing).
    EXPECT_NEAR(handle->geometry().center().y(), tab.VarInfoDDP->geometry().top() - 2, 2);
}

// A window holding the data page whose layout is kept across runs, as the
// main window keeps it.
struct TLayoutForm {
    QWidget Form;
    TDataViewTab* Tab;
    TFormStateSaver Saver{&Form};

    explicit TLayoutForm(const Settings::TRegistryKey& key) {
        Form.setObjectName("MainForm");
        Form.resize(700, 600);
        QVBoxLayout* layout = new QVBoxLayout(&Form);
        Tab = new TDataViewTab(&Form);
        layout->addWidget(Tab);
        Saver.SetKey(&key);
        Saver.OnCanSave = [this](TFormStateSaver&, QObject* component, bool& canSave) {
            canSave = canSave && Tab->CanSaveComponent(component);
        };
        Saver.Loaded();
        Form.show();
        QApplication::processEvents();
    }
    ~TLayoutForm() { Saver.Destroying(); }
};

TEST_F(DataGridTest, PanelHeightAndPageSurviveARestartButNotWhileFolded) {
    TFormStateSaver::UnRegisterComponentSavers();
    RegisterComponentSavers();
    Settings::TRegistryKey key{"Software\\Dravono\\Data Reader\\"};
    {
        TLayoutForm form(key);
        QList<int> sizes = form.Tab->DataViewSplitter->sizes();
        form.Tab->DataViewSplitter->setSizes({sizes[0] + sizes[1] - 250, 250});
        form.Tab->VarInfoDDP->VarInfoPages->setCurrentWidget(form.Tab->VarInfoDDP->VarDocTab);
        QApplication::processEvents();
        ASSERT_EQ(form.Tab->VarInfoDDP->height(), 250);
    }
    {
        TLayoutForm form(key);
        EXPECT_EQ(form.Tab->VarInfoDDP->height(), 250);
        EXPECT_EQ(form.Tab->VarInfoDDP->VarInfoPages->currentWidget(), form.Tab->VarInfoDDP->VarDocTab);
        form.Tab->VarInfoDDP->SetHidden(true);
        QApplication::processEvents();
    }
    {
        // Closed while folded: the height saved while it was open stays.
        TLayoutForm form(key);
        EXPECT_EQ(form.Tab->VarInfoDDP->height(), 250);
        EXPECT_FALSE(form.Tab->VarInfoDDP->GetHidden());
    }
    TFormStateSaver::UnRegisterComponentSavers();
}

} // namespace
