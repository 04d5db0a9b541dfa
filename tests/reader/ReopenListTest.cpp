#include "MainFormFixture.h"

#include "foundation/FailedCheck.h"
#include "foundation/FileUtils.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsLock.h"
#include "platform/settings/SettingsWriter.h"
#include "reader/GlobalsModule.h"
#include "reader/MainForm.h"
#include "reader/ReopenList.h"
#include "reader/ReopenListNotifier.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/HangBound.h"
#include "support/RunCommand.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QSettings>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string HistoryKey = std::string(Reader::TGlobalsModule::SettingsKey) + "File History";

// How long a local socket may take to connect or send; only catches a hang.
const int SocketMilliseconds = static_cast<int>(TestBounds::HangBound(std::chrono::seconds(2)).count());

// Waits for queued work (sockets, saves) until the condition holds; the
// bound (on an ordinary build: it grows by the build's slowdown) only ends a
// wait that would never end. With Flags, only those events are handled.
template <class F>
bool ProcessEventsUntil(F&& condition, int milliseconds = 30000,
                        QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents) {
    const auto bound = TestBounds::HangBound(std::chrono::milliseconds(milliseconds)).count();
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < bound)
        QCoreApplication::processEvents(flags, 20);
    return condition();
}

void ProcessEventsFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class ReopenListTest : public ReaderTest {
protected:
    // The values H0, H1, ... as the file holds them, up to the first missing one.
    std::vector<std::string> Stored() {
        const Settings::TSettingsRead read = Settings::ReadSettingsFile(Settings::SettingsFileName(HistoryKey));
        std::vector<std::string> values;
        for (int n = 0; n < 20; ++n) {
            std::optional<std::string> value = read.Text.Text("File History/H" + std::to_string(n));
            if (!value)
                break;
            values.push_back(*value);
        }
        return values;
    }
    // Written to the file before it returns.
    void Store(const std::vector<std::pair<std::string, std::string>>& values) {
        {
            Settings::TRegistry registry;
            registry.OpenKey(HistoryKey, true);
            for (const auto& [name, value] : values)
                registry.WriteString(name, value);
        }
        ASSERT_TRUE(Settings::WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    }
    static std::vector<std::string> Entries(const Reader::TReopenList& list) {
        std::vector<std::string> entries;
        for (int i = 0; i < list.Count(); ++i)
            entries.push_back(list.Get(i));
        return entries;
    }
    // Whether the list's changes have landed: the settings hold it as shown.
    bool Landed(const Reader::TReopenList& list) {
        return ProcessEventsUntil([&] { return Stored() == Entries(list); });
    }
};

TEST_F(ReopenListTest, AddKeepsTheTenMostRecentWithoutDuplicatesAndSavesAndTells) {
    Reader::TReopenList list(HistoryKey, "H");
    int changes = 0;
    list.OnChange = [&](Reader::TReopenList&) { ++changes; };
    for (int i = 1; i <= 11; ++i)
        list.Add("/data/study" + std::to_string(i) + ".Dravono");
    // Shown at once, saved soon after: changes made meanwhile land together.
    ASSERT_EQ(list.Count(), 10);
    EXPECT_EQ(list.Get(0), "/data/study11.Dravono");
    EXPECT_EQ(list.Get(9), "/data/study2.Dravono");
    EXPECT_TRUE(ProcessEventsUntil([&] { return changes >= 1 && Stored() == Entries(list); }));
    EXPECT_LE(changes, 11);

    list.Add("/data/study5.Dravono");
    list.Add("/data/STUDY5.Dravono"); // other letter case: another file
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(list.Get(0), "/data/STUDY5.Dravono");
    EXPECT_EQ(list.Get(1), "/data/study5.Dravono");
    EXPECT_TRUE(Landed(list));
    EXPECT_EQ(Reader::TReopenList(HistoryKey, "H").Count(), 10);
}

TEST_F(ReopenListTest, LoadStopsAtAGapAndKeepsTheLaterCopyOfATwice) {
    struct {
        std::vector<std::pair<std::string, std::string>> Values;
        std::vector<std::string> Expected;
    } cases[] = {
        {{{"H0", "A"}, {"H1", "B"}, {"H3", "D"}}, {"A", "B"}},
        {{{"H0", "A"}, {"H1", "B"}, {"H2", "A"}}, {"B", "A"}},
        {{{"H1", "B"}}, {}},
        {{{"H0", ""}, {"H1", "B"}}, {"", "B"}},
    };
    for (const auto& c : cases) {
        {
            Settings::TRegistry registry;
            registry.OpenKey(HistoryKey, true);
            for (const std::string& name : registry.GetValueNames())
                registry.DeleteValue(name);
        }
        Store(c.Values);
        EXPECT_EQ(Entries(Reader::TReopenList(HistoryKey, "H")), c.Expected) << c.Values.size();
    }
}

TEST_F(ReopenListTest, RemovingEntriesAlsoRemovesThemFromTheSettings) {
    Store({{"H0", "A"}, {"H1", "B"}});
    Reader::TReopenList list(HistoryKey, "H");
    int changes = 0;
    list.OnChange = [&](Reader::TReopenList&) { ++changes; };
    list.Remove(0);
    EXPECT_TRUE(ProcessEventsUntil([&] { return changes == 1; }));
    EXPECT_EQ(Stored(), std::vector<std::string>{"B"});
    list.Remove(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(ProcessEventsUntil([&] { return changes == 2; }));
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Reader::TReopenList(HistoryKey, "H").Count(), 0);
    EXPECT_EQ(changes, 2);

    TCatchFailedChecks catcher;
    EXPECT_NE(FailedCheckText([&] { list.Get(0); }).find("Index<Count()"), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { list.Get(-1); }).find("Index>=0"), std::string::npos);
}

TEST_F(ReopenListTest, AnEntryThatIsNoTextIsSkippedAlone) {
    // Written by another program: a byte array where a path belongs.
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    MFolder.Write("config/Dravono/Data Reader.ini",
                  "[File%20History]\nH0=@ByteArray(\\0\\x1)\nH1=/data/b.Dravono\nH2=/data/c.Dravono\n");
    Reader::TReopenList list(HistoryKey, "H");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/data/b.Dravono", "/data/c.Dravono"}));
    list.Add("/data/d.Dravono");
    EXPECT_TRUE(Landed(list));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"/data/d.Dravono", "/data/b.Dravono", "/data/c.Dravono"}));
}

// A study path of any bytes (an old archive's name in Latin-1) goes through
// the settings as text that stays UTF-8, which Qt's settings class reads, and
// comes back as the same bytes; a file where an older build left such bytes
// raw is still read and written.
TEST_F(ReopenListTest, AStudyPathOfAnyBytesComesBackTheSame) {
    const std::string latin1 = "/data/caf\xe9 K\xf6ln.Dravono", broken = "/data/\xc3(\xff\x80.Dravono";
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    MFolder.Write("config/Dravono/Data Reader.ini", "[File%20History]\nH0=/data/raw\xe9.Dravono\n");
    const std::string file = Settings::SettingsFileName(HistoryKey);
    {
        Reader::TReopenList list(HistoryKey, "H");
        EXPECT_EQ(Entries(list), std::vector<std::string>{"/data/raw\xEF\xBF\xBD.Dravono"}) << "read as Qt reads it";
        list.Add(latin1);
        list.Add(broken);
        list.Add("/data/Umfrage Köln – 日本語.Dravono");
        EXPECT_TRUE(Landed(list));
    }
    const std::string text = TTempFolder::Read(file);
    EXPECT_EQ(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString(), text)
        << "the file stays UTF-8";
    EXPECT_EQ(Entries(Reader::TReopenList(HistoryKey, "H")),
              (std::vector<std::string>{"/data/Umfrage Köln – 日本語.Dravono", broken, latin1,
                                        "/data/raw\xEF\xBF\xBD.Dravono"}));
    QSettings qt(QString::fromStdString(file), QSettings::IniFormat);
    EXPECT_EQ(qt.value("File History/H2").toByteArray().toStdString(), latin1);
    EXPECT_EQ(qt.value("File History/H0").toString().toStdString(), "/data/Umfrage Köln – 日本語.Dravono");
}

// Two readers that started with the same list (empty here) and open a study
// each: every change is made to the list as the settings hold it then, so
// neither reader's entry is lost, whichever saves last.
TEST_F(ReopenListTest, ReadersThatChangeTheListInTurnKeepEachOthersEntries) {
    Reader::TReopenList first(HistoryKey, "H"), second(HistoryKey, "H");
    first.Add("/data/first.Dravono");
    ASSERT_TRUE(Landed(first));
    second.Add("/data/second.Dravono");
    ASSERT_TRUE(Landed(second));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"/data/second.Dravono", "/data/first.Dravono"}));
    first.Add("/data/third.Dravono");
    ASSERT_TRUE(Landed(first));
    EXPECT_EQ(Entries(first),
              (std::vector<std::string>{"/data/third.Dravono", "/data/second.Dravono", "/data/first.Dravono"}));
    second.Remove(1); // its own list still holds first.Dravono there
    ASSERT_TRUE(Landed(second));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"/data/third.Dravono", "/data/second.Dravono"}));
    // Ten at most, the newest first, also when the other reader's entries fill it.
    for (int i = 0; i < 12; ++i) {
        Reader::TReopenList& list = i % 2 ? first : second;
        list.Add("/data/study" + std::to_string(i) + ".Dravono");
        ASSERT_TRUE(Landed(list));
    }
    EXPECT_EQ(Stored().size(), 10u);
    EXPECT_EQ(Stored().front(), "/data/study11.Dravono");
    EXPECT_EQ(Stored().back(), "/data/study2.Dravono");
}

// Set in the copies of the test program that play readers started at once:
// the settings folder, the reader's number and the file whose existence starts them.
const char* const ConcurrentChildVariable = "DRAVONO_REOPEN_LIST_CHILD";
constexpr int ConcurrentReaders = 5;

// Ten changes queue for the lock; on a loaded machine the last one waits for
// seconds, and must still wait rather than write unguarded.
TEST_F(ReopenListTest, ReadersThatChangeTheListAtOnceLoseNoEntry) {
    if (const char* child = std::getenv(ConcurrentChildVariable)) {
        std::istringstream in(child);
        std::string config, number, go;
        std::getline(in, config, '|');
        std::getline(in, number, '|');
        std::getline(in, go, '|');
        SetEnvironment("XDG_CONFIG_HOME", config);
        while (!std::filesystem::exists(go))
            std::this_thread::yield();
        // Two studies each, as a reader that opens one and then another.
        Reader::TReopenList list(HistoryKey, "H");
        std::vector<std::string> own;
        for (int study = 0; study < 2; ++study) {
            own.push_back("/data/reader" + number + "-" + std::to_string(study) + ".Dravono");
            list.Add(own.back());
        }
        // Landed once the settings hold both, whatever the others added since.
        EXPECT_TRUE(ProcessEventsUntil(
            [&] {
                const std::vector<std::string> stored = Stored();
                return std::all_of(own.begin(), own.end(), [&](const std::string& entry) {
                    return std::find(stored.begin(), stored.end(), entry) != stored.end();
                });
            },
            Settings::TSettingsLock::WaitMilliseconds * 2));
        EXPECT_EQ(list.Close(), "");
        return;
    }
    const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "." +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string go = MFolder.Path("go");
    std::string script = "pids=; ";
    for (int reader = 0; reader < ConcurrentReaders; ++reader)
        script += std::string(ConcurrentChildVariable) + "=" +
                  ShellQuoted(MFolder.Path("config") + "|" + std::to_string(reader) + "|" + go) + " " +
                  ShellQuoted(self) + " --gtest_filter=" + name + " >" +
                  ShellQuoted(MFolder.Path("reader" + std::to_string(reader) + ".txt")) + " 2>&1 & pids=\"$pids $!\"; ";
    // All started before any of them begins; each must end well.
    script +=
        "sleep 0.5; touch " + ShellQuoted(go) + "; code=0; for p in $pids; do wait $p || code=1; done; exit $code";
    const TCommandRun run = RunCommandLine(script);
    for (int reader = 0; reader < ConcurrentReaders && run.ExitCode != 0; ++reader)
        ADD_FAILURE() << TTempFolder::Read(MFolder.Path("reader" + std::to_string(reader) + ".txt"));
    ASSERT_EQ(run.ExitCode, 0);
    std::vector<std::string> stored = Stored();
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> expected;
    for (int reader = 0; reader < ConcurrentReaders; ++reader)
        for (int study = 0; study < 2; ++study)
            expected.push_back("/data/reader" + std::to_string(reader) + "-" + std::to_string(study) + ".Dravono");
    EXPECT_EQ(stored, expected);
}

// Another reader holds the settings lock and is at work (its disk is slow):
// the change is shown at once, waits for it without holding the caller, and
// lands once it lets go.
TEST_F(ReopenListTest, AChangeWaitsForAHolderAtWorkWithoutHoldingTheCaller) {
    Store({{"H0", "/data/other.Dravono"}});
    auto holder = std::make_unique<Settings::TSettingsLock>(HistoryKey);
    ASSERT_TRUE(holder->IsHeld());
    Reader::TReopenList list(HistoryKey, "H");
    int changes = 0;
    list.OnChange = [&](Reader::TReopenList&) { ++changes; };
    list.Add("/data/Umfrage Köln – 日本語.Dravono");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/data/Umfrage Köln – 日本語.Dravono", "/data/other.Dravono"}));
    // Longer than a stopped holder is waited for: one that beats is not given up on.
    ProcessEventsFor(Settings::TSettingsLock::StoppedMilliseconds + 1000);
    EXPECT_EQ(Stored(), std::vector<std::string>{"/data/other.Dravono"});
    EXPECT_EQ(changes, 0);
    holder.reset();
    EXPECT_TRUE(ProcessEventsUntil([&] { return changes == 1; }));
    EXPECT_EQ(Stored(), Entries(list));
    EXPECT_EQ(list.Close(), "");
}

// At the end a change that has not landed lands when the lock is free then;
// otherwise, or when the settings cannot be written, it is named with the cause.
TEST_F(ReopenListTest, AtCloseWhatCannotLandIsNamedWithItsCause) {
    enum TCase { HolderAtWork, HolderLetGo, FolderIsAFile, DiskFull };
    for (const TCase c : {HolderAtWork, HolderLetGo, FolderIsAFile, DiskFull}) {
        SCOPED_TRACE(static_cast<int>(c));
        std::filesystem::remove_all(MFolder.Path("config"));
        Store({{"H0", "/data/old.Dravono"}});
        auto holder = std::make_unique<Settings::TSettingsLock>(HistoryKey);
        Reader::TReopenList list(HistoryKey, "H");
        list.Add("/data/new.Dravono");
        list.Remove(1);
        if (c == FolderIsAFile) {
            // The folder becomes a file in one step, an exchange with a file
            // beside it: the writer never finds the folder missing and makes
            // it again, and the holder's lock file goes with the folder.
            MFolder.Write("Dravono", "");
            ASSERT_EQ(::renameat2(AT_FDCWD, MFolder.Path("Dravono").c_str(), AT_FDCWD,
                                  MFolder.Path("config/Dravono").c_str(), RENAME_EXCHANGE),
                      0)
                << std::strerror(errno);
        } else if (c == HolderLetGo) {
            holder.reset();
        } else if (c == DiskFull) {
            holder.reset();
            Settings::SetSettingsWriteHook([](const char*, const std::string&) { return ENOSPC; });
        }
        const std::string unsaved = list.Close();
        Settings::SetSettingsWriteHook(nullptr);
        const std::string named =
            "The reopen list could not be saved: it does not hold \"/data/new.Dravono\", and it still holds "
            "\"/data/old.Dravono\".\n";
        const std::string settings = MFolder.Path("config/Dravono/Data Reader.ini");
        switch (c) {
        case HolderAtWork:
            EXPECT_EQ(unsaved, named + "Another reader is still writing the settings (it holds \"" + settings +
                                   ".update-lock\").");
            EXPECT_EQ(Stored(), std::vector<std::string>{"/data/old.Dravono"});
            break;
        case HolderLetGo:
            EXPECT_EQ(unsaved, "");
            EXPECT_EQ(Stored(), std::vector<std::string>{"/data/new.Dravono"});
            break;
        case FolderIsAFile:
            EXPECT_EQ(unsaved, named + "The settings could not be read from \"" + settings +
                                   "\": " + std::generic_category().message(ENOTDIR) + ".");
            break;
        case DiskFull:
            EXPECT_EQ(unsaved, named + "The settings could not be saved to \"" + settings +
                                   "\": Not enough free disk space.");
            EXPECT_EQ(Stored(), std::vector<std::string>{"/data/old.Dravono"});
            for (const auto& entry : std::filesystem::directory_iterator(MFolder.Path("config/Dravono")))
                EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << "left behind";
            break;
        }
        // Closed: nothing more is saved, not even by a later change.
        holder.reset();
        std::filesystem::remove_all(MFolder.Path("config"));
        std::filesystem::remove_all(MFolder.Path("Dravono"));
        list.Add("/data/late.Dravono");
        ProcessEventsFor(100);
        EXPECT_FALSE(std::filesystem::exists(MFolder.Path("config")));
    }
}

// Whatever an earlier program left in the lock file, with nobody holding the
// lock: the change lands and keeps the other entries. (How soon is not told
// apart here from a wait for a holder given up on: a busy machine can take
// as long as that wait.)
TEST_F(ReopenListTest, WhatTheLockFileHoldsLosesNoEntry) {
    const std::string contents[] = {"", "\x01junk\xff", "2\n", "99999999999999999999999\n", "1 7\n"};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        std::filesystem::remove_all(MFolder.Path("config"));
        Store({{"H0", "/data/other.Dravono"}});
        MFolder.Write("config/Dravono/Data Reader.ini.update-lock", content);
        Reader::TReopenList list(HistoryKey, "H");
        list.Add("/data/mine.Dravono");
        EXPECT_TRUE(ProcessEventsUntil([&] { return Stored().size() == 2; }));
        EXPECT_EQ(Stored(), (std::vector<std::string>{"/data/mine.Dravono", "/data/other.Dravono"}));
        EXPECT_EQ(list.Close(), "");
    }
}

TEST_F(ReopenListTest, MenuHasOneNumberedItemPerEntryAndIsDisabledWhenEmpty) {
    Store({{"H0", "/data/a&b.Dravono"}, {"H1", "/data/c.Dravono"}});
    Reader::TReopenList list(HistoryKey, "H");
    QMenu menu;
    std::vector<int> clicked;
    list.FillMenu([&](int position) { clicked.push_back(position); }, &menu, "Ctrl+L");
    list.FillMenu([&](int position) { clicked.push_back(position); }, &menu, "Ctrl+L"); // replaces, never adds
    QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "&0 /data/a&&b.Dravono");
    EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+L"));
    EXPECT_EQ(items[1]->text(), "&1 /data/c.Dravono");
    EXPECT_TRUE(items[1]->shortcut().isEmpty());
    EXPECT_TRUE(menu.isEnabled());
    items[1]->trigger();
    EXPECT_EQ(clicked, std::vector<int>{1});

    list.Remove(0);
    list.Remove(0);
    list.FillMenu([](int) {}, &menu, "Ctrl+L");
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isEnabled());
}

TEST_F(ReopenListTest, ABroadcastReachesTheOtherReaderWhichReloadsItsList) {
    std::string sockets = MFolder.Path("sockets");
    ::mkdir(sockets.c_str(), 0700);
    // Two readers as the main window wires them: a list and a notifier each.
    struct TReader {
        Reader::TReopenList List{HistoryKey, "H"};
        Reader::TReopenListNotifier* Notifier;
        std::vector<qint64> Heard;
    };
    TReader first, second;
    first.Notifier = new Reader::TReopenListNotifier(nullptr, sockets, 1001);
    second.Notifier = new Reader::TReopenListNotifier(nullptr, sockets, 1002);
    for (TReader* reader : {&first, &second}) {
        ASSERT_TRUE(reader->Notifier->IsListening());
        QObject::connect(reader->Notifier, &Reader::TReopenListNotifier::Received, [reader](qint64 sender) {
            reader->Heard.push_back(sender);
            if (sender != reader->Notifier->GetID())
                reader->List.Load();
        });
        reader->List.OnChange = [reader](Reader::TReopenList&) { reader->Notifier->Broadcast(); };
    }

    first.List.Add("/data/survey.Dravono");
    // Its own once the change has landed.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !first.Heard.empty(); }));
    EXPECT_EQ(first.Heard, std::vector<qint64>{1001});
    ASSERT_TRUE(ProcessEventsUntil([&] { return !second.Heard.empty(); }));
    EXPECT_EQ(second.Heard, std::vector<qint64>{1001});
    ASSERT_EQ(second.List.Count(), 1);
    EXPECT_EQ(second.List.Get(0), "/data/survey.Dravono");

    second.List.Remove(0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return first.Heard.size() == 2; }));
    EXPECT_EQ(first.Heard[1], 1002);
    EXPECT_EQ(first.List.Count(), 0);

    const QString secondSocket = QString::fromStdString(second.Notifier->SocketPath());
    delete second.Notifier;
    EXPECT_FALSE(QFile::exists(secondSocket));
    delete first.Notifier;
}

// A socket left by a reader that ended, as its file stays after a crash:
// bound, then closed without removing it.
std::string LeftSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    return path;
}

// Only a socket that refuses the connection is taken for a reader that no
// longer runs, whatever process ID its name holds: a reader in another PID
// namespace may run under an ID that runs nothing here, or under this one's.
TEST_F(ReopenListTest, OnlyRefusedSocketsAreRemovedAndStrangersAreIgnored) {
    std::string sockets = MFolder.Path("sockets");
    ::mkdir(sockets.c_str(), 0700);
    const std::string left = LeftSocket(sockets + "/dravono-data-reader-" + std::to_string(::getpid()) + "-7");
    const std::string file = MFolder.Write("sockets/dravono-data-reader-1-8", "");
    // A listener named by a process ID far above any the system hands out.
    QLocalServer elsewhere;
    ASSERT_TRUE(elsewhere.listen(QString::fromStdString(sockets + "/dravono-data-reader-2000000000-9")));
    QByteArray heardElsewhere;
    QObject::connect(&elsewhere, &QLocalServer::newConnection, [&] {
        QLocalSocket* connection = elsewhere.nextPendingConnection();
        QObject::connect(connection, &QLocalSocket::readyRead,
                         [&, connection] { heardElsewhere += connection->readAll(); });
    });

    Reader::TReopenListNotifier notifier(nullptr, sockets, 1001);
    ASSERT_TRUE(notifier.IsListening());
    std::vector<qint64> heard;
    QObject::connect(&notifier, &Reader::TReopenListNotifier::Received, [&](qint64 id) { heard.push_back(id); });
    notifier.Broadcast();
    EXPECT_TRUE(ProcessEventsUntil(
        [&] {
            return !QFile::exists(QString::fromStdString(left)) && !QFile::exists(QString::fromStdString(file)) &&
                   heardElsewhere.endsWith('\n');
        },
        5000));
    EXPECT_EQ(heardElsewhere.toStdString(), "DRAVONO_DATA_READER_REOPEN_LIST_CHANGED 1001\n");
    EXPECT_TRUE(QFile::exists(elsewhere.fullServerName()));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(notifier.SocketPath())));

    QLocalSocket stranger;
    stranger.connectToServer(QString::fromStdString(notifier.SocketPath()));
    ASSERT_TRUE(stranger.waitForConnected(SocketMilliseconds));
    stranger.write("HELLO 7\nDRAVONO_DATA_READER_REOPEN_LIST_CHANGED -3\n");
    stranger.write(QByteArray(4096, 'x'));
    stranger.flush();
    ProcessEventsUntil([&] { return stranger.state() == QLocalSocket::UnconnectedState; }, 5000);
    EXPECT_EQ(heard, std::vector<qint64>{1001});
}

// Readers in one process, as in PID namespaces that give both the same
// process ID: each draws its own ID and socket.
TEST_F(ReopenListTest, ReadersWithTheSameProcessIDListenApart) {
    Reader::TReopenListNotifier first, second;
    ASSERT_TRUE(first.IsListening());
    ASSERT_TRUE(second.IsListening());
    EXPECT_NE(first.GetID(), second.GetID());
    EXPECT_NE(first.SocketPath(), second.SocketPath());
    std::vector<qint64> heard;
    QObject::connect(&second, &Reader::TReopenListNotifier::Received, [&](qint64 id) { heard.push_back(id); });
    first.Broadcast();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !heard.empty(); }, 5000));
    EXPECT_EQ(heard, std::vector<qint64>{first.GetID()});
}

TEST_F(ReopenListTest, IdleConnectionsAreCappedAndABurstOfMessagesReloadsOnce) {
    std::string sockets = MFolder.Path("sockets");
    ::mkdir(sockets.c_str(), 0700);
    Reader::TReopenListNotifier notifier(nullptr, sockets, 1001);
    ASSERT_TRUE(notifier.IsListening());
    std::vector<qint64> heard;
    QObject::connect(&notifier, &Reader::TReopenListNotifier::Received, [&](qint64 id) { heard.push_back(id); });

    // Idle connections that never send a line hold no more than the cap.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(QString::fromStdString(notifier.SocketPath()));
        ASSERT_TRUE(idle.back()->waitForConnected(SocketMilliseconds));
        QCoreApplication::processEvents();
    }
    ProcessEventsFor(200);
    EXPECT_LE(notifier.ConnectionCount(), Reader::TReopenListNotifier::MaxConnections);
    idle.clear();
    ASSERT_TRUE(ProcessEventsUntil([&] { return notifier.ConnectionCount() == 0; }));

    // A burst of messages from other readers is reported once. The burst
    // arrives within the time that the first message opens, however slow the
    // machine: no timer runs until every message has been read.
    const QEventLoop::ProcessEventsFlags noTimers = QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers;
    for (int i = 0; i < 200; ++i) {
        QLocalSocket sender;
        sender.connectToServer(QString::fromStdString(notifier.SocketPath()));
        ASSERT_TRUE(sender.waitForConnected(SocketMilliseconds));
        sender.write(
            ("DRAVONO_DATA_READER_REOPEN_LIST_CHANGED " + std::to_string(i < 199 ? 1002 : 1003) + "\n").c_str());
        sender.waitForBytesWritten(SocketMilliseconds);
        sender.disconnectFromServer();
        QCoreApplication::processEvents(noTimers);
    }
    // Read once every connection of the burst is gone.
    ASSERT_TRUE(ProcessEventsUntil([&] { return notifier.ConnectionCount() == 0; }, 30000, noTimers));
    EXPECT_TRUE(heard.empty()) << "reported before the burst's time was over";
    ASSERT_TRUE(ProcessEventsUntil([&] { return !heard.empty(); }));
    ProcessEventsFor(2 * Reader::TReopenListNotifier::CoalesceMilliseconds);
    EXPECT_EQ(heard, std::vector<qint64>{1003}) << "one report, naming the last sender";
}

// Set in the copies of the test program that play two readers in PID
// namespaces of their own: "first" or "second", a blank and their shared
// folder (settings, sockets, studies).
const char* const PeerVariable = "DRAVONO_REOPEN_PEER";

class ReopenListPeersTest : public MainFormTest {
protected:
    // The paths shown in the Reopen menu, most recent first.
    static std::vector<std::string> Menu(Reader::TMainForm& form) {
        std::vector<std::string> paths;
        for (QAction* action : form.ReopenMItem->actions())
            paths.push_back(action->text().toStdString().substr(3)); // after "&0 "
        return paths;
    }

    // One reader: its main window hears the other's change, and the other
    // hears its own.
    void PlayPeer(const std::string& role, const std::string& folder) {
        SetEnvironment("XDG_CONFIG_HOME", folder + "/config");
        SetEnvironment("XDG_RUNTIME_DIR", folder + "/runtime");
        const std::string first = folder + "/Erste Welle – ü.Dravono", second = folder + "/Zweite Welle 日本語.Dravono";
        Reader::TMainForm form;
        form.show();
        std::ofstream(folder + "/" + role + ".ready") << ::getpid();
        if (role == "first") {
            ASSERT_TRUE(ProcessEventsUntil([&] { return Menu(form) == std::vector<std::string>{second}; }))
                << "the second reader's change never arrived";
            ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(first)));
            // Its notice is on its way until the second reader has heard it.
            EXPECT_TRUE(ProcessEventsUntil([&] { return std::filesystem::exists(folder + "/second.done"); }));
        } else {
            ASSERT_TRUE(form.OpenStudy(FileUtils::TFileName(second)));
            EXPECT_TRUE(ProcessEventsUntil([&] {
                return Menu(form) == std::vector<std::string>{first, second};
            })) << "the first reader's change never arrived";
            std::ofstream(folder + "/second.done");
        }
    }
};

// Two readers that are both process 1, each in a PID namespace of its own
// (as in two containers that share the user's runtime folder): both keep
// their sockets, and each one's Reopen menu shows the other's study.
TEST_F(ReopenListPeersTest, ReadersThatAreBothProcess1InPidNamespacesOfTheirOwnHearEachOther) {
    if (const char* peer = std::getenv(PeerVariable)) {
        const std::string text = peer;
        PlayPeer(text.substr(0, text.find(' ')), text.substr(text.find(' ') + 1));
        return;
    }
    const std::string unshare = "/usr/bin/unshare --pid --fork --mount-proc";
    if (RunCommandLine(unshare + " true").ExitCode != 0) {
        ADD_FAILURE() << "no PID namespace of its own here";
        return;
    }
    const std::string folder = MFolder.Path("peers");
    std::filesystem::create_directories(folder + "/runtime");
    std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
    StudyWriter::Write(StudyWriter::SmallStudy(), folder + "/Erste Welle – ü.Dravono");
    StudyWriter::Write(StudyWriter::SmallStudy(), folder + "/Zweite Welle 日本語.Dravono");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--gtest_filter=") +
                               ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    auto start = [&](const std::string& role) {
        const std::string command = "exec env " + ShellQuoted(std::string(PeerVariable) + "=" + role + " " + folder) +
                                    " " + unshare + " " + ShellQuoted(self) + " " + ShellQuoted(filter);
        return std::async(std::launch::async, [command] { return RunCommandLine(command); });
    };
    // The file is made before the process ID is written into it: ready once it holds one.
    const auto ready = [&](const std::string& role) {
        const auto end = std::chrono::steady_clock::now() + TestBounds::HangBound(std::chrono::seconds(30));
        while (TTempFolder::Read(folder + "/" + role + ".ready").empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return TTempFolder::Read(folder + "/" + role + ".ready");
    };
    auto first = start("first");
    EXPECT_EQ(ready("first"), "1");
    auto second = start("second");
    EXPECT_EQ(ready("second"), "1");
    std::vector<std::string> sockets;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/runtime"))
        sockets.push_back(entry.path().filename().string());
    EXPECT_EQ(sockets.size(), 2u) << "each reader listens on a socket of its own";
    const TCommandRun firstRun = first.get(), secondRun = second.get();
    EXPECT_EQ(firstRun.ExitCode, 0) << firstRun.Out;
    EXPECT_EQ(secondRun.ExitCode, 0) << secondRun.Out;
}

} // namespace
