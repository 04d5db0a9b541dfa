/*
 * Collects an error text together with system details, the trace and program facts into a Mishlog
 * parameter set, writes it as a message file in the program's folder and starts the Mishlog
 * reporter there. The two ExceptionRecordText overloads format either a full exception record or a
 * std::exception, and both Report functions hand their text to ReportText. When the message file
 * cannot be written, the same facts go to standard error instead. GetOSInfo fills system name,
 * version, a language identifier and memory figures, the language coming from locale environment
 * variables mapped through the two tables.
 */
#include "foundation/CrashReport.h"

#include "foundation/ParamsIO.h"
#include "foundation/Process.h"
#include "foundation/Tracker.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Loops because write may take only part of the buffer; a failed or zero-byte write ends the
// output silently.
void WriteToStandardError(const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written <= 0)
            return;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Everything the message file would have held, for a report that could not be written.
void ReportToStandardError(const Mishlog::TParams& params, const std::string& reason) {
    WriteToStandardError("The crash report could not be written (" + reason + "); it follows here.\n" +
                         params.GetMessage().GetValue() + "Program: " + params.GetProgramName().GetValue() +
                         ", built " + params.GetBuildDate().GetValue() + "\nSystem: " + params.GetOS().GetValue() +
                         " " + params.GetOSVer().GetValue() + "\nMemory: " + params.GetMemStatusBefore().GetValue() +
                         "\nTrace:\n" + params.GetTrace().GetValue());
}

struct TLanguage {
    const char* Code;
    unsigned Primary;
};

// Primary language identifiers of Windows, by ISO 639-1 code.
const TLanguage Languages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E},
    {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14},
    {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C},
    {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23},
    {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2A}, {"hy", 0x2B},
    {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36}, {"ka", 0x37}, {"hi", 0x39}, {"ga", 0x3C}, {"ms", 0x3E},
    {"sw", 0x41}, {"cy", 0x52}, {"gl", 0x56},
};

struct TSubLanguage {
    const char* Locale;
    unsigned Sub;
};

// Sub-language identifiers where a territory has one of its own; every other
// territory takes the default (1).
const TSubLanguage SubLanguages[] = {
    {"en_GB", 2}, {"en_AU", 3}, {"en_CA", 4}, {"en_NZ", 5}, {"en_IE", 6}, {"de_CH", 2}, {"de_AT", 3},
    {"de_LU", 4}, {"fr_BE", 2}, {"fr_CA", 3}, {"fr_CH", 4}, {"es_MX", 2}, {"es_ES", 3}, {"pt_PT", 2},
    {"zh_CN", 2}, {"zh_HK", 3}, {"zh_SG", 4}, {"nl_BE", 2}, {"it_CH", 2}, {"sv_FI", 2},
};

// The locale that names the user's language: LC_ALL, LC_MESSAGES or LANG,
// the first that is set and not empty.
std::string UserLocaleName() {
    // Checks the variables in POSIX precedence order, so LC_ALL wins over LC_MESSAGES and both
    // over LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return std::string();
}

} // namespace

std::string ExceptionRecordText(const Exceptions::TExceptionInfo& info) {
    return "Error: " + info.GetMessageText() + "\n" + "Exception name: " + info.GetExceptionName() + "\n" +
           "Thrown from function: " + info.GetFunction() + "\n" + "Thrown from file: " + info.GetFile() + "\n" +
           "Thrown from line: " + std::to_string(info.GetLine()) + "\n" + "File complied at: " +
           info.GetCompileDate() + " " + info.GetCompileTime() + "\n";
}

std::string ExceptionRecordText(const std::exception& exception) {
    // what() is checked for null before it is appended.
    const char* message = exception.what();
    return std::string("Error: ") + (message ? message : "") + "\n" +
           "Exception name: " + Exceptions::QualifiedTypeName(typeid(exception)) + "\n";
}

void ReportException(const Exceptions::TExceptionInfo& info, const Mishlog::TProgramInfo& program) {
    std::string text;
    // Building the text may itself throw; a fixed fallback text keeps the report going.
    try {
        text = ExceptionRecordText(info);
    } catch (...) {
        text = "Error: (the error record could not be read)\n";
    }
    ReportText(text, program);
}

void ReportVclException(const std::exception& exception, const Mishlog::TProgramInfo& program) {
    std::string text;
    // As in ReportException, a failure while formatting still yields a report.
    try {
        text = ExceptionRecordText(exception);
    } catch (...) {
        text = "Error: (the exception could not be read)\n";
    }
    ReportText(text, program);
}

// This platform keeps no record of the most recent throw's source position,
// so the message is the text and a line feed. Texts are UTF-8 already.
void ReportText(const std::string& text, const Mishlog::TProgramInfo& program) {
    Mishlog::TParams params;
    // Any step that fills params may throw; the catch keeps whatever was already set and sets the
    // message again.
    try {
        Mishlog::GetOSInfo(params);
        params.SetTrace(Tracker::GetTrace());
        params.SetMessage(text + "\n");
        params.SetCompanyName(program.GetCompanyName());
        params.SetProgramName(program.GetProgramName());
        params.SetBuildDate(program.GetBuildDate());
        params.SetEmail(program.GetEmail());
        params.SetReportURL(program.GetReportURL());
    } catch (...) {
        // What could be gathered is reported; the message itself never gets lost.
        params.SetMessage(text + "\n");
    }

    std::string reporter;
    try {
        // Without its own path the program would write into whatever folder is current.
        if (Shell::GetProgramPath().empty())
            throw std::runtime_error("the program's folder is unknown");
        // The message file is written first; the reporter path is built only after writing
        // succeeded, and any failure here hands the gathered params to standard error and ends the
        // report.
        Mishlog::WriteMessageFile(params);
        FileUtils::TFileName path(Shell::GetProgramPath());
        // The reporter is the file named Mishlog with no extension in the program's folder.
        path.SetName("Mishlog");
        path.SetExtension("");
        reporter = path.GetFullName();
    } catch (const std::exception& error) {
        ReportToStandardError(params, error.what());
        return;
    } catch (...) {
        ReportToStandardError(params, "unknown error");
        return;
    }
    // A missing reporter is no error: the message file stays for later.
    try {
        // Runs the reporter with both flags false; any exception from starting it is swallowed.
        RunProcess({reporter}, false, false);
    } catch (...) {
    }
}

namespace Mishlog {

void GetOSInfo(TParams& params) {
    struct utsname system;
    // When uname fails, OS and OS version stay unset.
    if (::uname(&system) == 0) {
        params.SetOS(std::string(system.sysname) + " " + system.release);
        params.SetOSVer(std::string(system.version));
    }
    // An unset or unknown locale gives an empty language identifier.
    params.SetOSLanguage(LanguageIdentifier(UserLocaleName()));
    params.SetMemStatusBefore(GetMemoryStatus());
}

std::string GetMemoryStatus() {
    struct sysinfo memory;
    if (::sysinfo(&memory) != 0)
        return "Total Physical=0, Total=0, Available=0";
    // sysinfo gives counts in units of mem_unit bytes; a zero unit is read as 1.
    std::uint64_t unit = memory.mem_unit ? memory.mem_unit : 1;
    // Counts are widened to 64 bits before multiplying so a 32-bit field cannot overflow the byte
    // total.
    std::uint64_t physical = static_cast<std::uint64_t>(memory.totalram) * unit;
    std::uint64_t total = physical + static_cast<std::uint64_t>(memory.totalswap) * unit;
    // Available adds free swap to free RAM, matching Total, which adds total swap to physical RAM.
    std::uint64_t available =
        (static_cast<std::uint64_t>(memory.freeram) + static_cast<std::uint64_t>(memory.freeswap)) * unit;
    return "Total Physical=" + std::to_string(physical) + ", Total=" + std::to_string(total) +
           ", Available=" + std::to_string(available);
}

std::string LanguageIdentifier(const std::string& localeName) {
    // language[_territory][.codeset][@modifier]
    std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    // The name drops codeset and modifier, the language drops the territory: en_GB.UTF-8 gives
    // name en_GB and language en.
    std::string language = name.substr(0, name.find('_'));
    for (const TLanguage& entry : Languages) {
        if (language != entry.Code)
            continue;
        // The sub-language starts at the default 1 and is replaced when the full name matches a
        // territory entry.
        unsigned sub = 1;
        for (const TSubLanguage& territory : SubLanguages)
            if (name == territory.Locale)
                sub = territory.Sub;
        // The sub-language is shifted left by 10 bits over the primary: en_GB gives (2 << 10) |
        // 0x09 = 2057, returned as decimal text.
        return std::to_string((sub << 10) | entry.Primary);
    }
    // A language missing from the table yields an empty string.
    return std::string();
}

FileUtils::TFileName GetMessageFileName() {
    // The message file is named Mishlog.msg in the program's folder, next to the reporter that
    // ReportText starts.
    FileUtils::TFileName name(Shell::GetProgramPath());
    name.SetName("Mishlog");
    name.SetExtension("msg");
    return name;
}

} // namespace Mishlog
