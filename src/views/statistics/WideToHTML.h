#pragma once

#include <string>

namespace DravonoPublisher {

// A UTF-16 text as HTML of 7-bit characters only: every unit above 127 as a
// numeric reference of its own, "&", "<" and the double quote as entities,
// a space after a space as "&nbsp;", CR and LF dropped. A surrogate pair is
// one reference to its character; a lone surrogate is written as U+FFFD.
std::string WideToHTML(const std::u16string& Text);

} // namespace DravonoPublisher
