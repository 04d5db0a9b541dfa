/*
 * Turns UTF-16 text into HTML of 7-bit characters, one unit at a time, reading one unit ahead only
 * to join a surrogate pair.
 */
#include "views/statistics/WideToHTML.h"

namespace DravonoPublisher {

std::string WideToHTML(const std::u16string& Text) {
    std::string html;
    // The extra tenth is a guess for the references and entities; a text full of them still makes
    // the string grow again.
    html.reserve(Text.size() + Text.size() / 10);
    // The unit before this one, so that in a run of spaces only the first is written plainly:
    // three spaces give " &nbsp;&nbsp;".
    char16_t previous = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate pair is one character and one reference; a lone surrogate is no character.
            unsigned code = 0xFFFD;
            if (c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
                // For example, 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600, written as "&#128512;".
                code = 0x10000 + ((static_cast<unsigned>(c) - 0xD800) << 10) + (Text[i + 1] - 0xDC00u);
                // Skips the low surrogate just used, so that it is not read again as a lone
                // surrogate.
                ++i;
            }
            html += "&#" + std::to_string(code) + ";";
        } else if (c == u' ' && previous == u' ')
            html += "&nbsp;";
        else if (c == u'"')
            html += "&quot;";
        else if (c == u'&')
            html += "&amp;";
        else if (c == u'<')
            html += "&lt;";
        else if (c > 127)
            html += "&#" + std::to_string(static_cast<unsigned>(c)) + ";";
        else if (c != u'\r' && c != u'\n')
            html += static_cast<char>(c);
        // Set even for a dropped CR or LF, so "space, CR, space" writes two plain spaces.
        previous = c;
    }
    return html;
}

} // namespace DravonoPublisher
