#include "views/statistics/FigureText.h"

#include "foundation/TypeConversion.h"

#include <locale>
#include <sstream>

namespace Statistics {

std::string FigureText(TExtended Value) {
    const double value = static_cast<double>(Value);
    if (std::isfinite(value) || !std::isfinite(Value))
        return TypeConversion::FormatDouble(value, 3);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(6);
    text << Value;
    return text.str();
}

} // namespace Statistics
