/*
 * Chooses and loads the language text file beside the program, falling back to the default
 * language's file and then to texts compiled into the program, and serves indexed strings from
 * whichever source was chosen. LoadLanguageFile must run before GetLanguageString, since
 * UseBuiltInTexts and LanguageTexts are set only there. Two helpers expand the "%n" line-break
 * marker and substitute one placeholder.
 */
#include "reporter/LanguageFile.h"

#include "foundation/FileUtils.h"
#include "foundation/Process.h"
#include "reporter/BuiltInTexts.h"
#include "reporter/InternalError.h"
#include "reporter/Texts.h"

namespace Mishlog {

std::string DefaultLanguage = "eng";

namespace {

// Set only when every usable file proved damaged; GetLanguageString then reads the compiled table.
bool UseBuiltInTexts = false;

FileUtils::TFileName LanguageFileName(const std::string& language) {
    // The code comes from the crash message file: it names a file of this
    // folder only, never one elsewhere.
    if (language.find_first_of("/\\") != std::string::npos || language.find('\0') != std::string::npos)
        throw FileUtils::EInvalidFileName(EXCEPTION_INFO(
            "LoadLanguageFile", "A filename cannot contain any of the following characters: /*?\"<>|"));
    FileUtils::TFileName name = GetProgramDirectory();
    name.SetName("Mishlog" + language);
    name.SetExtension("btx");
    return name;
}

} // namespace

void LoadLanguageFile(const std::string& language) {
    UseBuiltInTexts = false;
    FileUtils::TFileName name = LanguageFileName(language);
    // Computed up front so the damaged-file retry below can compare full names.
    FileUtils::TFileName fallback = LanguageFileName(DefaultLanguage);
    if (!FileUtils::FileExists(name)) {
        name = fallback;
        if (!FileUtils::FileExists(name))
            FatalInternalError("Could not find the language file \"" + name.GetFullName() + "\".");
    }
    LanguageTexts.Close();
    LanguageTexts.Load(name.GetFullName());
    // Retries only when a different file was loaded; for the default language itself a damaged
    // file goes straight to the built-in texts.
    if (LanguageTexts.IsDamaged() && name.GetFullName() != fallback.GetFullName() && FileUtils::FileExists(fallback)) {
        LanguageTexts.Close();
        LanguageTexts.Load(fallback.GetFullName());
    }
    if (LanguageTexts.IsDamaged()) {
        LanguageTexts.Close();
        UseBuiltInTexts = true;
        return;
    }
    // Reached only with an undamaged file; built-in texts skip the version check.
    if (LanguageTexts.Version() != 3)
        FatalInternalError("Language file is of wrong version.");
}

std::string GetLanguageString(int index) {
    if (UseBuiltInTexts) {
        constexpr int count = sizeof Mishlog::BuiltInLanguageTexts / sizeof Mishlog::BuiltInLanguageTexts[0];
        // An out-of-range index yields "**ERROR**" rather than reading past the table.
        return ExpandLineBreaks(index >= 0 && index < count ? Mishlog::BuiltInLanguageTexts[index] : "**ERROR**");
    }
    std::string text = ExpandLineBreaks(LanguageTexts.Get(index, -1));
    if (LanguageTexts.ErrorFlag)
        FatalInternalError("Error loading language string.");
    return text;
}

std::string ExpandLineBreaks(const std::string& text) {
    if (text.size() < 2)
        return text;
    std::string result;
    result.reserve(text.size() + 8);
    // Example: "a%nb" emits 'a', turns the '%' and 'n' pair into CR and LF, then appends 'b',
    // giving "a\r\nb"; the final append keeps the last character, even a lone trailing '%'.
    char current = text[0];
    for (std::size_t i = 1; i < text.size(); ++i) {
        char next = text[i];
        if (current == '%' && next == 'n') {
            current = '\r';
            next = '\n';
        }
        result += current;
        current = next;
    }
    result += current;
    return result;
}

std::string ReplaceFirst(const std::string& text, const std::string& search, const std::string& replacement) {
    std::size_t at = text.find(search);
    if (at == std::string::npos)
        return text;
    // Only the first match changes; callers with several "%s" call this once per value, in order.
    return text.substr(0, at) + replacement + text.substr(at + search.size());
}

} // namespace Mishlog
