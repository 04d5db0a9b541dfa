/*
 * Builds each name by filling the bytes after the prefix with zeros, then writing the counter's
 * base-36 digits from the last byte leftward.
 */
#include "platform/spssio/NameSeries.h"

namespace spssio {

std::string TNameSeries::Next() {
    static const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string name = MPrefix + std::string(8 - MPrefix.size(), '0');
    std::uint64_t n = MNext++;
    for (std::size_t i = 8; i-- > MPrefix.size(); n /= 36)
        name[i] = Digits[n % 36];
    return name;
}

} // namespace spssio
