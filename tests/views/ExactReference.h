#pragma once

// The figures of one numeric variable computed independently of the
// statistics code, in GMP rationals: every double is an exact fraction, so
// every sum, mean and variance here is exact, and each figure the pass
// gives is checked against the exact value (means, totals and row weights
// the nearest double, standard deviations within 1e-15 relative, shares in
// tenths of a percent rounded half up).

#include "views/statistics/Figure.h"
#include "views/statistics/Statistics.h"

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ExactReference {

inline constexpr double SM = std::numeric_limits<double>::max();

// A case value that is no valid number: system-missing, NaN or infinite.
inline bool IsMissingValue(double x) { return !std::isfinite(x) || x == SM; }

// The weight with which a case counts: above 0, finite and not
// system-missing, else 0.
inline double Usable(double w) { return w > 0 && w < SM ? w : 0; }

inline mpq_class Exact(double x) { return mpq_class(x); }

// The nearest number of 53 significant bits to q, ties to even, on a grid
// no finer than 2^-1074, as a figure (a double, or beyond the largest
// double a mantissa and an exponent).
inline Statistics::TFigure Nearest(const mpq_class& q) {
    if (q == 0)
        return 0.0;
    mpq_class a = abs(q);
    // 2^e <= a < 2^(e + 1)
    long e = static_cast<long>(mpz_sizeinbase(a.get_num_mpz_t(), 2)) -
             static_cast<long>(mpz_sizeinbase(a.get_den_mpz_t(), 2));
    mpq_class power;
    auto pow2 = [](long exponent) {
        mpq_class p(1);
        if (exponent >= 0)
            mpq_mul_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<mp_bitcnt_t>(exponent));
        else
            mpq_div_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<mp_bitcnt_t>(-exponent));
        return p;
    };
    if (pow2(e) > a)
        --e;
    const long grid = std::max(e - 52, -1074L);
    const mpq_class scaled = a / pow2(grid);
    mpz_class k, r;
    mpz_fdiv_qr(k.get_mpz_t(), r.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const int half = cmp(mpz_class(2 * r), mpz_class(scaled.get_den_mpz_t()));
    if (half > 0 || (half == 0 && mpz_odd_p(k.get_mpz_t())))
        ++k;
    const double mantissa = k.get_d() * (q < 0 ? -1 : 1); // at most 2^53: exact
    return Statistics::TFigure::Scaled(mantissa, static_cast<int>(grid));
}

inline std::string Show(const Statistics::TFigure& f) {
    char text[80];
    if (f.IsMissing())
        return "none";
    if (f.IsBeyondDouble())
        std::snprintf(text, sizeof text, "%.17g x 2^%d", f.Mantissa(), f.Exponent());
    else
        std::snprintf(text, sizeof text, "%.17g", f.Mantissa());
    return text;
}

// A double as Mantissa x 2^Exponent, the mantissa a whole number below 2^53
// (from frexp, apart from the statistics' own decoding).
struct TParts {
    long Mantissa = 0;
    long Exponent = 0;
    explicit TParts(double x) {
        int e = 0;
        const double f = std::frexp(x, &e);
        Mantissa = static_cast<long>(std::ldexp(f, 53));
        Exponent = e - 53;
    }
};

// An exact sum of terms Mantissa x 2^Exponent, all at or above 2^Base.
class TDyadicSum {
public:
    explicit TDyadicSum(long Base) : MBase(Base) {}
    void Add(const mpz_class& Mantissa, long Exponent) {
        mpz_mul_2exp(MTerm.get_mpz_t(), Mantissa.get_mpz_t(), static_cast<mp_bitcnt_t>(Exponent - MBase));
        MSum += MTerm;
    }
    mpq_class Value() const {
        mpq_class q(MSum);
        if (MBase >= 0)
            mpq_mul_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(MBase));
        else
            mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(-MBase));
        return q;
    }

private:
    long MBase;
    mpz_class MSum, MTerm;
};

// The exact figures of a variable whose cases hold the values X, weighted
// by W (one raw weight per case) when W is not empty or IsWeighted is set.
struct TFigures {
    bool Weighted = false;
    long Valid = 0, Invalid = 0;
    mpq_class WeightedValid, WeightedInvalid;
    mpq_class Sum, Squares, WeightedSum, WeightedSquares;
    struct TRow {
        long N = 0;
        mpq_class WN;
        bool Missing = false;
    };
    // By value, every missing value as SM; new values are kept up to one
    // past the limit of distinct values.
    std::map<double, TRow> Rows;

    TFigures(const std::vector<double>& X, const std::vector<double>& W) : TFigures(X, W, !W.empty()) {}
    // A weighted pass may have no cases at all.
    TFigures(const std::vector<double>& X, const std::vector<double>& W, bool IsWeighted) : Weighted(IsWeighted) {
        // Every term lies at or above the product of the lowest exponents.
        long xBase = 0, wBase = 0;
        for (std::size_t i = 0; i < X.size(); ++i) {
            if (!IsMissingValue(X[i]) && X[i] != 0)
                xBase = std::min(xBase, TParts(X[i]).Exponent);
            if (Weighted && Usable(W[i]) != 0)
                wBase = std::min(wBase, TParts(W[i]).Exponent);
        }
        TDyadicSum sum(xBase), squares(2 * xBase), valid(wBase), invalid(wBase), weightedSum(wBase + xBase),
            weightedSquares(wBase + 2 * xBase);
        // Equal cases are taken together, times their count.
        std::map<std::pair<double, double>, long> cases;
        for (std::size_t i = 0; i < X.size(); ++i) {
            const double x = IsMissingValue(X[i]) ? SM : X[i] == 0 ? 0.0 : X[i];
            const double u = Weighted ? Usable(W[i]) : 0;
            if (Rows.size() <= Statistics::MaxDistinctValues || Rows.count(x))
                Rows[x].N += 1;
            ++cases[{x, u}];
        }
        std::map<double, TDyadicSum> rowWeights;
        mpz_class mx, mw, product;
        for (const auto& [pair, count] : cases) {
            const auto [x, u] = pair;
            const TParts xp(x), wp(u);
            mw = wp.Mantissa;
            mw *= count;
            if (Rows.count(x)) {
                Rows[x].Missing = x == SM;
                auto entry = rowWeights.try_emplace(x, wBase).first;
                if (u != 0)
                    entry->second.Add(mw, wp.Exponent);
            }
            if (x == SM) {
                Invalid += count;
                if (u != 0)
                    invalid.Add(mw, wp.Exponent);
                continue;
            }
            Valid += count;
            if (u != 0)
                valid.Add(mw, wp.Exponent);
            if (x == 0)
                continue;
            mx = xp.Mantissa;
            product = mx * count;
            sum.Add(product, xp.Exponent);
            product *= mx;
            squares.Add(product, 2 * xp.Exponent);
            if (u == 0)
                continue;
            product = mw * mx;
            weightedSum.Add(product, wp.Exponent + xp.Exponent);
            product *= mx;
            weightedSquares.Add(product, wp.Exponent + 2 * xp.Exponent);
        }
        Sum = sum.Value();
        Squares = squares.Value();
        WeightedValid = valid.Value();
        WeightedInvalid = invalid.Value();
        WeightedSum = weightedSum.Value();
        WeightedSquares = weightedSquares.Value();
        for (auto& [key, row] : Rows)
            row.WN = rowWeights.at(key).Value();
    }

    // (N Squares - Sum^2) / (N (N - 1)): the sample variance of values of
    // total weight N.
    static mpq_class Variance(const mpq_class& n, const mpq_class& sum, const mpq_class& squares) {
        return (n * squares - sum * sum) / (n * (n - 1));
    }

    // Share in tenths of a percent, rounded half up.
    static long Tenths(const mpq_class& part, const mpq_class& whole) {
        const mpq_class t = part * 1000 / whole + mpq_class(1, 2);
        mpz_class floor;
        mpz_fdiv_q(floor.get_mpz_t(), t.get_num_mpz_t(), t.get_den_mpz_t());
        return floor.get_si();
    }
};

// Collects the differences between the figures of the pass and the exact
// ones, each named after the variable.
class TChecker {
public:
    explicit TChecker(std::string Name) : MName(std::move(Name)) {}

    const std::vector<std::string>& Problems() const { return MProblems; }

    void Count(const char* what, double got, long want) {
        if (got != static_cast<double>(want))
            Fail(what, std::to_string(got), std::to_string(want));
    }

    // The nearest double (or 53-bit number) to the exact value.
    void Rounded(const char* what, const Statistics::TFigure& got, const mpq_class& want) {
        const Statistics::TFigure nearest = Nearest(want);
        if (!(got == nearest))
            Fail(what, Show(got), Show(nearest));
    }

    void None(const char* what, const Statistics::TFigure& got) {
        if (!got.IsMissing())
            Fail(what, Show(got), "none");
    }

    // A standard deviation: within 1e-15 relative of the root of the exact
    // variance (below the smallest normal double, within 2^-1074), exactly 0
    // for a variance of 0.
    void Root(const char* what, const Statistics::TFigure& got, const mpq_class& variance) {
        if (got.IsMissing()) {
            Fail(what, Show(got), "a root");
            return;
        }
        if (variance == 0) {
            if (got.Mantissa() != 0)
                Fail(what, Show(got), "0");
            return;
        }
        mpq_class g = Exact(got.Mantissa());
        if (got.IsBeyondDouble())
            mpq_mul_2exp(g.get_mpq_t(), g.get_mpq_t(), static_cast<mp_bitcnt_t>(got.Exponent()));
        // Below the smallest normal double, within the spacing of the doubles there.
        mpq_class delta = g / 1000000000000000, spacing(1);
        mpq_div_2exp(spacing.get_mpq_t(), spacing.get_mpq_t(), 1074);
        if (delta < spacing)
            delta = spacing;
        mpq_class low = g - delta;
        if (low < 0)
            low = 0;
        const mpq_class high = g + delta;
        if (!(g >= 0 && low * low <= variance && variance <= high * high))
            Fail(what, Show(got), "the root of " + Show(Nearest(variance)));
    }

    void Tenths(const char* what, long got, long want) {
        if (got != want)
            Fail(what, std::to_string(got), std::to_string(want));
    }

    // The summary of the pass against the exact figures.
    void Summary(const Statistics::TSummaryStatistics& s, const TFigures& f) {
        Count("valid", s.Valid, f.Valid);
        Count("invalid", s.Invalid, f.Invalid);
        if (f.Valid > 0) {
            Rounded("sum", s.Sum, f.Sum);
            Rounded("mean", s.Mean, f.Sum / f.Valid);
        } else {
            None("mean", s.Mean);
        }
        if (f.Valid >= 2)
            Root("stdDev", s.StdDev, TFigures::Variance(f.Valid, f.Sum, f.Squares));
        else
            None("stdDev", s.StdDev);
        if (!f.Weighted) {
            None("weightedValid", s.WeightedValid);
            None("weightedMean", s.WeightedMean);
            return;
        }
        Rounded("weightedValid", s.WeightedValid, f.WeightedValid);
        Rounded("weightedInvalid", s.WeightedInvalid, f.WeightedInvalid);
        if (f.Valid > 0)
            Rounded("weightedSum", s.WeightedSum, f.WeightedSum);
        if (f.WeightedValid > 0)
            Rounded("weightedMean", s.WeightedMean, f.WeightedSum / f.WeightedValid);
        else
            None("weightedMean", s.WeightedMean);
        if (f.WeightedValid >= 2)
            Root("weightedStdDev", s.WeightedStdDev,
                 TFigures::Variance(f.WeightedValid, f.WeightedSum, f.WeightedSquares));
        else
            None("weightedStdDev", s.WeightedStdDev);
    }

    // The frequency table of a variable without categories or declared
    // missing values: one row per distinct value in ascending order, none
    // past the limit of distinct values.
    void Table(const Statistics::TCategoryStatistics& t, const TFigures& f) {
        if (f.Rows.size() > Statistics::MaxDistinctValues || f.Rows.empty()) {
            Count("rows", static_cast<double>(t.Frequencies.size()), 0);
            Count("totalN", t.TotalN, -1);
            return;
        }
        Count("rows", static_cast<double>(t.Frequencies.size()), static_cast<long>(f.Rows.size()));
        if (t.Frequencies.size() != f.Rows.size())
            return;
        Count("totalN", t.TotalN, f.Valid + f.Invalid);
        if (f.Weighted)
            Rounded("totalWN", t.TotalWN, f.WeightedValid + f.WeightedInvalid);
        std::size_t i = 0;
        for (const auto& [value, row] : f.Rows) {
            const Statistics::TCategoryFrequency& got = t.Frequencies[i++];
            MRow = value;
            if (!(got.Value == value)) {
                Fail("row value", Show(got.Value), Show(value));
                continue;
            }
            Count("row n", got.N, row.N);
            if (f.Weighted)
                Rounded("row wn", got.WN, row.WN);
            if (row.Missing) {
                Tenths("row percent of a missing value", got.ShareTenths, -1);
                continue;
            }
            Tenths("row percent", got.ShareTenths, TFigures::Tenths(row.N, f.Valid));
            if (f.Weighted)
                Tenths("row weighted percent", got.WeightedShareTenths,
                       f.WeightedValid > 0 ? TFigures::Tenths(row.WN, f.WeightedValid) : 0);
        }
        MRow.reset();
    }

    void Fail(const char* what, const std::string& got, const std::string& want) {
        std::string row;
        if (MRow)
            row = " (row " + Show(*MRow) + ")";
        MProblems.push_back(MName + ": " + what + row + " " + got + ", exact " + want);
    }

private:
    std::string MName;
    std::vector<std::string> MProblems;
    std::optional<double> MRow;
};

} // namespace ExactReference
