#include "export/stata/StataNames.h"

#include <strings.h>

namespace KVTstatExport {

bool IsStataReservedWord(const char* name) {
    static const char* const words[] = {"_all", "_b",  "byte",  "_coef", "_cons", "double", "float",
                                        "if",   "in",  "int",   "long",  "_n",    "_pi",    "_pred",
                                        "_rc",  "_se", "_skip", "using", "with",  "e"};
    for (const char* word : words)
        if (::strcasecmp(name, word) == 0)
            return true;
    return false;
}

} // namespace KVTstatExport
