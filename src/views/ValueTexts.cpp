/*
 * Turns coded and numeric values of the study model into the texts that pages show. Each code
 * table is a fixed array that CodeText indexes by the code after testing its range. DateToString
 * builds an ISO-style date from whichever parts of a resource-description date are set.
 */
#include "views/ValueTexts.h"

#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/TypeConversion.h"
#include "study/resources/ResDescValues.h"
#include "study/variables/Missing.h"

#include <array>
#include <cstdio>

namespace Views {

namespace {

template <std::size_t N>
std::string CodeText(const std::array<const char*, N>& texts, int code, const char* message, const char* function) {
    // The unsigned cast turns a negative code into a huge number, so one compare rejects both
    // ends: -1 lands far above N.
    if (static_cast<unsigned>(code) >= N)
        InvariantTest("false", message, function, __FILE__, __LINE__);
    return texts[static_cast<unsigned>(code)];
}

std::string TwoDigits(int value) {
    char text[16];
    // "%02d" pads to two digits, so 7 gives "07"; the 16-byte buffer holds any int.
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

std::string BoolToString(bool value) {
    return value ? "Yes" : "No";
}

std::string ValueToString(double value) {
    return IsSysMissing(value) ? "*" : TypeConversion::DoubleToString(value);
}

std::string VarTypeToString(int code) {
    static const std::array<const char*, 4> texts = {"Numeric", "Fixed String", "Dynamic String", "Date"};
    return CodeText(texts, code, "Unknown variable type.", "VarTypeToString");
}

std::string MeasureToString(int code) {
    static const std::array<const char*, 4> texts = {"Undefined", "Nominal", "Ordinal", "Scale"};
    return CodeText(texts, code, "Unknown measure type.", "MeasureToString");
}

std::string MissingTypeToText(int code) {
    static const std::array<const char*, 5> texts = {"", "", "..", ">=", "<="};
    return CodeText(texts, code, "Unknown missing type.", "MissingTypeToText");
}

std::string VarGroupTypeToString(int code) {
    static const std::array<const char*, 14> texts = {
        "section",   "multipleResp", "grid",   "display", "repetition", "subject",    "version",
        "iteration", "analysis",     "pragmatic", "record", "file",     "randomized", "other"};
    return CodeText(texts, code, "Unknown variable group type.", "VarGroupTypeToString");
}

std::string DateToString(const Dravono::TDate& date) {
    TRACK("DateToString");
    Utils::TDate day = date.GetDate();
    if (!day.HasYear())
        return "";
    std::string text = std::to_string(day.GetYear());
    // A year with month 3 and no day ends in "-03-01".
    text += "-" + (day.HasMonth() ? TwoDigits(day.GetMonth()) : std::string("01"));
    text += "-" + (day.HasDay() ? TwoDigits(day.GetDay()) : std::string("01"));
    // A negative hour means no time is set. Hours 9 and minutes 5 add "T09:05".
    if (date.GetHours() >= 0)
        text += "T" + TwoDigits(date.GetHours()) + ":" + TwoDigits(date.GetMinutes());
    return text;
}

} // namespace Views
