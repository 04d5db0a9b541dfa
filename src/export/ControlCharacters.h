#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KVTstatExport {

// The control characters of string values, category values and labels: the
// bytes below 0x20 (tab, line feed, carriage return, ...) and DEL. The text
// types (.txt, .dat, .sps, .sas, .dif, .por) write each one as a blank, and
// a warning names each one by an escape (\t, \x7f). This is the one rule for
// every export: a byte of a UTF-8 sequence is never one of them.
constexpr bool IsControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Appends Text with every control character written as a blank.
void AppendWithoutControls(std::string& out, const char* text, std::size_t length);
// The same text written at Out, which has room for Length characters; returns its end.
char* PutWithoutControls(char* out, const char* text, std::size_t length);
std::string WithoutControls(const std::string& text);
// The same as a view: of Text when it holds no control character, else of
// Scratch, which then holds the text with blanks for them.
std::string_view WithoutControls(const std::string& text, std::string& scratch);

} // namespace KVTstatExport
