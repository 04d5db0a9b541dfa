#pragma once

#include "foundation/ShellHooks.h"

#include <QApplication>

namespace Mishlog {

// The window layer's services for the foundation: Qt message boxes, Qt's
// event processing. Before the application object exists, the defaults apply.
class TReporterHooks : public Shell::TShellHooks {
public:
    int ShowMessage(Shell::TMessageKind kind, const std::string& text, const std::string& caption) override;
    bool AskYesNo(const std::string& text, const std::string& caption, bool yesIsDefault) override;
    void ProcessMessages() override;
};

// The application object: an exception that escapes an event handler ends in
// the internal-error box and exit code 3.
class TReporterApplication : public QApplication {
public:
    TReporterApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Makes failed checks of the program (assertions, invariants) end in the
// internal-error box and exit code 3.
void InstallReporterChecks();

// The reporter's entry routine: exit code 1 when the crash message file is
// missing beside the program, 3 after an internal error, 0 after the window
// has closed. The arguments only go to Qt.
int RunReporter(int argc, char** argv);

} // namespace Mishlog
