#include "platform/settings/IniText.h"
#include "platform/settings/QtLockHolder.h"
#include "platform/settings/Registry.h"
#include "platform/settings/RegistryKey.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsLock.h"
#include "platform/settings/SettingsWriter.h"

#include "foundation/TempFolder.h"
#include "support/HangBound.h"
#include "support/RunCommand.h"
#include "support/UnusableSettings.h"

#include <QLockFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Settings;

namespace {

const char* const ReaderKey = "Software\\Dravono\\Data Reader\\";

using TClock = std::chrono::steady_clock;

std::chrono::milliseconds Since(TClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
}

// Whether the process stands stopped within Bound milliseconds, a bound that
// only catches a hang.
bool StopsWithin(pid_t pid, long bound) {
    const TClock::time_point start = TClock::now();
    while (!ProcessStopped(pid) && Since(start).count() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ProcessStopped(pid);
}

// Points the user's configuration folder at a fresh temporary folder.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        MHadPrevious = previous != nullptr;
        if (previous)
            MPrevious = previous;
        setenv("XDG_CONFIG_HOME", MFolder.Path("config").c_str(), 1);
    }
    void TearDown() override {
        // A change a test made last (a deleted value) is written behind it:
        // it lands before the folder goes, and no write is under way when
        // the program ends.
        EXPECT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
        SetHolderDescriptorsRead(true);
        SetHolderDescriptorStat(nullptr);
        if (MHadPrevious)
            setenv("XDG_CONFIG_HOME", MPrevious.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    std::string IniFile() const { return MFolder.Path("config/Dravono/Data Reader.ini"); }

    TTempFolder MFolder;
    std::string MPrevious;
    bool MHadPrevious = false;
};

} // namespace

TEST(ValidateKeyTest, NormalForms) {
    struct {
        const char* Key;
        const char* Normal;
    } cases[] = {
        {"Software\\Dravono\\Data Reader\\", "Software\\Dravono\\Data Reader\\"},
        {"Software\\\\Dravono \\  Data Reader", "Software\\Dravono\\Data Reader\\"},
        {"\\Software\\A  B\t\\", "Software\\A  B\\"},
        {"  \\ \\\\", ""},
        {"", ""},
        {"x", "x\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateKey(c.Key), c.Normal) << c.Key;
}

TEST(RegistryKeyTest, KeepsANormalNonEmptyKey) {
    TRegistryKey key;
    EXPECT_EQ(key.GetKey(), "Software\\Your Company\\Your Application\\");
    key.SetKey("Software\\\\Dravono\\ Data Reader ");
    EXPECT_EQ(key.GetKey(), ReaderKey);
    key.SetKey(" \\ \\");
    EXPECT_EQ(key.GetKey(), TRegistryKey::DefaultKey);
}

TEST_F(SettingsTest, ValuesLiveInTheApplicationsIniFileUnderNestedGroups) {
    EXPECT_EQ(SettingsFileName(ReaderKey), IniFile());
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm\\MainForm at 1280x1024", true));
        registry.WriteInteger("Left", -12);
        registry.WriteBool("Maximized", true);
        registry.WriteString("InfoPages", "Pagé 1, \"two\"");
        registry.CloseKey();
    }
    ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    std::string text = TTempFolder::Read(IniFile());
    EXPECT_NE(text.find("[MainForm]"), std::string::npos) << text;

    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(std::string(ReaderKey) + "Other", false));
    EXPECT_TRUE(registry.KeyExists(std::string(ReaderKey) + "MainForm"));
    ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
    EXPECT_TRUE(registry.KeyExists("MainForm at 1280x1024"));
    ASSERT_TRUE(registry.OpenKey("MainForm at 1280x1024", false));
    EXPECT_EQ(registry.GetCurrentPath(), std::string(ReaderKey) + "MainForm\\MainForm at 1280x1024\\");
    EXPECT_EQ(registry.ReadInteger("Left"), -12);
    EXPECT_EQ(registry.ReadBool("Maximized"), true);
    EXPECT_EQ(registry.ReadString("InfoPages"), "Pagé 1, \"two\"");
    EXPECT_FALSE(registry.ValueExists("Top"));
    EXPECT_EQ(registry.ReadInteger("Top"), std::nullopt);
    EXPECT_TRUE(registry.DeleteValue("Left"));
    EXPECT_FALSE(registry.ValueExists("Left"));
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeReadAsMissing) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    MFolder.Write("config/Dravono/Data Reader.ini", "[MainForm]\n"
                                                    "Left=abc\n"
                                                    "Top=12x\n"
                                                    "Width=99999999999\n"
                                                    "Height=\" 300 \"\n"
                                                    "Maximized=maybe\n"
                                                    "Flag=TRUE\n"
                                                    "List=a, b\n"
                                                    "Rect=@Rect(1 2 3 4)\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
    EXPECT_EQ(registry.ReadInteger("Left"), std::nullopt);
    EXPECT_EQ(registry.ReadInteger("Top"), std::nullopt);
    EXPECT_EQ(registry.ReadInteger("Width"), std::nullopt);
    EXPECT_EQ(registry.ReadInteger("Height"), 300);
    EXPECT_EQ(registry.ReadBool("Maximized"), std::nullopt);
    EXPECT_EQ(registry.ReadBool("Flag"), true);
    EXPECT_EQ(registry.ReadString("List"), std::nullopt);
    EXPECT_EQ(registry.ReadString("Rect"), std::nullopt);
    EXPECT_EQ(registry.ReadInteger("Rect"), std::nullopt);
}

TEST_F(SettingsTest, PathsThatNameNoApplicationAreRefused) {
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey("Software\\Dravono", true));
    EXPECT_FALSE(registry.OpenKey("", true));
    EXPECT_FALSE(registry.OpenKey("Hardware\\Dravono\\Data Reader", true));
    EXPECT_FALSE(registry.OpenKey("Software\\Dravono\\Data Reader\\a/b", true));
    EXPECT_THROW(registry.WriteInteger("Left", 1), ESettingsError);
    ASSERT_TRUE(registry.OpenKey(ReaderKey, true));
    EXPECT_THROW(registry.WriteInteger("a/b", 1), ESettingsError);
}

// What Qt's settings class writes reads back the same, and the other way
// round: names and values that need escaping, groups on several levels, a
// group called "General" and keys at the top.
TEST_F(SettingsTest, TheFileTextIsTheOneQtsSettingsClassReadsAndWrites) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Top", "plain"},
        {"Empty", ""},
        {"General/Odd", " lead and trail "},
        {"MainForm/InfoPages", "Pagé 1, \"two\""},
        {"MainForm/MainForm at 1024x768/Left", "-12"},
        {"Last Dir/Export DDI", "/data/Umfrage Köln – 日本語"},
        {"Last Dir/Last FileType Export", "a;b=c"},
        {"File History/H0", "@at the start"},
        {"File History/H1", "@@twice"},
        {"File History/H2", "back\\slash and \\"},
        {"File History/H3", "line\nbreak\ttab\x01"
                            "0 after a control"},
        {"Sonderzeichen ø/ü key", "ø"},
    };
    std::filesystem::create_directories(MFolder.Path("qt"));
    const QString qtFile = QString::fromStdString(MFolder.Path("qt/written.ini"));
    {
        QSettings qt(qtFile, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            qt.setValue(QString::fromStdString(key), QString::fromStdString(value));
    }
    std::string cause;
    const std::optional<TIniText> parsed = TIniText::Parse(TTempFolder::Read(qtFile.toStdString()), cause);
    ASSERT_TRUE(parsed) << cause;
    TIniText ours;
    for (const auto& [key, value] : values) {
        EXPECT_EQ(parsed->Text(key), value) << key;
        ours.SetText(key, value);
    }
    // Every line as Qt writes it (Qt sorts what it writes; the order of a file is kept here).
    std::istringstream qtLines(TTempFolder::Read(qtFile.toStdString()));
    const std::string formatted = ours.Format();
    for (std::string line; std::getline(qtLines, line);)
        EXPECT_NE(formatted.find(line + "\n"), std::string::npos) << line;
    MFolder.Write("qt/ours.ini", ours.Format());
    QSettings qt(QString::fromStdString(MFolder.Path("qt/ours.ini")), QSettings::IniFormat);
    EXPECT_EQ(qt.status(), QSettings::NoError);
    for (const auto& [key, value] : values)
        EXPECT_EQ(qt.value(QString::fromStdString(key)).toString().toStdString(), value) << key;
    EXPECT_EQ(ours.ChildKeys("File History").size(), 4u);
    EXPECT_TRUE(ours.HasKeysUnder("MainForm/MainForm at 1024x768"));
    EXPECT_FALSE(ours.HasKeysUnder("MainForm/MainForm at 800x600"));
}

// Settings that cannot be used read as none, at once: each is named once,
// with the file and the cause, and never written over.
TEST_F(SettingsTest, UnusableSettingsReadAsNoneAreNamedOnceAndStayAsTheyAre) {
    std::vector<std::string> reports;
    SetProblemReport([&](const std::string& text) { reports.push_back(text); });
    const std::string folder = "config/Dravono";
    for (const TUnusableSettings& c : UnusableSettings()) {
        SCOPED_TRACE(c.Name);
        if (c.Cause.empty())
            continue; // root reads anything
        TTempFolder temp;
        setenv("XDG_CONFIG_HOME", temp.Path("config").c_str(), 1);
        std::filesystem::create_directories(temp.Path(folder));
        const std::string file = SettingsFileName(ReaderKey);
        c.Make(temp, file);
        const auto before = [&] {
            struct stat info {};
            ::lstat(temp.Path(folder).c_str(), &info);
            std::string state = std::to_string(info.st_mode) + "/" + std::to_string(info.st_size);
            if (::lstat(file.c_str(), &info) == 0)
                state += "|" + std::to_string(info.st_mode) + "/" + std::to_string(info.st_size) + "/" +
                         std::to_string(info.st_ino) + "/" + std::to_string(info.st_mtim.tv_nsec);
            return state;
        };
        const std::string state = before();
        reports.clear();
        const TClock::time_point start = TClock::now();
        std::string saved = "not answered";
        {
            TRegistry registry;
            registry.SetOnSaved([&](const std::string& error) { saved = error; });
            ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", true));
            EXPECT_TRUE(registry.GetValueNames().empty());
            EXPECT_FALSE(registry.KeyExists(std::string(ReaderKey) + "MainForm"));
            registry.WriteInteger("Left", 5);
        }
        EXPECT_LT(Since(start).count(), TestBounds::HangMilliseconds) << "never waits for the file";
        ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
        const std::string named = "The settings could not be read from \"" + file + "\": " + c.Cause + ".";
        EXPECT_EQ(reports, std::vector<std::string>{named});
        EXPECT_EQ(saved, named) << "a file that could not be read is not written";
        EXPECT_EQ(before(), state) << "left as it was";
        std::error_code ignored;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all, ignored);
    }
    SetProblemReport(nullptr);
}

namespace {

// Set in the copy of the test program that plays another reader holding the
// lock: the configuration folder, what it does ("stop" or the milliseconds it
// holds the lock) and the file it writes "held" to once it has the lock.
const char* const HolderVariable = "DRAVONO_LOCK_HOLDER";

// Another reader in a process group of its own, in this PID namespace or in a
// new one (as in a container that shares the home folder), with a /proc of
// its own there or its parent's, where it is not the namespace's first
// process (which takes no stop signal of its own).
class THolder {
public:
    // Variables set for the holder beside those of the test.
    static inline std::vector<std::string> MoreVariables;
    // The program the holder runs, a copy of this one; empty for this one.
    static inline std::string Program;
    // The user (and group) ID the holder runs as, through setpriv; 0 for this process's.
    static inline uid_t User = 0;

    // IdThere: in a namespace of its own, the process ID the holder takes there.
    THolder(const std::string& config, const std::string& task, const std::string& held, bool ownNamespace,
            bool ownProc = false, pid_t idThere = 0) {
        const std::string self = Program.empty() ? std::filesystem::read_symlink("/proc/self/exe").string() : Program;
        const std::string filter = std::string("--gtest_filter=") +
                                   ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::vector<std::string> arguments;
        if (User != 0)
            arguments = {"/usr/bin/setpriv", "--reuid=" + std::to_string(User), "--regid=" + std::to_string(User),
                         "--clear-groups"};
        if (ownNamespace)
            for (const char* argument : {"/usr/bin/unshare", "--pid", "--fork"})
                arguments.push_back(argument);
        if (ownNamespace && ownProc)
            arguments.push_back("--mount-proc");
        // The namespace's first process is the shell: the holder, its child,
        // takes the ID after the one written to ns_last_pid.
        const std::string script =
            (idThere > 0 ? "echo " + std::to_string(idThere - 1) + " > /proc/sys/kernel/ns_last_pid; " : "") +
            "\"$@\"; exit $?";
        for (const std::string& argument : {std::string("/bin/sh"), std::string("-c"), script, std::string("sh")})
            arguments.push_back(argument);
        arguments.push_back(self);
        arguments.push_back(filter);
        std::vector<std::string> variables{std::string(HolderVariable) + "=" + config + "|" + task + "|" + held};
        variables.insert(variables.end(), MoreVariables.begin(), MoreVariables.end());
        // A holder that starts another passes on its task to it alone.
        for (char** variable = environ; *variable; ++variable)
            if (std::string(*variable).rfind(std::string(HolderVariable) + "=", 0) != 0)
                variables.push_back(*variable);
        std::vector<char*> argv, envp;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (::posix_spawn(&MPid, argv[0], nullptr, &attributes, argv.data(), envp.data()) != 0)
            MPid = 0;
        posix_spawnattr_destroy(&attributes);
    }
    ~THolder() {
        if (MPid > 0) {
            ::kill(-MPid, SIGKILL);
            ::waitpid(MPid, nullptr, 0);
        }
    }
    bool Started() const { return MPid > 0; }
    // The exit code once it has ended by itself, -1 otherwise.
    int Wait() {
        int status = 0;
        if (::waitpid(MPid, &status, 0) != MPid)
            return -1;
        MPid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t MPid = 0;
};

// Waits for the lock as a reader does, from a thread that may block.
std::unique_ptr<TSettingsLock> WaitFor(const std::string& keyPath) {
    TSettingsLockWait wait(keyPath);
    std::unique_ptr<TSettingsLock> lock;
    while (!(lock = wait.Try()))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return lock;
}

// Tells the test the holder's process ID, by a file that is there whole or not at all.
void Announce(const std::string& file) {
    std::ofstream(file + ".part") << ::getpid() << "\n";
    std::filesystem::rename(file + ".part", file);
}

// The process ID a holder announced.
pid_t Announced(const std::string& file) { return static_cast<pid_t>(std::atoi(TTempFolder::Read(file).c_str())); }

// The descriptor at which this process has File open; -1 where none has it.
int DescriptorOf(const std::string& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error).string() == file)
            return std::atoi(entry.path().filename().c_str());
    return -1;
}

bool WaitForFile(const std::string& file) {
    const TClock::time_point end = TClock::now() + TestBounds::HangBound(std::chrono::seconds(30));
    while (!std::filesystem::exists(file) && TClock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(file);
}

} // namespace

// A slow disk makes a reader hold the lock long (one write waits for the
// disk); the others wait for it, however many seconds that takes.
TEST_F(SettingsTest, ALockHolderAtWorkIsWaitedForLongerThanAStoppedOne) {
    auto holder = std::make_unique<TSettingsLock>(ReaderKey);
    ASSERT_TRUE(holder->IsHeld());
    // The lock belongs to the opened file, not to the process: a thread plays the other reader.
    bool held = false;
    std::chrono::milliseconds waited{};
    std::thread other([&] {
        const TClock::time_point start = TClock::now();
        held = WaitFor(ReaderKey)->IsHeld();
        waited = Since(start);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(TSettingsLock::StoppedMilliseconds + 500));
    holder.reset();
    other.join();
    EXPECT_TRUE(held);
    EXPECT_GE(waited.count(), TSettingsLock::StoppedMilliseconds);
}

// Submits Holder/Beside as a reader does; what its write answers once it
// has, shared with the answer, which a failed wait leaves for the next test.
std::shared_ptr<const std::string> SubmitBeside() {
    const auto saved = std::make_shared<std::string>("not answered");
    SubmitChange(
        std::string(ReaderKey) + "Holder", [](TIniText& settings) { settings.SetText("Holder/Beside", "1"); }, "",
        nullptr, [saved](const TWriteResult& result) { *saved = result.Error; });
    return saved;
}

// Writes MainForm/Left as the program ends (FinishWrites); what the write answered.
std::string WriteAtTheEnd() {
    std::string saved = "not answered";
    {
        TRegistry registry;
        registry.SetOnSaved([&](const std::string& error) { saved = error; });
        EXPECT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
        registry.WriteString("Left", "9");
    }
    FinishWrites();
    return saved;
}

// Plays the holder when the test program runs as one.
bool PlayHolder() {
    const char* holder = std::getenv(HolderVariable);
    if (!holder)
        return false;
    const std::string text = holder;
    const std::size_t first = text.find('|'), second = text.find('|', first + 1);
    setenv("XDG_CONFIG_HOME", text.substr(0, first).c_str(), 1);
    std::string task = text.substr(first + 1, second - first - 1);
    if (task.rfind("slow ", 0) == 0) {
        // "slow write:Name": each flush of the disk takes two seconds.
        SetSettingsWriteHook([](const char* step, const std::string&) {
            if (std::string(step) == "fsync")
                std::this_thread::sleep_for(std::chrono::seconds(2));
            return 0;
        });
        task.erase(0, 5);
    }
    if (task == "beside") {
        // A reader stopped with both locks in this one's PID namespace, and
        // this one writing beside it: the file then tells how long its write
        // took.
        const std::string stopped = text.substr(second + 1) + ".stopped";
        THolder holder(text.substr(0, first), "stop both", stopped, false);
        EXPECT_TRUE(holder.Started() && WaitForFile(stopped));
        const TClock::time_point start = TClock::now();
        SubmitChange(
            std::string(ReaderKey) + "Holder", [](TIniText& settings) { settings.SetText("Holder/Beside", "1"); }, "",
            nullptr, nullptr);
        EXPECT_TRUE(WaitForWrites(std::chrono::seconds(120)));
        std::ofstream(text.substr(second + 1) + ".part") << Since(start).count() << "\n";
        std::filesystem::rename(text.substr(second + 1) + ".part", text.substr(second + 1));
        return true;
    }
    if (task.rfind("write", 0) == 0) {
        // The settings writer takes the lock and writes, as a reader does
        // ("write:Name" writes Holder/Name).
        Announce(text.substr(second + 1));
        const std::string key = "Holder/" + (task == "write" ? std::string("Done") : task.substr(6));
        SubmitChange(
            std::string(ReaderKey) + "Holder", [key](TIniText& settings) { settings.SetText(key, "1"); }, "", nullptr,
            nullptr);
        EXPECT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(120))));
        return true;
    }
    if (task == "pause") {
        // A process of this program that stands stopped, holding nothing.
        Announce(text.substr(second + 1));
        ::raise(SIGSTOP);
        return true;
    }
    if (task == "qt settings") {
        // A program that writes Program/Kept through Qt's settings class:
        // it read the file when it opened it, and writes that copy with its
        // change under Qt's lock, for seconds on a slow disk (the preload).
        QSettings qt(QString::fromStdString(SettingsFileName(ReaderKey)), QSettings::IniFormat);
        qt.setValue("Program/Kept", 1);
        qt.sync();
        EXPECT_EQ(qt.status(), QSettings::NoError);
        return true;
    }
    if (task == "end in a write") {
        // A change whose write takes its first lock as the program's static
        // objects go: the test holds the readers' lock until the program
        // ends, after the objects made from here on are gone (in the reverse
        // order of their making), and the end waits for the entry.
        static const std::string* const announce = new std::string(text.substr(second + 1));
        static const std::string* const file = new std::string(SettingsFileName(ReaderKey));
        std::atexit([] {
            Announce(*announce);
            const TClock::time_point end = TClock::now() + TestBounds::HangBound(std::chrono::seconds(30));
            while (ReadSettingsFile(*file).Text.Text("Holder/AtEnd") != "1" && TClock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        InThisPidNamespace(::getpid());
        SubmitChange(
            std::string(ReaderKey) + "Holder", [](TIniText& settings) { settings.SetText("Holder/AtEnd", "1"); }, "",
            nullptr, nullptr);
        // Past the test's own end, which waits for the writes.
        std::exit(0);
    }
    if (task.rfind("qt hold ", 0) == 0) {
        // "qt hold <milliseconds>": a program that holds Qt's lock that long.
        QLockFile qtLock(QString::fromStdString(SettingsFileName(ReaderKey) + ".lock"));
        EXPECT_TRUE(qtLock.tryLock(0));
        Announce(text.substr(second + 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(task.substr(8))));
        return true;
    }
    if (task.rfind("qt many ", 0) == 0) {
        // "qt many <n>": a program with n files open before it takes Qt's
        // lock, which it holds until it is ended.
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        for (int i = std::stoi(task.substr(8)); i > 0; --i)
            if (::open("/dev/null", O_RDONLY) < 0)
                return true;
        QLockFile qtLock(QString::fromStdString(SettingsFileName(ReaderKey) + ".lock"));
        EXPECT_TRUE(qtLock.tryLock(0));
        Announce(text.substr(second + 1));
        ::pause();
        return true;
    }
    if (task.rfind("qt keep ", 0) == 0) {
        // "qt keep <how> <ms> <ms>": a program that takes Qt's lock and reads
        // the settings as Qt's settings class does, with a umask of 022 (a
        // lock file only its user may write), and then beside its lock:
        // - "move": after the first time, moves the lock's descriptor to
        //   11000 (the flock goes with it), holds on the second;
        // - "reopen": closes the lock's descriptor (letting go of the flock)
        //   at once, opens the file again after the first time, takes its
        //   flock again and holds on the second;
        // - "release": after the first time, closes the lock's descriptor and
        //   lives on with the lock file left until it is ended.
        // Then it puts in place what it read with Program/Kept, and lets go.
        std::istringstream words(task.substr(8));
        std::string how;
        long before = 0, after = 0;
        words >> how >> before >> after;
        ::umask(022);
        const std::string file = SettingsFileName(ReaderKey), lockFile = file + ".lock";
        QLockFile qtLock(QString::fromStdString(lockFile));
        EXPECT_TRUE(qtLock.tryLock(0));
        const std::string read = TTempFolder::Read(file);
        const int fd = DescriptorOf(lockFile);
        EXPECT_GE(fd, 0) << "the lock's descriptor";
        if (how == "reopen")
            ::close(fd);
        Announce(text.substr(second + 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(before));
        if (how == "release") {
            ::close(fd);
            for (;;)
                ::pause();
        }
        constexpr int moved = 11000;
        if (how == "move") {
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            EXPECT_EQ(::dup2(fd, moved), moved);
            ::close(fd);
        } else {
            const int again = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
            if (again != fd) {
                EXPECT_EQ(::dup2(again, fd), fd);
                ::close(again);
            }
            EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "its flock taken again";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(after));
        // Qt's lock closes the descriptor it took: the lock's goes back there.
        if (how == "move") {
            ::dup2(moved, fd);
            ::close(moved);
        }
        std::ofstream(file + ".kept") << read << "\n[Program]\nKept=1\n";
        std::filesystem::rename(file + ".kept", file);
        return true;
    }
    if (task == "judge and write") {
        // A reader beside a program that holds Qt's lock: how it judges the
        // program, how long its write waits and what it answers, and what
        // the end of the program says of a write made then, a line each.
        const std::string file = SettingsFileName(ReaderKey);
        const TQtLockHolder judged = QtLockHolderOf(file + ".lock");
        const TClock::time_point start = TClock::now();
        const std::shared_ptr<const std::string> saved = SubmitBeside();
        EXPECT_TRUE(WaitForWrites(std::chrono::seconds(120)));
        const long waited = Since(start).count();
        const std::string atEnd = WriteAtTheEnd();
        std::ofstream(text.substr(second + 1) + ".part") << (judged.Seen ? "seen" : "unseen") << "\n"
                                                         << (judged.Stopped ? "stopped" : "running") << "\n"
                                                         << waited << "\n"
                                                         << *saved << "\n"
                                                         << atEnd << "\n";
        std::filesystem::rename(text.substr(second + 1) + ".part", text.substr(second + 1));
        return true;
    }
    if (task == "take its ID again") {
        // In a PID namespace of its own, whose IDs this process chooses: a
        // program holds Qt's lock and is seen; it is killed, and another
        // process takes its ID before the next look, as while this reader
        // itself stood stopped. The lock file still names the ID.
        const std::string lockFile = SettingsFileName(ReaderKey) + ".lock";
        std::filesystem::create_directories(std::filesystem::path(lockFile).parent_path());
        for (const bool descriptors : {true, false}) {
            SCOPED_TRACE(descriptors ? "its descriptors read" : "its descriptors unread");
            SetHolderDescriptorsRead(descriptors);
            int ready[2];
            EXPECT_EQ(::pipe2(ready, O_CLOEXEC), 0);
            const pid_t program = ::fork();
            if (program == 0) {
                QLockFile qtLock(QString::fromStdString(lockFile));
                const char held = qtLock.tryLock(0) ? '1' : '0';
                (void)!::write(ready[1], &held, 1);
                ::pause();
                std::_Exit(0);
            }
            ::close(ready[1]);
            char held = '0';
            EXPECT_TRUE(program > 0 && ::read(ready[0], &held, 1) == 1 && held == '1') << "the program took the lock";
            ::close(ready[0]);
            EXPECT_TRUE(QtLockHolderOf(lockFile).Seen);
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
            std::ofstream("/proc/sys/kernel/ns_last_pid") << program - 1 << std::flush;
            pid_t other = 0;
            const char* const argv[] = {"/bin/sleep", "600", nullptr};
            EXPECT_EQ(::posix_spawn(&other, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
            EXPECT_EQ(other, program) << "the next process took the program's ID";
            const TQtLockHolder judged = QtLockHolderOf(lockFile);
            EXPECT_EQ(judged.Pid, program);
            EXPECT_FALSE(judged.Seen) << "another process with the holder's ID";
            ::kill(other, SIGKILL);
            ::waitpid(other, nullptr, 0);
            std::filesystem::remove(lockFile);
        }
        SetHolderDescriptorsRead(true);
        return true;
    }
    // "stop qt": a program stopped while it holds the lock of Qt's settings class alone.
    const std::unique_ptr<TSettingsLock> lock = task == "stop qt" ? nullptr : WaitFor(ReaderKey);
    EXPECT_TRUE(!lock || lock->IsHeld());
    // "stop both": stopped in the middle of a write, with the lock of Qt's
    // settings class too, which it says it holds, as a reader does.
    QLockFile qtLock(QString::fromStdString(SettingsFileName(ReaderKey) + ".lock"));
    if (task == "stop both" || task == "stop qt") {
        EXPECT_TRUE(qtLock.tryLock(0));
    }
    if (lock && task == "stop both")
        lock->SetHoldingProgramLock(true);
    Announce(text.substr(second + 1));
    if (task == "stop" || task == "stop both" || task == "stop qt")
        ::raise(SIGSTOP);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(task)));
    return true;
}

// A stopped reader never lets go: the others go on without the lock after a
// short while, told by its process's state where they see it, and by its
// beat standing still for ten beats from another PID namespace, where its
// process ID means nothing. One at work is waited for.
TEST_F(SettingsTest, AHolderIsToldStoppedByItsStateHereAndByItsBeatFromAnotherPidNamespace) {
    if (PlayHolder())
        return;
    const bool canUnshare = RunCommandLine("/usr/bin/unshare --pid --fork true").ExitCode == 0;
    // Long enough that a waiter who took it for stopped would have given up.
    const int atWork = TSettingsLock::StillMilliseconds + 2000;
    for (const bool ownNamespace : {false, true}) {
        if (ownNamespace && !canUnshare) {
            ADD_FAILURE() << "no PID namespace of its own here";
            continue;
        }
        for (const bool stopped : {true, false}) {
            SCOPED_TRACE(std::string(ownNamespace ? "own PID namespace, " : "this PID namespace, ") +
                         (stopped ? "stopped" : "at work"));
            const std::string held =
                MFolder.Path(std::string("held-") + (ownNamespace ? "ns" : "here") + (stopped ? "-stopped" : "-work"));
            THolder holder(MFolder.Path("config"), stopped ? "stop" : std::to_string(atWork), held, ownNamespace);
            ASSERT_TRUE(holder.Started());
            ASSERT_TRUE(WaitForFile(held));
            const TClock::time_point start = TClock::now();
            const std::unique_ptr<TSettingsLock> lock = WaitFor(ReaderKey);
            const std::chrono::milliseconds waited = Since(start);
            if (stopped) {
                EXPECT_EQ(lock->State(), TSettingsLock::TState::Unguarded);
                EXPECT_GE(waited.count(),
                          ownNamespace ? TSettingsLock::StillMilliseconds : TSettingsLock::StoppedMilliseconds);
                EXPECT_LT(waited.count(), TSettingsLock::WaitMilliseconds / 2);
            } else {
                EXPECT_TRUE(lock->IsHeld()) << "waited " << waited.count() << " ms";
                EXPECT_EQ(holder.Wait(), 0);
            }
        }
    }
}

namespace {

bool CanUnshare(bool ownProc) {
    return RunCommandLine(std::string("/usr/bin/unshare --pid --fork ") + (ownProc ? "--mount-proc " : "") + "true")
               .ExitCode == 0;
}

} // namespace

// A reader stopped with both locks, or a program stopped with Qt's lock, in a
// PID namespace of its own (a container that shares the settings folder),
// with a /proc of its own or its parent's: the process IDs it shows name
// other processes here (or, without a /proc of its own, there), so it is
// unseen, and a write beside it goes on by the table's rows for unseen
// holders (a reader's beat still for 5 s, and its Qt lock with it; a program
// after 10 s) instead of waiting the 60 s that a running holder is waited
// for. Beside: the writer is in that namespace too, without a /proc of its own.
TEST_F(SettingsTest, AHolderStoppedInAPidNamespaceOfItsOwnIsUnseenAndGivenUpOnByTheTable) {
    if (PlayHolder())
        return;
    if (!CanUnshare(false) || !CanUnshare(true))
        GTEST_SKIP() << "no PID namespace of its own here";
    const struct {
        // "stop both": a reader; "stop qt": a program; "beside": see above.
        const char* Task;
        bool OwnProc;
    } cases[] = {{"stop both", true}, {"stop both", false}, {"stop qt", true}, {"stop qt", false}, {"beside", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Task) + (c.OwnProc ? ", a /proc of its own" : ", its parent's /proc"));
        std::filesystem::create_directories(MFolder.Path("config/Dravono"));
        MFolder.Write("config/Dravono/Data Reader.ini", "[MainForm]\nTop=3\n");
        const std::string held = MFolder.Path("held");
        std::filesystem::remove(held);
        THolder holder(MFolder.Path("config"), c.Task, held, true, c.OwnProc);
        ASSERT_TRUE(holder.Started());
        long waited = 0;
        if (std::string(c.Task) == "beside") {
            EXPECT_EQ(holder.Wait(), 0);
            waited = std::atol(TTempFolder::Read(held).c_str());
        } else {
            ASSERT_TRUE(WaitForFile(held));
            const TClock::time_point start = TClock::now();
            SubmitChange(
                std::string(ReaderKey) + "Holder", [](TIniText& settings) { settings.SetText("Holder/Beside", "1"); },
                "", nullptr, nullptr);
            ASSERT_TRUE(WaitForWrites(std::chrono::seconds(120)));
            waited = Since(start).count();
        }
        // A waiter that takes such a holder for a running one waits the 60 s whole.
        EXPECT_LT(waited, TSettingsLock::WaitMilliseconds);
        const TSettingsRead read = ReadSettingsFile(IniFile());
        EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
        EXPECT_EQ(read.Text.Text("Holder/Beside"), "1");
        std::filesystem::remove(IniFile());
        std::filesystem::remove(IniFile() + ".lock");
    }
}

namespace {

// Whether a PID namespace of its own can be told the ID its next process takes.
bool CanChooseIdsThere() {
    return RunCommandLine("/usr/bin/unshare --pid --fork sh -c 'echo 99 > /proc/sys/kernel/ns_last_pid'").ExitCode == 0;
}

// A link to this program named as it is, in a folder of its own: a program
// whose file a test may rename or replace.
std::string LinkedProgram(const std::string& folder) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/" + self.filename().string();
    std::error_code notLinked;
    std::filesystem::create_hard_link(self, program, notLinked);
    if (notLinked)
        std::filesystem::copy_file(self, program);
    return program;
}

} // namespace

// A program in a PID namespace of its own (a container that shares the
// settings folder), with a /proc of its own there or its parent's, writes
// through Qt's settings class, holding its lock for seconds on a slow disk,
// and its ID there is that of a stopped process of the same program here.
// Its lock file names that ID, but another process holds the file's flock:
// the program is unseen, waited for by the table's 10 s instead of given up
// on as a stopped one after 3 s, and the copy it read before, which it puts
// in place at the end of its write, keeps no entry from being lost.
TEST_F(SettingsTest, AProgramInAPidNamespaceWhoseIdNamesAStoppedOneHereIsWaitedForAndLosesNothing) {
    if (PlayHolder())
        return;
    if (!CanUnshare(false) || !CanUnshare(true) || !CanChooseIdsThere())
        GTEST_SKIP() << "no PID namespace of its own here, or none whose IDs can be chosen";
    THolder paused(MFolder.Path("config"), "pause", MFolder.Path("paused"), false);
    ASSERT_TRUE(paused.Started());
    ASSERT_TRUE(WaitForFile(MFolder.Path("paused")));
    const pid_t id = Announced(MFolder.Path("paused"));
    ASSERT_TRUE(StopsWithin(id, TestBounds::HangMilliseconds));
    // Each write and flush takes 2 s: Qt's lock is held 6 s once its file
    // names its holder (the file's flush, the settings' write and flush),
    // between how long a stopped program and an unseen one are waited for.
    for (const bool ownProc : {true, false}) {
        SCOPED_TRACE(ownProc ? "a /proc of its own" : "its parent's /proc");
        std::filesystem::create_directories(MFolder.Path("config/Dravono"));
        MFolder.Write("config/Dravono/Data Reader.ini", "[MainForm]\nTop=3\n");
        const std::string lockFile = IniFile() + ".lock";
        THolder::MoreVariables = {"LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM, "DRAVONO_SLOW_DISK_MS=2000"};
        THolder program(MFolder.Path("config"), "qt settings", MFolder.Path("unused"), true, ownProc, id);
        THolder::MoreVariables.clear();
        ASSERT_TRUE(program.Started());
        const TClock::time_point writing = TClock::now();
        while (QtLockHolderOf(lockFile).Pid != id && Since(writing).count() < TestBounds::HangMilliseconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const TQtLockHolder holder = QtLockHolderOf(lockFile);
        ASSERT_EQ(holder.Pid, id) << "its ID there";
        EXPECT_FALSE(holder.Seen);
        SubmitChange(
            std::string(ReaderKey) + "Holder", [](TIniText& settings) { settings.SetText("Holder/Beside", "1"); }, "",
            nullptr, nullptr);
        ASSERT_TRUE(WaitForWrites(std::chrono::seconds(120)));
        EXPECT_EQ(program.Wait(), 0);
        const TSettingsRead read = ReadSettingsFile(IniFile());
        EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
        EXPECT_EQ(read.Text.Text("Program/Kept"), "1");
        EXPECT_EQ(read.Text.Text("Holder/Beside"), "1");
        std::filesystem::remove(IniFile());
    }
}

// A program whose file was replaced since it started (a package upgrade)
// shows it as "... (deleted)": it is still the program its lock file names,
// and is judged by its state, running or stopped, as Qt judges it.
TEST_F(SettingsTest, AProgramWhoseFileWasReplacedIsJudgedByItsState) {
    if (PlayHolder())
        return;
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    const std::string program = LinkedProgram(MFolder.Path("bin"));
    THolder::Program = program;
    THolder holder(MFolder.Path("config"), "qt hold 600000", MFolder.Path("held"), false);
    THolder::Program.clear();
    ASSERT_TRUE(holder.Started());
    ASSERT_TRUE(WaitForFile(MFolder.Path("held")));
    const pid_t pid = Announced(MFolder.Path("held"));
    MFolder.Write("bin/newer", "a newer program");
    std::filesystem::rename(MFolder.Path("bin/newer"), program);
    const std::string running = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe").string();
    ASSERT_EQ(running, program + " (deleted)");
    const std::string lockFile = IniFile() + ".lock";
    TQtLockHolder judged = QtLockHolderOf(lockFile);
    EXPECT_EQ(judged.Pid, pid);
    EXPECT_TRUE(judged.Seen);
    EXPECT_FALSE(judged.Stopped);
    ::kill(pid, SIGSTOP);
    ASSERT_TRUE(StopsWithin(pid, TestBounds::HangMilliseconds));
    judged = QtLockHolderOf(lockFile);
    EXPECT_TRUE(judged.Seen);
    EXPECT_TRUE(judged.Stopped);
}

namespace {

// A folder seen through a FUSE file system that forwards its locks to its
// server (bindfs), as network and cluster file systems mounted through FUSE
// do: /proc/locks lists no flock of a file there. Unmounted at the end, also
// after a failure, lazily where a process still uses it.
class TLockForwardingMount {
public:
    // OtherUsers: users other than this process's may use it too.
    explicit TLockForwardingMount(const std::string& folder, bool otherUsers = false) : MPath(folder + "/mounted") {
        std::filesystem::create_directories(folder + "/source");
        std::filesystem::create_directories(MPath);
        const TCommandRun run = RunCommandLine("bindfs --multithreaded --enable-lock-forwarding " +
                                               std::string(otherUsers ? "-o allow_other " : "") +
                                               ShellQuoted(folder + "/source") + " " + ShellQuoted(MPath));
        struct stat mounted {};
        struct stat parent {};
        MMounted = run.ExitCode == 0 && ::stat(MPath.c_str(), &mounted) == 0 && ::stat(folder.c_str(), &parent) == 0 &&
                   mounted.st_dev != parent.st_dev;
        if (!MMounted)
            MWhy = "FUSE cannot mount here: " + (std::filesystem::exists("/dev/fuse") ? run.Out : "no /dev/fuse");
    }
    ~TLockForwardingMount() {
        const std::string path = ShellQuoted(MPath);
        if (MMounted)
            RunCommandLine("fusermount3 -u " + path + " || fusermount -u " + path + " || umount -l " + path);
    }
    bool Mounted() const { return MMounted; }
    const std::string& Why() const { return MWhy; }
    const std::string& Path() const { return MPath; }

private:
    std::string MPath, MWhy;
    bool MMounted = false;
};

// Makes Qt's lock file name another process as its holder, in place: the
// holder keeps its flock of the file.
void NameInLockFile(const std::string& lockFile, pid_t pid) {
    const std::string text = TTempFolder::Read(lockFile);
    std::ofstream(lockFile, std::ios::in | std::ios::out | std::ios::trunc)
        << pid << text.substr(std::min(text.find('\n'), text.size()));
}

// Names a file anew, as a file system that dropped its name and looked it
// up again: a process that had it open shows the name it opened as deleted.
void NameAgain(const std::string& file) {
    std::filesystem::create_hard_link(file, file + ".again");
    std::filesystem::remove(file);
    std::filesystem::create_hard_link(file + ".again", file);
    std::filesystem::remove(file + ".again");
}

// Whether a descriptor of Pid shows File as deleted.
bool ShowsDeleted(pid_t pid, const std::string& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error).string() == file + " (deleted)")
            return true;
    return false;
}

} // namespace

// Qt's lock is held by the process its file names where that process has the
// file open for writing (where its descriptors can be read), else where it
// holds the file's flock as /proc/locks shows it, else, where /proc/locks
// lists no flock of the file (a FUSE file system that forwards locks), where
// it runs the program the file names. A holder shown by its descriptors or
// its flock is the holder after its program file was renamed, and after the
// file system dropped the name it opened and named the file again (its
// descriptor then shows that name deleted); a process the file names that
// holds nothing is not, where they can tell.
TEST_F(SettingsTest, QtsLockIsHeldByTheProcessThatHasItOpenOrHoldsItsFlockElseRunsItsProgram) {
    if (PlayHolder())
        return;
    TLockForwardingMount mount(MFolder.Path("fuse"));
    int round = 0;
    for (const bool fuse : {false, true}) {
        if (fuse && !mount.Mounted())
            GTEST_SKIP() << mount.Why();
        for (const bool descriptors : {true, false}) {
            SCOPED_TRACE(std::string(fuse ? "on a FUSE mount that forwards locks" : "on a local file system") +
                         (descriptors ? "" : ", the holder's descriptors unread"));
            const std::string folder = (fuse ? mount.Path() : MFolder.Path("local")) + "/" + std::to_string(++round);
            std::filesystem::create_directories(folder + "/config/Dravono");
            const std::string program = LinkedProgram(MFolder.Path("bin-" + std::to_string(round)));
            THolder::Program = program;
            THolder holder(folder + "/config", "qt hold 600000", folder + "/held", false);
            THolder::Program.clear();
            ASSERT_TRUE(holder.Started());
            ASSERT_TRUE(WaitForFile(folder + "/held"));
            const pid_t pid = Announced(folder + "/held");
            const std::string lockFile = folder + "/config/Dravono/Data Reader.ini.lock";
            SetHolderDescriptorsRead(descriptors);
            // Whether its descriptors or its flock show who holds the lock.
            const bool shown = descriptors || !fuse;
            const auto expect = [&](const char* step, pid_t named, bool seen, bool stopped) {
                const TQtLockHolder judged = QtLockHolderOf(lockFile);
                EXPECT_EQ(judged.Pid, named) << step;
                EXPECT_EQ(judged.Seen, seen) << step;
                EXPECT_EQ(judged.Stopped, stopped) << step;
            };
            expect("running", pid, true, false);
            NameAgain(lockFile);
            ASSERT_TRUE(ShowsDeleted(pid, lockFile));
            expect("its lock file named again", pid, true, false);
            std::filesystem::rename(program, program + "-old");
            expect("renamed", pid, shown, false);
            ::kill(pid, SIGSTOP);
            ASSERT_TRUE(StopsWithin(pid, TestBounds::HangMilliseconds));
            expect("renamed and stopped", pid, shown, shown);
            ::kill(pid, SIGCONT);
            // This process: it runs the program the file names, and only reads the file.
            NameInLockFile(lockFile, ::getpid());
            expect("naming a process that holds nothing", ::getpid(), !shown, false);
        }
    }
}

// A holder's descriptor that cannot be asked what file it shows for another
// cause than its closing (a file system that no longer answers, a process
// whose descriptors this one may not read) tells nothing, and the flock that
// /proc/locks lists decides: the holder is still seen. One closed sends the
// look to all the holder's descriptors: where each says it is closed, the
// holder has no descriptor of the file and holds not, though its flock is held.
TEST_F(SettingsTest, AHoldersDescriptorThatCannotBeAskedLeavesTheVerdictToItsFlock) {
    if (PlayHolder())
        return;
    const std::string folder = MFolder.Path("local");
    std::filesystem::create_directories(folder + "/config/Dravono");
    THolder holder(folder + "/config", "qt hold 600000", folder + "/held", false);
    ASSERT_TRUE(holder.Started());
    ASSERT_TRUE(WaitForFile(folder + "/held"));
    const std::string lockFile = folder + "/config/Dravono/Data Reader.ini.lock";
    ASSERT_TRUE(QtLockHolderOf(lockFile).Seen) << "its descriptor found";
    static int failure = 0;
    const TDescriptorStat failing = [](const char*, struct stat*) {
        errno = failure;
        return -1;
    };
    const struct {
        int Error;
        bool Seen;
    } cases[] = {{EIO, true}, {EACCES, true}, {ENOTCONN, true}, {ENOENT, false}};
    for (const auto& c : cases) {
        failure = c.Error;
        SetHolderDescriptorStat(failing);
        EXPECT_EQ(QtLockHolderOf(lockFile).Seen, c.Seen) << std::strerror(c.Error);
        SetHolderDescriptorStat(nullptr);
    }
    EXPECT_TRUE(QtLockHolderOf(lockFile).Seen);
}

// A program writing through Qt's settings class holds its lock for 15 s (a
// slow disk), longer than a program the reader cannot see is waited for,
// where only its descriptors, its flock or its program show it: on a FUSE
// file system that forwards locks, or after its program file was renamed.
// The reader waits for it, and the copy that the program read, put in place
// at the end of its write, keeps the reader's entry.
TEST_F(SettingsTest, AProgramWritingWhereOnlyItsDescriptorsFlockOrProgramShowItIsWaitedForAndLosesNothing) {
    if (PlayHolder())
        return;
    TLockForwardingMount mount(MFolder.Path("fuse"));
    const struct {
        const char* Case;
        bool Fuse, Descriptors, Renamed;
    } cases[] = {
        {"its program file renamed", false, true, true},
        {"its program file renamed, its descriptors unread", false, false, true},
        {"on a FUSE mount that forwards locks", true, true, false},
        {"on a FUSE mount, its descriptors unread", true, false, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        if (c.Fuse && !mount.Mounted())
            GTEST_SKIP() << mount.Why();
        SCOPED_TRACE(c.Case);
        const std::string folder = (c.Fuse ? mount.Path() : MFolder.Path("local")) + "/" + std::to_string(++round);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        std::filesystem::create_directories(folder + "/config/Dravono");
        const std::string file = folder + "/config/Dravono/Data Reader.ini";
        std::ofstream(file) << "[MainForm]\nTop=3\n";
        const std::string program = LinkedProgram(MFolder.Path("bin-" + std::to_string(round)));
        THolder::Program = program;
        THolder::MoreVariables = {"LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM, "DRAVONO_SLOW_DISK_MS=5000"};
        THolder writer(folder + "/config", "qt settings", folder + "/unused", false);
        THolder::MoreVariables.clear();
        THolder::Program.clear();
        ASSERT_TRUE(writer.Started());
        const TClock::time_point start = TClock::now();
        while (QtLockHolderOf(file + ".lock").Pid == 0 && Since(start).count() < TestBounds::HangMilliseconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_NE(QtLockHolderOf(file + ".lock").Pid, 0) << "the program took Qt's lock";
        if (c.Renamed)
            std::filesystem::rename(program, program + "-old");
        SetHolderDescriptorsRead(c.Descriptors);
        const TClock::time_point submitted = TClock::now();
        const std::shared_ptr<const std::string> saved = SubmitBeside();
        ASSERT_TRUE(WaitForWrites(std::chrono::seconds(120)));
        const long waited = Since(submitted).count();
        EXPECT_EQ(*saved, "");
        EXPECT_EQ(writer.Wait(), 0);
        SCOPED_TRACE("the reader's write answered " + std::to_string(waited) +
                     " ms after its change, the program ended " + std::to_string(Since(submitted).count()) +
                     " ms after it");
        const TSettingsRead read = ReadSettingsFile(file);
        EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
        EXPECT_EQ(read.Text.Text("Program/Kept"), "1");
        EXPECT_EQ(read.Text.Text("Holder/Beside"), "1");
        SetHolderDescriptorsRead(true);
    }
}

// On a FUSE file system that forwards locks, a program stopped while it
// holds Qt's lock is given up on as stopped, not waited for as one the
// reader cannot see: an ordinary write goes on after 3 s, and one at the end
// names it stopped.
TEST_F(SettingsTest, OnAFileSystemThatForwardsLocksAStoppedProgramIsGivenUpOnAsStopped) {
    if (PlayHolder())
        return;
    TLockForwardingMount mount(MFolder.Path("fuse"));
    if (!mount.Mounted())
        GTEST_SKIP() << mount.Why();
    int round = 0;
    for (const bool descriptors : {true, false}) {
        SCOPED_TRACE(descriptors ? "its descriptors read" : "its descriptors unread");
        const std::string folder = mount.Path() + "/" + std::to_string(++round);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        std::filesystem::create_directories(folder + "/config/Dravono");
        const std::string file = folder + "/config/Dravono/Data Reader.ini";
        std::ofstream(file) << "[MainForm]\nTop=3\n";
        THolder program(folder + "/config", "stop qt", folder + "/held", false);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitForFile(folder + "/held"));
        ASSERT_TRUE(StopsWithin(Announced(folder + "/held"), TestBounds::HangMilliseconds));
        SetHolderDescriptorsRead(descriptors);
        const TClock::time_point start = TClock::now();
        SubmitChange(
            std::string(ReaderKey) + "Holder", [](TIniText& settings) { settings.SetText("Holder/Beside", "1"); }, "",
            nullptr, nullptr);
        ASSERT_TRUE(WaitForWrites(std::chrono::seconds(120)));
        EXPECT_GE(Since(start).count(), TSettingsLock::StoppedMilliseconds);
        EXPECT_EQ(WriteAtTheEnd(), "Another program stopped while it was writing the settings (it holds \"" + file + ".lock\").");
        const TSettingsRead read = ReadSettingsFile(file);
        EXPECT_EQ(read.Text.Text("Holder/Beside"), "1");
        SetHolderDescriptorsRead(true);
    }
}

// A program with 10,000 files, sockets or pipes open before it takes Qt's
// lock: its descriptors are read once for the lock file and the process, and
// each later look reads just the one that showed the file while it shows it
// (a test below has one moved), whether the program runs or stands stopped,
// so that a look costs the same as beside a holder of few
// (bench/SettingsLockBench.cpp times it). Killed, it is no holder, though its
// lock file stays.
TEST_F(SettingsTest, AProgramWithManyFilesOpenIsJudgedByTheOneDescriptorThatShowsItsLockFile) {
    if (PlayHolder())
        return;
    constexpr int others = 10000;
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < others + 100)
        GTEST_SKIP() << "a process may open only " << limit.rlim_max << " files here";
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    THolder program(MFolder.Path("config"), "qt many " + std::to_string(others), MFolder.Path("held"), false);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(WaitForFile(MFolder.Path("held")));
    const pid_t pid = Announced(MFolder.Path("held"));
    const std::string lockFile = IniFile() + ".lock";
    const auto expect = [&](const char* step, bool seen, bool stopped) {
        const TQtLockHolder judged = QtLockHolderOf(lockFile);
        EXPECT_EQ(judged.Pid, pid) << step;
        EXPECT_EQ(judged.Seen, seen) << step;
        EXPECT_EQ(judged.Stopped, stopped) << step;
    };
    const std::uint64_t before = HolderDescriptorLinksRead();
    expect("the first look", true, false);
    const std::uint64_t first = HolderDescriptorLinksRead() - before;
    EXPECT_GT(first, static_cast<std::uint64_t>(others)) << "the lock file stands after the others";
    for (int look = 0; look < 20; ++look)
        expect("running", true, false);
    ::kill(pid, SIGSTOP);
    ASSERT_TRUE(StopsWithin(pid, TestBounds::HangMilliseconds));
    expect("stopped", true, true);
    EXPECT_EQ(HolderDescriptorLinksRead() - before, first) << "later looks read no descriptor's link";
    ::kill(pid, SIGKILL);
    const TClock::time_point killed = TClock::now();
    while (ProcessStateOf(pid) != TProcessState::None && Since(killed).count() < TestBounds::HangMilliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(std::filesystem::exists(lockFile));
    expect("killed", false, false);
}

namespace {

// The user and group IDs that play another user's program, and the reader
// beside it.
constexpr uid_t ProgramUser = 65534, ReaderUser = 4242;

// Why this test process cannot run this program as those users with the
// folder given (which both must write); empty where it can.
std::string WhyNoOtherUsers(const std::string& folder) {
    if (::geteuid() != 0)
        return "only root runs a program as another user here (through setpriv)";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const uid_t user : {ProgramUser, ReaderUser}) {
        const std::string as = std::to_string(user);
        const TCommandRun run = RunCommandLine("/usr/bin/setpriv --reuid=" + as + " --regid=" + as +
                                               " --clear-groups /bin/sh -c " +
                                               ShellQuoted("test -x " + ShellQuoted(self) + " && test -w " +
                                                           ShellQuoted(folder) + " && test -x " + ShellQuoted(folder)));
        if (run.ExitCode != 0)
            return "user " + as + " cannot run " + self + " or write " + folder + " here: " + run.Out;
    }
    return "";
}

} // namespace

// A program writing through Qt's settings class as another user, in a
// settings folder both may write, beside a reader whose user may not read
// the program's descriptors, program file or PID namespace's link: the
// reader sees it by its status and the flock that /proc/locks lists, which
// anyone may read. One that holds the lock for 12 s or more after the reader
// comes (three writes of 6 s, the first under way), longer than a program the
// reader cannot see is waited for, is waited for and loses no entry of the
// reader's; one stopped with the lock is given up on after the table's 3 s,
// and named stopped at the end.
TEST_F(SettingsTest, AnotherUsersProgramIsSeenByItsFlockWaitedForAndToldStopped) {
    if (PlayHolder())
        return;
    const std::string folder = MFolder.Path("shared");
    std::filesystem::create_directories(folder + "/config/Dravono");
    for (const std::string& path : {MFolder.Path("."), folder, folder + "/config", folder + "/config/Dravono"})
        ::chmod(path.c_str(), path == MFolder.Path(".") ? 0755 : 0777);
    if (const std::string why = WhyNoOtherUsers(folder); !why.empty())
        GTEST_SKIP() << why;
    const std::string file = folder + "/config/Dravono/Data Reader.ini";
    const struct {
        const char* Task;
        bool Stopped;
    } cases[] = {{"qt settings", false}, {"stop qt", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Task);
        std::ofstream(file) << "[MainForm]\nTop=3\n";
        ::chmod(file.c_str(), 0666);
        THolder::User = ProgramUser;
        if (!c.Stopped)
            THolder::MoreVariables = {"LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM, "DRAVONO_SLOW_DISK_MS=6000"};
        THolder program(folder + "/config", c.Task, folder + "/held", false);
        THolder::MoreVariables.clear();
        THolder::User = 0;
        ASSERT_TRUE(program.Started());
        const TClock::time_point start = TClock::now();
        while (QtLockHolderOf(file + ".lock").Pid == 0 && Since(start).count() < TestBounds::HangMilliseconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_NE(QtLockHolderOf(file + ".lock").Pid, 0) << "the program took Qt's lock";
        if (c.Stopped) {
            ASSERT_TRUE(WaitForFile(folder + "/held"));
            ASSERT_TRUE(StopsWithin(Announced(folder + "/held"), TestBounds::HangMilliseconds));
        }
        THolder::User = ReaderUser;
        THolder reader(folder + "/config", "judge and write", folder + "/judged", false);
        THolder::User = 0;
        ASSERT_TRUE(reader.Started());
        EXPECT_EQ(reader.Wait(), 0);
        std::istringstream judged(TTempFolder::Read(folder + "/judged"));
        std::string seen, state, waited, saved, atEnd;
        for (std::string* line : {&seen, &state, &waited, &saved, &atEnd})
            std::getline(judged, *line);
        EXPECT_EQ(seen, "seen");
        EXPECT_EQ(state, c.Stopped ? "stopped" : "running");
        EXPECT_EQ(saved, "");
        EXPECT_EQ(atEnd, c.Stopped ? "Another program stopped while it was writing the settings (it holds \"" +
                                         file + ".lock\")."
                                   : "");
        if (c.Stopped) {
            EXPECT_GE(std::atol(waited.c_str()), TSettingsLock::StoppedMilliseconds);
        } else {
            EXPECT_EQ(program.Wait(), 0);
        }
        const TSettingsRead read = ReadSettingsFile(file);
        EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
        EXPECT_EQ(read.Text.Text("Holder/Beside"), "1");
        if (!c.Stopped) {
            EXPECT_EQ(read.Text.Text("MainForm/Left"), "9");
            EXPECT_EQ(read.Text.Text("Program/Kept"), "1");
        }
        for (const char* name : {"/held", "/judged"})
            std::filesystem::remove(folder + name);
        std::filesystem::remove(file + ".lock");
    }
}

namespace {

// A holder of Qt's lock beside a reader that writes, each a process of its
// own: what the holder does, as whom they run and where, and what comes of it.
struct TQtHolderCase {
    // The holder's task (see PlayHolder).
    const char* Task;
    enum TOutcome {
        // It holds on until it puts its copy in place: the reader waits.
        Live,
        // It lets go of the flock and lives on with the file left: the reader
        // gives it up as unseen, after the table's 10 s.
        LetGo,
        // It stops with the lock: the reader gives it up as stopped, after 3 s.
        Stopped,
    } Outcome;
    // The holder runs as ProgramUser and the reader as ReaderUser, else both as this process's.
    bool OtherUsers;
    // On a FUSE file system that forwards locks (bindfs), else on local disk.
    bool Fuse;
};

// Plays the case in a folder of that name in a test's temporary folder: the
// holder takes Qt's lock, then the reader judges it, writes Holder/Beside
// beside it and MainForm/Left as it ends; what comes of it, as the case's
// outcome says.
void PlayHolderCase(const TTempFolder& temp, const std::string& name, const TQtHolderCase& c) {
    std::optional<TLockForwardingMount> mount;
    if (c.Fuse) {
        mount.emplace(temp.Path(name), c.OtherUsers);
        if (!mount->Mounted())
            GTEST_SKIP() << mount->Why();
    }
    const std::string folder = c.Fuse ? mount->Path() : temp.Path(name);
    std::filesystem::create_directories(folder + "/config/Dravono");
    for (const std::string& path : {temp.Path("."), folder, folder + "/config", folder + "/config/Dravono"})
        ::chmod(path.c_str(), path == temp.Path(".") ? 0755 : 0777);
    if (const std::string why = c.OtherUsers ? WhyNoOtherUsers(folder) : ""; !why.empty())
        GTEST_SKIP() << why;
    const std::string file = folder + "/config/Dravono/Data Reader.ini";
    std::ofstream(file) << "[MainForm]\nTop=3\n";
    ::chmod(file.c_str(), 0666);
    const bool qtSettings = std::string(c.Task) == "qt settings";
    THolder::User = c.OtherUsers ? ProgramUser : 0;
    // Three writes of 6 s: it holds Qt's lock 12 s or more after the reader comes.
    if (qtSettings)
        THolder::MoreVariables = {"LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM, "DRAVONO_SLOW_DISK_MS=6000"};
    THolder program(folder + "/config", c.Task, folder + "/held", false);
    THolder::MoreVariables.clear();
    THolder::User = 0;
    ASSERT_TRUE(program.Started());
    if (qtSettings) {
        const TClock::time_point start = TClock::now();
        while (QtLockHolderOf(file + ".lock").Pid == 0 && Since(start).count() < TestBounds::HangMilliseconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_NE(QtLockHolderOf(file + ".lock").Pid, 0) << "the program took Qt's lock";
    } else {
        ASSERT_TRUE(WaitForFile(folder + "/held"));
    }
    if (c.Outcome == TQtHolderCase::Stopped) {
        ASSERT_TRUE(StopsWithin(Announced(folder + "/held"), TestBounds::HangMilliseconds));
    }
    THolder::User = c.OtherUsers ? ReaderUser : 0;
    THolder reader(folder + "/config", "judge and write", folder + "/judged", false);
    THolder::User = 0;
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(), 0);
    std::istringstream judged(TTempFolder::Read(folder + "/judged"));
    std::string seen, state, waited, saved, atEnd;
    for (std::string* line : {&seen, &state, &waited, &saved, &atEnd})
        std::getline(judged, *line);
    SCOPED_TRACE("the reader judged the holder " + seen + ", " + state + ", and waited " + waited + " ms");
    EXPECT_EQ(saved, "");
    // What a live holder puts in place is there once it ends.
    if (c.Outcome == TQtHolderCase::Live) {
        EXPECT_EQ(program.Wait(), 0);
    }
    const TSettingsRead read = ReadSettingsFile(file);
    EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
    EXPECT_EQ(read.Text.Text("Holder/Beside"), "1") << "the reader's entry";
    const std::string lock = " (it holds \"" + file + ".lock\").";
    switch (c.Outcome) {
    case TQtHolderCase::Live:
        EXPECT_EQ(atEnd, "");
        EXPECT_EQ(read.Text.Text("Program/Kept"), "1") << "the holder's own key";
        EXPECT_EQ(read.Text.Text("MainForm/Left"), "9");
        break;
    case TQtHolderCase::LetGo:
        // A waiter that took it for a running holder waits the 60 s whole.
        EXPECT_LT(std::atol(waited.c_str()), TSettingsLock::WaitMilliseconds / 2);
        EXPECT_EQ(atEnd, "Another program is still writing the settings" + lock);
        break;
    case TQtHolderCase::Stopped:
        EXPECT_EQ(state, "stopped");
        EXPECT_GE(std::atol(waited.c_str()), TSettingsLock::StoppedMilliseconds);
        EXPECT_LT(std::atol(waited.c_str()), TSettingsLock::ProgramUnseenMilliseconds);
        EXPECT_EQ(atEnd, "Another program stopped while it was writing the settings" + lock);
        break;
    }
}

} // namespace

// Each look at the holder of Qt's lock judges "holds" or "let go" by what it
// reads then (the lock file's flock), and what it kept of the holder (which
// descriptor showed the file, whose flock /proc/locks listed) only says
// where to look. Each holder below takes 10 s or more after the reader's
// first look, beyond the 10 s that a holder judged let go is waited for.
//
// A holder that moves its lock's descriptor 2 s after its take (to 11000,
// the flock going with it) and then holds 12 s is found there: the reader
// waits, and neither its entry nor the holder's own key is lost.
TEST_F(SettingsTest, AHolderThatMovesItsLockDescriptorIsFoundAgainAndLosesNothing) {
    if (PlayHolder())
        return;
    PlayHolderCase(MFolder, "shared", {"qt keep move 2000 12000", TQtHolderCase::Live, false, false});
}

// A holder that closes its lock's descriptor right after its take, and 3 s
// later opens the same file, takes its flock again and holds 10 s, is seen
// again once it does: judged let go for those 3 s, never given up on.
TEST_F(SettingsTest, AHolderThatLetsGoAndTakesTheSameFlockAgainIsSeenAgainAndLosesNothing) {
    if (PlayHolder())
        return;
    PlayHolderCase(MFolder, "shared", {"qt keep reopen 3000 10000", TQtHolderCase::Live, false, false});
}

// Another user's holder that lets go of the flock 2 s after its take and
// lives on with its lock file left, which the reader may not remove (Qt's
// own removal of a stale lock opens it for writing): given up on after the
// table's 10 s, not the 60 s of a running one.
TEST_F(SettingsTest, AnotherUsersHolderThatLetsGoOfItsFlockIsGivenUpOnByTheTable) {
    if (PlayHolder())
        return;
    PlayHolderCase(MFolder, "shared", {"qt keep release 2000 0", TQtHolderCase::LetGo, true, false});
}

// On a FUSE file system that forwards locks, where /proc/locks lists no
// flock, another user's program writing through Qt's settings class is seen
// by its flock and its name as the system shows it (its program file cannot
// be read): waited for while it writes, losing nothing, and given up on
// after 3 s once stopped, and named stopped.
TEST_F(SettingsTest, AnotherUsersProgramOnAFileSystemThatForwardsLocksIsWaitedForOrToldStopped) {
    if (PlayHolder())
        return;
    int round = 0;
    for (const TQtHolderCase& c : {TQtHolderCase{"qt settings", TQtHolderCase::Live, true, true},
                                   TQtHolderCase{"stop qt", TQtHolderCase::Stopped, true, true}}) {
        SCOPED_TRACE(c.Task);
        PlayHolderCase(MFolder, "fuse-" + std::to_string(++round), c);
        if (::testing::Test::IsSkipped())
            return;
    }
}

// A program that held Qt's lock is killed, and another process takes its ID
// before the next look (as while the reader itself stood stopped), while its
// lock file still names the ID: what was found of the program, by its
// descriptors or its flock, is not taken for the other process's. In a PID
// namespace of its own, whose IDs the test chooses.
TEST_F(SettingsTest, AProcessThatTookAHoldersIdIsNotTakenForTheHolder) {
    if (PlayHolder())
        return;
    if (!CanUnshare(true) || !CanChooseIdsThere())
        GTEST_SKIP() << "no PID namespace of its own here, or none whose IDs can be chosen";
    THolder helper(MFolder.Path("config"), "take its ID again", MFolder.Path("unused"), true, true);
    ASSERT_TRUE(helper.Started());
    EXPECT_EQ(helper.Wait(), 0) << "its failures stand above";
}

// The settings writer lives as long as the process: a change made as the
// program ends, whose write takes its first lock while the program's static
// objects go, lands, and the program ends well.
TEST_F(SettingsTest, AWriteThatTakesItsFirstLockAsTheProgramEndsLands) {
    if (PlayHolder())
        return;
    auto held = std::make_unique<TSettingsLock>(ReaderKey);
    ASSERT_TRUE(held->IsHeld());
    THolder program(MFolder.Path("config"), "end in a write", MFolder.Path("ending"), false);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(WaitForFile(MFolder.Path("ending")));
    held.reset();
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(ReadSettingsFile(IniFile()).Text.Text("Holder/AtEnd"), "1");
}

// Writers that gave up on the holder of Qt's lock take turns; the one whose
// turn it is stops in the write of its new file. The next gives up on it as
// on any stopped holder, long before the table's 60 s, and removes its new
// file, so that once let go it makes its change again to what stands there:
// every entry stays.
TEST_F(SettingsTest, AWriterStoppedInTheTurnOfThoseThatGaveUpIsGivenUpOnAsStoppedAndKeepsTheOthersEntries) {
    if (PlayHolder())
        return;
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    MFolder.Write("config/Dravono/Data Reader.ini", "[MainForm]\nTop=3\n");
    THolder first(MFolder.Path("config"), "stop both", MFolder.Path("first"), false);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForFile(MFolder.Path("first")));
    THolder::MoreVariables = {"LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM, "DRAVONO_SLOW_DISK_STOP=write"};
    THolder turn(MFolder.Path("config"), "write:Turn", MFolder.Path("turn"), false);
    THolder::MoreVariables.clear();
    ASSERT_TRUE(turn.Started());
    ASSERT_TRUE(WaitForFile(MFolder.Path("turn")));
    const pid_t pid = Announced(MFolder.Path("turn"));
    // It gives up on the first after 3 s, then stops.
    ASSERT_TRUE(StopsWithin(pid, 3 * TestBounds::HangMilliseconds));
    const TClock::time_point writing = TClock::now();
    SubmitChange(
        std::string(ReaderKey) + "Holder", [](TIniText& settings) { settings.SetText("Holder/Last", "1"); }, "",
        nullptr, nullptr);
    ASSERT_TRUE(WaitForWrites(std::chrono::seconds(120)));
    EXPECT_LT(Since(writing).count(), TSettingsLock::WaitMilliseconds);
    ::kill(pid, SIGCONT);
    EXPECT_EQ(turn.Wait(), 0);
    const TSettingsRead read = ReadSettingsFile(IniFile());
    EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
    EXPECT_EQ(read.Text.Text("Holder/Last"), "1");
    EXPECT_EQ(read.Text.Text("Holder/Turn"), "1");
    for (const auto& entry : std::filesystem::directory_iterator(MFolder.Path("config/Dravono")))
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
}

// Whatever an earlier program left in the lock file, a free lock is taken at
// once; a holder that neither beats nor shows its process is given up on,
// whatever it wrote.
TEST_F(SettingsTest, WhatTheLockFileHoldsNeverKeepsTheLock) {
    const std::string vanished = [] {
        const pid_t child = ::fork();
        if (child == 0)
            std::_Exit(0);
        ::waitpid(child, nullptr, 0);
        return std::to_string(child);
    }();
    const std::string contents[] = {
        "", "junk \x01\xff\n", "2\n", "99999999999999999999999999\n", vanished + "\n", std::string(100, '7')};
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    const std::string lockFile = IniFile() + ".update-lock";
    for (const std::string& content : contents) {
        SCOPED_TRACE("lock file holds \"" + content + "\"");
        MFolder.Write("config/Dravono/Data Reader.ini.update-lock", content);
        const TClock::time_point start = TClock::now();
        {
            TSettingsLock lock(ReaderKey);
            EXPECT_TRUE(lock.IsHeld());
            EXPECT_EQ(lock.LockFile(), lockFile);
        }
        EXPECT_LT(Since(start).count(), TestBounds::HangMilliseconds);
        EXPECT_EQ(TTempFolder::Read(lockFile), content) << "a holder writes nothing there";
    }
    // Another description of the file holds the lock, as a program that does
    // not beat would.
    const int other = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    // Taking the lock never waits.
    EXPECT_EQ(TSettingsLock(ReaderKey).State(), TSettingsLock::TState::Busy);
    // A waiter that was held up itself between two looks (a busy machine)
    // has not watched the holder stand still all that time.
    TSettingsLockWait stalled(ReaderKey);
    EXPECT_FALSE(stalled.Try());
    std::this_thread::sleep_for(std::chrono::milliseconds(TSettingsLock::StillMilliseconds + 500));
    EXPECT_FALSE(stalled.Try()) << "given up on after one look";
    const TClock::time_point start = TClock::now();
    EXPECT_EQ(WaitFor(ReaderKey)->State(), TSettingsLock::TState::Unguarded);
    EXPECT_GE(Since(start).count(), TSettingsLock::StillMilliseconds);
    ::close(other);
    EXPECT_TRUE(TSettingsLock(ReaderKey).IsHeld());
}

// A holder whose disk is busy (each write and flush of a file waits 2 s, as
// behind a journal commit) holds the lock for seconds while it writes; its
// beat goes on meanwhile, so the others wait for it and never write past it.
TEST_F(SettingsTest, AHolderOnASlowDiskBeatsOnAndIsWaitedFor) {
    if (PlayHolder())
        return;
    THolder::MoreVariables = {"LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM, "DRAVONO_SLOW_DISK_MS=2000"};
    const std::string started = MFolder.Path("writing");
    THolder holder(MFolder.Path("config"), "write", started, false);
    THolder::MoreVariables.clear();
    ASSERT_TRUE(holder.Started());
    ASSERT_TRUE(WaitForFile(started));
    // Once it holds the lock.
    const TClock::time_point start = TClock::now();
    while (TSettingsLock(ReaderKey).State() != TSettingsLock::TState::Busy &&
           Since(start) < TestBounds::HangBound(std::chrono::seconds(20)))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(TSettingsLock(ReaderKey).State(), TSettingsLock::TState::Busy);
    const TClock::time_point waiting = TClock::now();
    const std::unique_ptr<TSettingsLock> lock = WaitFor(ReaderKey);
    const std::chrono::milliseconds waited = Since(waiting);
    EXPECT_TRUE(lock->IsHeld()) << "given up on after " << waited.count() << " ms";
    EXPECT_GE(waited.count(), TSettingsLock::StoppedMilliseconds) << "the disk held the holder that long";
    EXPECT_NE(TTempFolder::Read(IniFile()).find("[Holder]\nDone=1\n"), std::string::npos);
    EXPECT_EQ(holder.Wait(), 0);
}

namespace {

std::thread FailToStart(std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

} // namespace

// A beat that cannot start: the lock is let go and the signals are as they
// were before the failure goes on.
TEST_F(SettingsTest, ABeatThreadThatCannotStartLetsGoOfTheLockAndUnblocksTheSignals) {
    sigset_t before, after;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &before);
    SetBeatThreadStarter(FailToStart);
    EXPECT_THROW(TSettingsLock lock(ReaderKey), std::system_error);
    SetBeatThreadStarter(nullptr);
    ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
    EXPECT_TRUE(TSettingsLock(ReaderKey).IsHeld()) << "let go";
    // The settings writer hears of it as a change that could not land.
    SetBeatThreadStarter(FailToStart);
    std::string error;
    SubmitChange(
        ReaderKey, [](TIniText& text) { text.SetText("Left", "1"); }, "", nullptr,
        [&](const TWriteResult& result) { error = result.Error; });
    EXPECT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    SetBeatThreadStarter(nullptr);
    EXPECT_NE(error.find("The settings could not be saved to \"" + IniFile() + "\": "), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(IniFile()));
    EXPECT_TRUE(TSettingsLock(ReaderKey).IsHeld());
}

namespace {

// A beat thread whose start, or whose first beat, a busy machine holds up:
// by as much as the thread that takes the lock says.
thread_local int BeatDelayMilliseconds = 0;

std::thread StartLate(std::function<void()> run) {
    const int delay = BeatDelayMilliseconds;
    return std::thread([run = std::move(run), delay] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        run();
    });
}

} // namespace

// Readers hand the lock on to each other while a reader about to end waits:
// each holder is watched from its own take, and a beat thread that starts
// late or is held up for a second is no stopped holder, whether the waiter
// sees the holder's process or only its beat (another PID namespace).
TEST_F(SettingsTest, HandoversWithALateOrHeldUpBeatAreNeverTakenForAStoppedHolder) {
    SetBeatThreadStarter(StartLate);
    for (const bool processShown : {true, false}) {
        SetHoldersShowTheirProcess(processShown);
        const int delays[] = {0, 60, 250, 1000};
        std::vector<std::thread> rounds;
        std::atomic<int> handovers{0};
        std::vector<std::string> verdicts(std::size(delays));
        for (std::size_t round = 0; round < std::size(delays); ++round)
            rounds.emplace_back([&, round] {
                const TSettingsFileName file{MFolder.Path("config/Dravono/round " + std::to_string(round) + ".ini")};
                std::atomic<bool> done{false};
                // Each holder writes for 1.2 s and hands on at once; the
                // beat of the next one starts `delay` late.
                std::thread holders([&] {
                    BeatDelayMilliseconds = delays[round];
                    std::unique_ptr<TSettingsLock> holder;
                    for (int take = 0; take < 4; ++take) {
                        holder.reset();
                        while (!(holder = std::make_unique<TSettingsLock>(file, true))->IsHeld())
                            std::this_thread::yield();
                        ++handovers;
                        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                    }
                    done = true;
                });
                while (!done) {
                    TSettingsLockWait wait(file);
                    wait.Closing();
                    std::unique_ptr<TSettingsLock> lock;
                    while (!done && !(lock = wait.Try()))
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    if (lock && !lock->IsHeld())
                        verdicts[round] = "given up on, verdict " + std::to_string(static_cast<int>(wait.GaveUp()));
                    // A waiter that took the lock between two holders lets it go at once.
                }
                holders.join();
            });
        for (std::thread& round : rounds)
            round.join();
        for (std::size_t round = 0; round < std::size(delays); ++round)
            EXPECT_EQ(verdicts[round], "")
                << "beat " << delays[round] << " ms late, process " << (processShown ? "shown" : "not shown");
        EXPECT_EQ(handovers, 4 * static_cast<int>(std::size(delays)));
    }
    SetHoldersShowTheirProcess(true);
    SetBeatThreadStarter(nullptr);
}

// Settings kept elsewhere through a link (a folder of dotfiles): written
// there, and the link stays a link.
TEST_F(SettingsTest, ALinkedSettingsFileIsWrittenWhereItLeads) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    std::filesystem::create_directories(MFolder.Path("dotfiles"));
    const std::string target = MFolder.Write("dotfiles/reader.ini", "[MainForm]\nTop=3\n");
    std::filesystem::create_symlink(target, IniFile());
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
        EXPECT_EQ(registry.ReadInteger("Top"), 3);
        registry.WriteInteger("Left", 7);
    }
    ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    EXPECT_TRUE(std::filesystem::is_symlink(IniFile()));
    EXPECT_EQ(TTempFolder::Read(target), "[MainForm]\nTop=3\nLeft=7\n");
}

// A write given up on as the program ends (a disk that does not finish in
// time) leaves the old settings and no new file beside them, in whichever
// step it was: the new file is removed or never made, and never put in place.
TEST_F(SettingsTest, AWriteGivenUpOnLeavesTheOldFileAndNothingBeside) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    const std::string old = "[MainForm]\nTop=3\n";
    for (const char* step : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        MFolder.Write("config/Dravono/Data Reader.ini", old);
        std::atomic<bool> reached{false}, release{false};
        SetSettingsWriteHook([&](const char* at, const std::string&) {
            if (std::string(at) == step) {
                reached = true;
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return 0;
        });
        TWriteOutcome result;
        std::thread writer([&] {
            result = WriteSettingsFile(IniFile(), "[MainForm]\nTop=4\n", ReadSettingsFile(IniFile()).Identity);
        });
        while (!reached)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        AbandonWritesUnderWay();
        release = true;
        writer.join();
        SetSettingsWriteHook(nullptr);
        EXPECT_EQ(result.Status, TWriteStatus::Failed);
        EXPECT_NE(result.Error, "");
        EXPECT_EQ(TTempFolder::Read(IniFile()), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(MFolder.Path("config/Dravono")),
                                std::filesystem::directory_iterator()),
                  1);
    }
    // Later writes land again.
    EXPECT_EQ(WriteSettingsFile(IniFile(), "[MainForm]\nTop=5\n", ReadSettingsFile(IniFile()).Identity).Status,
              TWriteStatus::Written);
    EXPECT_EQ(TTempFolder::Read(IniFile()), "[MainForm]\nTop=5\n");
}

// On NFS a writer whose new file another client removed (one that gave up on
// it) may hear of it as a stale handle at its write, flush or close, not only
// as a missing file at its rename: at every step the change is made again to
// what stands there, while a stale handle with the new file still there is
// named as a failure. Through the writer, the change made again lands.
TEST_F(SettingsTest, ANewFileRemovedByAnotherClientIsAChangeMadeAgainAtEveryStep) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    const auto newFiles = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(MFolder.Path("config/Dravono")))
            if (entry.path().filename().string().find(".new-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    };
    const std::string old = "[MainForm]\nTop=3\n";
    for (const char* step : {"write", "fsync", "close", "rename"})
        for (const bool removed : {true, false}) {
            SCOPED_TRACE(std::string(step) + (removed ? ", new file removed" : ", new file still there"));
            MFolder.Write("config/Dravono/Data Reader.ini", old);
            SetSettingsWriteHook([&](const char* at, const std::string&) {
                if (std::string(at) != step)
                    return 0;
                for (const auto& file : removed ? newFiles() : std::vector<std::filesystem::path>{})
                    std::filesystem::remove(file);
                return ESTALE;
            });
            const TWriteOutcome outcome = WriteSettingsFile(IniFile(), "[MainForm]\nTop=4\n",
                                                            ReadSettingsFile(IniFile()).Identity, BeginWrite(), 0x2a);
            SetSettingsWriteHook(nullptr);
            EXPECT_EQ(outcome.Status, removed ? TWriteStatus::ChangedMeanwhile : TWriteStatus::Failed);
            EXPECT_EQ(outcome.Error,
                      removed ? "" : "The settings could not be saved to \"" + IniFile() + "\": Stale file handle.");
            EXPECT_EQ(TTempFolder::Read(IniFile()), old);
            EXPECT_TRUE(newFiles().empty());
        }
    std::atomic<bool> armed{true};
    SetSettingsWriteHook([&](const char* at, const std::string&) {
        if (std::string(at) != "write" || !armed.exchange(false))
            return 0;
        for (const auto& file : newFiles())
            std::filesystem::remove(file);
        return ESTALE;
    });
    std::string error = "not answered";
    SubmitChange(
        std::string(ReaderKey) + "MainForm", [](TIniText& text) { text.SetText("MainForm/Left", "9"); }, "", nullptr,
        [&](const TWriteResult& result) { error = result.Error; });
    EXPECT_TRUE(WaitForWrites(std::chrono::seconds(30)));
    SetSettingsWriteHook(nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(TTempFolder::Read(IniFile()), "[MainForm]\nTop=3\nLeft=9\n");
}

// What an editor or another program left in the file is read as Qt's
// settings class reads it, and is still there when the reader writes: a byte
// order mark, CRLF, a key that begins with "#", comments and words, a value
// carried on to the next line.
TEST_F(SettingsTest, WhatOthersLeftInTheFileIsReadAsQtReadsItAndKept) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    MFolder.Write("config/Dravono/Data Reader.ini", "\xEF\xBB\xBF[MainForm]\r\n"
                                                    "#notcomment=kept?\r\n"
                                                    "; a comment\r\n"
                                                    "# words without a value\r\n"
                                                    "Top=3 ; after the value\r\n"
                                                    "Long=first \\\r\n"
                                                    "second\r\n");
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
        EXPECT_EQ(registry.ReadString("#notcomment"), "kept?");
        EXPECT_EQ(registry.ReadInteger("Top"), 3);
        EXPECT_EQ(registry.ReadString("Long"), "first second");
        registry.WriteInteger("Left", 7);
    }
    ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    const std::string text = TTempFolder::Read(IniFile());
    EXPECT_NE(text.find("; a comment\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# words without a value\n"), std::string::npos) << text;
    QSettings qt(QString::fromStdString(IniFile()), QSettings::IniFormat);
    EXPECT_EQ(qt.value("MainForm/#notcomment").toString(), "kept?");
    EXPECT_EQ(qt.value("MainForm/Top").toInt(), 3);
    EXPECT_EQ(qt.value("MainForm/Long").toString(), "first second");
    EXPECT_EQ(qt.value("MainForm/Left").toInt(), 7);
}

// A settings file whose mode lets nobody write it is left as it is and the
// write is named, also when the reader runs as root, whom the system lets
// write anything.
TEST_F(SettingsTest, AFileNobodyMayWriteIsLeftAloneAndNamedAlsoForRoot) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    const std::string old = "[MainForm]\nTop=3\n";
    MFolder.Write("config/Dravono/Data Reader.ini", old);
    ::chmod(IniFile().c_str(), 0444);
    std::string saved = "not answered";
    {
        TRegistry registry;
        registry.SetOnSaved([&](const std::string& error) { saved = error; });
        ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
        EXPECT_EQ(registry.ReadInteger("Top"), 3);
        registry.WriteInteger("Top", 4);
    }
    ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    EXPECT_EQ(saved.rfind("The settings could not be saved to \"" + IniFile() + "\": ", 0), 0u) << saved;
    EXPECT_EQ(TTempFolder::Read(IniFile()), old);
    struct stat info {};
    ASSERT_EQ(::stat(IniFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// The reader never writes a file larger than it reads: a change that would
// make it so is named and not written, and the settings stay usable.
TEST_F(SettingsTest, SettingsAreNeverWrittenLargerThanTheyAreRead) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    const std::string old = "[MainForm]\nTop=3\n\n[Big]\nv=" + std::string(MaximumSettingsBytes - 200, 'x') + "\n";
    MFolder.Write("config/Dravono/Data Reader.ini", old);
    std::string saved = "not answered";
    {
        TRegistry registry;
        registry.SetOnSaved([&](const std::string& error) { saved = error; });
        ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
        registry.WriteString("Path", std::string(300, 'p'));
    }
    ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
    EXPECT_EQ(saved, "The settings could not be saved to \"" + IniFile() +
                         "\": they would be larger than 4 MB, too large for settings.");
    EXPECT_EQ(TTempFolder::Read(IniFile()), old);
    const TSettingsRead read = ReadSettingsFile(IniFile());
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
}

// A program that writes the file through Qt's settings class, under its lock
// file, as fast as it can, and the reader writing its own keys meanwhile:
// every key of either is in the file at the end.
TEST_F(SettingsTest, AProgramWritingThroughQtsSettingsClassAndTheReaderLoseNoKey) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    constexpr int QtKeys = 300, OwnKeys = 60;
    std::atomic<bool> done{false};
    std::thread qtProgram([&] {
        for (int i = 0; i < QtKeys; ++i) {
            QSettings qt(QString::fromStdString(IniFile()), QSettings::IniFormat);
            qt.setValue(QString("Qt/k%1").arg(i), i);
            qt.sync();
            EXPECT_EQ(qt.status(), QSettings::NoError);
        }
        done = true;
    });
    for (int i = 0; i < OwnKeys; ++i) {
        {
            TRegistry registry;
            ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "Own", true));
            registry.WriteInteger("k" + std::to_string(i), i);
        }
        if (i % 4 == 0) {
            ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(60))));
        }
    }
    ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(60))));
    qtProgram.join();
    const TSettingsRead read = ReadSettingsFile(IniFile());
    ASSERT_EQ(read.Error, "");
    for (int i = 0; i < QtKeys; ++i)
        EXPECT_EQ(read.Text.Text("Qt/k" + std::to_string(i)), std::to_string(i));
    for (int i = 0; i < OwnKeys; ++i)
        EXPECT_EQ(read.Text.Text("Own/k" + std::to_string(i)), std::to_string(i));
    EXPECT_FALSE(std::filesystem::exists(IniFile() + ".lock"));
}

// A write given up on at close is final, at each step of the write, with
// small and large settings, and also when the file changed meanwhile (the
// write would be tried again): once FinishWrites returns, nothing of it
// lands, no new file stays beside the settings, and what did not land is named.
TEST_F(SettingsTest, AWriteGivenUpOnAtCloseNeverLandsLater) {
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    const std::string folder = MFolder.Path("config/Dravono");
    for (const char* step : {"write", "fsync", "rename"})
        for (const bool large : {false, true})
            for (const bool changedMeanwhile : {false, true}) {
                SCOPED_TRACE(std::string(step) + (large ? " large" : " small") +
                             (changedMeanwhile ? " changed meanwhile" : ""));
                const std::string old =
                    "[MainForm]\nTop=3\n" + (large ? "\n[Big]\nv=" + std::string(3 * 1024 * 1024, 'x') + "\n" : "");
                MFolder.Write("config/Dravono/Data Reader.ini", old);
                std::atomic<bool> armed{true}, reached{false}, release{false};
                SetSettingsWriteHook([&](const char* at, const std::string&) {
                    if (armed && std::string(at) == step) {
                        armed = false;
                        reached = true;
                        while (!release)
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                    return 0;
                });
                std::string saved = "not answered";
                {
                    TRegistry registry;
                    registry.SetOnSaved([&](const std::string& error) { saved = error; });
                    ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
                    registry.WriteInteger("Top", 4);
                }
                const TClock::time_point start = TClock::now();
                while (!reached && Since(start).count() < 60000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ASSERT_TRUE(reached);
                if (changedMeanwhile) {
                    // Another program puts its settings in place, as Qt's class does.
                    MFolder.Write("config/Dravono/other.tmp", old + "\n[Other]\nk=1\n");
                    std::filesystem::rename(MFolder.Path("config/Dravono/other.tmp"), IniFile());
                }
                FinishWrites(std::chrono::milliseconds(10));
                EXPECT_EQ(saved.rfind("The settings could not be saved to \"" + IniFile() + "\": ", 0), 0u) << saved;
                release = true;
                // A later change lands after the one given up on has ended.
                {
                    TRegistry registry;
                    ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
                    registry.WriteInteger("Left", 9);
                }
                ASSERT_TRUE(WaitForWrites(TestBounds::HangBound(std::chrono::seconds(60))));
                SetSettingsWriteHook(nullptr);
                const TSettingsRead read = ReadSettingsFile(IniFile());
                EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
                EXPECT_EQ(read.Text.Text("MainForm/Left"), "9");
                EXPECT_EQ(read.Text.Contains("Other/k"), changedMeanwhile);
                for (const auto& entry : std::filesystem::directory_iterator(folder))
                    EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
                std::filesystem::remove(IniFile());
            }
}

// A reader stopped in the middle of its write holds both locks: two readers
// that give up on it write one at a time, and neither loses the other's key.
TEST_F(SettingsTest, ReadersThatGiveUpOnAStoppedHolderOfBothLocksKeepEachOthersKeys) {
    if (PlayHolder())
        return;
    std::filesystem::create_directories(MFolder.Path("config/Dravono"));
    MFolder.Write("config/Dravono/Data Reader.ini", "[MainForm]\nTop=3\n");
    THolder stopped(MFolder.Path("config"), "stop both", MFolder.Path("held"), false);
    ASSERT_TRUE(stopped.Started());
    ASSERT_TRUE(WaitForFile(MFolder.Path("held")));
    THolder first(MFolder.Path("config"), "write:First", MFolder.Path("first"), false);
    THolder second(MFolder.Path("config"), "write:Second", MFolder.Path("second"), false);
    ASSERT_TRUE(first.Started() && second.Started());
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    const TSettingsRead read = ReadSettingsFile(IniFile());
    EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
    EXPECT_EQ(read.Text.Text("Holder/First"), "1");
    EXPECT_EQ(read.Text.Text("Holder/Second"), "1");
}

// A reader stopped at any step of its write (its new file written, flushed,
// or about to be renamed into place) is given up on by three others, which
// write meanwhile; when it goes on, it never puts its older copy in place:
// every reader's entry is kept.
TEST_F(SettingsTest, AReaderGivenUpOnAtAnyStepOfItsWriteKeepsWhatOthersWroteMeanwhile) {
    if (PlayHolder())
        return;
    for (const char* step : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        std::filesystem::create_directories(MFolder.Path("config/Dravono"));
        MFolder.Write("config/Dravono/Data Reader.ini", "[MainForm]\nTop=3\n");
        const std::string held = MFolder.Path("stopped");
        std::filesystem::remove(held);
        THolder::MoreVariables = {"LD_PRELOAD=" DRAVONO_SLOW_DISK_SHIM, std::string("DRAVONO_SLOW_DISK_STOP=") + step};
        THolder stopped(MFolder.Path("config"), "write:Stopped", held, false);
        THolder::MoreVariables.clear();
        ASSERT_TRUE(stopped.Started());
        ASSERT_TRUE(WaitForFile(held));
        const pid_t pid = Announced(held);
        ASSERT_TRUE(StopsWithin(pid, TestBounds::HangMilliseconds));
        std::vector<std::unique_ptr<THolder>> others;
        for (const char* name : {"First", "Second", "Third"}) {
            others.push_back(std::make_unique<THolder>(MFolder.Path("config"), std::string("write:") + name,
                                                       MFolder.Path(name), false));
            ASSERT_TRUE(others.back()->Started());
        }
        for (const auto& other : others)
            EXPECT_EQ(other->Wait(), 0);
        ::kill(pid, SIGCONT);
        EXPECT_EQ(stopped.Wait(), 0);
        const TSettingsRead read = ReadSettingsFile(IniFile());
        EXPECT_EQ(read.Text.Text("MainForm/Top"), "3");
        for (const char* name : {"Stopped", "First", "Second", "Third"})
            EXPECT_EQ(read.Text.Text(std::string("Holder/") + name), "1") << name;
        for (const auto& entry : std::filesystem::directory_iterator(MFolder.Path("config/Dravono")))
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
        std::filesystem::remove(IniFile());
    }
}

// At its end a reader waits for its own write until it lands, however slow
// the disk, and for another reader's write under way; a holder of either lock
// that does not write, or stands stopped, is given up on after a while, and
// what did not land is named with its real cause.
TEST_F(SettingsTest, AtTheEndAWriteUnderWayIsWaitedForAndAnyOtherHolderNamedByItsCause) {
    if (PlayHolder())
        return;
    const std::string file = IniFile();
    const std::string readerWrites =
        "Another reader is still writing the settings (it holds \"" + file + ".update-lock\").";
    const std::string readerStopped =
        "Another reader stopped while it was writing the settings (it holds \"" + file + ".update-lock\").";
    const std::string programStopped =
        "Another program stopped while it was writing the settings (it holds \"" + file + ".lock\").";
    const struct {
        const char* Case;
        // What another process does: a task of PlayHolder, or "" for nobody;
        // and a reader that writes, started behind it.
        const char* Other;
        const char* Queued;
        bool QtLockHere, SlowDisk, TooLarge;
        // How long the change waits before the close.
        int Before;
        // The start of what the change hears; "" when it lands.
        std::string Named;
    } cases[] = {
        {"own write, each flush 1.5 s", "", "", false, true, false, 0, ""},
        {"another reader writing, each flush 2 s", "slow write:Other", "", false, false, false, 0, ""},
        {"another reader holding the lock idle", "60000", "", false, false, false, 0, readerWrites},
        {"another reader stopped", "stop", "", false, false, false, 0, readerStopped},
        {"another reader stopped in its write, with Qt's lock", "stop both", "", false, false, false, 0, readerStopped},
        {"another reader stopped in its write, given up on before the close", "stop both", "", false, false, false,
         TSettingsLock::StoppedMilliseconds + 1000, ""},
        {"a program holding Qt's lock", "", "", true, false, false, 0,
         "Another program is still writing the settings (it holds \"" + file + ".lock\")."},
        {"a program stopped with Qt's lock", "stop qt", "", false, false, false, 0, programStopped},
        {"a reader queued behind a program stopped with Qt's lock", "stop qt", "write:Other", false, false, false, 0,
         programStopped},
        {"larger than settings may be", "", "", false, false, true, 0,
         "The settings could not be saved to \"" + file +
             "\": they would be larger than 4 MB, too large for settings."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        std::filesystem::create_directories(MFolder.Path("config/Dravono"));
        MFolder.Write("config/Dravono/Data Reader.ini",
                      "[MainForm]\nTop=3\n" +
                          (c.TooLarge ? "[Big]\nv=" + std::string(MaximumSettingsBytes - 100, 'x') + "\n" : ""));
        std::unique_ptr<THolder> other;
        const std::string held = MFolder.Path("held");
        std::filesystem::remove(held);
        if (*c.Other) {
            other = std::make_unique<THolder>(MFolder.Path("config"), c.Other, held, false);
            ASSERT_TRUE(other->Started());
            ASSERT_TRUE(WaitForFile(held));
            const TClock::time_point start = TClock::now();
            while (std::string(c.Other) == "stop qt" && !ProcessStopped(Announced(held)) &&
                   Since(start).count() < TestBounds::HangMilliseconds)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::unique_ptr<THolder> queued;
        if (*c.Queued) {
            queued = std::make_unique<THolder>(MFolder.Path("config"), c.Queued, MFolder.Path("queued"), false);
            ASSERT_TRUE(queued->Started());
        }
        // Until a reader holds its lock.
        if (std::string(c.Other) != "stop qt" || *c.Queued) {
            const TClock::time_point start = TClock::now();
            while (TSettingsLock(ReaderKey).State() != TSettingsLock::TState::Busy &&
                   Since(start).count() < TestBounds::HangMilliseconds)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        QLockFile qtLock(QString::fromStdString(file + ".lock"));
        if (c.QtLockHere) {
            ASSERT_TRUE(qtLock.tryLock(0));
        }
        if (c.SlowDisk)
            SetSettingsWriteHook([](const char* step, const std::string&) {
                if (std::string(step) == "fsync")
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                return 0;
            });
        std::string saved = "not answered";
        {
            TRegistry registry;
            registry.SetOnSaved([&](const std::string& error) { saved = error; });
            ASSERT_TRUE(registry.OpenKey(std::string(ReaderKey) + "MainForm", false));
            registry.WriteString("Left", c.TooLarge ? std::string(200, 'y') : "9");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(c.Before));
        const TClock::time_point start = TClock::now();
        FinishWrites();
        EXPECT_LT(Since(start).count(), 2 * TestBounds::HangMilliseconds);
        SetSettingsWriteHook(nullptr);
        qtLock.unlock();
        EXPECT_EQ(saved.substr(0, c.Named.empty() ? std::string::npos : c.Named.size()), c.Named) << saved;
        // A reader that writes lands, also one that gives up on a stopped program.
        if (other && std::string(c.Other).find("write") != std::string::npos) {
            EXPECT_EQ(other->Wait(), 0);
        }
        if (queued) {
            EXPECT_EQ(queued->Wait(), 0);
        }
        other.reset();
        queued.reset();
        const TSettingsRead read = ReadSettingsFile(file);
        EXPECT_EQ(read.Text.Text("MainForm/Left").has_value(), c.Named.empty());
        EXPECT_EQ(read.Text.Text("Holder/Other").has_value(),
                  std::string(c.Other) == "slow write:Other" || std::string(c.Queued) == "write:Other");
        std::filesystem::remove(file);
        std::filesystem::remove(file + ".lock");
    }
}
