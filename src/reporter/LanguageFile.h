#pragma once

#include <string>

namespace Mishlog {

// The language used when the crash message names one without a language file: "eng".
extern std::string DefaultLanguage;

// Loads LanguageTexts from "Mishlog" + language + ".btx" beside the program,
// or from the DefaultLanguage file when there is none. Ends the process
// through FatalInternalError when neither exists or the file is of another
// version than 3. A file whose structure is refused gives way to the
// DefaultLanguage file, and that one to the built-in English texts.
void LoadLanguageFile(const std::string& language);
// The text of an index of the current entry, with "%n" expanded to CR LF.
std::string GetLanguageString(int index);
// Every "%n" pair as CR LF, read in one pass from the left.
std::string ExpandLineBreaks(const std::string& text);
// The text with the first occurrence of search replaced; an empty search
// puts the replacement in front.
std::string ReplaceFirst(const std::string& text, const std::string& search, const std::string& replacement);

} // namespace Mishlog
