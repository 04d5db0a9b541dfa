#include "export/spss/PortableNumber.h"

#include "export/spss/PointFormFallback.h"
#include "export/spss/PortableLevels.h"
#include "export/spss/PortableText.h"
#include "export/spss/ShortExactForm.h"
#include "export/spss/ShortestReadBack.h"

#include <cmath>
#include <stdexcept>

namespace KVTstatExport {

namespace {

constexpr double TwoTo53 = 9007199254740992.0;
constexpr double LoMagnitude = 1.7976931348623155e+308; // the double below the largest
constexpr const char* LoText = "A9E17IR6IFKCM+6G";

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
        text.Put(static_cast<TUint128>(value));
        return {text.Size(), true};
    }
    // LO, the lowest number SPSS files hold, keeps the text earlier exports
    // gave it, which both ways of reading take back as well as the nearest.
    if (value == LoMagnitude) {
        for (const char* c = LoText; *c != 0; ++c)
            text.Put(*c);
        return {text.Size(), true};
    }
    if (TForm form; ShortExactForm(value, form)) {
        form.Put(text);
        return {text.Size(), true};
    }
    const TLevels levels(value);
    if (const TForm best = ShortestReadBack(levels); best.Length > 0) {
        best.Put(text);
        return {text.Size(), true};
    }
    PointFormFallback(levels).Put(text);
    return {text.Size(), false};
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
