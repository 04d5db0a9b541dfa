#include "foundation/ShellHooks.h"

#include "foundation/Process.h"

#include <cstdio>
#include <cstring>

#ifndef DRAVONO_REPORT_URL
#define DRAVONO_REPORT_URL "https://reports.example.com/BugReporting/SendEMail.cfm"
#endif
#ifndef DRAVONO_SUPPORT_EMAIL
#define DRAVONO_SUPPORT_EMAIL "support@example.com"
#endif

namespace Shell {
namespace {

TShellHooks& DefaultHooks() {
    static TShellHooks hooks;
    return hooks;
}

TShellHooks*& RegisteredHooks() {
    static TShellHooks* hooks = nullptr;
    return hooks;
}

void WriteToStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The compiler's date text ("Sep  1 2005") as 2005-09-01.
std::string BuildDate() {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* date = __DATE__;
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (std::strncmp(date, months[i], 3) == 0)
            month = i + 1;
    int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    std::string text(date + 7, 4);
    text += month < 10 ? "-0" : "-";
    text += std::to_string(month);
    text += day < 10 ? "-0" : "-";
    text += std::to_string(day);
    return text;
}

} // namespace

TShellHooks::~TShellHooks() = default;

int TShellHooks::ShowMessage(TMessageKind kind, const std::string& text, const std::string& caption) {
    WriteToStandardError((kind == MESSAGE_ERROR ? "Error: " : "Warning: ") + caption + ": " + text + "\n");
    return 1;
}

bool TShellHooks::AskYesNo(const std::string& text, const std::string& caption, bool) {
    WriteToStandardError("Question: " + caption + ": " + text + " -> No\n");
    return false;
}

void TShellHooks::ProcessMessages() {}

Mishlog::TProgramInfo TShellHooks::GetProgramInfo() {
    Mishlog::TProgramInfo info;
    std::string path = GetProgramPath();
    std::size_t slash = path.find_last_of('/');
    info.SetCompanyName("Dravono");
    info.SetProgramName(slash == std::string::npos ? path : path.substr(slash + 1));
    info.SetBuildDate(BuildDate());
    info.SetEmail(DRAVONO_SUPPORT_EMAIL);
    info.SetReportURL(DRAVONO_REPORT_URL);
    return info;
}

TShellHooks* SetShellHooks(TShellHooks* hooks) {
    TShellHooks* previous = RegisteredHooks();
    RegisteredHooks() = hooks;
    return previous;
}

TShellHooks& GetShellHooks() { return RegisteredHooks() ? *RegisteredHooks() : DefaultHooks(); }

} // namespace Shell

int ShowErrorMessage(const std::string& text, const std::string& caption) {
    return Shell::GetShellHooks().ShowMessage(Shell::MESSAGE_ERROR, text, caption);
}

int ShowWarningMessage(const std::string& text, const std::string& caption) {
    return Shell::GetShellHooks().ShowMessage(Shell::MESSAGE_WARNING, text, caption);
}

bool AskYesNo(const std::string& text, const std::string& caption, bool yesIsDefault) {
    return Shell::GetShellHooks().AskYesNo(text, caption, yesIsDefault);
}

void ShowErrorBox(const std::string& text, const std::string& caption) { ShowErrorMessage(text, caption); }

Mishlog::TProgramInfo GetProgramInfo() { return Shell::GetShellHooks().GetProgramInfo(); }
