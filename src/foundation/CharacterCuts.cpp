/*
 * Steps through UTF-8 text code point by code point; a text of at most count bytes is returned
 * whole.
 */
#include "foundation/CharacterCuts.h"

#include "foundation/Unicode.h"

namespace Unicode {

std::size_t UTF8CharactersLength(std::string_view text, std::size_t count) {
    if (text.size() <= count)
        return text.size();
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        NextCodePoint(text, pos);
    return pos;
}

} // namespace Unicode
