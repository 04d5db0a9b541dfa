/*
 * Supplies the default window-layer hooks, which write to standard error and answer every question
 * "no", and a single registration slot that GetShellHooks consults before falling back to them.
 * The free functions at the end forward each call to whichever hooks GetShellHooks returns at that
 * moment, so registering other hooks redirects all of them.
 */
#include "foundation/ShellHooks.h"

#include "foundation/Process.h"

#include <cstdio>
#include <locale>
#include <sstream>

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

// A reference to the stored pointer, so that SetShellHooks can overwrite it; null selects the
// default hooks, and neither slot owns what it points at.
TShellHooks*& RegisteredHooks() {
    static TShellHooks* hooks = nullptr;
    return hooks;
}

void WriteToStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    // Flushed at once, so a message written just before the program ends is not lost in a buffer.
    std::fflush(stderr);
}

} // namespace

std::string BuildDateFromCompileDate(const std::string& compileDate) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::istringstream in(compileDate + " ");
    in.imbue(std::locale::classic());
    std::string word;
    in >> word;
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (word == months[i]) {
            month = i + 1;
            break;
        }
    // Example: "Sep  1 2005" reads the word Sep (month 9), day 1 and year 2005, written as
    // 2005-09-01; a failed read leaves day and year at 0.
    int day = 0, year = 0;
    in >> day >> year;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << year << "-" << (month < 10 ? "0" : "") << month << "-" << (day < 10 ? "0" : "") << day;
    return out.str();
}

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
    // Only '/' separates here; a path without one is taken whole as the program name.
    std::size_t slash = path.find_last_of('/');
    info.SetCompanyName("Dravono");
    info.SetProgramName(slash == std::string::npos ? path : path.substr(slash + 1));
    // __DATE__ is the date on which this source file was compiled.
    info.SetBuildDate(BuildDateFromCompileDate(__DATE__));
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

// The button returned by ShowErrorMessage is dropped.
void ShowErrorBox(const std::string& text, const std::string& caption) { ShowErrorMessage(text, caption); }

Mishlog::TProgramInfo GetProgramInfo() { return Shell::GetShellHooks().GetProgramInfo(); }
