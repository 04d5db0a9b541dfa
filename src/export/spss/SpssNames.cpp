/*
 * Name checks for SPSS output. One checks a fixed list of reserved keywords. The other detects a
 * command word: the name matches when it is a case-insensitive prefix of that word and is at least
 * the word's least length.
 */
#include "export/spss/SpssNames.h"

#include <cstring>
#include <strings.h>

namespace KVTstatExport {

bool IsSpssReservedWord(const char* name) {
    static const char* const words[] = {"ALL", "AND", "BY",  "EQ", "GE", "GT",  "LE",
                                        "LT",  "NE",  "NOT", "OR", "TO", "WITH"};
    for (const char* word : words)
        if (::strcasecmp(name, word) == 0)
            return true;
    return false;
}

bool StartsSpssCommand(const std::string& name) {
    // Each command word with the fewest of its first letters that start it.
    static const struct {
        const char* Word;
        std::size_t Least;
    } commands[] = {{"COMMENT", 4}, {"DOCUMENT", 3}, {"DEFINE", 6}};
    // "DOC" through "DOCUMENT" match, but "DO" and "DOCUMENTS" do not; DEFINE matches only in
    // full.
    for (const auto& command : commands)
        if (name.size() >= command.Least && name.size() <= std::strlen(command.Word) &&
            ::strncasecmp(name.c_str(), command.Word, name.size()) == 0)
            return true;
    return false;
}

} // namespace KVTstatExport
