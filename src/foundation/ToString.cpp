/*
 * Both overloads write the value through a classic-locale stream, so the user's locale can add no
 * grouping or other digits.
 */
#include "foundation/ToString.h"

#include <locale>
#include <sstream>

namespace {

template <class T>
std::string Decimal(const T& value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

} // namespace

std::string ToString(const int& value) { return Decimal(value); }

std::string ToString(const std::int64_t& value) { return Decimal(value); }
