#include "platform/settings/SettingsWriter.h"

#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QMetaObject>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace Settings {
namespace {

using TClock = std::chrono::steady_clock;

constexpr int RetryMilliseconds = 20;
// Tries when another writer that gave up on this one's lock writes meanwhile.
constexpr int ChangedAttempts = 5;

struct TPending {
    std::uint64_t Number = 0;
    std::string File;
    TChange Change;
    std::string Tag;
    bool HasContext = false;
    QPointer<QObject> Context;
    std::function<void(const TWriteResult&)> OnDone;
    bool InFlight = false;
    // The number of the write it is in, once in flight.
    std::uint64_t Write = 0;
};

struct TAnswer {
    TPending Change;
    TWriteResult Result;
};

// The one writer of the process. It lives as long as the process: its
// thread may still be at a slow disk when the program ends.
class TWriter {
public:
    void Submit(TPending pending);
    std::vector<TChange> Waiting(const std::string& file);
    void Finish(std::chrono::milliseconds bound);
    bool WaitIdle(std::chrono::milliseconds bound);
    void Drain();

private:
    std::mutex MLock;
    std::condition_variable MWake, MIdle;
    std::deque<TPending> MQueue;
    std::vector<TAnswer> MAnswers;
    std::set<std::uint64_t> MAbandoned;
    std::uint64_t MNextNumber = 1;
    bool MStarted = false;
    bool MClosing = false;
    bool MPosting = true;
    bool MDrainPosted = false;
    // Whose lock the writer waits for.
    enum class THolder { None, Reader, Program } MHolder = THolder::None;
    std::string MHolderFile;

    std::string Start();
    void Run();
    void Answer(std::vector<TPending>& batch, const TWriteResult& result);
    void PostDrain();
};

TWriter& Writer() {
    static TWriter* writer = new TWriter;
    return *writer;
}

struct TReports {
    std::mutex Lock;
    std::set<std::string> Told;
    std::function<void(const std::string&)> Report;
};

TReports& Reports() {
    static TReports* reports = new TReports;
    return *reports;
}

bool OnApplicationThread() {
    QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

// "30 seconds", "1 second", "10 milliseconds".
std::string Within(std::chrono::milliseconds bound) {
    const long long count = bound.count() % 1000 == 0 ? bound.count() / 1000 : bound.count();
    const std::string unit = bound.count() % 1000 == 0 ? " second" : " millisecond";
    return std::to_string(count) + unit + (count == 1 ? "" : "s");
}

std::string TooLarge(const std::string& file) {
    return "The settings could not be saved to \"" + file + "\": they would be larger than " +
           std::to_string(MaximumSettingsBytes / (1024 * 1024)) + " MB, too large for settings.";
}

// The settings as they stand, changed: written unless that changes nothing.
TWriteResult WriteBatch(const std::string& file, const std::vector<TPending>& batch, std::uint64_t write) {
    TWriteResult result;
    for (int attempt = 0; attempt < ChangedAttempts; ++attempt) {
        const TSettingsView read = ReadSettingsView(file);
        if (!read.Error.empty()) {
            // Never written over: what the user had stays as it was.
            ReportProblem(read.Error);
            result.Error = read.Error;
            return result;
        }
        TIniText text = TIniText::Over(read.Text);
        for (const TPending& pending : batch)
            pending.Change(text);
        TWriteOutcome outcome;
        if (!(text == *read.Text)) {
            const std::string bytes = text.Format();
            // Never more than a reader reads.
            outcome = bytes.size() > static_cast<std::size_t>(MaximumSettingsBytes)
                          ? TWriteOutcome{TWriteStatus::Failed, TooLarge(file), {}}
                          : WriteSettingsFile(file, bytes, read.Identity, write);
        }
        if (outcome.Status == TWriteStatus::ChangedMeanwhile)
            continue;
        result.Error = outcome.Error;
        result.Text = outcome.Error.empty() ? std::make_shared<const TIniText>(text.Flattened()) : read.Text;
        // The window reads what was written from memory.
        if (outcome.Landed.Exists)
            KeepSettingsText(file, outcome.Landed, result.Text);
        return result;
    }
    result.Error = "The settings could not be saved to \"" + file + "\": another program kept changing them.";
    return result;
}

// The lock of Qt's settings class ("<file>.lock", taken while it reads,
// changes and writes the file), taken by the writer so that no change of a
// program that writes through that class is lost, nor one of the writer's
// own. Its holder does so for a moment: one that holds it for
// QtLockStoppedMilliseconds (of the time this waiter watched) is stopped, and
// is given up on; of the readers that gave up, one at a time goes on (a lock
// on a byte of the update lock's file), so that they never write over each
// other.
constexpr int QtLockStoppedMilliseconds = TSettingsLock::StoppedMilliseconds;
constexpr off_t GivenUpByte = 8;

class TQtLockWait {
public:
    explicit TQtLockWait(const std::string& file)
        : MFile(file), MLock(QFile::decodeName((file + ".lock").c_str())), MStart(TClock::now()), MLastTry(MStart) {
        // No holder lives that long with it: a lock left by a program that
        // ended is taken over by QLockFile itself.
        MLock.setStaleLockTime(30000);
    }
    ~TQtLockWait() {
        if (MGivenUpFd >= 0)
            ::close(MGivenUpFd);
    }
    // True once the writer may go on: with the lock, or without it.
    bool Try() {
        if (MLock.tryLock(0))
            return true;
        if (MLock.error() != QLockFile::LockFailedError)
            return true; // no lock file can be made here: the work goes on unguarded
        const TClock::time_point now = TClock::now();
        const TClock::duration step = std::min<TClock::duration>(now - MLastTry, std::chrono::milliseconds(100));
        MWatched += step;
        MCloseWatched += step;
        MLastTry = now;
        if (MWatched < std::chrono::milliseconds(QtLockStoppedMilliseconds))
            return false;
        if (now - MStart >= std::chrono::milliseconds(TSettingsLock::WaitMilliseconds))
            return true;
        if (MGivenUpFd < 0)
            MGivenUpFd = ::open((MFile + ".update-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
        if (MGivenUpFd < 0)
            return true;
        return SetLock(MGivenUpFd, GivenUpByte, F_WRLCK);
    }

    // For a writer about to end: how long it watched the holder since RestartWatch.
    TClock::duration CloseWatched() const { return MCloseWatched; }
    void RestartWatch() { MCloseWatched = TClock::duration::zero(); }

    // Whether the holder is a process of this machine that stands stopped,
    // as the lock file names it.
    bool HolderStopped() const {
        qint64 pid = 0;
        QString host, application;
        if (!MLock.getLockInfo(&pid, &host, &application) || pid <= 0 || host != QSysInfo::machineHostName())
            return false;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        return close != std::string::npos && close + 2 < text.size() &&
               (text[close + 2] == 'T' || text[close + 2] == 't');
    }

private:
    std::string MFile;
    QLockFile MLock;
    TClock::time_point MStart, MLastTry;
    TClock::duration MWatched{}, MCloseWatched{};
    int MGivenUpFd = -1;
};

// Why a writer about to end gives up on the holder of a lock, or empty while
// it waits on: a holder that stands still for CloseStill is
// stopped; one that writes is waited for (bounded by FinishWrites alone);
// one that does not write is waited for CloseIdle.
constexpr auto CloseStill = std::chrono::milliseconds(1000);
constexpr auto CloseIdle = std::chrono::milliseconds(1000);

// "Another reader is still writing the settings (it holds "<file>.update-lock")."
// and the like, for the holder of the readers' lock or of Qt's.
std::string HolderMessage(bool reader, bool stopped, const std::string& file) {
    return std::string(reader ? "Another reader" : "Another program") +
           (stopped ? " stopped while it was writing the settings" : " is still writing the settings") +
           " (it holds \"" + file + (reader ? ".update-lock" : ".lock") + "\").";
}

std::string ReaderHolds(const std::string& file, const TSettingsLockWait& wait) {
    if (wait.StillWatched() >= CloseStill)
        return HolderMessage(true, true, file);
    if (wait.IdleWatched() >= CloseIdle)
        return HolderMessage(true, false, file);
    return "";
}

std::string ProgramHolds(const std::string& file, const TQtLockWait& wait) {
    return wait.CloseWatched() < CloseIdle ? "" : HolderMessage(false, wait.HolderStopped(), file);
}

} // namespace

std::string TWriter::Start() {
    // Close requests go to the window thread: the writer blocks every signal.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::string error;
    try {
        std::thread(&TWriter::Run, this).detach();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

void TWriter::Submit(TPending pending) {
    std::string startError;
    {
        std::lock_guard<std::mutex> lock(MLock);
        if (!MStarted) {
            startError = Start();
            MStarted = startError.empty();
        }
        if (MStarted) {
            MPosting = true;
            pending.Number = MNextNumber++;
            if (!pending.Tag.empty())
                MQueue.erase(std::remove_if(MQueue.begin(), MQueue.end(),
                                            [&](const TPending& queued) {
                                                return !queued.InFlight && queued.Tag == pending.Tag;
                                            }),
                             MQueue.end());
            MQueue.push_back(std::move(pending));
            MWake.notify_all();
            return;
        }
    }
    TWriteResult result;
    result.Error = "The settings could not be saved to \"" + pending.File + "\": no thread could be started (" +
                   startError + ").";
    std::lock_guard<std::mutex> lock(MLock);
    MAnswers.push_back({std::move(pending), result});
    PostDrain();
}

void TWriter::Run() {
    std::unique_lock<std::mutex> lock(MLock);
    for (;;) {
        auto waiting = [this] {
            return std::find_if(MQueue.begin(), MQueue.end(), [](const TPending& p) { return !p.InFlight; });
        };
        MWake.wait(lock, [&] { return waiting() != MQueue.end(); });
        const std::string file = waiting()->File;
        lock.unlock();

        // Waits for the locks here, where a wait holds nobody up: the
        // readers' own, then that of Qt's settings class.
        TSettingsLockWait wait(TSettingsFileName{file});
        std::unique_ptr<TSettingsLock> held;
        std::unique_ptr<TQtLockWait> qtLock;
        std::string error;
        bool qtHeld = false;
        bool closeSeen = false;
        for (;;) {
            try {
                // From the lock on, readers waiting for this one see it at work
                // on its write, but while it waits for another program.
                if (!held && (held = wait.Try()))
                    held->SetWriting(true);
                // A file that cannot be read is never written: nothing to lock.
                if (held && !qtLock && !ReadSettingsFile(file).Error.empty())
                    break;
                if (held && !qtLock)
                    qtLock = std::make_unique<TQtLockWait>(file);
                if (held) {
                    qtHeld = qtLock->Try();
                    held->SetWriting(qtHeld);
                }
            } catch (const std::exception& failure) {
                error = "The settings could not be saved to \"" + file + "\": " + failure.what() + ".";
                break;
            }
            if (qtHeld)
                break;
            lock.lock();
            const bool closing = MClosing;
            if (closing && !closeSeen) {
                // From the close on, a holder that does not write is waited for a while only.
                closeSeen = true;
                wait.RestartWatch();
                if (qtLock)
                    qtLock->RestartWatch();
            }
            MHolder = held ? THolder::Program : THolder::Reader;
            MHolderFile = file;
            error = !closing ? "" : held ? ProgramHolds(file, *qtLock) : ReaderHolds(file, wait);
            if (!error.empty()) {
                lock.unlock();
                break;
            }
            MWake.wait_for(lock, std::chrono::milliseconds(RetryMilliseconds), [&] { return MClosing && !closeSeen; });
            lock.unlock();
        }

        lock.lock();
        MHolder = THolder::None;
        const std::uint64_t write = BeginWrite();
        std::vector<TPending> batch;
        for (TPending& pending : MQueue)
            if (!pending.InFlight && pending.File == file) {
                pending.InFlight = true;
                pending.Write = write;
                batch.push_back(pending);
            }
        lock.unlock();
        TWriteResult result;
        if (!error.empty()) {
            result.Error = error;
            const TSettingsRead read = ReadSettingsFile(file);
            if (read.Error.empty())
                result.Text = std::make_shared<const TIniText>(read.Text);
        } else {
            result = WriteBatch(file, batch, write);
        }
        qtLock.reset();
        held.reset();
        lock.lock();
        Answer(batch, result);
    }
}

// Under MLock.
void TWriter::Answer(std::vector<TPending>& batch, const TWriteResult& result) {
    for (TPending& done : batch) {
        MQueue.erase(std::remove_if(MQueue.begin(), MQueue.end(),
                                    [&](const TPending& queued) { return queued.Number == done.Number; }),
                     MQueue.end());
        if (MAbandoned.erase(done.Number) == 0)
            MAnswers.push_back({std::move(done), result});
    }
    MIdle.notify_all();
    PostDrain();
}

// Under MLock.
void TWriter::PostDrain() {
    QCoreApplication* application = QCoreApplication::instance();
    if (MDrainPosted || !MPosting || !application)
        return;
    MDrainPosted = true;
    QMetaObject::invokeMethod(application, [] { Writer().Drain(); }, Qt::QueuedConnection);
}

void TWriter::Drain() {
    std::vector<TAnswer> answers;
    {
        std::lock_guard<std::mutex> lock(MLock);
        answers.swap(MAnswers);
        MDrainPosted = false;
    }
    for (TAnswer& answer : answers)
        if (answer.Change.OnDone && (!answer.Change.HasContext || answer.Change.Context))
            answer.Change.OnDone(answer.Result);
}

std::vector<TChange> TWriter::Waiting(const std::string& file) {
    std::vector<TChange> changes;
    std::lock_guard<std::mutex> lock(MLock);
    for (const TPending& pending : MQueue)
        if (pending.File == file && MAbandoned.count(pending.Number) == 0)
            changes.push_back(pending.Change);
    return changes;
}

void TWriter::Finish(std::chrono::milliseconds bound) {
    std::vector<std::string> problems;
    {
        std::unique_lock<std::mutex> lock(MLock);
        MClosing = true;
        MWake.notify_all();
        MIdle.wait_for(lock, bound, [this] {
            return std::all_of(MQueue.begin(), MQueue.end(),
                               [this](const TPending& p) { return MAbandoned.count(p.Number) > 0; });
        });
        // Past the bound the write under way is given up on (a disk that
        // never answers), and what did not land is named.
        std::uint64_t underWay = 0;
        for (const TPending& pending : MQueue)
            if (pending.InFlight && MAbandoned.count(pending.Number) == 0)
                underWay = pending.Write;
        const TAbandonResult abandoned = underWay ? AbandonWritesUnderWay(underWay) : TAbandonResult::Abandoned;
        const std::string within = Within(bound);
        for (auto it = MQueue.begin(); it != MQueue.end();) {
            if (MAbandoned.count(it->Number) > 0) {
                ++it;
                continue;
            }
            TWriteResult result;
            // A change to a file that cannot be used would never be written
            // (see WriteBatch): it did not wait for the disk, and is named as
            // that file's problem, once.
            std::string unusable;
            if (!it->InFlight)
                unusable = ReadSettingsView(it->File).Error;
            const THolder holder = it->File == MHolderFile ? MHolder : THolder::None;
            if (!unusable.empty()) {
                problems.push_back(unusable);
                result.Error = unusable;
            } else if (!it->InFlight && holder != THolder::None)
                result.Error = HolderMessage(holder == THolder::Reader, false, it->File);
            else if (!it->InFlight || abandoned == TAbandonResult::Abandoned)
                result.Error = "The settings could not be saved to \"" + it->File +
                               "\": the disk did not answer within " + within + ".";
            else if (abandoned == TAbandonResult::Unknown)
                result.Error = "The settings may not have been saved to \"" + it->File +
                               "\": the disk did not answer within " + within + ".";
            MAnswers.push_back({*it, result});
            if (it->InFlight) {
                MAbandoned.insert(it->Number);
                ++it;
            } else {
                it = MQueue.erase(it);
            }
        }
        MClosing = false;
        MPosting = false;
    }
    for (const std::string& problem : problems)
        ReportProblem(problem);
    Drain();
}

bool TWriter::WaitIdle(std::chrono::milliseconds bound) {
    bool idle = false;
    {
        std::unique_lock<std::mutex> lock(MLock);
        idle = MIdle.wait_for(lock, bound, [this] { return MQueue.size() == MAbandoned.size(); });
    }
    if (OnApplicationThread())
        Drain();
    return idle;
}

void SubmitChange(const std::string& keyPath, TChange change, const std::string& tag, QObject* context,
                  std::function<void(const TWriteResult&)> onDone) {
    TPending pending;
    pending.File = SettingsFileName(keyPath);
    pending.Change = std::move(change);
    pending.Tag = tag;
    pending.HasContext = context != nullptr;
    pending.Context = context;
    pending.OnDone = std::move(onDone);
    if (pending.File.empty())
        return;
    Writer().Submit(std::move(pending));
}

std::vector<TChange> WaitingChanges(const std::string& file) { return Writer().Waiting(file); }

void FinishWrites(std::chrono::milliseconds bound) { Writer().Finish(bound); }

bool WaitForWrites(std::chrono::milliseconds bound) { return Writer().WaitIdle(bound); }

void SetProblemReport(std::function<void(const std::string& text)> report) {
    std::lock_guard<std::mutex> lock(Reports().Lock);
    Reports().Report = std::move(report);
}

void ReportProblem(const std::string& text) {
    std::function<void(const std::string&)> report;
    {
        std::lock_guard<std::mutex> lock(Reports().Lock);
        if (!Reports().Told.insert(text).second)
            return;
        report = Reports().Report;
    }
    if (report) {
        report(text);
    } else {
        const std::string line = "Warning: " + text + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

bool WasReported(const std::string& text) {
    std::lock_guard<std::mutex> lock(Reports().Lock);
    return Reports().Told.count(text) > 0;
}

} // namespace Settings
