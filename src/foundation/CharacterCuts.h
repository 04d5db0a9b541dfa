#pragma once

#include <cstddef>
#include <string_view>

namespace Unicode {

// The length in bytes of the first Count characters of a UTF-8 Text, a byte
// that starts no well-formed character counting as one: the bytes that a
// single-byte encoding turns into Count bytes, since it writes one byte
// (the character or "?") for each of them.
std::size_t UTF8CharactersLength(std::string_view text, std::size_t count);

} // namespace Unicode
