#include "views/statistics/WideToHTML.h"

namespace DravonoPublisher {

std::string WideToHTML(const std::u16string& Text) {
    std::string html;
    html.reserve(Text.size() + Text.size() / 10);
    char16_t previous = 0;
    for (char16_t c : Text) {
        if (c == u' ' && previous == u' ')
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
        previous = c;
    }
    return html;
}

} // namespace DravonoPublisher
