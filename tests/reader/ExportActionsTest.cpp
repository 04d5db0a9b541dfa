/*
 * Checks that the main form's four export actions follow the open study and the selected tree
 * node, and that each opens its save dialog with the expected title and default name. The fixture
 * installs dialogs that record every save dialog and cancel it, so no file is ever written. SetUp
 * installs them, and TearDown puts the previous dialogs back before the main form fixture ends.
 */
#include "MainFormFixture.h"

#include "reader/MainForm.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"

#include <QAction>
#include <QTreeWidget>

namespace {

// Records the save dialogs the commands show, and cancels them.
class TCancellingDialogs : public TScriptedDialogs {
public:
    std::vector<Reader::TFileDialogSettings> SaveDialogs;
    std::optional<Reader::TFileDialogResult> GetSaveFileName(QWidget*,
                                                             const Reader::TFileDialogSettings& settings) override {
        SaveDialogs.push_back(settings);
        // Returning no result cancels, so each command stops at its first dialog.
        return std::nullopt;
    }
};

class ExportActionsTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        MPrevious = Reader::SetDialogs(&MCancelling);
    }
    void TearDown() override {
        Reader::SetDialogs(MPrevious);
        MainFormTest::TearDown();
    }
    // Refreshes the actions first, then returns their states in the order dataset, DDI, Dublin
    // Core, all Dublin Core.
    std::vector<bool> Enabled(Reader::TMainForm& form) {
        form.UpdateExportActions();
        return {form.ExportDatasetAction->isEnabled(), form.ExportDDIAction->isEnabled(),
                form.ExportDCAction->isEnabled(), form.ExportAllDCAction->isEnabled()};
    }
    // Returns the first top-level node whose first-column text matches, or null.
    static QTreeWidgetItem* Root(Reader::TMainForm& form, const QString& text) {
        for (int i = 0; i < form.StudyView->topLevelItemCount(); ++i)
            if (form.StudyView->topLevelItem(i)->text(0) == text)
                return form.StudyView->topLevelItem(i);
        return nullptr;
    }

    TCancellingDialogs MCancelling;

private:
    Reader::ADialogs* MPrevious = nullptr;
};

TEST_F(ExportActionsTest, TheCommandsFollowTheOpenStudyAndTheSelectedNode) {
    Reader::TMainForm form;
    // With no study open every action is off, and triggering two of them shows no dialog.
    EXPECT_EQ(Enabled(form), (std::vector<bool>{false, false, false, false}));
    form.ExportDatasetAction->trigger();
    form.ExportDDIAction->trigger();
    EXPECT_TRUE(MCancelling.SaveDialogs.empty());

    StudyWriter::Write(StudyWriter::SmallStudy(), MFolder.Path("two.Dravono"));
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(MFolder.Path("two.Dravono"))));
    // Two datasets and the first documentation node selected: no dataset to export.
    EXPECT_EQ(Enabled(form), (std::vector<bool>{false, true, false, true}));

    QTreeWidgetItem* datasets = Root(form, "Datasets");
    ASSERT_NE(datasets, nullptr);
    ASSERT_EQ(datasets->childCount(), 2);
    form.StudyView->setCurrentItem(datasets->child(1));
    // Selecting the second dataset enables the dataset export, whose default file name is that
    // node's text. The single-resource Dublin Core export stays off, since no resource node is
    // selected.
    EXPECT_EQ(Enabled(form), (std::vector<bool>{true, true, false, true}));
    form.ExportDatasetAction->trigger();
    ASSERT_EQ(MCancelling.SaveDialogs.size(), 1u);
    EXPECT_EQ(MCancelling.SaveDialogs[0].Title, "Export Dataset");
    EXPECT_EQ(MCancelling.SaveDialogs[0].FileName, datasets->child(1)->text(0).toStdString());

    form.ExportDDIAction->trigger();
    form.ExportAllDCAction->trigger();
    ASSERT_EQ(MCancelling.SaveDialogs.size(), 3u);
    // The DDI export suggests the study's file name without its extension.
    EXPECT_EQ(MCancelling.SaveDialogs[1].FileName, "two");
    EXPECT_EQ(MCancelling.SaveDialogs[2].Title, "Export Dublin Core");
}

} // namespace
