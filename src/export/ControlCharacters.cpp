/*
 * Replaces each control character of a text by a blank. The result can go into a caller's buffer,
 * be appended to a string, come back as a new string, or come back as a view that copies only when
 * the text holds a control character.
 */
#include "export/ControlCharacters.h"

#include <algorithm>

namespace KVTstatExport {

char* PutWithoutControls(char* out, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        out[i] = IsControlCharacter(static_cast<unsigned char>(text[i])) ? ' ' : text[i];
    return out + length;
}

void AppendWithoutControls(std::string& out, const char* text, std::size_t length) {
    const std::size_t start = out.size();
    out.resize(start + length);
    PutWithoutControls(out.data() + start, text, length);
}

std::string WithoutControls(const std::string& text) {
    std::string out;
    AppendWithoutControls(out, text.data(), text.size());
    return out;
}

// The view points into Text or Scratch, so both must outlive it and Scratch must not change while
// it is used. A text without control characters costs no copy.
std::string_view WithoutControls(const std::string& text, std::string& scratch) {
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return IsControlCharacter(static_cast<unsigned char>(c)); }))
        return text;
    scratch.clear();
    AppendWithoutControls(scratch, text.data(), text.size());
    return scratch;
}

} // namespace KVTstatExport
