#include "export/spss/PortableNumber.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace KVTstatExport {

namespace {

constexpr int Precision = 11; // base-30 digits that carry 15 decimal digits
// 13 digits still fit in 64 bits, and 12 hold every double.
constexpr int MostDigits = 13;
// Mantissas tried on either side of the nearest one, for readers' rounding.
constexpr int Spread = 8;
// Mantissas tried on either side where none of those are read back: all those
// of 11 or 12 digits that round to a normal double (at most some 120 do), and
// as many of a subnormal double, which far more round to, so that such a
// value costs no more than others.
constexpr int ExactReach = 64;
constexpr double TwoTo53 = 9007199254740992.0;
const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRST";

// The margins of TScaled count on a long double of 64 bits of precision or
// more (the x87 format, or quadruple precision); where long double is a
// double, they would let numbers through unchecked.
static_assert(LDBL_MANT_DIG >= 64, "PortableNumber needs a long double of 64 bits of precision or more");

// Powers of 30 from 30^-Reach to 30^Reach, more than a finite double needs at
// up to 14 digits either way.
constexpr int Reach = 240;

struct TPowersOf30 {
    // As long double pow gives them: what a double is scaled by to its digits.
    // Each is within two units in the last place of 30^e, 2^-62 of it
    // (PortableNumberTest checks it), which the margin of TScaled counts on.
    std::array<long double, 2 * Reach + 1> Long;
    // As double pow gives them: what readers that compute in doubles multiply
    // the digits by.
    std::array<double, 2 * Reach + 1> Double;
};

const TPowersOf30& Powers() {
    static const TPowersOf30 powers = [] {
        TPowersOf30 table;
        for (int e = -Reach; e <= Reach; ++e) {
            table.Long[e + Reach] = std::pow(30.0L, e);
            table.Double[e + Reach] = std::pow(30.0, e);
        }
        return table;
    }();
    return powers;
}

// 30^Count exactly, for Count up to MostDigits.
std::uint64_t WholePowerOf30(int count) {
    static constexpr auto powers = [] {
        std::array<std::uint64_t, MostDigits + 1> table{1};
        for (std::size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 30;
        return table;
    }();
    return powers[static_cast<std::size_t>(count)];
}

long double LongPowerOf30(int exponent) { return Powers().Long[exponent + Reach]; }
double PowerOf30(int exponent) { return Powers().Double[exponent + Reach]; }

// Mantissa * 30^Exponent.
struct TBase30 {
    std::uint64_t Mantissa;
    int Exponent;
};

// Mantissa * 2^Exponent.
struct TDyadic {
    std::uint64_t Mantissa;
    int Exponent;
};

// The base-30 digits of a number, most significant first: Values[First] to
// Values[Size - 1].
struct TDigits {
    explicit TDigits(std::uint64_t value) {
        do {
            Values[--First] = static_cast<std::uint8_t>(value % 30);
            value /= 30;
        } while (value > 0);
    }

    int Count() const { return Size - First; }

    static constexpr int Size = 14; // 30^14 > 2^64
    std::array<std::uint8_t, Size> Values;
    int First = Size;
};

// Text written into a buffer of PortableNumberSize characters.
class TText {
public:
    explicit TText(char* begin) : MBegin(begin), MEnd(begin) {}

    void Put(char c) { *MEnd++ = c; }

    void Put(const TDigits& digits, int first, int end) {
        for (int i = first; i < end; ++i)
            Put(Digits[digits.Values[i]]);
    }

    void Put(std::uint64_t value) {
        const TDigits digits(value);
        Put(digits, digits.First, TDigits::Size);
    }

    // "+X" or "-X" after the digits, nothing for 30^0.
    void PutExponent(int exponent) {
        if (exponent == 0)
            return;
        Put(exponent < 0 ? '-' : '+');
        Put(static_cast<std::uint64_t>(std::abs(exponent)));
    }

    std::size_t Size() const { return static_cast<std::size_t>(MEnd - MBegin); }

private:
    char* MBegin;
    char* MEnd;
};

// An unsigned integer as long as needed to compare a base-30 number of up to
// 14 digits near a double with the point between two doubles exactly: some
// 1,000 bits at most, the subnormal doubles needing the most.
class TWide {
public:
    explicit TWide(std::uint64_t value) {
        for (; value != 0; value >>= 32)
            MLimbs[MSize++] = static_cast<std::uint32_t>(value);
    }

    void MultiplyByPowerOf15(int count) {
        for (; count >= 8; count -= 8)
            MultiplyBy(2562890625u); // 15^8
        std::uint32_t rest = 1;
        while (count-- > 0)
            rest *= 15;
        MultiplyBy(rest);
    }

    void ShiftLeft(int bits) {
        if (MSize == 0)
            return;
        const std::size_t whole = static_cast<std::size_t>(bits / 32);
        const int shift = bits % 32;
        std::uint32_t carry = 0;
        for (std::size_t i = MSize; i-- > 0;) {
            const std::uint64_t moved = std::uint64_t(MLimbs[i]) << shift;
            if (i == MSize - 1)
                carry = static_cast<std::uint32_t>(moved >> 32);
            MLimbs[i + whole] =
                static_cast<std::uint32_t>(moved) | (i > 0 && shift != 0 ? MLimbs[i - 1] >> (32 - shift) : 0);
        }
        std::fill_n(MLimbs.begin(), whole, 0);
        MSize += whole;
        if (carry != 0)
            MLimbs[MSize++] = carry;
    }

    // Below zero, zero or above zero as A is below, at or above B.
    friend int Compare(const TWide& a, const TWide& b) {
        if (a.MSize != b.MSize)
            return a.MSize < b.MSize ? -1 : 1;
        for (std::size_t i = a.MSize; i-- > 0;)
            if (a.MLimbs[i] != b.MLimbs[i])
                return a.MLimbs[i] < b.MLimbs[i] ? -1 : 1;
        return 0;
    }

private:
    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < MSize; ++i) {
            carry += std::uint64_t(MLimbs[i]) * factor;
            MLimbs[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0)
            MLimbs[MSize++] = static_cast<std::uint32_t>(carry);
    }

    std::array<std::uint32_t, 64> MLimbs; // least significant first, MSize of them
    std::size_t MSize = 0;                // limbs in use, none zero on top
};

// A double of 0 or more as an integer mantissa and a power of 2.
TDyadic Split(double value) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53};
}

// The point halfway between two neighbouring doubles, A below B.
TDyadic Halfway(TDyadic a, const TDyadic& b) {
    if (a.Mantissa == 0)
        a.Exponent = b.Exponent;
    const int low = std::min(a.Exponent, b.Exponent) - 1;
    return {(a.Mantissa << (a.Exponent - low - 1)) + (b.Mantissa << (b.Exponent - low - 1)), low};
}

int Compare(const TBase30& number, const TDyadic& point) {
    // Both sides times 30 to the number's exponent where that is negative,
    // then both as integers times a power of 2.
    TWide left(number.Mantissa), right(point.Mantissa);
    left.MultiplyByPowerOf15(std::max(number.Exponent, 0));
    right.MultiplyByPowerOf15(std::max(-number.Exponent, 0));
    const int leftTwos = std::max(number.Exponent, 0), rightTwos = point.Exponent + std::max(-number.Exponent, 0);
    if (leftTwos > rightTwos)
        left.ShiftLeft(leftTwos - rightTwos);
    else
        right.ShiftLeft(rightTwos - leftTwos);
    return Compare(left, right);
}

// Whether Number, read exactly and rounded to nearest (ties to even), is
// Value (finite, above 0).
bool RoundsTo(const TBase30& number, double value) {
    const TDyadic at = Split(value), below = Split(std::nextafter(value, 0.0));
    // Above the largest double the next step is 2^1024.
    const TDyadic above =
        value == DBL_MAX ? TDyadic{std::uint64_t(1) << 53, DBL_MAX_EXP - 53} : Split(std::nextafter(value, HUGE_VAL));
    const bool even = (std::bit_cast<std::uint64_t>(value) & 1) == 0;
    const int low = Compare(number, Halfway(below, at)), high = Compare(number, Halfway(at, above));
    return (low > 0 || (low == 0 && even)) && (high < 0 || (high == 0 && even));
}

TBase30 WithoutTrailingZeros(TBase30 number) {
    for (; number.Mantissa % 30 == 0 && number.Mantissa != 0; number.Mantissa /= 30)
        ++number.Exponent;
    return number;
}

// The digits as one number, added up in doubles as readers do: digit after
// digit, each step rounded. The steps up to 2^53 are exact, so they are taken
// at once; the digits below are split off by the constant 30, which costs far
// less than a division by a power of 30.
double AddedUp(std::uint64_t mantissa) {
    constexpr std::uint64_t TwoTo53Whole = std::uint64_t(1) << 53;
    std::array<std::uint8_t, TDigits::Size> low;
    int count = 0;
    for (; mantissa > TwoTo53Whole; mantissa /= 30)
        low[count++] = static_cast<std::uint8_t>(mantissa % 30);
    double sum = static_cast<double>(mantissa);
    while (count > 0)
        sum = sum * 30 + low[--count];
    return sum;
}

// Whether readers that compute in doubles get Value (above 0) from Number
// written without a point: the digits as one number, then times 30 to the
// exponent from pow. One such reader takes a product past the largest double
// as the largest double.
bool ReadersGet(const TBase30& number, double value) {
    const double digits = AddedUp(number.Mantissa);
    if (number.Exponent == 0)
        return digits == value;
    const double product = digits * PowerOf30(number.Exponent);
    if (number.Exponent > 0 && digits > DBL_MAX * PowerOf30(-number.Exponent))
        return value == DBL_MAX && product == value;
    return product == value;
}

// Number with one digit before the point and no trailing zeros: its digits
// and the exponent after them.
struct TPointed {
    TDigits Digits;
    int Exponent;
};

TPointed Pointed(const TBase30& number) {
    const TBase30 shortest = WithoutTrailingZeros(number);
    const TDigits digits(shortest.Mantissa);
    return {digits, shortest.Exponent + digits.Count() - 1};
}

// 0.5 as "F-1", 57.7 as "1.RL+1".
void PutPointForm(TText& text, const TBase30& number) {
    const TPointed pointed = Pointed(number);
    text.Put(pointed.Digits, pointed.Digits.First, pointed.Digits.First + 1);
    if (pointed.Digits.Count() > 1) {
        text.Put('.');
        text.Put(pointed.Digits, pointed.Digits.First + 1, TDigits::Size);
    }
    text.PutExponent(pointed.Exponent);
}

// The digits as readers take them in, then the exponent.
void PutPlainForm(TText& text, const TBase30& number) {
    text.Put(number.Mantissa);
    text.PutExponent(number.Exponent);
}

// What readers that add each digit after the point over its power of 30 to
// the one before it, then multiply by 30 to the exponent, read from a point
// form. Readers that take the digits as one number read the point form as the
// plain one without trailing zeros.
double FractionReading(const TPointed& pointed) {
    const TDigits& digits = pointed.Digits;
    double fraction = 0, divisor = 30;
    for (int i = digits.First + 1; i < TDigits::Size; ++i) {
        fraction += digits.Values[i] / divisor;
        divisor *= 30;
    }
    double read = digits.Values[digits.First] + fraction;
    if (pointed.Exponent != 0)
        read *= PowerOf30(pointed.Exponent);
    return read;
}

// Whether those readers get Value (above 0) from Number in its point form.
bool FractionReadersGet(const TBase30& number, double value) { return FractionReading(Pointed(number)) == value; }

// Whether readers that compute in doubles get Value (above 0) from Number in
// its point form, both ways.
bool ReadersGetPointForm(const TBase30& number, double value) {
    return ReadersGet(WithoutTrailingZeros(number), value) && FractionReadersGet(number, value);
}

// Value (finite, above 0) in units of the last of Count digits: the mantissa
// nearest to it as long double computes it (or one next to it where long
// double rounding misses), and where the numbers that round to Value begin
// and end, all in those units.
class TScaled {
public:
    TScaled(double value, int count) : MValue(value) {
        const long double limit = static_cast<long double>(WholePowerOf30(count));
        Scale(GuessedExponent(count), limit);
        // Near a power of 30 two exponents can both give Count digits; the
        // one taken is the one found from the logarithm.
        if (MNearest.Mantissa >= limit - 16 || MNearest.Mantissa == limit / 30)
            Scale(static_cast<int>(std::floor(std::log(static_cast<long double>(value)) / std::log(30.0L))) + 1 - count,
                  limit);
        const long double unit = LongPowerOf30(-MNearest.Exponent);
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        const double below = value - std::bit_cast<double>(bits - 1);
        // Above the largest double the next step is 2^1024.
        const long double above =
            value == DBL_MAX ? std::ldexp(1.0L, DBL_MAX_EXP - DBL_MANT_DIG) : std::bit_cast<double>(bits + 1) - value;
        MBelow = below * unit / 2;
        MAbove = above * unit / 2;
        // Value * unit is off from the exact quotient by less than 2^-61.6 of
        // it (the power by 2^-62, the product by 2^-64), and so is MRest;
        // MBelow and MAbove (below 2^-52 of it) by as little of themselves.
        // A margin of 2^-60 is more than twice what they can miss by together.
        MMargin = (MNearest.Mantissa + MRest) * 0x1p-60L;
    }

    const TBase30& Nearest() const { return MNearest; }

    // The number Offset units from the nearest mantissa.
    TBase30 At(int offset) const {
        return {MNearest.Mantissa + static_cast<std::uint64_t>(std::int64_t{offset}), MNearest.Exponent};
    }

    // Whether the number Offset units from the nearest mantissa rounds to
    // Value: from the long double figures, exactly only near a halfway point.
    bool RoundsTo(int offset) const {
        const long double distance = offset - MRest;
        if (distance > MMargin - MBelow && distance < MAbove - MMargin)
            return true;
        if (distance < -MBelow - MMargin || distance > MAbove + MMargin)
            return false;
        return KVTstatExport::RoundsTo(At(offset), MValue);
    }

private:
    // floor(log30(Value)) + 1 - Count, or one off from it: log2 of Value's
    // fraction taken as the fraction less one is within 0.09 of it.
    int GuessedExponent(int count) const {
        int twos = 0;
        const double fraction = std::frexp(MValue, &twos);
        constexpr double Log30Of2 = 0.20379504709050617;
        return static_cast<int>(std::floor((twos - 2 + 2 * fraction) * Log30Of2)) + 1 - count;
    }

    // The mantissa of Count digits nearest Value, the exponent moved from
    // Exponent until the mantissa has Count digits.
    void Scale(int exponent, long double limit) {
        const auto scaledBy = [this](int e) { return static_cast<long double>(MValue) * LongPowerOf30(-e); };
        long double unrounded = scaledBy(exponent);
        // The guess can miss by one, and rounding can carry.
        while (std::rint(unrounded) >= limit)
            unrounded = scaledBy(++exponent);
        while (std::rint(unrounded) < limit / 30)
            unrounded = scaledBy(--exponent);
        const long double scaled = std::rint(unrounded);
        MNearest = {static_cast<std::uint64_t>(scaled), exponent};
        MRest = unrounded - scaled;
    }

    double MValue;
    TBase30 MNearest{};
    long double MRest = 0;              // what Value exceeds MNearest by
    long double MBelow = 0, MAbove = 0; // half the gaps to the doubles beside Value
    long double MMargin = 0;
};

// The offset from the nearest mantissa tried at a step: 0, -1, 1, -2, 2, ...
int OffsetAt(int step) { return step % 2 != 0 ? -(step + 1) / 2 : step / 2; }

// The offsets from the nearest mantissa whose numbers round to Value, Low to
// High, at most Reach either way; none where Seed is not found. The numbers
// that round to Value lie between two halfway points that hold the exact
// value, so where any do, 0, -1 or 1 does (the first of these that does is
// Seed), and they lie side by side.
struct TRounding {
    std::optional<int> Seed;
    int Low = 0, High = -1;

    bool Holds(int offset) const { return offset >= Low && offset <= High; }
};

TRounding RoundingOffsets(const TScaled& scaled, int reach) {
    TRounding rounding;
    for (int offset : {0, -1, 1})
        if (scaled.RoundsTo(offset)) {
            rounding.Seed = offset;
            break;
        }
    if (!rounding.Seed)
        return rounding;
    rounding.Low = rounding.High = *rounding.Seed;
    while (rounding.Low > -reach && scaled.RoundsTo(rounding.Low - 1))
        --rounding.Low;
    while (rounding.High < reach && scaled.RoundsTo(rounding.High + 1))
        ++rounding.High;
    return rounding;
}

// Number as readers take in digits without a point: without trailing zeros
// first, the shortest text, then with more of them, as readers compute these
// apart; none where readers get Value from neither.
std::optional<TBase30> ReadForm(const TBase30& number, double value) {
    for (TBase30 form = WithoutTrailingZeros(number);; form = {form.Mantissa * 30, form.Exponent - 1}) {
        if (ReadersGet(form, value))
            return form;
        if (form.Exponent == number.Exponent)
            return std::nullopt;
    }
}

bool PutReadForm(TText& text, const TBase30& number, double value) {
    const std::optional<TBase30> form = ReadForm(number, value);
    if (form)
        PutPlainForm(text, *form);
    return form.has_value();
}

// The number of characters "+X" or "-X" takes after the digits.
int ExponentLength(int exponent) {
    int length = exponent == 0 ? 0 : 1;
    for (unsigned rest = static_cast<unsigned>(std::abs(exponent)); rest > 0; rest /= 30)
        ++length;
    return length;
}

// The forms of a number that both ways of reading in doubles take back as
// Value, the shortest text of them kept as the candidates come.
class TBestForm {
public:
    explicit TBestForm(double value) : MValue(value) {}

    // Number (rounding to Value) as a candidate: its digits without a point
    // as readers take them in, without trailing zeros or with them, and its
    // point form, which readers that take the digits as one number read as
    // the former. Of texts of equal length the first candidate's stays.
    void Consider(const TBase30& number) {
        const TBase30 shorter = WithoutTrailingZeros(number);
        const TDigits digits(shorter.Mantissa);
        const int count = digits.Count();
        const int exponent = shorter.Exponent + count - 1;
        // Its texts hold its digits and, with a zero more, a point or an
        // exponent, at least one character more but where its exponent is 0.
        if (MLength > 0 &&
            count + std::min({ExponentLength(shorter.Exponent), 1, (count > 1) + ExponentLength(exponent)}) >= MLength)
            return;
        const std::optional<TBase30> form = ReadForm(number, MValue);
        if (!form)
            return;
        const int zeros = shorter.Exponent - form->Exponent;
        Offer(*form, false, count + zeros + ExponentLength(form->Exponent));
        // The point form, where it is shorter still.
        const int pointLength = count + (count > 1) + ExponentLength(exponent);
        if (zeros == 0 && pointLength < MLength && FractionReading({digits, exponent}) == MValue)
            Offer(shorter, true, pointLength);
    }

    bool Found() const { return MLength > 0; }

    void Put(TText& text) const {
        if (MPointForm)
            PutPointForm(text, MNumber);
        else
            PutPlainForm(text, MNumber);
    }

private:
    void Offer(const TBase30& number, bool pointForm, int length) {
        if (MLength > 0 && length >= MLength)
            return;
        MNumber = number;
        MPointForm = pointForm;
        MLength = length;
    }

    double MValue;
    TBase30 MNumber{};
    bool MPointForm = false;
    int MLength = 0;
};

// The digits of Scaled where none within Spread of the nearest mantissa are
// read back both ways, Rounding the mantissas of these digits that round to
// Value. Of them, nearest first: one both ways of reading take back; else
// the first next to the nearest (its Seed), or the first whose point form
// readers that add up the fraction take back and is no longer. Whether both
// ways of reading take the text back.
bool PutExactForm(TText& text, const TScaled& scaled, const TRounding& rounding, double value) {
    const int steps = 2 * std::max(-rounding.Low, rounding.High) + 1;
    // Those within Spread of the nearest were tried already.
    for (int step = 2 * Spread + 1; step < steps; ++step)
        if (rounding.Holds(OffsetAt(step)) && PutReadForm(text, scaled.At(OffsetAt(step)), value))
            return true;
    const int first = *rounding.Seed;
    const int length = Pointed(scaled.At(first)).Digits.Count();
    const auto takenBack = [&](int offset) {
        return rounding.Holds(offset) && Pointed(scaled.At(offset)).Digits.Count() <= length &&
               FractionReadersGet(scaled.At(offset), value);
    };
    int chosen = first;
    for (int step = 0; step < steps && !takenBack(chosen); ++step)
        if (takenBack(OffsetAt(step)))
            chosen = OffsetAt(step);
    PutPointForm(text, scaled.At(chosen));
    return false;
}

// The text of Value into Out; its length, and whether both ways of reading
// in doubles take it back as Value.
struct TWritten {
    std::size_t Size;
    bool ReadAlike;
};

TWritten Write(double value, char* out) {
    if (!std::isfinite(value))
        throw std::invalid_argument("A portable file holds no digits of an infinite value or NaN.");
    TText text(out);
    if (std::signbit(value) && value != 0)
        text.Put('-');
    value = std::fabs(value);
    if (value == std::floor(value) && value <= TwoTo53) {
        text.Put(static_cast<std::uint64_t>(value));
        return {text.Size(), true};
    }
    // Value in units of the last of 11, 12 and 13 digits, each scaled once
    // where the search first needs it.
    std::array<std::optional<TScaled>, MostDigits - Precision + 1> scaledTo;
    const auto digits = [&](int count) -> const TScaled& {
        std::optional<TScaled>& scaled = scaledTo[count - Precision];
        if (!scaled)
            scaled.emplace(value, count);
        return *scaled;
    };
    // The shortest text of the digits near the nearest that both ways of
    // reading take back. A digit more gives no shorter one (those that end
    // in a zero are the fewer digits' too), but where it takes the place of
    // the exponent "+1".
    TBestForm best(value);
    for (int count = Precision; count <= MostDigits; ++count) {
        if (best.Found() && digits(count - 1).Nearest().Exponent != 1)
            break;
        const TScaled& scaled = digits(count);
        const TRounding rounding = RoundingOffsets(scaled, Spread);
        for (int step = 0; step <= 2 * Spread; ++step)
            if (rounding.Holds(OffsetAt(step)))
                best.Consider(scaled.At(OffsetAt(step)));
    }
    if (best.Found()) {
        best.Put(text);
        return {text.Size(), true};
    }
    for (int count = Precision; count < MostDigits; ++count)
        if (const TRounding rounding = RoundingOffsets(digits(count), ExactReach); rounding.Seed) {
            const bool readAlike = PutExactForm(text, digits(count), rounding, value);
            return {text.Size(), readAlike};
        }
    const TBase30& nearest = digits(MostDigits).Nearest();
    PutPointForm(text, nearest);
    return {text.Size(), ReadersGetPointForm(nearest, value)};
}

} // namespace

std::size_t PortableNumber(double value, char* text) { return Write(value, text).Size; }

std::string PortableNumber(double value) {
    char text[PortableNumberSize];
    return std::string(text, Write(value, text).Size);
}

bool PortableNumberReadAlike(double value) {
    char text[PortableNumberSize];
    return Write(value, text).ReadAlike;
}

} // namespace KVTstatExport
