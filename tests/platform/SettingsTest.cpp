#include "platform/settings/Registry.h"
#include "platform/settings/RegistryKey.h"
#include "platform/settings/SettingsLock.h"

#include "foundation/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Settings;

namespace {

const char* const ReaderKey = "Software\\Dravono\\Data Reader\\";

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

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReported) {
    // A plain file where the organisation's folder belongs.
    std::filesystem::create_directories(MFolder.Path("config"));
    MFolder.Write("config/Dravono", "");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ReaderKey, true));
    registry.WriteInteger("Left", 1);
    try {
        registry.CloseKey();
        FAIL() << "saved where a file stands in the way";
    } catch (const ESettingsError& error) {
        // The file and the system's cause.
        EXPECT_EQ(std::string(error.what()), "The settings could not be saved to \"" + IniFile() +
                                                 "\": " + std::generic_category().message(ENOTDIR) + ".");
    }
}

namespace {

using TClock = std::chrono::steady_clock;

std::chrono::milliseconds Since(TClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
}

// Set in the copy of the test program that plays a reader stopped while it
// holds the lock: the configuration folder.
const char* const StoppedHolderVariable = "DRAVONO_STOPPED_LOCK_HOLDER";

// A child process, killed and reaped when the test leaves it behind.
struct TChild {
    pid_t Pid = 0;
    ~TChild() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    }
};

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
        TSettingsLock lock(ReaderKey);
        held = lock.IsHeld();
        waited = Since(start);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(TSettingsLock::StoppedMilliseconds + 500));
    holder.reset();
    other.join();
    EXPECT_TRUE(held);
    EXPECT_GE(waited.count(), TSettingsLock::StoppedMilliseconds);
}

// A stopped reader never lets go: the others go on without the lock after a
// short while, and take it again once the holder has ended.
TEST_F(SettingsTest, AStoppedLockHolderDelaysTheOthersForAShortWhileOnly) {
    if (const char* config = std::getenv(StoppedHolderVariable)) {
        setenv("XDG_CONFIG_HOME", config, 1);
        TSettingsLock lock(ReaderKey);
        ASSERT_TRUE(lock.IsHeld());
        ::raise(SIGSTOP);
        return;
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = std::string("--gtest_filter=") +
                         ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> variables{std::string(StoppedHolderVariable) + "=" + MFolder.Path("config")};
    for (char** variable = environ; *variable; ++variable)
        variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* argv[] = {self.data(), filter.data(), nullptr};
    const std::string output = MFolder.Path("holder.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    TChild child;
    const int spawned = ::posix_spawn(&child.Pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.Pid, &status, WUNTRACED), child.Pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << TTempFolder::Read(output);

    const TClock::time_point start = TClock::now();
    EXPECT_FALSE(TSettingsLock(ReaderKey).IsHeld());
    EXPECT_GE(Since(start).count(), TSettingsLock::StoppedMilliseconds);
    EXPECT_LT(Since(start).count(), TSettingsLock::WaitMilliseconds / 2);

    ::kill(child.Pid, SIGCONT);
    ASSERT_EQ(::waitpid(child.Pid, &status, 0), child.Pid);
    child.Pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << TTempFolder::Read(output);
    EXPECT_TRUE(TSettingsLock(ReaderKey).IsHeld());
}
