#pragma once

#include "foundation/ProgramInfo.h"

#include <string>

namespace Shell {

// The compiler's date text ("Sep  1 2005") as YYYY-MM-DD; a month word that
// is none of the twelve gives the month 00.
std::string BuildDateFromCompileDate(const std::string& compileDate);

enum TMessageKind { MESSAGE_ERROR, MESSAGE_WARNING };

// The services of the window layer that the foundation calls: message boxes,
// message pumping while it waits for a process, and the identity of the
// program for crash reports. The reader and the reporter register their own
// at start-up; the defaults serve tools and tests: messages go to standard
// error, every question is answered "no", there are no messages to pump.
class TShellHooks {
public:
    virtual ~TShellHooks();

    // Shows a message with one OK button; returns the button pressed (1, OK).
    virtual int ShowMessage(TMessageKind kind, const std::string& text, const std::string& caption);
    // Asks a question with Yes and No buttons; true when Yes was chosen.
    virtual bool AskYesNo(const std::string& text, const std::string& caption, bool yesIsDefault);
    // Lets the window layer handle its pending messages.
    virtual void ProcessMessages();
    // The identity of the running program.
    virtual Mishlog::TProgramInfo GetProgramInfo();
};

// Registers the window layer's hooks (not owned); null restores the defaults.
// Returns the hooks that were registered before.
TShellHooks* SetShellHooks(TShellHooks* hooks);
TShellHooks& GetShellHooks();

} // namespace Shell

// Message box with the error icon and an OK button; returns the button pressed.
int ShowErrorMessage(const std::string& text, const std::string& caption);
// Message box with the warning icon and an OK button; returns the button pressed.
int ShowWarningMessage(const std::string& text, const std::string& caption);
// Question box with Yes and No buttons; true when Yes was pressed.
bool AskYesNo(const std::string& text, const std::string& caption, bool yesIsDefault);
// The error box of the reporter; returns when the user has dismissed it.
void ShowErrorBox(const std::string& text, const std::string& caption);

// The identity of the running program, built anew on each call.
Mishlog::TProgramInfo GetProgramInfo();
