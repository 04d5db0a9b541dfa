// What watching the holder of Qt's settings lock costs beside the machine's
// other file locks (/proc/locks lists them all: a busy server may hold tens
// of thousands): one look at the holder, which a waiting writer takes every
// 20 ms, and a whole wait of two seconds for a program that holds the lock.
// Neither should grow with the locks, nor a look with the descriptors the
// holder has open (a program with thousands of files, sockets or pipes open
// before it takes the lock).
//
// Arguments: the other locks held meanwhile, listed before the holder's (the
// system lists the locks taken on each core together, core by core: the
// others are taken on the first core the bench may use, the holder's on the
// last); and 1 where the holder's descriptors are read, 0 where they are not
// (as another user's), so that /proc/locks is. Counters: cpu_ms_per_s, the
// process's CPU time per second of the wait.

#include "platform/settings/QtLockHolder.h"
#include "platform/settings/SettingsWriter.h"

#include <QLockFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const ReaderKey = "Software\\Dravono\\Data Reader\\";

// Runs the calling thread on the first (or last) core it may use, and gives
// back the cores it might use before.
cpu_set_t RunOnOneCore(bool last) {
    cpu_set_t allowed, one;
    CPU_ZERO(&one);
    ::sched_getaffinity(0, sizeof allowed, &allowed);
    for (int core = last ? CPU_SETSIZE - 1 : 0; core >= 0 && core < CPU_SETSIZE; core += last ? -1 : 1)
        if (CPU_ISSET(core, &allowed)) {
            CPU_SET(core, &one);
            break;
        }
    ::sched_setaffinity(0, sizeof one, &one);
    return allowed;
}

// A settings folder of its own, and that many open-file-description locks on
// every other byte of a file there, each a line of /proc/locks.
class TLockedFolder {
public:
    explicit TLockedFolder(int locks) {
        std::string name = (std::filesystem::temp_directory_path() / "settings-lock-bench-XXXXXX").string();
        MFolder = ::mkdtemp(name.data());
        setenv("XDG_CONFIG_HOME", (MFolder + "/config").c_str(), 1);
        std::filesystem::create_directories(MFolder + "/config/Dravono");
        MLocks = ::open((MFolder + "/locks").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const cpu_set_t allowed = RunOnOneCore(false);
        for (int i = 0; i < locks; ++i) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 2 * static_cast<off_t>(i);
            lock.l_len = 1;
            ::fcntl(MLocks, F_OFD_SETLK, &lock);
        }
        ::sched_setaffinity(0, sizeof allowed, &allowed);
    }
    ~TLockedFolder() {
        ::close(MLocks);
        std::filesystem::remove_all(MFolder);
    }
    std::string LockFile() const { return MFolder + "/config/Dravono/Data Reader.ini.lock"; }

private:
    std::string MFolder;
    int MLocks = -1;
};

// A program that holds Qt's lock for Milliseconds (0: until it is ended),
// as Qt's settings class does while it writes, with that many Descriptors
// open (on /dev/null) before it takes it.
class TProgram {
public:
    TProgram(const std::string& lockFile, int milliseconds, int descriptors = 0) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        MPid = ::fork();
        if (MPid == 0) {
            RunOnOneCore(true);
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            for (int i = 0; i < descriptors; ++i)
                if (::open("/dev/null", O_RDONLY) < 0)
                    std::_Exit(1);
            QLockFile lock(QString::fromStdString(lockFile));
            const char held = lock.tryLock(0) ? '1' : '0';
            (void)!::write(ready[1], &held, 1);
            if (milliseconds > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            else
                ::pause();
            lock.unlock();
            std::_Exit(0);
        }
        ::close(ready[1]);
        char held = '0';
        MHeld = MPid > 0 && ::read(ready[0], &held, 1) == 1 && held == '1';
        ::close(ready[0]);
    }
    ~TProgram() {
        if (MPid <= 0)
            return;
        ::kill(MPid, SIGKILL);
        ::waitpid(MPid, nullptr, 0);
    }
    bool Held() const { return MHeld; }

private:
    pid_t MPid = -1;
    bool MHeld = false;
};

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Looks at the holder of Qt's lock, a program that opened Descriptors files
// before its take, beside that many other Locks.
void LookAtTheHolder(benchmark::State& state, int locks, bool descriptorsRead, int descriptors) {
    const TLockedFolder folder(locks);
    Settings::SetHolderDescriptorsRead(descriptorsRead);
    const TProgram program(folder.LockFile(), 0, descriptors);
    if (!program.Held()) {
        state.SkipWithError("the program did not take Qt's lock (too few descriptors allowed?)");
        return;
    }
    for (auto _ : state) {
        const Settings::TQtLockHolder holder = Settings::QtLockHolderOf(folder.LockFile());
        if (!holder.Seen) {
            state.SkipWithError("the holder was not seen");
            return;
        }
    }
}

void BM_LookAtTheHolderOfQtsLock(benchmark::State& state) {
    LookAtTheHolder(state, static_cast<int>(state.range(0)), state.range(1) != 0, 0);
}
BENCHMARK(BM_LookAtTheHolderOfQtsLock)->ArgsProduct({{0, 1000, 20000}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_LookAtAHolderOfManyDescriptors(benchmark::State& state) {
    LookAtTheHolder(state, 0, true, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LookAtAHolderOfManyDescriptors)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitTwoSecondsForAProgram(benchmark::State& state) {
    const TLockedFolder folder(static_cast<int>(state.range(0)));
    Settings::SetHolderDescriptorsRead(state.range(1) != 0);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const TProgram program(folder.LockFile(), 2000);
        if (!program.Held()) {
            state.SkipWithError("the program did not take Qt's lock");
            return;
        }
        const double before = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        Settings::SubmitChange(
            std::string(ReaderKey) + "Bench", [](Settings::TIniText& text) { text.SetText("Bench/Value", "1"); }, "",
            nullptr, nullptr);
        if (!Settings::WaitForWrites(std::chrono::seconds(120))) {
            state.SkipWithError("the write did not land");
            return;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += CpuSeconds() - before;
    }
    state.counters["cpu_ms_per_s"] = wall > 0 ? 1000 * cpu / wall : 0;
}
BENCHMARK(BM_WaitTwoSecondsForAProgram)
    ->ArgsProduct({{0, 1000, 20000}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
