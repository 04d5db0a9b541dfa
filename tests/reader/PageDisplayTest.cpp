/*
 * Writes the sample study to the test folder, opens it in a shown main form, and drives that form
 * the way a user would. Tree nodes are found by their caption paths and selected. The tests then
 * read back the title, the page text and which information tab is current. Further tests check
 * that Copy and Select All follow keyboard focus across the HTML pages, that clicked links reach
 * the fixture's desktop record only for accepted targets, and that a grab of the window shows real
 * content. MForm is built fresh in each SetUp and destroyed in TearDown.
 */
#include "MainFormFixture.h"

#include "reader/MainForm.h"
#include "reader/grid/DataGridView.h"
#include "reader/grid/DataViewTab.h"
#include "reader/grid/VarInfoPanel.h"
#include "reader/widgets/PageControlEx.h"
#include "reader/StudyNodes.h"
#include "reader/StudyTreeBuilder.h"
#include "study/Study.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

class PageDisplayTest : public MainFormTest {
protected:
    // The base set-up runs first because MFolder is used straight after it. The form is shown
    // before the study is opened, and the ASSERT ends the test at once if opening fails.
    void SetUp() override {
        MainFormTest::SetUp();
        StudyWriter::Write(StudyWriter::SampleStudy(), MFolder.Path("survey.Dravono"));
        MForm = std::make_unique<Reader::TMainForm>();
        MForm->show();
        ASSERT_TRUE(MForm->OpenStudy(FileUtils::TFileName(MFolder.Path("survey.Dravono"))));
    }
    // The form is destroyed before the base tear-down, so it goes while the folder and stubs from
    // the base fixture still exist.
    void TearDown() override {
        MForm.reset();
        MainFormTest::TearDown();
    }

    // Walks the path one level at a time, starting from the top-level items, and takes the first
    // child whose column-0 text equals the caption exactly. On a miss it records a non-fatal
    // failure naming that caption and returns nullptr. An empty path returns nullptr without a
    // failure. For example, {"Datasets", "rlcs2004.dat"} finds the top-level "Datasets" item, then
    // its child "rlcs2004.dat".
    QTreeWidgetItem* Item(const std::vector<std::string>& path) {
        QTreeWidgetItem* item = nullptr;
        for (const std::string& caption : path) {
            QTreeWidgetItem* next = nullptr;
            int count = item ? item->childCount() : MForm->StudyView->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* child = item ? item->child(i) : MForm->StudyView->topLevelItem(i);
                if (child->text(0).toStdString() == caption)
                    next = child;
            }
            EXPECT_NE(next, nullptr) << caption;
            if (!next)
                return nullptr;
            item = next;
        }
        return item;
    }
    // Selects the node and answers the title and the page's text.
    std::pair<std::string, std::string> Show(const std::vector<std::string>& path) {
        // Title and text are read without processing any events, so the form must fill them while
        // it handles the selection change.
        MForm->StudyView->setCurrentItem(Item(path));
        return {MForm->TitleLabel->text().toStdString(), MForm->HTMLView->toPlainText().toStdString()};
    }

    // Owned by the fixture and reset in TearDown.
    std::unique_ptr<Reader::TMainForm> MForm;
};

// An empty part always matches, since find of an empty string returns 0.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(PageDisplayTest, EachNodeShowsItsPageUnderItsTitle) {
    std::vector<std::string> roots;
    for (int i = 0; i < MForm->StudyView->topLevelItemCount(); ++i)
        roots.push_back(MForm->StudyView->topLevelItem(i)->text(0).toStdString());
    // The seven roots in tree order; a rename or a reorder fails here.
    EXPECT_EQ(roots, (std::vector<std::string>{"Document Description", "Study Description", "Other Study Materials",
                                               "Datasets", "Variable Groups", "Other Materials",
                                               "External Resources"}));

    auto [title, page] = Show({"Study Description", "Citation"});
    EXPECT_EQ(title, "Citation");
    EXPECT_TRUE(Contains(page, "Regional Living Conditions Survey 2004")) << page;

    std::tie(title, page) = Show({"Study Description"});
    EXPECT_TRUE(Contains(page, "Regional Living Conditions Survey 2004"));
    std::tie(title, page) = Show({"Datasets", "rlcs2004.dat"});
    EXPECT_EQ(title, "Dataset information");
    EXPECT_TRUE(Contains(page, "2400")) << page;
    std::tie(title, page) = Show({"Datasets", "rlcs2004.dat", "File Description"});
    EXPECT_EQ(title, "File Description");
    EXPECT_FALSE(page.empty());
    std::tie(title, page) = Show({"Variable Groups", "Work and income", "Income"});
    EXPECT_EQ(title, "Variable group information");
    EXPECT_TRUE(Contains(page, "Personal and household income")) << page;
    std::tie(title, page) = Show({"Other Materials", "Printed codebook"});
    EXPECT_EQ(title, "Printed codebook");
    EXPECT_TRUE(Contains(page, "The codebook as a printable file.")) << page;
    std::tie(title, page) = Show({"Other Study Materials", "References"});
    EXPECT_TRUE(Contains(page, "Sampling in sparse regions")) << page;
    std::tie(title, page) = Show({"External Resources", "Reports", "Field report"});
    EXPECT_EQ(title, "Field report");
    EXPECT_TRUE(Contains(page, "Field report of the Regional Living Conditions Survey 2004")) << page;
    // The resource's child caption is taken from the tree rather than written out, so only the
    // existence of a first child is required.
    QTreeWidgetItem* resource = Item({"External Resources", "Reports", "Field report"});
    ASSERT_GT(resource->childCount(), 0);
    std::tie(title, page) = Show({"External Resources", "Reports", "Field report", resource->child(0)->text(0).toStdString()});
    EXPECT_FALSE(page.empty());

    // Grouping nodes take their caption as the title, show an empty page and keep the HTML tab
    // current.
    for (const auto& path : std::vector<std::vector<std::string>>{
             {"Datasets"}, {"Datasets", "rlcs2004.dat", "Variables"}, {"Variable Groups"}, {"External Resources"},
             {"External Resources", "Reports"}}) {
        std::tie(title, page) = Show(path);
        EXPECT_EQ(title, path.back());
        EXPECT_EQ(page, "") << path.back();
        EXPECT_EQ(MForm->InfoPages->currentWidget(), MForm->HTMLViewTab);
    }

    // A variable node switches the information area to the data view for dataset 1. Leaving it
    // resets the dataset ID to 0, while a statistics object still exists.
    std::tie(title, page) = Show({"Datasets", "rlcs2004.dat", "Variables", "V4 - sex - Sex of the respondent"});
    EXPECT_EQ(title, "Data View");
    EXPECT_EQ(MForm->InfoPages->currentWidget(), static_cast<QWidget*>(MForm->DataViewTab));
    EXPECT_EQ(MForm->GetDataViewDatasetID(), 1);
    Show({"Datasets"});
    EXPECT_EQ(MForm->GetDataViewDatasetID(), 0);
    EXPECT_NE(MForm->GetStatistics(), nullptr);
}

TEST_F(PageDisplayTest, CopyAndSelectAllFollowTheFocusedPage) {
    Show({"Study Description", "Citation"});
    // QApplication::focusWidget only reports focus inside the active window, so the form is made
    // active first.
    QApplication::setActiveWindow(MForm.get());
    MForm->StudyView->setFocus();
    EXPECT_FALSE(MForm->CopyAction->isEnabled());
    EXPECT_FALSE(MForm->SelectAllAction->isEnabled());
    MForm->HTMLView->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), MForm->HTMLView);
    EXPECT_TRUE(MForm->SelectAllAction->isEnabled());
    // Select All is enabled as soon as the page has focus, but Copy waits for a selection.
    EXPECT_FALSE(MForm->CopyAction->isEnabled());
    MForm->SelectAllAction->trigger();
    EXPECT_TRUE(MForm->CopyAction->isEnabled());
    MForm->CopyAction->trigger();
    EXPECT_TRUE(Contains(QApplication::clipboard()->text().toStdString(), "Regional Living Conditions Survey 2004"));
}

TEST_F(PageDisplayTest, CopySelectAllAndTheContextMenuWorkOnAllFourPages) {
    QApplication::setActiveWindow(MForm.get());
    Show({"Datasets", "rlcs2004.dat", "Variables", "V4 - sex - Sex of the respondent"});
    const Reader::TVarInfoPanel& panel = *MForm->DataViewTab->VarInfoDDP;
    const std::pair<QWidget*, Reader::THtmlView*> pages[] = {
        {panel.VarStatsTab, panel.VarStatsHTMLView},
        {panel.VarDocTab, panel.VarDocHTMLView},
        {panel.VarInfoTab, panel.VarInfoHTMLView},
    };
    for (const auto& [tab, view] : pages) {
        SCOPED_TRACE(view->objectName().toStdString());
        // The tab is switched and events are processed so the page is visible before it is given
        // focus.
        panel.VarInfoPages->setCurrentWidget(tab);
        QApplication::processEvents();
        view->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), view);
        EXPECT_TRUE(MForm->SelectAllAction->isEnabled());
        EXPECT_FALSE(MForm->CopyAction->isEnabled());
        // The user drags over the page's first line.
        const QRect line = view->cursorRect(QTextCursor(view->document()));
        const QPoint from(2, line.center().y()), to(view->viewport()->width() - 4, line.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, from, view->viewport()->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &press);
        // The move carries LeftButton in its button state, so the text view treats it as a drag
        // that extends the selection.
        QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, view->viewport()->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &release);
        ASSERT_TRUE(view->textCursor().hasSelection());
        EXPECT_TRUE(MForm->CopyAction->isEnabled());
        // The clipboard is cleared so that the non-empty check can only pass through this copy.
        QApplication::clipboard()->clear();
        MForm->CopyAction->trigger();
        EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
        EXPECT_EQ(QApplication::clipboard()->text(), view->textCursor().selection().toPlainText());

        // The shared context menu, with the whole page selected from it.
        view->setTextCursor(QTextCursor(view->document()));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), view->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view->viewport(), &menu);
        QApplication::processEvents();
        ASSERT_TRUE(MForm->EditPopupMenu->isVisible());
        // The popup is closed before the actions are triggered directly.
        MForm->EditPopupMenu->hide();
        MForm->SelectAllAction->trigger();
        // selectedText marks each paragraph break with one separator character, so its length
        // matches the plain text exactly when the whole page is selected.
        EXPECT_EQ(view->textCursor().selectedText().size(), view->toPlainText().size());
        MForm->CopyAction->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), view->textCursor().selection().toPlainText());
    }
    // The grid has no text to copy.
    MForm->DataViewTab->DataView->setFocus();
    EXPECT_FALSE(MForm->CopyAction->isEnabled());
    EXPECT_FALSE(MForm->SelectAllAction->isEnabled());
}

TEST_F(PageDisplayTest, OnlySafeLinksGoToTheDesktop) {
    std::string text = MFolder.Write("notes.txt", "notes");
    std::string script = MFolder.Write("run.txt", "#!/bin/sh\necho hi\n");
    std::string entry = MFolder.Write("app.desktop", "[Desktop Entry]\n");
    std::string program = MFolder.Write("tool.pdf", "x");
    ::chmod(program.c_str(), 0755);
    struct {
        QUrl Link;
        bool Opened;
    } cases[] = {
        {QUrl("http://nda.example.org/117/"), true},
        {QUrl("https://example.org/a?b=c"), true},
        {QUrl("ftp://ftp.example.org/data.zip"), true},
        {QUrl("mailto:services@archive.example.org"), true},
        {QUrl::fromLocalFile(QString::fromStdString(text)), true},
        {QUrl("notes.txt"), true}, // beside the study
        {QUrl("javascript:alert(1)"), false},
        {QUrl("smb://server/share"), false},
        {QUrl::fromLocalFile(QString::fromStdString(script)), false},
        {QUrl::fromLocalFile(QString::fromStdString(entry)), false},
        {QUrl::fromLocalFile(QString::fromStdString(program)), false},
        {QUrl::fromLocalFile(QString::fromStdString(MFolder.Path("missing.pdf"))), false},
        {QUrl::fromLocalFile(QString::fromStdString(MFolder.Path(""))), false},
        {QUrl("http://"), false},
    };
    for (const auto& c : cases) {
        // The record is cleared for each case, so the count covers this click only.
        MDesktop.Opened.clear();
        // The signal is emitted directly, skipping any mouse handling.
        emit MForm->HTMLView->anchorClicked(c.Link);
        EXPECT_EQ(MDesktop.Opened.size(), c.Opened ? 1u : 0u) << c.Link.toString().toStdString();
    }
    // A relative link resolves beside the study, so "notes.txt" opens the file written above.
    emit MForm->HTMLView->anchorClicked(QUrl("notes.txt"));
    ASSERT_EQ(MDesktop.Opened.size(), 1u);
    EXPECT_EQ(MDesktop.Opened[0], QUrl::fromLocalFile(QString::fromStdString(text)));
    // No refusal shows a dialog message.
    EXPECT_TRUE(MDialogs.Messages.empty());
}

TEST_F(PageDisplayTest, ScreenshotOfTheSampleStudyShowsItsTreeAndTitle) {
    MForm->resize(1000, 700);
    MForm->StudyView->expandAll();
    auto [title, page] = Show({"Study Description", "Citation"});
    EXPECT_TRUE(Contains(page, "Regional Living Conditions Survey 2004"));
    // The title joins the product name to the opened study's base name in brackets.
    EXPECT_EQ(MForm->windowTitle().toStdString(), "Dravono Rivaravi v3.5 Beta 6 - [survey]");
    QImage shot = MForm->grab().toImage();
    // The image is saved next to the test sources, relative to DRAVONO_BIN_DIR.
    shot.save(QString::fromStdString(std::string(DRAVONO_BIN_DIR) + "/../tests/reader/sample-study.png"));
    // The tree and the page each show much more than a blank area.
    auto colours = [&](QWidget* part) {
        QImage image = part->grab().toImage();
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    EXPECT_GT(colours(MForm->StudyView), 8u);
    EXPECT_GT(colours(MForm->HTMLView), 8u);
    EXPECT_GT(colours(MForm->TitleLabel), 2u);
}

} // namespace
