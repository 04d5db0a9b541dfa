#pragma once

#include "foundation/Exceptions.h"
#include "foundation/Shell.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

// Conversions between numbers and text. They never depend on the user's
// locale: numbers are always read and written in the "C" locale.
namespace TypeConversion {

DECLARE_EXCEPTION(ETypeConversionError);

// The shortest usual text of a value: an integer in the 32-bit range in
// decimal, anything else with at most 15 significant digits.
std::string DoubleToString(double Value);

// A value with about Decimals decimals (clamped to 0..15): for magnitudes
// below 1, Decimals counts significant digits.
std::string FormatDouble(double Value, int Decimals);

// Value rounded half up (towards positive infinity) to Decimals decimals.
template <class T, class D>
T RoundToDecimals(T Value, D Decimals) {
    static_assert(std::is_floating_point_v<T>, "LimitsEx::IsFloat(T())");
    static_assert(std::is_integral_v<D>, "LimitsEx::IsInteger(D())");
    DRV_ASSERT(Decimals>=0);
    T p = std::pow(T(10), static_cast<T>(Decimals));
    T y = Value * p;
    T lower = std::floor(y);
    return (y - lower >= T(0.5) ? std::ceil(y) : lower) / p;
}

// Whether ceil(Value) == Value (false for NaN, true for infinities), without
// the library call, for loops over every stored value: beyond 2^52 every
// double is whole.
inline bool IsWhole(double Value) {
    if (std::fabs(Value) < 4503599627370496.0)
        return static_cast<double>(static_cast<long long>(Value)) == Value;
    return Value == Value;
}

// Parses the whole text as a double; Value receives the result in every case.
// Leading white space is accepted, trailing characters are not. Both signs
// are read alike: "inf", "+inf" and "1e999" give positive infinity as "-inf"
// and "-1e999" give negative infinity, and "nan" in any spelling gives NaN;
// callers that want a finite number test for it.
bool StringToDouble(const std::string& Text, double& Value);
bool StringToDouble(const char* Text, double& Value);

// The name that conversion errors give a target type.
template <class T>
struct TTypeName;
template <>
struct TTypeName<int> {
    static constexpr const char* Name = "int";
};

// Parses the whole text as a T: leading white space, an optional sign and
// decimal digits; trailing characters (white space included) fail it.
template <class T>
bool TryFromString(const std::string& Text, T& Value) {
    std::istringstream stream(Text);
    stream.imbue(std::locale::classic());
    stream >> Value;
    if (stream.fail())
        return false;
    return stream.get() == std::istringstream::traits_type::eof();
}

template <class T>
T FromString(const std::string& Text) {
    T value{};
    if (!TryFromString(Text, value))
        throw ETypeConversionError(EXCEPTION_INFO("TypeConversion::FromString<T>",
                                                  "The string \"" + Text +
                                                      "\" couldn't be converted to a variable of type " +
                                                      TTypeName<T>::Name + "."));
    return value;
}

} // namespace TypeConversion

// The lowest value of a numeric type: minus the largest for floating types.
template <class T>
constexpr T LowestValue() {
    return std::numeric_limits<T>::epsilon() > 0 ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
