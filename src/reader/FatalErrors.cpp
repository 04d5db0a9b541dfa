#include "reader/FatalErrors.h"

#include "foundation/CrashReport.h"
#include "foundation/Exceptions.h"
#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "reader/Identity.h"

#include <QApplication>
#include <QThread>

#include <cstdlib>
#include <utility>

namespace Reader {

void ExceptionViolation() {
    // The guard stays open: the trace of the report ends inside this handler.
    static Tracker::TTracker* guard = new Tracker::TTracker("ExceptionViolation", __FILE__, __LINE__);
    (void)guard;
    ReportException(Exceptions::GetLastExceptionInfo(), GetProgramInfo());
    std::_Exit(3);
}

namespace {

// Work that runs on a worker thread (an export) may show a message: the box
// belongs to the window thread, and the worker waits for the answer.
template <class TFunction>
void OnWindowThread(TFunction&& function) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        function();
    else
        QMetaObject::invokeMethod(application, std::forward<TFunction>(function), Qt::BlockingQueuedConnection);
}

} // namespace

int TReaderShellHooks::ShowMessage(Shell::TMessageKind kind, const std::string& text, const std::string& caption) {
    OnWindowThread([&] {
        Dialogs().ShowMessage(QApplication::activeWindow(),
                              kind == Shell::MESSAGE_ERROR ? TMessageKind::Error : TMessageKind::Warning, text,
                              caption);
    });
    return 1;
}

bool TReaderShellHooks::AskYesNo(const std::string& text, const std::string& caption, bool yesIsDefault) {
    bool yes = false;
    OnWindowThread([&] { yes = Dialogs().AskYesNo(QApplication::activeWindow(), text, caption, yesIsDefault); });
    return yes;
}

void TReaderShellHooks::ProcessMessages() { QCoreApplication::processEvents(); }

Mishlog::TProgramInfo TReaderShellHooks::GetProgramInfo() { return Identity::GetProgramInfo(); }

} // namespace Reader
