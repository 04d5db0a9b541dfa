#include "platform/settings/SettingsWriter.h"

#include "platform/settings/QtLockHolder.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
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
    // Whose lock the writer waits for, as it would name it; empty for none.
    std::string MHolderMessage, MHolderFile;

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
TWriteResult WriteBatch(const std::string& file, const std::vector<TPending>& batch, std::uint64_t write,
                        std::uint32_t take) {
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
                          : WriteSettingsFile(file, bytes, read.Identity, write, take);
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
    result.Error = "The settings could not be saved to \"" + file + "\": another reader or program kept changing them.";
    return result;
}

// "Another reader is still writing the settings (it holds "<file>.update-lock")."
// and the like, for the holder of the readers' lock or of Qt's.
std::string HolderMessage(bool reader, bool stopped, const std::string& file) {
    return std::string(reader ? "Another reader" : "Another program") +
           (stopped ? " stopped while it was writing the settings" : " is still writing the settings") +
           " (it holds \"" + file + (reader ? ".update-lock" : ".lock") + "\").";
}

// Why a writer about to end gave up on the holder of a reader's lock (the
// update lock, or the turn of the writers that gave up).
std::string ReaderHolds(const std::string& file, TSettingsLockWait::TVerdict verdict) {
    switch (verdict) {
    case TSettingsLockWait::TVerdict::Stopped: return HolderMessage(true, true, file);
    case TSettingsLockWait::TVerdict::NotWriting: return HolderMessage(true, false, file);
    case TSettingsLockWait::TVerdict::WaitsForProgram:
        // The reader waits for a program: that program is the cause.
        return HolderMessage(false, QtLockHolderOf(file + ".lock").Stopped, file);
    default: return "";
    }
}

// The lock file that stands now; none where there is none.
std::optional<TLockFileIdentity> LockFileIdentity(const std::string& lockFile) {
    struct stat info {};
    if (::lstat(lockFile.c_str(), &info) != 0)
        return std::nullopt;
    return LockFileIdentityOf(info);
}

// The lock of Qt's settings class ("<file>.lock", taken while it reads,
// changes and writes the file), taken by the writer so that no change of a
// program that writes through that class is lost, nor one of the writer's
// own. Its holder is judged by the rules in SettingsLock.h; of the writers
// that gave up on it, one at a time goes on (their turn, judged as a reader's
// lock).
class TQtLockWait {
public:
    // GivenUp: the reader this writer gave up on, whose lock of Qt's class
    // is given up on with it: the lock file that stands now, where that
    // reader said it held Qt's lock, or the lock of its process where seen.
    TQtLockWait(const std::string& file, const TSettingsLockWait& givenUp)
        : MFile(file), MLock(QFile::decodeName((file + ".lock").c_str())), MGivenUpReader(givenUp.GivenUpProcess()),
          MStart(TClock::now()), MStopped(MStart), MUnseen(MStart), MClose(MStart) {
        if (givenUp.GivenUpHeldProgramLock())
            MGivenUpLock = LockFileIdentity(file + ".lock");
        // No holder lives that long with it: a lock left by a program that
        // ended is taken over by QLockFile itself.
        MLock.setStaleLockTime(30000);
    }
    // True once the writer may go on: with the lock, or without it.
    bool Try() {
        if (MLock.tryLock(0))
            return true;
        if (MLock.error() != QLockFile::LockFailedError)
            return true; // no lock file can be made here: the work goes on unguarded
        const TClock::time_point now = TClock::now();
        if (!MGivenUp) {
            const std::string lockFile = MFile + ".lock";
            const TQtLockHolder program = QtLockHolderOf(lockFile);
            const bool same = MLooked && program.Pid == MPid;
            MLooked = true;
            MPid = program.Pid;
            MStopped.Look(now, same && program.Stopped);
            MUnseen.Look(now, same && !program.Seen);
            MClose.Look(now, same);
            if ((MGivenUpLock && LockFileIdentity(lockFile) == MGivenUpLock) ||
                (program.Seen && program.Pid == MGivenUpReader))
                MGivenUp = true;
            else if (MClosing)
                MGaveUp = MClose.Reached(program.Stopped ? TSettingsLock::CloseStoppedMilliseconds
                                                         : TSettingsLock::CloseIdleMilliseconds)
                              ? HolderMessage(false, program.Stopped, MFile)
                              : "";
            else
                MGivenUp = (program.Stopped && MStopped.Reached(TSettingsLock::StoppedMilliseconds)) ||
                           (!program.Seen && MUnseen.Reached(TSettingsLock::ProgramUnseenMilliseconds)) ||
                           now - MStart >= std::chrono::milliseconds(TSettingsLock::WaitMilliseconds);
            if (!MGivenUp)
                return false;
        }
        // The writers that gave up take turns, each judged as a reader.
        if (!MTurnWait) {
            MTurnWait = std::make_unique<TSettingsLockWait>(TSettingsFileName{MFile}, true, TLockRole::GivenUpTurn);
            if (MClosing)
                MTurnWait->Closing();
        }
        std::unique_ptr<TSettingsLock> turn = MTurnWait->Try();
        if (!turn)
            return false;
        const TSettingsLockWait::TVerdict verdict = MTurnWait->GaveUp();
        // A stopped holder of the turn never puts its older copy in place later.
        if (verdict == TSettingsLockWait::TVerdict::Stopped)
            RemoveNewFiles(MFile, MTurnWait->GivenUpTake());
        if (MClosing && !(MGaveUp = ReaderHolds(MFile, verdict)).empty())
            return false;
        MTurn = std::move(turn);
        return true;
    }

    // The writer is about to end: the rules of the end hold from now on.
    void Closing() {
        MClosing = true;
        MClose.Restart();
        if (MTurnWait)
            MTurnWait->Closing();
    }
    // At the end: the holder named once this writer gave up on it, empty while it waits.
    const std::string& GaveUp() const { return MGaveUp; }
    bool HoldsLock() const { return MLock.isLocked(); }
    // Whether the writer waits for the turn of the writers that gave up, a reader's lock.
    bool WaitsForTurn() const { return MGivenUp && !MTurn; }
    // The number of the turn's take, which names the writer's new file; 0 without the turn.
    std::uint32_t TurnTake() const { return MTurn && MTurn->IsHeld() ? MTurn->Take() : 0; }

private:
    std::string MFile;
    QLockFile MLock;
    pid_t MGivenUpReader;
    std::optional<TLockFileIdentity> MGivenUpLock;
    TClock::time_point MStart;
    bool MLooked = false, MClosing = false, MGivenUp = false;
    std::int64_t MPid = 0;
    TWatch MStopped, MUnseen, MClose;
    std::string MGaveUp;
    std::unique_ptr<TSettingsLockWait> MTurnWait;
    std::unique_ptr<TSettingsLock> MTurn;
};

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
        TSettingsLockWait wait(TSettingsFileName{file}, true);
        std::unique_ptr<TSettingsLock> held;
        std::unique_ptr<TQtLockWait> qtLock;
        std::string error;
        bool closeSeen = false;
        for (;;) {
            lock.lock();
            const bool closing = MClosing;
            lock.unlock();
            if (closing && !closeSeen) {
                closeSeen = true;
                wait.Closing();
                if (qtLock)
                    qtLock->Closing();
            }
            try {
                if (!held && (held = wait.Try())) {
                    // A stopped holder never puts its older copy in place later.
                    if (wait.GaveUp() == TSettingsLockWait::TVerdict::Stopped)
                        RemoveNewFiles(file, wait.GivenUpTake());
                    if (closing)
                        error = ReaderHolds(file, wait.GaveUp());
                    if (!error.empty())
                        break;
                }
                // A file that cannot be read is never written: nothing to lock.
                if (held && !qtLock && !ReadSettingsFile(file).Error.empty())
                    break;
                if (held && !qtLock) {
                    qtLock = std::make_unique<TQtLockWait>(file, wait);
                    if (closeSeen)
                        qtLock->Closing();
                }
                if (held) {
                    // Readers waiting for this one see it at work on its
                    // write, or waiting for a program.
                    const bool qtHeld = qtLock->Try();
                    held->SetHoldingProgramLock(qtLock->HoldsLock());
                    held->SetWriting(qtHeld);
                    held->SetWaitingForProgram(!qtHeld);
                    if (qtHeld)
                        break;
                    if (!(error = qtLock->GaveUp()).empty())
                        break;
                }
            } catch (const std::exception& failure) {
                error = "The settings could not be saved to \"" + file + "\": " + failure.what() + ".";
                break;
            }
            lock.lock();
            MHolderMessage = HolderMessage(!held || (qtLock && qtLock->WaitsForTurn()), false, file);
            MHolderFile = file;
            MWake.wait_for(lock, std::chrono::milliseconds(RetryMilliseconds), [&] { return MClosing && !closeSeen; });
            lock.unlock();
        }

        lock.lock();
        MHolderMessage.clear();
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
            // The new file is named by the take that a waiter who gives up on
            // this writer sees: that of the update lock where it holds it,
            // else that of the turn of the writers that gave up.
            const std::uint32_t take = held && held->IsHeld()              ? held->Take()
                                       : qtLock && qtLock->TurnTake() != 0 ? qtLock->TurnTake()
                                       : held                              ? held->Take()
                                                                           : 0;
            result = WriteBatch(file, batch, write, take);
        }
        // Nobody takes Qt's lock for this writer's once it is let go.
        if (held)
            held->SetHoldingProgramLock(false);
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
            const std::string holder = it->File == MHolderFile ? MHolderMessage : "";
            if (!unusable.empty()) {
                problems.push_back(unusable);
                result.Error = unusable;
            } else if (!it->InFlight && !holder.empty())
                result.Error = holder;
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
