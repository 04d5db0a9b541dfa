// The statistics of ordinary survey data against an exact reference in GMP
// rationals (ExactReference.h): seeded random variables of the shapes
// surveys hold (codes 1 to 5, two- and three-decimal values, money amounts;
// weights of three decimals, whole weights, weights with full mantissas
// whose largest is 2^0 to 2^120 times the smallest; zero, negative and
// system-missing weights; missing cases), means at the edge of a binade,
// and variables at every bound of the sums in whole numbers: weights that
// span 61 to 66 and 108 to 112 bits, values that span 54 to 57 bits,
// numbers of 64 and 65 exponents, and 65,536 and 65,537 cases in one run of
// the summary. Every figure of every
// variable is checked: counts, weight totals, sums, means, standard
// deviations, the rows' counts, weight totals and shares.
//
// The checks run in a child process, so that a pass that never ends is
// reported as the variable it hangs on, after a bound far above the few
// seconds the checks take.

#include "ExactReference.h"
#include "StatisticsFixture.h"
#include "foundation/FailedCheck.h"
#include "foundation/Shell.h"
#include "views/statistics/Percent.h"
#include "views/statistics/SummaryPass.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ExactReference::TChecker;
using ExactReference::TFigures;

struct TVariable {
    std::string Name;
    std::vector<double> X;
    std::vector<double> W; // empty: unweighted
};

double P(int exponent) { return std::ldexp(1.0, exponent); }

// The largest double below 2^exponent.
double Below(int exponent) { return std::nextafter(P(exponent), 0.0); }

// ---- Ordinary survey shapes ----

class TShapes {
public:
    explicit TShapes(std::uint64_t Seed) : MRandom(Seed) {}

    int Int(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(MRandom); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(MRandom) < p; }

    // A double in [2^Exponent, 2^(Exponent + 1)) with a random full mantissa.
    double FullMantissa(int Exponent) {
        const std::uint64_t m = (MRandom() >> 11) | (std::uint64_t(1) << 52);
        return std::ldexp(static_cast<double>(m), Exponent - 52);
    }

    // The values of one variable of Cases cases.
    std::vector<double> Values(int Kind, std::size_t Cases, std::string& Name) {
        const double missingShare = std::vector<double>{0, 0, 0.05, 0.3}[static_cast<std::size_t>(Int(0, 3))];
        std::vector<double> x(Cases);
        static const char* const names[] = {"codes 1-5", "two decimals", "three decimals", "money", "few decimals"};
        Name += names[Kind];
        const int few = Int(1, 4); // distinct values of the last kind
        for (double& v : x) {
            switch (Kind) {
            case 0: v = Int(1, 5); break;
            case 1: v = Int(-10000, 10000) / 100.0; break;
            case 2: v = Int(0, 99999) / 1000.0; break;
            case 3: v = static_cast<double>(std::uniform_int_distribution<std::int64_t>(0, 1000000000)(MRandom)) / 100.0; break;
            default: v = Int(1, few) + 0.01 * Int(0, 2); break;
            }
            if (Chance(missingShare))
                v = Chance(0.9) ? SM : std::nan("");
        }
        return x;
    }

    // The weights of one variable of Cases cases, or none.
    std::vector<double> Weights(int Kind, std::size_t Cases, std::string& Name) {
        std::vector<double> w(Cases);
        const double oddShare = Chance(0.3) ? 0.1 : 0; // weights that do not count
        const int span = Int(0, 120), low = Int(-60, 40);
        switch (Kind) {
        case 0: Name += ", unweighted"; return {};
        case 1: Name += ", weights 1"; break;
        case 2: Name += ", weights of three decimals"; break;
        case 3: Name += ", whole weights"; break;
        default: Name += ", full weights from 2^" + std::to_string(low) + " spanning 2^" + std::to_string(span); break;
        }
        for (std::size_t i = 0; i < Cases; ++i) {
            double& v = w[i];
            switch (Kind) {
            case 1: v = 1; break;
            case 2: v = Int(100, 3000) / 1000.0; break;
            case 3: v = Int(1, 1000); break;
            default: v = FullMantissa(i == 0 ? low : i == 1 ? low + span : Int(low, low + span)); break;
            }
            if (i > 1 && Chance(oddShare))
                v = std::vector<double>{0, 0, -1, -0.5, SM}[static_cast<std::size_t>(Int(0, 4))];
        }
        return w;
    }

private:
    std::mt19937_64 MRandom;
};

// k copies of the largest double below 2^m and one of 2^m: the mean lies
// just below 2^m, nearer the double below it for k >= 2.
TVariable BinadeEdge(int m, int k, bool Weighted) {
    TVariable v{"binade edge 2^" + std::to_string(m) + " x" + std::to_string(k) + (Weighted ? " weighted" : ""), {}, {}};
    v.X.assign(static_cast<std::size_t>(k), Below(m));
    v.X.push_back(P(m));
    if (Weighted)
        v.W.assign(v.X.size(), 0.25);
    return v;
}

// The studies of the issue's table, and a few more of the kind.
std::vector<TVariable> NamedVariables() {
    return {
        {"weights 0.37 and 2500.5", {1, 2}, {0.37, 2500.5}},
        {"weights 0.1 and 1000", {1, 1}, {0.1, 1000}},
        {"weights 0.001, 9 and 1", {1, 2, 3}, {0.001, 9, 1}},
        {"weights 4.117480979675057e16 and 2^-12", {2, 2}, {4.117480979675057e16, P(-12)}},
        {"7.999999999999999 twice and 8", {7.999999999999999, 7.999999999999999, 8}, {}},
        {"7.999999999999999 twice and 8, weighted", {7.999999999999999, 7.999999999999999, 8}, {1, 1, 1}},
        {"money weighted by thousandths", {1234567.89, 0.01, 99.99, 5}, {0.001, 2.999, 1.5, 0.123}},
    };
}

// ---- The bounds of the sums in whole numbers ----

// Cases weights (or values) that span exactly Span bits from 2^Low, all
// but the one that sets the low bit as large as the span allows.
std::vector<double> Spanning(int Span, int Low, std::size_t Cases) {
    std::vector<double> v(Cases);
    for (std::size_t i = 0; i < Cases; ++i)
        v[i] = i == 0 ? P(Low) : Span >= 53 ? Below(Low + Span) : P(Low + Span) - P(Low);
    return v;
}

std::vector<TVariable> BoundVariables(std::size_t Cases) {
    std::vector<TVariable> variables;
    std::vector<double> codes(Cases);
    for (std::size_t i = 0; i < Cases; ++i)
        codes[i] = static_cast<double>(1 + i % 5);
    const std::string cases = "";
    for (int span : {61, 62, 63, 64, 65, 66, 108, 109, 110, 111, 112})
        variables.push_back({"codes, weights spanning " + std::to_string(span) + " bits" + cases, codes,
                             Spanning(span, -40, Cases)});
    // Weights and squares of values together at the bound.
    for (int total = 108; total <= 112; ++total) {
        const int weightBits = 58 + total % 2, valueBits = (total - weightBits) / 2;
        variables.push_back({"weights of " + std::to_string(weightBits) + " bits, values of " +
                                 std::to_string(valueBits) + " bits" + cases,
                             Spanning(valueBits, -10, Cases), Spanning(weightBits, -20, Cases)});
    }
    // Numbers of 64 and 65 exponents, all but one with the largest mantissa.
    for (int binades : {64, 65}) {
        std::vector<double> spread(Cases, Below(binades));
        spread[0] = 1;
        const std::string name = std::to_string(binades) + " binades" + cases;
        variables.push_back({"values of " + name, spread, Spanning(40, -20, Cases)});
        variables.push_back({"weights of " + name, Spanning(40, -20, Cases), spread});
        variables.push_back({"values and weights of " + name, spread, spread});
    }
    for (int span : {54, 55, 56, 57}) {
        const std::string name = "values spanning " + std::to_string(span) + " bits" + cases;
        variables.push_back({name, Spanning(span, -30, Cases), {}});
        variables.push_back({name + ", weights 1", Spanning(span, -30, Cases), std::vector<double>(Cases, 1.0)});
    }
    return variables;
}

// ---- Running the checks where a hang cannot stop the suite ----

// Runs Body in a child process. Body reports through Say: "@" and the
// variable it starts on, "!" and a problem. Returns the problems, or one
// telling where the child hung or ended early.
std::vector<std::string> RunBounded(const std::function<void(const std::function<void(const std::string&)>&)>& Body,
                                    int Seconds) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {"no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        FILE* out = ::fdopen(fds[1], "w");
        Shell::SetFatalHandler([](const std::string& text) { throw std::logic_error(text); });
        Body([out](const std::string& line) {
            std::fputs((line + "\n").c_str(), out);
            if (line[0] == '@')
                std::fflush(out);
        });
        std::fputs("#done\n", out);
        std::fclose(out);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::vector<std::string> problems;
    std::string buffer, current = "(none)";
    bool done = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0) {
            ::kill(child, SIGKILL);
            problems.push_back("no result within " + std::to_string(Seconds) + " s: hangs at " + current);
            break;
        }
        char chunk[4096];
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        buffer.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
            const std::string line = buffer.substr(0, end);
            if (line[0] == '@')
                current = line.substr(1);
            else if (line[0] == '!')
                problems.push_back(line.substr(1));
            else if (line == "#done")
                done = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!done && problems.empty())
        problems.push_back("the checks ended early (status " + std::to_string(status) + ") at " + current);
    return problems;
}

// Checks one variable, reporting each problem; a failed check of the
// statistics is a problem too.
template <class FCompute>
void CheckVariable(const std::string& Name, const TFigures& exact, const std::function<void(const std::string&)>& Say,
                   FCompute Compute, bool WithTable) {
    Say("@" + Name);
    TChecker checker(Name);
    try {
        const Statistics::TStatistics s = Compute();
        checker.Summary(s.Summary, exact);
        if (WithTable)
            checker.Table(s.Categories, exact);
    } catch (const std::exception& e) {
        checker.Fail("failed", e.what(), "figures");
    }
    for (const std::string& problem : checker.Problems())
        Say("!" + problem);
}

// The valid values of a variable summed as one run of cases.
Statistics::TStatistics SummaryOfOneRun(const TVariable& v) {
    Statistics::TSummaryPass pass(!v.W.empty(), true);
    Statistics::TValueChunk chunk;
    for (std::size_t i = 0; i < v.X.size(); ++i) {
        if (ExactReference::IsMissingValue(v.X[i])) {
            pass.AddMissing(v.W.empty() ? 0 : ExactReference::Usable(v.W[i]));
            continue;
        }
        chunk.Values.push_back(v.X[i]);
        if (!v.W.empty())
            chunk.Weights.push_back(ExactReference::Usable(v.W[i]));
    }
    pass.AddValues(chunk);
    Statistics::TStatistics s;
    s.Summary = pass.Finish();
    return s;
}

class StatisticsDifferentialTest : public StatisticsTest {
protected:
    // Writes the variables (of equal case counts, or padded with missing
    // cases of weight 1) as one dataset, opens it, and checks each through
    // CalculateStatistics; with OneRun also through a summary that takes
    // all its valid values at once.
    void CheckAll(std::vector<TVariable> variables, bool OneRun) {
        std::size_t cases = 0;
        for (const TVariable& v : variables)
            cases = std::max(cases, v.X.size());
        TWriterStudy study = OneDataset(static_cast<std::uint32_t>(cases));
        for (std::size_t i = 0; i < variables.size(); ++i) {
            TVariable& v = variables[i];
            if (!v.W.empty())
                v.W.resize(cases, 1.0);
            v.X.resize(cases, SM);
            AddNumeric(study, static_cast<std::uint32_t>(i + 1), v.X);
        }
        WriteAndOpen(study);
        const std::vector<std::string> problems = RunBounded(
            [&](const std::function<void(const std::string&)>& Say) {
                for (std::size_t i = 0; i < variables.size(); ++i) {
                    const TVariable& v = variables[i];
                    const TFigures exact(v.X, v.W);
                    CheckVariable(
                        v.Name, exact, Say,
                        [&] {
                            return Statistics::CalculateStatistics(NumericVar(static_cast<int>(i + 1)),
                                                                   v.W.empty() ? nullptr : &v.W, false);
                        },
                        true);
                    if (OneRun)
                        CheckVariable(
                            v.Name + " in one run", exact, Say, [&] { return SummaryOfOneRun(v); }, false);
                }
            },
            // A hang bound only: the checks take seconds, a few minutes in a
            // sanitizer build on a loaded machine; it stays below the suite's
            // 600 s per test, so that a hang is named with its variable.
            540);
        std::string text;
        for (std::size_t i = 0; i < problems.size() && i < 40; ++i)
            text += problems[i] + "\n";
        EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first:\n" << text;
    }
};

} // namespace

TEST_F(StatisticsDifferentialTest, NamedStudiesAndMeansAtTheEdgeOfABinadeAreExact) {
    std::vector<TVariable> variables = NamedVariables();
    for (int m : {-30, -1, 0, 1, 3, 10, 52, 53, 60, 200})
        for (int k : {1, 2, 3, 7})
            for (bool weighted : {false, true})
                variables.push_back(BinadeEdge(m, k, weighted));
    CheckAll(variables, true);
}

TEST_F(StatisticsDifferentialTest, OrdinarySurveyDataAreExact) {
    constexpr std::uint64_t Seed = 20261214;
    TShapes shapes(Seed);
    std::vector<TVariable> variables;
    for (int i = 0; i < 3000; ++i) {
        TVariable v;
        v.Name = "seed " + std::to_string(Seed) + " variable " + std::to_string(i) + ": ";
        const std::size_t cases = 120;
        v.X = shapes.Values(i % 5, cases, v.Name);
        v.W = shapes.Weights((i / 5) % 5, cases, v.Name);
        variables.push_back(std::move(v));
    }
    CheckAll(variables, false);
}

TEST_F(StatisticsDifferentialTest, SumsAtTheBoundsOfWholeNumbersAreExact) {
    // The first 65,536 cases fill one chunk of the pass, and all 65,537
    // make the run of one summary one case longer than a chunk.
    CheckAll(BoundVariables(65537), true);
}

// A divisor that is not above 0 is a broken assumption of the statistics: a
// failed check at once, never a search without end.
TEST(StatisticsBrokenAssumptions, DivisorsNotAboveZeroAreFailedChecks) {
    TCatchFailedChecks failedChecks;
    const Statistics::TExactNumber one(1), zero, negative = Statistics::TExactNumber(1) - Statistics::TExactNumber(3);
    EXPECT_NE(FailedCheckText([&] { one.Ratio(zero); }).find("divisor"), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { one.Ratio(negative); }).find("divisor"), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { Statistics::TenthsOfPercent(one, negative); }), "");
    EXPECT_EQ(FailedCheckText([&] { Statistics::TenthsOfPercent(one, Statistics::TExactNumber(3)); }), "");
}
