#include "export/spss/SpssNames.h"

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

} // namespace KVTstatExport
