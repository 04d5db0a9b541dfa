/*
 * Reduces a variable's missing-value definitions to what SPSS can hold. MissingPieces merges the
 * definitions into pieces. The first range SPSS can hold becomes the single range, and discrete
 * values fill the remaining slots in order: three without a range, one with it. Everything else
 * goes to LeftOut as SPSS-style text. Discrete strings likewise keep the first three. Two helpers
 * compare texts without their trailing blanks.
 */
#include "export/spss/SpssMissingValues.h"

#include "export/MissingAsRead.h"
#include "export/NamedTexts.h"
#include "export/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KVTstatExport {

namespace {

constexpr std::size_t MaxDiscrete = 3;

std::string PieceText(const TMissingPiece& piece) {
    if (piece.IsPoint())
        return NumberText(piece.Low);
    // An open end is written as LOWEST or HIGHEST, giving, for example, "LOWEST THRU 0".
    return (piece.Low == -HUGE_VAL ? std::string("LOWEST") : NumberText(piece.Low)) + " THRU " +
           (piece.High == HUGE_VAL ? std::string("HIGHEST") : NumberText(piece.High));
}

// SPSS's LO is the double above the lowest, which is its system-missing
// value: a range open below must end at LO or higher.
bool SpssCanHold(const TMissingPiece& piece) {
    // A range with a finite low end always passes this check; a range open below passes only if
    // its high end reaches LO.
    return piece.Low != -HUGE_VAL || piece.High >= std::nextafter(std::numeric_limits<double>::lowest(), 0.0);
}

} // namespace

TSpssMissingValues ReduceMissingForSpss(const VarMissInfo& missing, bool loAsRange) {
    TSpssMissingValues result;
    const std::vector<TMissingPiece> pieces = MissingPieces(missing.Values);
    const double lo = std::nextafter(std::numeric_limits<double>::lowest(), 0.0);
    // With LoAsRange, a single LO counts as a range and competes for the one range slot. If
    // another range takes that slot first, the LO lands in LeftOut.
    const auto isRange = [&](const TMissingPiece& piece) { return !piece.IsPoint() || (loAsRange && piece.Low == lo); };
    const auto range = std::find_if(pieces.begin(), pieces.end(),
                                    [&](const TMissingPiece& piece) { return isRange(piece) && SpssCanHold(piece); });
    if (range != pieces.end()) {
        const bool openLow = range->Low == -HUGE_VAL, openHigh = range->High == HUGE_VAL;
        result.Range = openLow ? (openHigh ? TSpssMissingValues::LOWEST_THRU_HIGHEST : TSpssMissingValues::LOWEST_THRU)
                               : (openHigh ? TSpssMissingValues::THRU_HIGHEST : TSpssMissingValues::CLOSED);
        result.Low = range->Low;
        result.High = range->High;
    }
    // With values 1, 2, 3 and 4 and no range, 1 to 3 stay and "4" is LeftOut. Every range after
    // the chosen one also goes to LeftOut.
    const std::size_t keep = range != pieces.end() ? 1 : MaxDiscrete;
    for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
        if (piece == range)
            continue;
        if (!isRange(*piece) && result.Values.size() < keep)
            result.Values.push_back(piece->Low);
        else
            result.LeftOut.push_back(PieceText(*piece));
    }
    // Only DISCRETE string entries count; entries of any other kind are skipped without being
    // added to LeftOut.
    for (const auto& entry : missing.Strings) {
        if (entry.Kind != KVTstat::DISCRETE)
            continue;
        if (result.Strings.size() < MaxDiscrete)
            result.Strings.push_back(entry.Value);
        else
            result.LeftOut.push_back(NamedText(entry.Value));
    }
    return result;
}

std::string WithoutTrailingBlanks(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    // A text that is empty or all blanks gives an empty string.
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Scratch is not used. The view points into Text, so Text must outlive it.
std::string_view WithoutTrailingBlanksKey(const std::string& text, std::string&) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string_view(text).substr(0, end == std::string::npos ? 0 : end + 1);
}

} // namespace KVTstatExport
