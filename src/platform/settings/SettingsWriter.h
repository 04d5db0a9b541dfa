#pragma once

#include "platform/settings/IniText.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace Settings {

// A change of the settings: made to the text the file holds at the moment it
// is written (so that what other readers saved meanwhile stays), and to what
// this process reads before then. It runs on any thread, more than once, and
// must give the same text each time.
using TChange = std::function<void(TIniText& text)>;

struct TWriteResult {
    // Empty when the change landed; else why not, with the file and the cause.
    std::string Error;
    // The settings as written, or as read when the change could not land;
    // null when the file could not be read.
    std::shared_ptr<const TIniText> Text;
};

// The settings of the process are written by a thread of their own, so that
// no wait for the settings lock or for the disk ever holds the window
// thread or a close request. Each write takes the settings locks (waiting
// for their holders by the rules in SettingsLock.h), reads the file, makes
// every waiting change to it and puts it in place as one step
// (SettingsFile.h). A file that cannot be read is never written.

// Queues the change for the settings file of the key path. A waiting change
// with the same non-empty tag is replaced by it. OnDone hears once, on the
// thread of the Qt application (from its message loop, or from
// FinishWrites), whether the change landed; not when the context, if one is
// given, has gone meanwhile.
void SubmitChange(const std::string& keyPath, TChange change, const std::string& tag, QObject* context,
                  std::function<void(const TWriteResult&)> onDone);

// The changes that wait to be written to the settings file, oldest first, to
// be made to the text read from it, so that the process reads what it wrote
// before it lands. Taken before the file is read: a change that lands in
// between is then in both, and making it twice gives the same text.
std::vector<TChange> WaitingChanges(const std::string& file);

// For the end of the program, once its windows are gone: writes what waits
// and waits until it has landed. The holders of the settings locks are
// waited for as SettingsLock.h says for the end; the bound only ends a hang
// (a disk that never answers): ten times what a busy disk takes and more.
// Every change's OnDone has heard by the time it returns; what did not land
// is told why ("Another reader is still writing the settings ...", "... the
// disk did not answer within 30 seconds.").
inline constexpr int FinishMilliseconds = 30000;
void FinishWrites(std::chrono::milliseconds bound = std::chrono::milliseconds(FinishMilliseconds));

// Waits until every queued change has been written or has failed, for a
// thread that may wait (tests); false when the bound ran out first.
bool WaitForWrites(std::chrono::milliseconds bound);

// A problem with the settings that the user hears of once per process (a
// file that cannot be read). By default it goes to standard error.
void SetProblemReport(std::function<void(const std::string& text)> report);
void ReportProblem(const std::string& text);
// Whether that text was reported already.
bool WasReported(const std::string& text);

} // namespace Settings
