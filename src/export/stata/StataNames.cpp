/*
 * Tells whether a name is one Stata reserves: first a fixed list, then the string type names, all
 * compared without regard to case.
 */
#include "export/stata/StataNames.h"

#include <cstring>
#include <strings.h>

namespace KVTstatExport {

namespace {

// "str" and a width from 1 to 244 written without leading zeros, or "strL".
bool IsStringType(const char* name) {
    if (::strncasecmp(name, "str", 3) != 0)
        return false;
    const char* rest = name + 3;
    if (::strcasecmp(rest, "L") == 0)
        return true;
    // The width is 1 to 3 digits with no leading zero and at most 244: str07 and str245 fail,
    // while STR12 and strl pass.
    const std::size_t digits = std::strspn(rest, "0123456789");
    if (digits == 0 || digits > 3 || rest[digits] != '\0' || rest[0] == '0')
        return false;
    int width = 0;
    for (std::size_t i = 0; i < digits; ++i)
        width = width * 10 + (rest[i] - '0');
    return width <= 244;
}

} // namespace

bool IsStataReservedWord(const char* name) {
    static const char* const words[] = {"_all", "_b",  "byte",  "_coef", "_cons", "double", "float",
                                        "if",   "in",  "int",   "long",  "_n",    "_pi",    "_pred",
                                        "_rc",  "_se", "_skip", "using", "with",  "e"};
    for (const char* word : words)
        if (::strcasecmp(name, word) == 0)
            return true;
    return IsStringType(name);
}

} // namespace KVTstatExport
