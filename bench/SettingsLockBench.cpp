// What watching the holder of Qt's settings lock costs beside the machine's
// other file locks (/proc/locks lists them all: a busy server may hold tens
// of thousands): one look at the holder, which a waiting writer takes every
// 20 ms, and a whole wait of two seconds for a program that holds the lock.
// Neither should grow with the locks, nor a look with the descriptors the
// holder has open (a program with thousands of files, sockets or pipes open
// before it takes the lock), whether the holder keeps its lock's descriptor,
// moved it to another number after the first look, stands stopped, or is
// another user's (whose descriptors are not read).
//
// Arguments of the looks beside other locks: the other locks held meanwhile, listed before the holder's (the
// system lists the locks taken on each core together, core by core: the
// others are taken on the first core the bench may use, the holder's on the
// last); and 1 where the holder's descriptors are read, 0 where they are not
// (as another user's), so that /proc/locks is. Counters: cpu_ms_per_s, the
// process's CPU time per second of the wait.

#include "platform/settings/QtLockHolder.h"
#include "platform/settings/SettingsLock.h"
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

// The descriptor at which this process has File open; -1 where none has it.
int DescriptorOf(const std::string& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error).string() == file)
            return std::atoi(entry.path().filename().c_str());
    return -1;
}

// A program that holds Qt's lock for Milliseconds (0: until it is ended),
// as Qt's settings class does while it writes, with that many Descriptors
// open (on /dev/null) before it takes it. Held until it is ended, it moves
// the lock's descriptor to a number above all others when told (Move).
class TProgram {
public:
    TProgram(const std::string& lockFile, int milliseconds, int descriptors = 0) {
        int ready[2], told[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(told, O_CLOEXEC) != 0)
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
            char held = lock.tryLock(0) ? '1' : '0';
            (void)!::write(ready[1], &held, 1);
            if (milliseconds > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                lock.unlock();
                std::_Exit(0);
            }
            for (char move = 0; ::read(told[0], &move, 1) == 1;) {
                const int fd = DescriptorOf(lockFile), moved = descriptors + 1000;
                held = fd >= 0 && ::dup2(fd, moved) == moved && ::close(fd) == 0 ? '1' : '0';
                (void)!::write(ready[1], &held, 1);
            }
            ::pause();
        }
        ::close(ready[1]);
        ::close(told[0]);
        MReady = ready[0];
        MTell = told[1];
        char held = '0';
        MHeld = MPid > 0 && ::read(MReady, &held, 1) == 1 && held == '1';
    }
    ~TProgram() {
        ::close(MReady);
        ::close(MTell);
        if (MPid <= 0)
            return;
        ::kill(MPid, SIGKILL);
        ::waitpid(MPid, nullptr, 0);
    }
    bool Held() const { return MHeld; }
    pid_t Pid() const { return MPid; }
    // Whether it moved its lock's descriptor.
    bool Move() {
        char moved = '0';
        return ::write(MTell, "m", 1) == 1 && ::read(MReady, &moved, 1) == 1 && moved == '1';
    }

private:
    pid_t MPid = -1;
    int MReady = -1, MTell = -1;
    bool MHeld = false;
};

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// How the holder holds Qt's lock while it is looked at, after a first look.
enum THow {
    AtItsDescriptor,
    // It moved the lock's descriptor (the flock goes with it) after the first look.
    Moved,
    Stopped,
    // Its descriptors are not read, as another user's.
    DescriptorsUnread,
};

// Looks at the holder of Qt's lock, a program that opened Descriptors files
// before its take, beside that many other Locks.
void LookAtTheHolder(benchmark::State& state, int locks, int descriptors, THow how) {
    const TLockedFolder folder(locks);
    Settings::SetHolderDescriptorsRead(how != DescriptorsUnread);
    TProgram program(folder.LockFile(), 0, descriptors);
    if (!program.Held()) {
        state.SkipWithError("the program did not take Qt's lock (too few descriptors allowed?)");
        return;
    }
    Settings::QtLockHolderOf(folder.LockFile());
    if (how == Moved && !program.Move()) {
        state.SkipWithError("the program did not move its lock's descriptor");
        return;
    }
    if (how == Stopped) {
        ::kill(program.Pid(), SIGSTOP);
        while (Settings::ProcessStateOf(program.Pid()) != Settings::TProcessState::Stopped)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The look after the change (next_look_us), which finds a moved
    // descriptor among all; then the looks timed.
    const auto start = std::chrono::steady_clock::now();
    Settings::QtLockHolderOf(folder.LockFile());
    state.counters["next_look_us"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
        const Settings::TQtLockHolder holder = Settings::QtLockHolderOf(folder.LockFile());
        if (!holder.Seen || holder.Stopped != (how == Stopped)) {
            state.SkipWithError(holder.Seen ? "the holder was judged otherwise" : "the holder was not seen");
            return;
        }
    }
}

void BM_LookAtTheHolderOfQtsLock(benchmark::State& state) {
    LookAtTheHolder(state, static_cast<int>(state.range(0)), 0,
                    state.range(1) != 0 ? AtItsDescriptor : DescriptorsUnread);
}
BENCHMARK(BM_LookAtTheHolderOfQtsLock)->ArgsProduct({{0, 1000, 20000}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Arguments: the descriptors the holder opened before its take; how it holds (THow).
void BM_LookAtAHolderOfManyDescriptors(benchmark::State& state) {
    LookAtTheHolder(state, 0, static_cast<int>(state.range(0)), static_cast<THow>(state.range(1)));
}
BENCHMARK(BM_LookAtAHolderOfManyDescriptors)
    ->ArgsProduct({{0, 10000}, {AtItsDescriptor, Moved, Stopped, DescriptorsUnread}})
    ->Unit(benchmark::kMicrosecond);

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
