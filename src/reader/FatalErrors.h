#pragma once

#include "foundation/ShellHooks.h"

namespace Reader {

// The terminate handler: reports the last recorded exception and ends the
// program with exit code 3.
[[noreturn]] void ExceptionViolation();


// What the foundation asks of the reader's window layer: its message boxes
// (through the reader's dialogs), handling pending window messages, and the
// reader's identity for crash reports.
class TReaderShellHooks : public Shell::TShellHooks {
public:
    int ShowMessage(Shell::TMessageKind kind, const std::string& text, const std::string& caption) override;
    bool AskYesNo(const std::string& text, const std::string& caption, bool yesIsDefault) override;
    void ProcessMessages() override;
    Mishlog::TProgramInfo GetProgramInfo() override;
};

} // namespace Reader
