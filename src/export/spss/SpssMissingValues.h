#pragma once

#include "export/VarMissInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace KVTstatExport {

// The missing values of a variable as SPSS can hold them: up to three discrete
// values, or one range and one discrete value. A range may be open at one end
// or both (LO THRU x, x THRU HI, LO THRU HI). Every SPSS output (system file,
// portable file, command file) writes its missing values from this one
// reduction.
struct TSpssMissingValues {
    enum TRange { NO_RANGE, CLOSED, LOWEST_THRU, THRU_HIGHEST, LOWEST_THRU_HIGHEST };
    TRange Range = NO_RANGE;
    double Low = 0;  // used for CLOSED and THRU_HIGHEST
    double High = 0; // used for CLOSED and LOWEST_THRU
    std::vector<double> Values;
    // Discrete string values (at most three).
    std::vector<std::string> Strings;
    // What SPSS cannot hold beside the rest, in SPSS's words ("1 THRU 5",
    // "LOWEST THRU 0", "60", "'n/a'", a text as NamedText names it): values
    // the reader counts as missing that are valid values in the file.
    std::vector<std::string> LeftOut;

    bool IsEmpty() const { return Range == NO_RANGE && Values.empty() && Strings.empty(); }
};

// The same values missing as the definitions make missing wherever SPSS can
// say it: ranges that meet or contain one another become one, a range of one
// value is a discrete value, and a discrete value inside a range is the
// range's. When more is left than SPSS holds, the range of the first
// definition and the discrete values of the first definitions stay, and the
// rest is LeftOut. A range up to the lowest double SPSS cannot say (its LO lies
// above that double): it is LeftOut, and the next range stays in its place.
// An interval without its upper bound is no definition.
//
// For a command file, LoAsRange: SPSS syntax says LO only as the low end of a
// range, so LO as a single missing value is the range LO THRU LO there (Low
// and High LO), which takes the place of the one range like any other.
TSpssMissingValues ReduceMissingForSpss(const VarMissInfo& missing, bool loAsRange = false);

// A text as SPSS and SAS compare it with a missing value: padded with blanks
// to the variable's width, so the same without its trailing blanks.
std::string WithoutTrailingBlanks(const std::string& text);
// The same as a view of Text, for a key of EXPORT::ValidTextsTakenAsMissing.
std::string_view WithoutTrailingBlanksKey(const std::string& text, std::string& scratch);

} // namespace KVTstatExport
