// The figures of awkward studies against exact fractions of the stored
// doubles, and the same figures on the statistics page, in study-dump --stats
// and in the DDI export's sumStat elements.
//
// Each case is a dataset of a variable X weighted by a variable W, its cases
// runs of (x, w) pairs repeated a number of times. A script computes every
// figure with Python's fractions from the runs: the means and the weight
// totals correctly rounded, the standard deviations, plain and weighted,
// within 1e-15 relative (exactly 0 for equal values), and the percents
// rounded half up from the exact shares.

#include "AwkwardStudies.h"
#include "StatisticsFixture.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Awkward::TCase;
using Awkward::TRun;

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

def show(want):
    return '%.17g' % float(want) if abs(want) < 1e308 else 'beyond the largest double'

# The nearest number of 53 significant bits, ties to even, at any magnitude.
def round53(q):
    if q == 0:
        return F(0)
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if F(2) ** e > a:
        e -= 1
    k = round(a / F(2) ** (e - 52))
    return (1 if q > 0 else -1) * k * F(2) ** (e - 52)

# Rounded once: the nearest double (or beyond the largest double the nearest
# 53-bit number) to the exact value.
def rounded(what, got, want):
    if want is None:
        if got is not None:
            problems.append('%s: %r, none expected' % (what, got))
    elif got is None or F(got) != (F(float(want)) if abs(want) < 1e308 else round53(want)):
        problems.append('%s: %r, exact %s' % (what, got, show(want)))

# A standard deviation within 1e-15 relative of the root of the exact variance.
def root(what, got, variance):
    if variance is None:
        if got is not None:
            problems.append('%s: %r, none expected' % (what, got))
    elif variance == 0:
        if got != 0:
            problems.append('%s: %r, exactly 0 expected' % (what, got))
    elif got is None or not (F(got) * (1 - F(1, 10 ** 15))) ** 2 <= variance <= (F(got) * (1 + F(1, 10 ** 15))) ** 2:
        problems.append('%s: %r, exact root of %s' % (what, got, show(variance)))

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
    rounded(name + ' weightedValid', s['weightedValid'], wn)
    rounded(name + ' mean', s['mean'], mean)
    rounded(name + ' weightedMean', s['weightedMean'], wmean)
    root(name + ' stdDev', s['stdDev'], var)
    root(name + ' weightedStdDev', s['weightedStdDev'], wvar)
    # Percents of the rows, plain and weighted, from the exact counts.
    for row in s['frequencies']:
        key = number(row['value']) if row['value'] is not None else None
        rn = sum(t for xv, _, t in counted if xv == key)
        rw = sum(w * t for xv, w, t in counted if xv == key)
        if row['n'] != rn:
            problems.append('%s: n(%r) %r, exact %r' % (name, key, row['n'], rn))
        rounded('%s wn(%r)' % (name, key), row['wn'], rw if weighted else None)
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

// Writes a double as JSON text for the spec that the Python check reads. The system-missing value,
// NaN and the infinities become the strings that the script's number() reads as no value. Any
// other value goes through std::to_chars with no precision, which gives the shortest text that
// reads back as the same double, so the script's Fraction is the exact stored value.
std::string JsonNumber(double value) {
    if (value == StudyWriter::SysMissing)
        return "\"SM\"";
    if (std::isnan(value))
        return "\"nan\"";
    if (std::isinf(value))
        return value > 0 ? "\"inf\"" : "\"-inf\"";
    // 64 bytes holds the shortest form of any double, so to_chars fits and its ptr marks the end
    // of the written text.
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string JsonNumbers(const std::vector<double>& values) {
    std::string text = "[";
    // A size above 1 means a number already follows the "[", so a separator is needed. For
    // example, {1, SM} becomes [1, "SM"].
    for (double value : values)
        text += (text.size() > 1 ? ", " : "") + JsonNumber(value);
    return text + "]";
}

} // namespace

// Builds one dataset per awkward case, with X and W read lazily from the case's runs, and a JSON
// spec of the same runs. It writes the study and produces the --stats dump, the pages folder and
// the DDI file. Then it has the script compare all three against the exact fractions.
TEST_F(StatisticsTest, FiguresEqualExactFractionsWhateverTheFirstCaseTheWeightsAndTheOrder) {
    const std::vector<TCase> cases = Awkward::AwkwardStudies();

    TWriterStudy study;
    std::string spec = "[";
    // Dataset c gets ID c + 1, X gets variable id 2c + 1 and W gets 2c + 2, so variable ids never
    // repeat across datasets.
    for (std::uint32_t c = 0; c < cases.size(); ++c) {
        const TCase& k = cases[c];
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = c + 1;
        std::vector<std::pair<double, double>> period; // the cases of the runs, each run once
        std::vector<std::uint32_t> starts;             // the first case of each run
        std::uint32_t count = 0;
        std::string runs;
        // Each run holds X.size() × Times cases. For runs of two values three times, then one
        // value four times, starts is {0, 6} and count is 10.
        for (const TRun& run : k.Runs) {
            starts.push_back(count);
            count += static_cast<std::uint32_t>(run.X.size()) * run.Times;
            runs += std::string(runs.empty() ? "" : ", ") + "{\"x\": " + JsonNumbers(run.X) +
                    ", \"w\": " + JsonNumbers(run.W) + ", \"times\": " + std::to_string(run.Times) + "}";
        }
        dataset.CaseCount = count;
        // Finds the run holding case i by stepping back from the last start until one is not above
        // i. The case is then indexed modulo that run's own X or W length, because a run repeats
        // its values. With starts {0, 6}: i = 7 gives run 1, index 0; i = 4 gives run 0, index 0.
        // There must be at least one run, and each run must have values.
        auto at = [runs = k.Runs, starts](std::uint32_t i, bool weight) {
            std::size_t r = starts.size() - 1;
            while (starts[r] > i)
                --r;
            const std::vector<double>& values = weight ? runs[r].W : runs[r].X;
            return values[(i - starts[r]) % values.size()];
        };
        // X is read case by case through at(), so runs repeated many times are never stored as
        // full vectors.
        auto& x = dataset.Add(Numeric(2 * c + 1, u"X"));
        x.Values = [at](std::uint32_t i) { return at(i, false); };
        // Only a weighted case points X's weighting at W. W is added either way, and the script
        // ignores the weights when "weighted" is false, taking the percents from plain counts.
        if (k.Weighted)
            x.ExtendedInfo = ExtInfo({int(2 * c + 2)});
        dataset.Add(Numeric(2 * c + 2, u"W")).Values = [at](std::uint32_t i) { return at(i, true); };
        // Each [key, value] pair must appear in the dump as "key": value followed by a comma or a
        // newline. This checks the exact text written, not only the parsed number.
        std::string texts;
        for (const auto& [key, value] : k.Texts)
            texts += std::string(texts.empty() ? "" : ", ") + "[\"" + key + "\", \"" + value + "\"]";
        // The spec lists the cases in dataset order. The script zips it with the dump's datasets,
        // so the dump must list them in the same order.
        spec += std::string(c ? ",\n" : "") + "{\"name\": \"" + k.Name + "\", \"runs\": [" + runs + "], \"texts\": [" +
                texts + "], \"weighted\": " + (k.Weighted ? "true" : "false") + "}";
    }
    Write(study);

    // All three tools read the same study file, and each must succeed before the check can run.
    // --stats prints the JSON on stdout, --pages writes the pages and their index.json into the
    // folder, and study-export writes the DDI XML.
    TCommandRun dump = RunTool(MFolder, "study-dump", {"--stats", MPath});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    const std::string pages = MFolder.Path("pages");
    TCommandRun pageDump = RunTool(MFolder, "study-dump", {"--pages", pages, MPath});
    ASSERT_EQ(pageDump.ExitCode, 0) << pageDump.Err;
    const std::string ddi = MFolder.Path("study.xml");
    TCommandRun ddiExport = RunTool(MFolder, "study-export", {"--ddi", ddi, MPath});
    ASSERT_EQ(ddiExport.ExitCode, 0) << ddiExport.Err;

    // The script takes its arguments in this order: spec, dump, pages folder, DDI file. The spec
    // is closed with "]" here because the loop leaves it open.
    TCommandRun check = RunCommandLine("/usr/bin/python3 " + ShellQuoted(MFolder.Write("check.py", Check)) + " " +
                                       ShellQuoted(MFolder.Write("spec.json", spec + "]")) + " " +
                                       ShellQuoted(MFolder.Write("dump.json", dump.Out)) + " " + ShellQuoted(pages) +
                                       " " + ShellQuoted(ddi));
    // The script prints its faults rather than failing, so the exit code only shows that it ran
    // without an exception. An example is a page or a variable it could not find. The output
    // comparison then shows each fault in the failure message.
    EXPECT_EQ(check.ExitCode, 0);
    EXPECT_EQ(check.Out, "OK\n");
}
