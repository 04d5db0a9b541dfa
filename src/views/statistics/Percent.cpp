#include "views/statistics/Percent.h"

#include "foundation/Shell.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Statistics {

int TenthsOfPercent(const TExactNumber& Part, const TExactNumber& Whole) {
    // k is right when (2k - 1) x Whole <= 2000 x Part < (2k + 1) x Whole;
    // the rounded quotient is off by one at most.
    const TExactNumber::TRounded share = Part.Divided(Whole, -1074);
    const double guess = std::ldexp(static_cast<double>(share.Mantissa), share.Exponent) * 1000;
    auto k = static_cast<std::uint64_t>(std::floor(std::clamp(guess, 0.0, 1000.0) + 0.5));
    const TExactNumber scaled = Part.Times(2000);
    // One step at most each way; a share outside 0 to 1000 tenths is a
    // broken assumption.
    if (Compare(scaled, Whole.Times(2 * k + 1)) >= 0)
        ++k;
    else if (k > 0 && Compare(scaled, Whole.Times(2 * k - 1)) < 0)
        --k;
    INVARIANT(k <= 1000 && Compare(scaled, Whole.Times(2 * k + 1)) < 0 &&
                  (k == 0 || Compare(scaled, Whole.Times(2 * k - 1)) >= 0),
              "A share in tenths of a percent is not where its first guess puts it.",
              "Statistics::TenthsOfPercent");
    return static_cast<int>(k);
}

int TenthsOfPercent(double Count, double Valid) {
    if (!(Valid > 0))
        return 0;
    const auto count = static_cast<std::uint64_t>(Count), valid = static_cast<std::uint64_t>(Valid);
    return static_cast<int>((2000 * count + valid) / (2 * valid));
}

} // namespace Statistics
