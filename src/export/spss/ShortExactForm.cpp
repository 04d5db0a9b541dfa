#include "export/spss/ShortExactForm.h"

#include "export/spss/PortableReadings.h"
#include "export/spss/PowersOf30.h"

#include <bit>
#include <cstdint>

namespace KVTstatExport {

bool ShortExactForm(double value, TForm& form) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    if (biased < 1023 - 20 || biased >= 1023 + 50)
        return false;
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | std::uint64_t(1) << 52;
    const int twos = biased - 1075; // value = mantissa * 2^twos
    // The most places, up to 6, whose unit 30^-Places exceeds the step
    // 2^Twos between doubles: 30^k < 2^(5k).
    int most = 0;
    while (most < 6 && 5 * (most + 1) <= -twos)
        ++most;
    if (most == 0)
        return false;
    // Value * 30^Most = Mantissa * 15^Most / 2^Shift, below 2^77.
    const TUint128 fifteens = WholePowerOf30(most) >> most;
    const TUint128 scaled = mantissa * fifteens;
    const int shift = -(twos + most);
    TUint128 nearest = (scaled + (TUint128(1) << (shift - 1))) >> shift;
    // Nearest * 30^-Most rounds to the value where it lies within half the
    // step below or above it, in units of 2^-Shift times 15^Most / 2 (the
    // step below a power of 2 is half as long); 15^Most being odd, no tie.
    const TUint128 at = nearest << shift;
    const bool below = at < scaled;
    const TUint128 distance = below ? scaled - at : at - scaled;
    if (nearest == 0 || (below && mantissa == std::uint64_t(1) << 52 ? 4 * distance : 2 * distance) >= fifteens)
        return false;
    int places = most;
    for (; nearest % 30 == 0 && places > 0; nearest /= 30)
        --places;
    if (places == 0)
        return false;
    for (; places <= most; ++places, nearest *= 30) {
        const int exponent = -places;
        // Below 2^53 (the value is below 2^(Twos + 53) and 2^Twos * 30^Most
        // below 1), the digits added up are the mantissa itself.
        if (!TDigitsReading(exponent, value).ReadsBack(static_cast<double>(static_cast<std::uint64_t>(nearest))))
            continue;
        std::uint8_t figures[PortableDigitsRoom];
        const int count = DigitsOf(nearest, figures);
        const int plain = PlainLength(count, exponent), point = PointLength(count, exponent);
        if (point < plain) {
            TNeighbourReadings readings(nearest);
            if (Times30To(readings.PointForm(0, readings.LastDigit()), exponent + count - 1) == value) {
                form = {nearest, exponent, true, point};
                return true;
            }
        }
        form = {nearest, exponent, false, plain};
        return true;
    }
    return false;
}

} // namespace KVTstatExport
