#pragma once

#include <cstddef>
#include <string>

namespace KVTstatExport {

// ANSI (Windows-1252) text as UTF-8.
std::string AnsiTextToUtf8(const std::string& text);
// A text as a KVTstat dataset stores it (fixed-string values, their missing
// values and category values): kept when it is valid UTF-8, else read as ANSI.
std::string StoredTextToUtf8(const std::string& text);
// True when Text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& text);
// The first Limit bytes of a UTF-8 text, never ending inside a character.
std::string CutUtf8(const std::string& text, std::size_t limit);

} // namespace KVTstatExport
