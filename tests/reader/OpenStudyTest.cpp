/*
 * Tests of opening studies in the reader's main window, through TMainForm::OpenStudy, the Open
 * command, the Reopen menu and drops, using studies that StudyWriter writes into the temporary
 * folder. They check the caption, the study tree, the reopen list and each refusal message, and
 * that a refused or failed open leaves the window in a known state. Further tests check that the
 * same file is not read twice, and that another reader holding the settings lock delays neither
 * the window nor its close. One of those readers is a real reader process, spawned and stopped in
 * the middle of its write. The settings file and its lock are shared between the forms of a test
 * and the spawned process.
 */
#include "MainFormFixture.h"

#include "foundation/File.h"
#include "foundation/Process.h"
#include "platform/settings/SettingsLock.h"
#include "platform/settings/SettingsWriter.h"
#include "reader/GlobalsModule.h"
#include "reader/MainForm.h"
#include "reader/ReopenList.h"
#include "study/Study.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "studywriter/TemplatesDocument.h"
#include "support/HangBound.h"
#include "templates/Templates.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

// The test's own environment, copied into the spawned reader after the variables it adds.
extern char** environ;

namespace {

// The caption after start-up; an open study appends " - [" plus its file name without the
// extension and "]".
const std::string AppCaption = "Dravono Rivaravi v3.5 Beta 6";

class OpenStudyTest : public MainFormTest {
protected:
    // Writes the small fixture study unless another is given, and returns its full path.
    std::string WriteStudy(const std::string& name, const StudyWriter::TStudy& study = StudyWriter::SmallStudy()) {
        StudyWriter::Write(study, MFolder.Path(name));
        return MFolder.Path(name);
    }
    // Captions of the tree's top-level items, in order.
    static std::vector<std::string> Roots(Reader::TMainForm& form) {
        std::vector<std::string> roots;
        for (int i = 0; i < form.StudyView->topLevelItemCount(); ++i)
            roots.push_back(form.StudyView->topLevelItem(i)->text(0).toStdString());
        return roots;
    }
    // Only the texts of the recorded messages, for comparing prefixes and whole strings.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& message : MDialogs.Messages)
            texts.push_back(message.Text);
        return texts;
    }
};

// After a successful OpenStudy there is no message and the caption gains the study's name. The
// tree has three roots, and the first is selected and shown in TitleLabel. The reopen list and the
// Reopen menu hold the path, prefixed "&0 " with its index, and the wait cursor is gone.
TEST_F(OpenStudyTest, AStudyOpensWithItsTreeCaptionAndReopenEntry) {
    std::string path = WriteStudy("Survey 2004.Dravono");
    Reader::TMainForm form;
    form.show();
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(path)));
    EXPECT_TRUE(MDialogs.Messages.empty());
    ASSERT_NE(form.GetStudy(), nullptr);
    EXPECT_NE(form.GetTemplates(), nullptr);
    EXPECT_EQ(form.windowTitle().toStdString(), AppCaption + " - [Survey 2004]");
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), AppCaption + " - [Survey 2004]");
    EXPECT_EQ(Roots(form), (std::vector<std::string>{"Document Description", "Study Description", "Datasets"}));
    EXPECT_EQ(form.StudyView->currentItem(), form.StudyView->topLevelItem(0));
    EXPECT_EQ(form.TitleLabel->text(), "Document Description");
    ASSERT_EQ(form.GetReopenList().Count(), 1);
    EXPECT_EQ(form.GetReopenList().Get(0), path);
    ASSERT_EQ(form.ReopenMItem->actions().size(), 1);
    EXPECT_EQ(form.ReopenMItem->actions()[0]->text().toStdString(), "&0 " + path);
    EXPECT_TRUE(form.ReopenMItem->isEnabled());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// Another reader holds the settings lock and is at work: the study opens as
// without it, tree, caption and Reopen menu at once; its entry lands in the
// settings once the holder lets go.
TEST_F(OpenStudyTest, AHolderOfTheSettingsLockDelaysNeitherTheTreeNorTheReopenMenu) {
    const std::string free = WriteStudy("Survey 2004.Dravono");
    const std::string held = WriteStudy("Umfrage Köln – 日本語.Dravono");
    // The settings file inside the temporary folder, read directly to see which paths have been
    // written.
    const std::string settings = MFolder.Path("config/Dravono/Data Reader.ini");
    Reader::TMainForm form;
    form.show();
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(free)));
    const qint64 withoutHolder = timer.elapsed();
    // Waits for the first open's settings write to finish, so that the lock is free for the holder
    // to take.
    ASSERT_TRUE(Settings::WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    auto holder = std::make_unique<Settings::TSettingsLock>(Reader::TGlobalsModule::SettingsKey);
    ASSERT_TRUE(holder->IsHeld());
    timer.restart();
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(held)));
    const qint64 withHolder = timer.elapsed();
    // The timings are only printed; what is checked is that the tree, the caption and the Reopen
    // menu are complete on return.
    std::cout << "study opened and its tree drawn in " << withoutHolder << " ms without a holder of the lock, "
              << withHolder << " ms with one at work\n";
    EXPECT_EQ(Roots(form), (std::vector<std::string>{"Document Description", "Study Description", "Datasets"}));
    EXPECT_EQ(form.windowTitle().toStdString(), AppCaption + " - [Umfrage Köln – 日本語]");
    ASSERT_EQ(form.ReopenMItem->actions().size(), 2);
    EXPECT_EQ(form.ReopenMItem->actions()[0]->text().toStdString(), "&0 " + held);
    // Not written: the reader did not wait for the lock, nor write past it.
    EXPECT_EQ(TTempFolder::Read(settings).find("\u65e5"), std::string::npos);
    EXPECT_NE(TTempFolder::Read(settings).find(free), std::string::npos);
    holder.reset();
    QElapsedTimer landing;
    landing.start();
    // After the holder lets go, events are processed in 20 ms steps, within the hang bound, until
    // the held path lands in the file. The stored list then reads newest first: held, then free.
    while (TTempFolder::Read(settings).find(held) == std::string::npos &&
           landing.elapsed() < TestBounds::HangBound(std::chrono::seconds(30)).count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const Reader::TReopenList stored(std::string(Reader::TGlobalsModule::SettingsKey) + "File History", "H");
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_EQ(stored.Get(0), held);
    EXPECT_EQ(stored.Get(1), free);
}

// Another reader stopped in the middle of its settings write (SIGSTOP, as
// in a debugger or a frozen container), the settings lock held: this one
// opens its study, draws its tree and fills its menus at once, and its
// window closes once it sees the other stopped, naming what could not be
// saved and why.
TEST_F(OpenStudyTest, AReaderStoppedInItsSettingsWriteHoldsUpNeitherTheWindowNorItsClose) {
    const std::string other = WriteStudy("other.Dravono");
    const std::string mine = WriteStudy("Umfrage Köln – 日本語.Dravono");
    // The real reader binary is run with the other study on an offscreen platform. A preloaded
    // slow-disk shim makes it stop itself in its settings write while holding the lock.
    std::vector<std::string> arguments = {DRAVONO_BIN_DIR "/DravonoDataReader", "/NS", other};
    std::vector<std::string> variables = {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM,
                                          "DRAVONO_SLOW_DISK_STOP=write"};
    for (char** variable = environ; *variable; ++variable)
        variables.push_back(*variable);
    // argv and envp point into the strings' own buffers, so the vectors must outlive the spawn;
    // each list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t holder = 0;
    ASSERT_EQ(::posix_spawn(&holder, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    // Kills and reaps the child whenever the test leaves, including through a failed ASSERT, so no
    // stopped reader is left behind.
    struct TKill {
        pid_t Pid;
        ~TKill() {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    } kill{holder};
    QElapsedTimer timer;
    timer.start();
    // Polls every 10 ms, within the hang bound, until the lock reports Busy, meaning the child is
    // stopped with the lock held.
    while (Settings::TSettingsLock(Reader::TGlobalsModule::SettingsKey).State() !=
               Settings::TSettingsLock::TState::Busy &&
           timer.elapsed() < TestBounds::HangBound(std::chrono::seconds(20)).count())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(Settings::TSettingsLock(Reader::TGlobalsModule::SettingsKey).State(),
              Settings::TSettingsLock::TState::Busy);
    // Clears any messages recorded so far, so that the single message checked later comes from
    // this form's close.
    MDialogs.Messages.clear();
    ::testing::internal::CaptureStderr();
    {
        Reader::TMainForm form;
        form.show();
        timer.restart();
        ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(mine)));
        QCoreApplication::processEvents();
        // The time includes one round of events after the open, and must stay below the hang
        // bound.
        const qint64 opened = timer.elapsed();
        EXPECT_LT(opened, TestBounds::HangMilliseconds);
        EXPECT_EQ(Roots(form), (std::vector<std::string>{"Document Description", "Study Description", "Datasets"}));
        ASSERT_EQ(form.ReopenMItem->actions().size(), 1);
        EXPECT_TRUE(form.ReopenMItem->isEnabled());
        EXPECT_EQ(form.ReopenMItem->actions()[0]->text().toStdString(), "&0 " + mine);
        std::cout << "study opened and its tree drawn in " << opened << " ms beside a stopped holder\n";
        // Restarted just before the scope ends, so that closed measures only the form's
        // destruction and its settings write.
        timer.restart();
    }
    const qint64 closed = timer.elapsed();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(closed, TestBounds::HangMilliseconds);
    // The reopen list's failure goes to standard error and names the study that could not be
    // saved; the layout failure is the one message box.
    EXPECT_NE(errors.find("The reopen list could not be saved: it does not hold \"" + mine + "\""), std::string::npos)
        << errors;
    // The close box: one message about the layout, answered at once here.
    ASSERT_EQ(MDialogs.Messages.size(), 1u);
    EXPECT_NE(MDialogs.Messages[0].Text.find(
                  "The window layout could not be saved.\nAnother reader stopped while it was writing"),
              std::string::npos)
        << MDialogs.Messages[0].Text;
}

// Each case is opened over a good study. Each gives one Error message captioned "Open Study" with
// its own text, and leaves the good study, its tree and the one-entry reopen list untouched.
TEST_F(OpenStudyTest, EachCheckGivesItsOwnMessageAndKeepsTheOpenStudy) {
    std::string good = WriteStudy("good.Dravono");
    StudyWriter::TStudy corrupted = StudyWriter::SmallStudy();
    // The header's status and reader version are set to values that the expected messages show the
    // reader refusing, as corrupted and as too new.
    corrupted.Header.Status = 2;
    StudyWriter::TStudy newer = StudyWriter::SmallStudy();
    newer.Header.ReaderVersion = 200402;
    std::string inUse = WriteStudy("in use.Dravono");
    struct {
        std::string Path;
        std::string Message;
    } cases[] = {
        {MFolder.Path("missing.Dravono"), "Cannot find the file \"" + MFolder.Path("missing.Dravono") + "\"."},
        {inUse, "The study \"" + inUse + "\" cannot be opened because it is in use by another program."},
        {MFolder.Write("text.Dravono", "plain text"),
         "The file \"" + MFolder.Path("text.Dravono") + "\" is not a Dravono study."},
        {WriteStudy("corrupted.Dravono", corrupted),
         "The study \"" + MFolder.Path("corrupted.Dravono") + "\" has been corrupted and cannot be used."},
        {WriteStudy("newer.Dravono", newer),
         "The study \"" + MFolder.Path("newer.Dravono") +
             "\" is not compatible with this version of the program.\nYou must upgrade to a newer version of the "
             "program to be able to use this study."},
    };
    // Opening the file read-write with no sharing for the rest of the test makes the reader find
    // it in use.
    FileUtils::TFile writer(FileUtils::TFileName(inUse), FileUtils::READ_WRITE, FileUtils::SHARE_NONE);
    Reader::TMainForm form;
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(good)));
    QString tree = form.StudyView->topLevelItem(0)->text(0);
    for (const auto& c : cases) {
        MDialogs.Messages.clear();
        EXPECT_FALSE(form.OpenStudy(FileUtils::TFileName(c.Path)));
        ASSERT_EQ(MDialogs.Messages.size(), 1u) << c.Path;
        EXPECT_EQ(MDialogs.Messages[0].Text, c.Message);
        EXPECT_EQ(MDialogs.Messages[0].Caption, "Open Study");
        EXPECT_EQ(MDialogs.Messages[0].Kind, Reader::TMessageKind::Error);
        EXPECT_EQ(form.GetStudy()->GetFileName().GetFullName(), good);
        EXPECT_EQ(form.StudyView->topLevelItem(0)->text(0), tree);
        EXPECT_EQ(form.GetReopenList().Count(), 1);
    }
}

TEST_F(OpenStudyTest, TheSameFileIsNotReadAgainButANameInOtherCaseIsAnotherFile) {
    std::string path = WriteStudy("a.Dravono");
    // A hard link is the same file under another name. Opening it returns true but keeps the same
    // study object and the third root selected, and adds no reopen entry.
    std::filesystem::create_hard_link(path, MFolder.Path("link.Dravono"));
    Reader::TMainForm form;
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(path)));
    const Dravono::TStudy* study = form.GetStudy();
    form.StudyView->setCurrentItem(form.StudyView->topLevelItem(2));
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(MFolder.Path("link.Dravono"))));
    EXPECT_EQ(form.GetStudy(), study);
    EXPECT_EQ(form.StudyView->currentItem(), form.StudyView->topLevelItem(2)); // nothing rebuilt
    EXPECT_EQ(form.GetReopenList().Count(), 1);

    // A name differing only in case is treated as another file; none exists by that name, so the
    // missing-file message follows.
    EXPECT_FALSE(form.OpenStudy(FileUtils::TFileName(MFolder.Path("A.Dravono"))));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Cannot find the file", 0), 0u);
}

TEST_F(OpenStudyTest, AStudyThatFailsWhileItIsReadIsReportedAndTheWindowIsLeftEmpty) {
    StudyWriter::TStudy damaged = StudyWriter::SmallStudy();
    // A study without named data whose templates block is cut off mid-element fails while it is
    // being read, after a good study was open.
    damaged.NamedData.clear();
    StudyWriter::AddTemplates(damaged, "<Templates><Template Name=\"broken\"");
    std::string path = WriteStudy("damaged.Dravono", damaged);
    Reader::TMainForm form;
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(WriteStudy("good.Dravono"))));
    EXPECT_FALSE(form.OpenStudy(FileUtils::TFileName(path)));
    ASSERT_EQ(Messages().size(), 1u);
    // The message starts with the cannot-be-opened line and carries more detail after it. The
    // window is emptied: no study, no roots, an empty title and the bare caption, and only the
    // good study is in the reopen list.
    EXPECT_EQ(Messages()[0].rfind("The study \"" + path + "\" cannot be opened.\n", 0), 0u) << Messages()[0];
    EXPECT_GT(Messages()[0].size(), ("The study \"" + path + "\" cannot be opened.\n").size());
    EXPECT_EQ(form.GetStudy(), nullptr);
    EXPECT_EQ(form.StudyView->topLevelItemCount(), 0);
    EXPECT_EQ(form.TitleLabel->text(), "");
    EXPECT_EQ(form.windowTitle().toStdString(), AppCaption);
    EXPECT_EQ(form.GetReopenList().Count(), 1);

    // An empty templates block means no templates.
    StudyWriter::TStudy empty = StudyWriter::SmallStudy();
    empty.NamedData.clear();
    StudyWriter::AddTemplates(empty, "");
    // The good study is opened again first, so that the HTML view holds a page that must be
    // cleared.
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(MFolder.Path("good.Dravono"))));
    EXPECT_FALSE(form.HTMLView->toPlainText().isEmpty());
    // An empty templates block gives no templates and a tree with only the Datasets root, and the
    // previous study's page is cleared.
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(WriteStudy("no templates.Dravono", empty))));
    EXPECT_EQ(form.GetTemplates(), nullptr);
    EXPECT_EQ(Roots(form), std::vector<std::string>{"Datasets"});
    EXPECT_EQ(form.TitleLabel->text(), "Datasets");
    EXPECT_TRUE(form.HTMLView->toPlainText().isEmpty()) << "a page of the previous study remains";
}

TEST_F(OpenStudyTest, OpenCommandReopenListAndDropAllOpenStudies) {
    std::string first = WriteStudy("first.Dravono");
    std::string second = WriteStudy("second.Dravono");
    std::string gone = WriteStudy("gone.Dravono");
    // The first answer is refused, so the dialog comes back and its second answer opens first.
    MDialogs.OpenAnswers = {MFolder.Path("text.Dravono"), first};
    MFolder.Write("text.Dravono", "plain text");
    Reader::TMainForm form;
    form.OpenAction->trigger();
    EXPECT_EQ(MDialogs.OpenDialogs.size(), 2u); // again after the refused file
    ASSERT_NE(form.GetStudy(), nullptr);
    EXPECT_EQ(form.GetStudy()->GetFileName().GetFullName(), first);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(second))});
    // The same enter-then-drop pair as Drop in the main-window tests, here with the second study.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    EXPECT_EQ(form.GetStudy()->GetFileName().GetFullName(), second);

    // The list is newest first: gone, second, first. Triggering entry 2 opens first and moves it
    // to the front, giving first, gone, second.
    ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(gone)));
    std::filesystem::remove(gone);
    ASSERT_EQ(form.GetReopenList().Count(), 3);
    EXPECT_EQ(form.GetReopenList().Get(2), first);
    form.ReopenMItem->actions()[2]->trigger(); // first, opened from the list
    EXPECT_EQ(form.GetStudy()->GetFileName().GetFullName(), first);
    EXPECT_EQ(form.GetReopenList().Get(0), first);

    MDialogs.Messages.clear();
    // Entry 1 is now gone, which was deleted. It gives a warning naming the path, is dropped from
    // the list and the menu (two left), and first stays open.
    form.ReopenMItem->actions()[1]->trigger(); // gone
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "'" + gone + "'\nCan't find the specified file. The file may have been moved or deleted.");
    EXPECT_EQ(MDialogs.Messages[0].Kind, Reader::TMessageKind::Warning);
    EXPECT_EQ(form.GetReopenList().Count(), 2);
    EXPECT_EQ(form.ReopenMItem->actions().size(), 2);
    EXPECT_EQ(form.GetStudy()->GetFileName().GetFullName(), first);
}

// The first dialog starts in the program's directory. Choosing a study in studies makes the second
// dialog start in that folder.
TEST_F(OpenStudyTest, TheOpenDialogStartsWhereTheLastStudyWasChosen) {
    std::filesystem::create_directory(MFolder.Path("studies"));
    std::string path = WriteStudy("studies/s.Dravono");
    MDialogs.OpenAnswers = {path};
    Reader::TMainForm form;
    form.OpenAction->trigger();
    form.OpenAction->trigger();
    ASSERT_EQ(MDialogs.OpenDialogs.size(), 2u);
    EXPECT_EQ(MDialogs.OpenDialogs[0].InitialDirectory, GetProgramDirectory().GetFullName());
    EXPECT_EQ(MDialogs.OpenDialogs[1].InitialDirectory, MFolder.Path("studies"));
}

} // namespace
