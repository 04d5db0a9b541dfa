// The figures of awkward studies against exact fractions of the stored
// doubles, and the same figures on the statistics page, in study-dump --stats
// and in the DDI export's sumStat elements.
//
// Each case is a dataset of a variable X weighted by a variable W, its cases
// runs of (x, w) pairs repeated a number of times. A script computes every
// figure with Python's fractions from the runs: means and standard
// deviations, plain and weighted, within 1e-12 relative (exactly 0 for equal
// values), the weighted mean within the range of the values that weigh, the
// weight totals, and the percents rounded half up from the exact shares.

#include "StatisticsFixture.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Checks the dump against the runs, and the page and DDI texts against the
// dump; prints OK or each fault.
const char* const Check = R"PY(
import json, math, os, re, sys
from fractions import Fraction as F

spec = json.load(open(sys.argv[1]))
text = open(sys.argv[2]).read()
dump = json.loads(text)
pages, ddi = sys.argv[3], open(sys.argv[4]).read()
problems = []

def number(v):
    return {'SM': None, 'nan': None, 'inf': None, '-inf': None}[v] if isinstance(v, str) else F(v)

def rel(what, got, want, tolerance):
    if want is None:
        if got is not None:
            problems.append('%s: %r, none expected' % (what, got))
    elif got is None or abs(F(got) - want) > abs(want) * F(tolerance):
        problems.append('%s: %r, exact %.17g' % (what, got, float(want) if abs(want) < 1e308 else 0))

def percent(part, whole):
    # Tenths rounded half up from the exact ratio.
    return math.floor(F(1000) * part / whole + F(1, 2)) / 10

# The text FormatDouble(x, 3) gives, as the page and DDI write figures.
def f3(v):
    if isinstance(v, int) and abs(v) > 1.7976931348623157e308:
        e = len(str(abs(v))) - 1
        r = round(F(abs(v), 10 ** (e - 5)))
        if r == 10 ** 6:
            r, e = r // 10, e + 1
        digits = str(r).rstrip('0')
        return ('-' if v < 0 else '') + digits[0] + ('.' + digits[1:] if digits[1:] else '') + 'e+%02d' % e
    v = float(v)
    t = math.trunc(v)
    if -2 ** 31 <= t < 2 ** 31 and v == t:
        return str(t)
    if abs(v) < 1:
        return '%.3g' % v
    if abs(v) < 1e15:
        y = v * 1000.0
        lower = math.floor(y)
        return '%.15g' % ((math.ceil(y) if y - lower >= 0.5 else lower) / 1000.0)
    return '%.6g' % v

page_of = {(e['node'][1], e['node'][-1].split(' - ')[-1]): os.path.join(pages, e['file'])
           for e in json.load(open(os.path.join(pages, 'index.json'))) if e['tab'] == 'Statistics'}
FIGURES = (('Valid', 'vald', 'valid', 'weightedValid'), ('Mean', 'mean', 'mean', 'weightedMean'),
           ('StdDev', 'stdev', 'stdDev', 'weightedStdDev'))

for d, case in zip(dump['datasets'], spec):
    name = case['name']
    x = [v for v in d['variables'] if v['name'] == 'X'][0]
    s = x['statistics']
    cases = []
    for run in case['runs']:
        for xv, wv in zip(run['x'], run['w']):
            cases.append((number(xv), number(wv), run['times']))
    # Every case as (value or None for no value, usable weight or 0, times).
    counted = [(xv if xv != F(1.7976931348623157e308) else None,
                wv if wv is not None and 0 < wv < F(1.7976931348623157e308) else F(0), t) for xv, wv, t in cases]
    valid = [(xv, w, t) for xv, w, t in counted if xv is not None]
    weighted = case['weighted']
    n = sum(t for _, _, t in valid)
    wn = sum(w * t for _, w, t in valid) if weighted else None
    mean = sum(xv * t for xv, _, t in valid) / n if n else None
    var = sum((xv - mean) ** 2 * t for xv, _, t in valid) / (n - 1) if n >= 2 else None
    wmean = sum(xv * w * t for xv, w, t in valid) / wn if wn else None
    wvar = sum((xv - wmean) ** 2 * w * t for xv, w, t in valid) / (wn - 1) if wn and wn >= 2 else None
    if s['valid'] != n:
        problems.append('%s: valid %r, exact %r' % (name, s['valid'], n))
    rel(name + ' weightedValid', s['weightedValid'], wn, 1e-15)
    rel(name + ' mean', s['mean'], mean, 1e-12)
    rel(name + ' weightedMean', s['weightedMean'], wmean, 1e-12)
    for key, want in (('stdDev', var), ('weightedStdDev', wvar)):
        got = s[key]
        if want == 0:
            if got != 0:
                problems.append('%s %s: %r, exactly 0 expected' % (name, key, got))
        else:
            rel('%s %s squared' % (name, key), got and F(got) ** 2, want, 2e-12)
    weighing = [xv for xv, w, _ in valid if w > 0 and weighted]
    if weighing and not min(weighing) <= F(s['weightedMean']) <= max(weighing):
        problems.append('%s: weighted mean %r outside the values that weigh' % (name, s['weightedMean']))
    # Percents of the rows, plain and weighted, from the exact counts.
    for row in s['frequencies']:
        key = number(row['value']) if row['value'] is not None else None
        rn = sum(t for xv, _, t in counted if xv == key)
        rw = sum(w * t for xv, w, t in counted if xv == key)
        if row['n'] != rn:
            problems.append('%s: n(%r) %r, exact %r' % (name, key, row['n'], rn))
        rel('%s wn(%r)' % (name, key), row['wn'], rw if weighted else None, 1e-15)
        share = percent(rw, wn) if weighted else percent(rn, n)
        if row['percent'] is not None and row['percent'] != share:
            problems.append('%s: percent(%r) %r, exact %r' % (name, key, row['percent'], share))
    for key in case.get('texts', []):
        if not re.search(r'"%s": %s[,\n]' % (re.escape(key[0]), re.escape(key[1])), text):
            problems.append('%s: no %s %s in the dump' % (name, key[0], key[1]))

    # The page and DDI show the same figures as the dump.
    page = open(page_of[('Dataset %d' % d['id'], 'X')]).read()
    want_ddi = []
    for label, ddi_type, plain, weighted in FIGURES:
        row = re.search(r'<tr><td nowrap>%s</td>(.*?)</tr>' % label, page, re.S)
        cells = re.findall(r'<td align="right">([^<]*)</td>', row.group(1)) if row else []
        want = [f3(s[key]) for key in (plain, weighted) if s[key] is not None]
        if cells != want:
            problems.append('%s: page %s %r, dump %r' % (name, label, cells, want))
        want_ddi += [(flag, ddi_type, f3(s[key])) for flag, key in (('', plain), ('wgtd="wgtd" ', weighted))
                     if s[key] is not None]
    page_percents = re.findall(r'<td>(?:&nbsp;)?([^<]*)%</td>', page)
    dump_percents = ['%g' % r['percent'] for r in s['frequencies'] if r['percent'] is not None]
    if page_percents != dump_percents:
        problems.append('%s: page percents %r, dump %r' % (name, page_percents, dump_percents))
    var = re.search(r'<var ID="V%d"[^>]*>(.*?)</var>' % x['id'], ddi, re.S)
    stats = re.findall(r'<sumStat (wgtd="wgtd" )?type="(vald|mean|stdev)">([^<]*)</sumStat>', var.group(1))
    if sorted(stats) != sorted(want_ddi):
        problems.append('%s: sumStat %r, dump %r' % (name, stats, want_ddi))
print('\n'.join(problems) if problems else 'OK')
)PY";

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

std::string JsonNumber(double value) {
    if (value == StudyWriter::SysMissing)
        return "\"SM\"";
    if (std::isnan(value))
        return "\"nan\"";
    if (std::isinf(value))
        return value > 0 ? "\"inf\"" : "\"-inf\"";
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string JsonNumbers(const std::vector<double>& values) {
    std::string text = "[";
    for (double value : values)
        text += (text.size() > 1 ? ", " : "") + JsonNumber(value);
    return text + "]";
}

} // namespace

TEST_F(StatisticsTest, FiguresEqualExactFractionsWhateverTheFirstCaseTheWeightsAndTheOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double third = 1.0 / 3;
    const std::vector<TCase> cases = {
        // A first case that does not weigh, far from the rest.
        {"zero weight first", {{{1e15, 1, 2, 3}, {0, 1, 1, 1}}}},
        {"negative weight first", {{{1e9}, {-1}}, {{1, 2, 3}, {1, 1, 1}, 20}}},
        {"missing first", {{{SM, 1e9}, {1, SM}}, {{1, 2}, {1, 1}, 50}}},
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
    };

    TWriterStudy study;
    std::string spec = "[";
    for (std::uint32_t c = 0; c < cases.size(); ++c) {
        const TCase& k = cases[c];
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = c + 1;
        std::vector<std::pair<double, double>> period; // the cases of the runs, each run once
        std::vector<std::uint32_t> starts;             // the first case of each run
        std::uint32_t count = 0;
        std::string runs;
        for (const TRun& run : k.Runs) {
            starts.push_back(count);
            count += static_cast<std::uint32_t>(run.X.size()) * run.Times;
            runs += std::string(runs.empty() ? "" : ", ") + "{\"x\": " + JsonNumbers(run.X) +
                    ", \"w\": " + JsonNumbers(run.W) + ", \"times\": " + std::to_string(run.Times) + "}";
        }
        dataset.CaseCount = count;
        auto at = [runs = k.Runs, starts](std::uint32_t i, bool weight) {
            std::size_t r = starts.size() - 1;
            while (starts[r] > i)
                --r;
            const std::vector<double>& values = weight ? runs[r].W : runs[r].X;
            return values[(i - starts[r]) % values.size()];
        };
        auto& x = dataset.Add(Numeric(2 * c + 1, u"X"));
        x.Values = [at](std::uint32_t i) { return at(i, false); };
        if (k.Weighted)
            x.ExtendedInfo = ExtInfo({int(2 * c + 2)});
        dataset.Add(Numeric(2 * c + 2, u"W")).Values = [at](std::uint32_t i) { return at(i, true); };
        std::string texts;
        for (const auto& [key, value] : k.Texts)
            texts += std::string(texts.empty() ? "" : ", ") + "[\"" + key + "\", \"" + value + "\"]";
        spec += std::string(c ? ",\n" : "") + "{\"name\": \"" + k.Name + "\", \"runs\": [" + runs + "], \"texts\": [" +
                texts + "], \"weighted\": " + (k.Weighted ? "true" : "false") + "}";
    }
    Write(study);

    TCommandRun dump = RunTool(MFolder, "study-dump", {"--stats", MPath});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    const std::string pages = MFolder.Path("pages");
    TCommandRun pageDump = RunTool(MFolder, "study-dump", {"--pages", pages, MPath});
    ASSERT_EQ(pageDump.ExitCode, 0) << pageDump.Err;
    const std::string ddi = MFolder.Path("study.xml");
    TCommandRun ddiExport = RunTool(MFolder, "study-export", {"--ddi", ddi, MPath});
    ASSERT_EQ(ddiExport.ExitCode, 0) << ddiExport.Err;

    TCommandRun check = RunCommandLine("/usr/bin/python3 " + ShellQuoted(MFolder.Write("check.py", Check)) + " " +
                                       ShellQuoted(MFolder.Write("spec.json", spec + "]")) + " " +
                                       ShellQuoted(MFolder.Write("dump.json", dump.Out)) + " " + ShellQuoted(pages) +
                                       " " + ShellQuoted(ddi));
    EXPECT_EQ(check.ExitCode, 0);
    EXPECT_EQ(check.Out, "OK\n");
}
