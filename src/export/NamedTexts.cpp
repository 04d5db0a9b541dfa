#include "export/NamedTexts.h"

namespace KVTstatExport {

std::string NamedText(const std::string& text) {
    if (!text.empty() && text.find_first_not_of(' ') == std::string::npos)
        return std::to_string(text.size()) + (text.size() == 1 ? " blank" : " blanks");
    return "'" + text + "'";
}

std::vector<std::string> NamedTexts(const std::vector<std::string>& texts) {
    std::vector<std::string> named;
    named.reserve(texts.size());
    for (const std::string& text : texts)
        named.push_back(NamedText(text));
    return named;
}

} // namespace KVTstatExport
