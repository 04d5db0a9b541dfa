// The busy machine that the close tests run beside: it takes every core and
// the disk while it lives, and nothing of it outlives it, nor a test that is
// killed while it runs.
#include "support/BusyLoad.h"
#include "foundation/TempFolder.h"
#include "support/HangBound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Set in the copy of the test program that plays a test killed while its
// load runs: the folder of the load.
const char* const KilledTestVariable = "DRAVONO_BUSY_LOAD_KILLED_TEST";

// The processes of the group that have not ended (a zombie has).
int GroupMembers(pid_t group) {
    int members = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end between the listing and the read (ESRCH): it is no member.
        char buffer[1024];
        const int fd = ::open((entry.path().string() + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t length = fd < 0 ? -1 : ::read(fd, buffer, sizeof buffer - 1);
        if (fd >= 0)
            ::close(fd);
        if (length <= 0)
            continue;
        const std::string stat(buffer, static_cast<std::size_t>(length));
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0, processGroup = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &processGroup) == 3 &&
            processGroup == group && state != 'Z')
            ++members;
    }
    return members;
}

// How many busy loops the load starts: as many as nproc counts, as the
// script asks it, so that the CPU affinity mask (taskset, a container's CPU
// set) and OMP_NUM_THREADS count as they do there; 0 when nproc fails.
int LoopsOfTheLoad() {
    FILE* nproc = ::popen("nproc", "r");
    if (!nproc)
        return 0;
    int loops = 0;
    if (std::fscanf(nproc, "%d", &loops) != 1)
        loops = 0;
    return ::pclose(nproc) == 0 ? loops : 0;
}

bool WithinHangBound(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestBounds::HangMilliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

TEST(BusyLoadTest, TakesEveryCoreAndTheDiskAndLeavesNothingBehind) {
    TTempFolder folder;
    const std::string file = folder.Path("busy-load.data");
    pid_t group = 0;
    {
        TBusyLoad load(folder.Path(""));
        group = load.Pid();
        ASSERT_GT(group, 0);
        // The script, a busy loop per core it may run on and the writer.
        const int loops = LoopsOfTheLoad();
        ASSERT_GT(loops, 0);
        EXPECT_TRUE(WithinHangBound([&] { return GroupMembers(group) >= loops + 2; }));
        EXPECT_TRUE(WithinHangBound([&] { return std::filesystem::exists(file); }));
    }
    EXPECT_EQ(GroupMembers(group), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(BusyLoadTest, EndsWhenTheTestThatStartedItIsKilled) {
    if (const char* loadFolder = std::getenv(KilledTestVariable)) {
        TBusyLoad load(loadFolder);
        std::ofstream(std::string(loadFolder) + "/group") << load.Pid() << "\n";
        for (;;)
            ::pause();
    }
    TTempFolder folder;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=BusyLoadTest.EndsWhenTheTestThatStartedItIsKilled";
    std::string variable = std::string(KilledTestVariable) + "=" + folder.Path("");
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<char*> envp{variable.data()};
    for (char** entry = environ; *entry; ++entry)
        envp.push_back(*entry);
    envp.push_back(nullptr);
    pid_t test = 0;
    ASSERT_EQ(::posix_spawn(&test, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    pid_t group = 0;
    const bool started = WithinHangBound([&] {
        group = std::atoi(TTempFolder::Read(folder.Path("group")).c_str());
        return group > 0 && std::filesystem::exists(folder.Path("busy-load.data"));
    });
    ::kill(test, SIGKILL);
    ::waitpid(test, nullptr, 0);
    ASSERT_TRUE(started);
    EXPECT_TRUE(WithinHangBound([&] { return GroupMembers(group) == 0; }));
    EXPECT_TRUE(WithinHangBound([&] { return !std::filesystem::exists(folder.Path("busy-load.data")); }));
}
