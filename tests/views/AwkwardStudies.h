#pragma once

// Studies whose statistics are hard to get right: each a variable X,
// weighted by a variable W unless said otherwise, whose cases are runs of
// (x, w) pairs, each run repeated a number of times.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Awkward {

struct TRun {
    std::vector<double> X, W;
    std::uint32_t Times = 1;
};

struct TCase {
    const char* Name;
    std::vector<TRun> Runs;
    // Members of the dump's statistics that must stand in it as written.
    std::vector<std::pair<std::string, std::string>> Texts = {};
    bool Weighted = true; // X is weighted by W
};

inline double P(int exponent) { return std::ldexp(1.0, exponent); }

inline std::vector<double> Ones(std::size_t count) { return std::vector<double>(count, 1.0); }

inline std::vector<TCase> AwkwardStudies() {
    constexpr double SysMissing = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double third = 1.0 / 3, half = std::numeric_limits<double>::max() / 2;
    return {
        // A first case that does not weigh, far from the rest.
        {"zero weight first", {{{1e15, 1, 2, 3}, {0, 1, 1, 1}}}},
        {"negative weight first", {{{1e9}, {-1}}, {{1, 2, 3}, {1, 1, 1}, 20}}},
        {"missing first", {{{SysMissing, 1e9}, {1, SysMissing}}, {{1, 2}, {1, 1}, 50}}},
        {"tiny first weight", {{{1e15, 1, 2, 3}, {1e-10, 1, 1, 1}}}},
        // One outlier among many: first, or last.
        {"outlier first of 100000", {{{1e15}, {1}}, {{0.5, 1.5, 2.5}, {1, 1, 1}, 33333}}},
        {"outlier last of 100000", {{{0.5, 1.5, 2.5}, {1, 1, 1}, 33333}, {{1e15}, {1}}}},
        {"outlier first of 1000000", {{{1e15}, {1}}, {{0.5, 1.5, 2.5}, {1, 1, 1}, 333333}}},
        // Products that a rounding would spoil, and sums that cancel.
        {"products of thirds", {{{1e18 + 128, -1e18}, {third, third}}}},
        {"thirds around 1e15", {{{1e15 + 0.125, -1e15}, {third, third}, 6}}},
        {"cancelling many times", {{{1e18 + 128, -1e18}, {0.7, 0.7}, 50000}}},
        {"small spread far from zero", {{{1e18}, {1}, 99999}, {{1e18 + 128}, {1}}}},
        // Weight totals beyond the largest double, and from 1e-300 to 1e300.
        {"weights of 1.5e308", {{{5, 7}, {1.5e308, 1.5e308}}}},
        {"weights from 1e-300 to 1e300", {{{1e18, 2, 3, -1e18, 7}, {1e300, 1e300, 1e-300, 1e-300, 3e299}, 3}}},
        // Percents at a tie: 23 of 80 is 28.75 %, 57 of 80 71.25 %.
        {"percent ties", {{{1}, {0.1}, 23}, {{2}, {0.1}, 57}}},
        {"percent ties unweighted", {{{1}, {0.1}, 23}, {{2}, {0.1}, 57}}, {}, false},
        // Equal values, plainly and among those that weigh.
        {"equal values", {{{0.1}, {0.3}, 1000}}},
        {"equal values that weigh", {{{1, 5, 5, 5}, {0, 2, 3, 4}}}},
        // NaN and infinities are no values and no weights.
        {"no numbers", {{{nan, inf, 4, 6, 8, -inf}, {1, 1, nan, inf, 2, 1}}}},
        // Whole numbers from 2^53 up in full.
        {"whole numbers in full",
         {{{1e300, 1, 2}, {1e16, 1e16, 1e16}}},
         {{"weightedValid", "30000000000000000"},
          {"max", "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447"
                  "864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090"
                  "059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865"
                  "459400540160"}}},
        // Sums that cancel in stages, beyond the double range of squares
        // and within it, in three orders; the mean is what is left.
        {"cancelling in stages from 2^1000",
         {{{P(1000), P(930), P(860), P(790), -P(1000), -P(930), -P(860)}, {1, 1, 1, 1, 1, 1, 1}}}},
        {"cancelling in stages, reversed",
         {{{-P(860), -P(930), -P(1000), P(790), P(860), P(930), P(1000)}, {1, 1, 1, 1, 1, 1, 1}}}},
        {"cancelling in stages, interleaved",
         {{{P(790), -P(1000), P(860), -P(930), P(1000), -P(860), P(930)}, {1, 1, 1, 1, 1, 1, 1}}}},
        {"cancelling in stages from 2^200",
         {{{P(200), P(140), P(80), P(20), -P(200), -P(140), -P(80)}, {1, 1, 1, 1, 1, 1, 1}}}},
        {"cancelling powers of ten",
         {{{1e60, 1e60, 1e40, 1e40, 1e20, 1e20, 1, 1, -1e60, -1e60, -1e40, -1e40, -1e20, -1e20}, Ones(14)}}},
        {"cancelling powers of ten unweighted",
         {{{1, -1e60, 1e40, -1e20, 1e60, 1, -1e40, 1e20, 1e60, -1e60, 1e40, -1e40, 1e20, -1e20}, Ones(14)}},
         {},
         false},
        // One weight far above the rest.
        {"weights 1 and 1e30", {{{1600385257739825, 1600385257739829}, {1, 1e30}}}},
        {"weights 1 and 1e23", {{{1600385257739825, 1600385257739829}, {1, 1e23}}}},
        {"weight 1e300 on 1.7e308", {{{1.7e308, 1, 2, 3}, {1e300, 1, 1, 1}}}},
        // Percents of weight totals that no double holds: 3081 of 3120
        // thirds is 98.75 %, 23 of 80 plus 1e-18 just below 28.75 %.
        {"percents of thirds", {{{1}, {third}, 39}, {{2}, {third}, 3081}}},
        {"percents beside a tiny weight", {{{1}, {1}, 23}, {{2}, {1}, 57}, {{3}, {1e-18}}}},
        // A weight total of exactly the largest double is a figure.
        {"weights of half the largest double",
         {{{5, 7}, {half, half}}},
         {{"weightedValid", "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
                            "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
                            "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
                            "168738177180919299881250404026184124858368"}}},
    };
}

} // namespace Awkward
