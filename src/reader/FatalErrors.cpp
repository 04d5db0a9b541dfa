#include "reader/FatalErrors.h"

#include "foundation/CrashReport.h"
#include "foundation/Exceptions.h"
#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "reader/Identity.h"

#include <QApplication>

#include <cstdlib>

namespace Reader {

void ExceptionViolation() {
    // The guard stays open: the trace of the report ends inside this handler.
    static Tracker::TTracker* guard = new Tracker::TTracker("ExceptionViolation", __FILE__, __LINE__);
    (void)guard;
    ReportException(Exceptions::GetLastExceptionInfo(), GetProgramInfo());
    std::_Exit(3);
}

int TReaderShellHooks::ShowMessage(Shell::TMessageKind kind, const std::string& text, const std::string& caption) {
    Dialogs().ShowMessage(QApplication::activeWindow(),
                          kind == Shell::MESSAGE_ERROR ? TMessageKind::Error : TMessageKind::Warning, text, caption);
    return 1;
}

bool TReaderShellHooks::AskYesNo(const std::string& text, const std::string& caption, bool yesIsDefault) {
    return Dialogs().AskYesNo(QApplication::activeWindow(), text, caption, yesIsDefault);
}

void TReaderShellHooks::ProcessMessages() { QCoreApplication::processEvents(); }

Mishlog::TProgramInfo TReaderShellHooks::GetProgramInfo() { return Identity::GetProgramInfo(); }

} // namespace Reader
