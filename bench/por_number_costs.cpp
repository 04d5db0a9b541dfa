// por_number_costs [--repeats N] FILE
//
// What PortableNumber costs value by value: each value of FILE (one a line,
// in any text strtod reads, decimal or %a; other lines, such as the name line
// of a .txt export, are passed over) is written REPEATS times (default 20),
// each timed alone, and the least time counts, less the cost of reading the
// clock. Prints, in nanoseconds:
//   values N
//   median NS          the median value's cost
//   p999 NS            the 99.9th percentile
//   column NS          the whole file written in order, per value
//   dearest1000 NS     a column of the 1,000 dearest values, per value
//   dear HEX DEC NS    the five dearest values, dearest first
// Its only dependency on the project is PortableNumber(double, char*), so
// that it builds against the sources of earlier revisions too
// (bench/por-number-costs-vs-build.sh builds it so for a base).

#include "export/spss/PortableNumber.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

char Text[KVTstatExport::PortableNumberSize];

// Keeps the compiler from taking a text that nobody reads as unwritten.
inline void Written() { asm volatile("" : : "r"(Text) : "memory"); }

double Nanoseconds(TClock::duration duration) { return std::chrono::duration<double, std::nano>(duration).count(); }

// The least time of an empty timed stretch: what reading the clock twice costs.
double ClockCost() {
    double least = 1e9;
    for (int i = 0; i < 10000; ++i) {
        const TClock::time_point start = TClock::now();
        Written();
        least = std::min(least, Nanoseconds(TClock::now() - start));
    }
    return least;
}

double OneValue(double value, int repeats, double clockCost) {
    double least = 1e18;
    for (int i = 0; i < repeats; ++i) {
        const TClock::time_point start = TClock::now();
        KVTstatExport::PortableNumber(value, Text);
        Written();
        least = std::min(least, Nanoseconds(TClock::now() - start));
    }
    return std::max(0.0, least - clockCost);
}

// The least time of writing all the values in order, per value.
double Column(const std::vector<double>& values) {
    double least = 1e18;
    for (int i = 0; i < 5; ++i) {
        const TClock::time_point start = TClock::now();
        for (double value : values) {
            KVTstatExport::PortableNumber(value, Text);
            Written();
        }
        least = std::min(least, Nanoseconds(TClock::now() - start));
    }
    return least / static_cast<double>(values.size());
}

int Usage() {
    std::fputs("usage: por_number_costs [--repeats N] FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 20;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc && (repeats = std::atoi(argv[i + 1])) > 0)
            ++i;
        else if (!path && argv[i][0] != '-')
            path = argv[i];
        else
            return Usage();
    }
    if (!path)
        return Usage();
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        std::perror(path);
        return 1;
    }
    std::vector<double> values;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        char* end = nullptr;
        const double value = std::strtod(line, &end);
        if (end != line && std::isfinite(value))
            values.push_back(value);
    }
    std::fclose(file);
    if (values.empty()) {
        std::fprintf(stderr, "%s: no values\n", path);
        return 1;
    }

    const double clockCost = ClockCost();
    std::vector<double> costs(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        costs[i] = OneValue(values[i], repeats, clockCost);

    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
    const auto costAt = [&](double fromTop) {
        return costs[order[std::min(order.size() - 1,
                                    static_cast<std::size_t>(fromTop * static_cast<double>(order.size())))]];
    };
    std::vector<std::size_t> dearest(order.begin(), order.begin() + std::min<std::size_t>(1000, order.size()));
    std::sort(dearest.begin(), dearest.end()); // in the file's order, as a column holds them
    std::vector<double> dearestValues;
    for (std::size_t i : dearest)
        dearestValues.push_back(values[i]);

    std::printf("values %zu\n", values.size());
    std::printf("median %.1f\n", costAt(0.5));
    std::printf("p999 %.1f\n", costAt(0.001));
    std::printf("column %.1f\n", Column(values));
    std::printf("dearest1000 %.1f\n", Column(dearestValues));
    for (std::size_t i = 0; i < std::min<std::size_t>(5, order.size()); ++i)
        std::printf("dear %a %.17g %.1f\n", values[order[i]], values[order[i]], costs[order[i]]);
    return 0;
}
