#pragma once

// A figure of the statistics, as shown: a double, a number beyond the
// largest double (a total of large weights, a sum of large squares), or no
// figure at all.

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace Statistics {

// The system-missing value of the study files.
inline constexpr double SysMissing = std::numeric_limits<double>::max();

// A number with a double's 53-bit mantissa and an exponent without bounds,
// normalised: a value a double holds is that double with Exponent 0; a
// larger one is Mantissa (1 to 2 in magnitude) times 2^Exponent, Exponent
// 1024 or more. No figure is a NaN mantissa, distinct from every number
// (the largest double included, a weight total like any other). Ten bytes:
// a frequency row holds one, and a study's rows add up.
class __attribute__((packed, aligned(2))) TFigure {
public:
    constexpr TFigure() = default;
    constexpr TFigure(double Value) : MMantissa(Value) {}

    // Mantissa x 2^Exponent, normalised; Mantissa is finite.
    static TFigure Scaled(double Mantissa, int Exponent) {
        if (Mantissa == 0)
            return TFigure(0.0);
        int shift = 0;
        const double fraction = std::frexp(Mantissa, &shift); // 0.5 to 1
        const long long top = static_cast<long long>(shift) + Exponent;
        if (top <= 1024)
            return TFigure(std::ldexp(fraction, static_cast<int>(top)));
        TFigure figure(2 * fraction);
        figure.MExponent = static_cast<std::int16_t>(top - 1); // below 2^15: no sum of the statistics reaches it
        return figure;
    }

    static constexpr TFigure Missing() { return TFigure(std::numeric_limits<double>::quiet_NaN()); }

    bool IsMissing() const { return std::isnan(MMantissa); }
    bool IsBeyondDouble() const { return MExponent != 0; }
    double Mantissa() const { return MMantissa; }
    int Exponent() const { return MExponent; }

    // The figure as a double: infinite beyond the largest double, and the
    // system-missing value for no figure.
    double ToDouble() const {
        if (IsMissing())
            return SysMissing;
        return MExponent ? std::copysign(HUGE_VAL, MMantissa) : MMantissa;
    }
    explicit operator double() const { return ToDouble(); }

    // Numbers compare by value; no figure is unordered.
    friend bool operator==(const TFigure& a, const TFigure& b) {
        return a.MMantissa == b.MMantissa && a.MExponent == b.MExponent;
    }
    friend std::partial_ordering operator<=>(const TFigure& a, const TFigure& b) {
        if (a.IsMissing() || b.IsMissing())
            return std::partial_ordering::unordered;
        if (!a.MExponent && !b.MExponent)
            return a.MMantissa <=> b.MMantissa;
        // One beyond the largest double at least: signs first, then the
        // magnitudes' exponents (every double's is below 1024).
        if ((a.MMantissa < 0) != (b.MMantissa < 0) || a.MMantissa == 0 || b.MMantissa == 0)
            return a.MMantissa <=> b.MMantissa;
        const int ea = a.MExponent ? a.MExponent : std::ilogb(a.MMantissa);
        const int eb = b.MExponent ? b.MExponent : std::ilogb(b.MMantissa);
        const std::partial_ordering magnitude =
            ea != eb ? ea <=> eb : std::fabs(std::scalbn(a.MMantissa, -std::ilogb(a.MMantissa))) <=>
                                       std::fabs(std::scalbn(b.MMantissa, -std::ilogb(b.MMantissa)));
        return a.MMantissa < 0 ? 0 <=> magnitude : magnitude;
    }

private:
    double MMantissa = 0;
    std::int16_t MExponent = 0;
};

// True for no figure.
inline bool IsMissingValue(const TFigure& Value) { return Value.IsMissing(); }

} // namespace Statistics
