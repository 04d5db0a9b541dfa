// study-dump --stats against independent computations: pandas reads the
// case values that study-dump --cases prints and computes the frequencies,
// means and standard deviations, plain and weighted, itself; exact fractions
// of the stored doubles check the figures of a million cases at magnitudes up
// to 1e18 with fractional weights.

#include "StatisticsFixture.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

// Checks every dumped figure against pandas; prints OK or each difference.
const char* const Check = R"PY(
import json, math, sys
import pandas as pd

d = json.load(open(sys.argv[1]))
v = {x['name']: x for x in d['datasets'][0]['variables']}
problems = []

def same(what, got, want):
    if want is None or (isinstance(want, float) and math.isnan(want)):
        ok = got is None
    else:
        ok = got is not None and math.isclose(got, want, rel_tol=1e-9, abs_tol=1e-9)
    if not ok:
        problems.append('%s: dumped %r, pandas %r' % (what, got, want))

def series(name):
    return pd.Series(v[name]['values'], dtype='object')

def weights(*names):
    w = pd.Series(1.0, index=range(len(v[names[0]]['values'])))
    for name in names:
        w = w * pd.to_numeric(series(name), errors='coerce')
    return w.fillna(0).clip(lower=0)

def check(name, values, missing, w):
    s = v[name]['statistics']
    numeric = v[name]['kind'] == 'numeric'
    # A numeric case always counts (system-missing as a missing value); an empty text never.
    present = pd.Series(True, index=values.index) if numeric else values.notna() & (values != '')
    valid = present & values.notna() & ~values.isin(missing)
    invalid = present & ~valid
    same(name + ' valid', s['valid'], float(valid.sum()))
    same(name + ' invalid', s['invalid'], float(invalid.sum()))
    if numeric:
        x = pd.to_numeric(values[valid])
        same(name + ' min', s['min'], x.min())
        same(name + ' max', s['max'], x.max())
        same(name + ' mean', s['mean'], x.mean())
        same(name + ' stdDev', s['stdDev'], x.std(ddof=1))
    if w is None:
        for key in ('weightedValid', 'weightedMean', 'weightedStdDev', 'totalWN'):
            same(name + ' ' + key, s[key], None)
    else:
        wv = w[valid]
        same(name + ' weightedValid', s['weightedValid'], wv.sum())
        same(name + ' weightedInvalid', s['weightedInvalid'], w[invalid].sum())
        if numeric:
            mean = (x * wv).sum() / wv.sum()
            same(name + ' weightedMean', s['weightedMean'], mean)
            same(name + ' weightedStdDev', s['weightedStdDev'], math.sqrt((wv * (x - mean) ** 2).sum() / (wv.sum() - 1)))
    # Counted values: missing ones included, system-missing as null.
    counted = values[present] if not numeric else values
    keys = counted.where(counted.notna(), None)
    n = keys.value_counts(dropna=False)
    rows = {r['value']: r for r in s['frequencies']}
    same(name + ' totalN', s['totalN'], float(len(counted)))
    for key, count in n.items():
        key = None if key is None or (isinstance(key, float) and math.isnan(key)) else key
        row = rows.get(key)
        if row is None:
            problems.append('%s: no row for %r' % (name, key))
            continue
        same('%s n(%r)' % (name, key), row['n'], float(count))
        if w is not None:
            share = w[keys.index[(keys == key) if key is not None else keys.isna()]].sum()
            same('%s wn(%r)' % (name, key), row['wn'], share)
            if not row['missing']:
                same('%s percent(%r)' % (name, key), round(row['percent'], 1), round(share / wv.sum() * 100, 1))
    # Valid values first in ascending order, then the missing ones.
    none = '' if not numeric else math.inf
    order = [(2 if r['value'] in (None, '') else int(r['missing']), none if r['value'] is None else r['value'])
             for r in s['frequencies']]
    if order != sorted(order):
        problems.append('%s: rows out of order %r' % (name, order))

check('X', series('X'), [99], weights('W1', 'W2'))
check('Y', series('Y'), [], None)
check('S', series('S'), ['XX'], weights('W1'))
print('\n'.join(problems) if problems else 'OK')
)PY";

// The cases repeat with a period of 21; the script reads one period of case
// values from the dump and weighs each by how often it occurs, so that its
// figures are exact fractions of the stored doubles. Prints OK or each fault.
const char* const ExactCheck = R"PY(
import json, re, sys
from fractions import Fraction as F

text = open(sys.argv[1]).read()
d = json.loads(text)['datasets'][0]
period = 21
times = [len(range(r, d['caseCount'], period)) for r in range(period)]
v = {x['name']: x for x in d['variables']}
weights = v['W']['values']
problems = []

def close(what, got, want, rel):
    if got is None or abs(F(got) - want) > abs(want) * F(rel):
        problems.append('%s: dumped %r, exact %.17g' % (what, got, float(want)))

def check(name, missing):
    s = v[name]['statistics']
    cases = [(x, F(w) if w is not None and w > 0 else F(0), t)
             for x, w, t in zip(v[name]['values'], weights, times)]
    valid = [(F(x), w, t) for x, w, t in cases if x is not None and x not in missing]
    n = sum(t for x, w, t in valid)
    wn = sum(w * t for x, w, t in valid)
    mean = sum(x * t for x, w, t in valid) / n
    wmean = sum(x * w * t for x, w, t in valid) / wn
    var = sum((x - mean) ** 2 * t for x, w, t in valid) / (n - 1)
    wvar = sum((x - wmean) ** 2 * w * t for x, w, t in valid) / (wn - 1)
    if s['valid'] != n or s['totalN'] != sum(times):
        problems.append('%s: valid %r, totalN %r' % (name, s['valid'], s['totalN']))
    close(name + ' weightedValid', s['weightedValid'], wn, 1e-15)
    if not missing and s['totalWN'] != s['weightedValid']:
        problems.append('%s: totalWN %r, weightedValid %r' % (name, s['totalWN'], s['weightedValid']))
    close(name + ' mean', s['mean'], mean, 1e-15)
    close(name + ' weightedMean', s['weightedMean'], wmean, 1e-15)
    # Squares: the standard deviations within 1e-12 relative.
    close(name + ' stdDev', s['stdDev'] and s['stdDev'] ** 2, var, 2e-12)
    close(name + ' weightedStdDev', s['weightedStdDev'] and s['weightedStdDev'] ** 2, wvar, 2e-12)
    for key in ('mean', 'weightedMean'):
        if not s['min'] <= s[key] <= s['max']:
            problems.append('%s: %s %r outside %r..%r' % (name, key, s[key], s['min'], s['max']))

for name in ('Near1e12', 'Near1e15', 'Near1e16', 'Near1e18', 'Spread'):
    check(name, [])
check('Small', [F(9)])
# Whole counts are written as whole numbers.
for key in ('valid', 'totalN'):
    if not re.search('"%s": %d,' % (key, d['caseCount']), text):
        problems.append('no whole %s' % key)
print('\n'.join(problems) if problems else 'OK')
)PY";

} // namespace

// The values repeat with a period of 21, the least common multiple of the 3- and 7-case cycles
// below, so the dump need print only 21 cases. The script weights case r by how often it occurs:
// 1,000,000 = 21 × 47,619 + 1, so case 0 counts 47,620 times and each other case 47,619 times.
TEST_F(StatisticsTest, DumpedFiguresEqualExactFractionsAtAnyMagnitudeWithFractionalWeights) {
    const std::uint32_t caseCount = 1000000;
    TWriterStudy study = OneDataset(caseCount);
    const struct {
        const char16_t* Name;
        std::function<double(std::uint32_t)> Values;
    } variables[] = {
        {u"W",
         [](std::uint32_t i) {
             // Weights of 0.3, 0.7 and 1.1 are not exact in binary; the script takes the Fraction
             // of each dumped double, so its reference uses exactly the stored weight.
             return std::array{0.3, 0.7, 1.1}[i % 3];
         }},
        {u"Near1e12", [](std::uint32_t i) { return 1e12 + 1 + i % 3; }},
        {u"Near1e15", [](std::uint32_t i) { return 1e15 + 1 + i % 3; }},
        {u"Near1e16", [](std::uint32_t i) { return 1e16 + 2 * (1 + i % 3); }},
        {u"Near1e18", [](std::uint32_t i) { return 1e18 + 128 * (1 + i % 3); }},
        // Values far apart, and fractions of both signs with missing values.
        {u"Spread", [](std::uint32_t i) { return i % 7 * 1e17 + 0.1 * (i % 3); }},
        {u"Small", [](std::uint32_t i) { return std::array{-0.25, -0.15, -0.05, 0.05, 0.15, 9.0, SM}[i % 7]; }},
    };
    // IDs run from 1 in array order, so variable 1 is W and the last is Small.
    for (std::uint32_t id = 1; id <= std::size(variables); ++id) {
        auto& variable = Data(study).Add(Numeric(id, variables[id - 1].Name));
        variable.Values = variables[id - 1].Values;
        // Every variable but W takes variable 1 as its weight; the script reads the weights from
        // W's dumped values and counts a null or non-positive one as 0.
        if (id > 1)
            variable.ExtendedInfo = ExtInfo({1});
        // Only Small gets 9 as a discrete missing value; the script drops both its nulls (the
        // system-missing seventh case) and 9 from the valid values.
        if (id == std::size(variables))
            variable.Missing[0] = {StudyWriter::MISSING_DISCRETE, 9};
    }
    Write(study);

    // --cases 21 prints the values of one period only, while --stats covers all million cases;
    // ShellQuoted keeps paths with spaces whole.
    TCommandRun dump = RunCommandLine(ShellQuoted(std::string(DRAVONO_BIN_DIR) + "/study-dump") +
                                      " --cases 21 --stats " + ShellQuoted(MPath));
    // ASSERT stops the test here, so the output of a failed run, its first 1000 characters shown,
    // never reaches the script.
    ASSERT_EQ(dump.ExitCode, 0) << dump.Out.substr(0, 1000);
    // The script gets the path of the dump written here as its only argument.
    std::string data = MFolder.Write("dump.json", dump.Out);
    std::string script = MFolder.Write("exact.py", ExactCheck);
    // The script prints OK alone when all figures agree; any other output names the figures that
    // differ from the exact fractions.
    TCommandRun check = RunCommandLine("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(data));
    EXPECT_EQ(check.ExitCode, 0);
    EXPECT_EQ(check.Out, "OK\n");
}

// The study fails while the dump is under way (the second variable's weight
// variable is a text); nothing of the dump reaches standard output.
TEST_F(StatisticsTest, RefusedStudyLeavesStandardOutputEmpty) {
    // Variable 1 has no weight and passes; only variable 2's weight, the text variable 500, is
    // refused.
    TWriterStudy study = OneDataset(3);
    AddNumeric(study, 1, {1, 2, 3});
    AddNumeric(study, 2, {1, 2, 3}).ExtendedInfo = ExtInfo({500});
    Data(study).Add(DynamicString(500, u"S"));
    Write(study);

    // Exit code 2 with an empty standard output shows the refusal comes before any of the dump is
    // written; the message goes to standard error alone.
    TCommandRun dump = RunTool(MFolder, "study-dump", {"--cases", "3", "--stats", MPath});
    EXPECT_EQ(dump.ExitCode, 2);
    EXPECT_EQ(dump.Out, "");
    EXPECT_EQ(dump.Err, "The weighting variable '500' must be a numeric variable.\n");
}

TEST_F(StatisticsTest, DumpedStatisticsEqualWhatPandasComputesFromTheCaseValues) {
    const std::uint32_t caseCount = 300;
    TWriterStudy study = OneDataset(caseCount);
    // W1 is system-missing every 17th case and otherwise runs -0.5, 0, 0.5, 1, 1.5, so the
    // reference must count missing, zero and negative weights as 0, as weights() does with
    // fillna(0) and clip(lower=0).
    AddNumeric(study, 1, {}).Values = [](std::uint32_t i) { return i % 17 == 0 ? SM : (i % 5) * 0.5 - 0.5; };
    // W2 is 1, 2 or 3, system-missing every 11th case.
    AddNumeric(study, 2, {}).Values = [](std::uint32_t i) { return i % 11 == 0 ? SM : 1.0 + i % 3; };
    auto& x = AddNumeric(study, 3, {});
    // X lies near 1e9 in quarter steps, is 99 when i % 7 == 6 and system-missing every 13th case;
    // at i = 13 both hold and the system-missing test wins, as it comes first.
    x.Values = [](std::uint32_t i) { return i % 13 == 0 ? SM : (i % 7 == 6 ? 99 : 1e9 + i % 7 + (i % 4) * 0.25); };
    x.Missing[0] = {StudyWriter::MISSING_DISCRETE, 99};
    // X is weighted by W1 and W2 together; the script compares it against weights of W1 × W2.
    x.ExtendedInfo = ExtInfo({1, 2});
    // Y has no weight variable, so every weighted figure of it must be null in the dump.
    AddNumeric(study, 4, {}).Values = [](std::uint32_t i) { return i % 9 == 0 ? SM : double(i % 10) * -3; };
    auto& s = Data(study).Add(FixedString(5, u"S", 2));
    // S is empty every sixth case, XX when i % 6 == 1, else a letter from a to d; the script
    // counts an empty text as neither valid nor invalid, and XX, declared missing below, as
    // invalid.
    s.Values = [](std::uint32_t i) { return std::string(i % 6 == 0 ? "" : (i % 6 == 1 ? "XX" : std::string(1, char('a' + i % 4)))); };
    s.Missing[0] = {1, "XX"};
    s.ExtendedInfo = ExtInfo({1});
    // Names go by ID, with index 0 unused; the script finds each variable by these names.
    for (auto& variable : Data(study).Variables) {
        const char* names[] = {"", "W1", "W2", "X", "Y", "S"};
        std::string name = names[variable->ID];
        variable->Name = std::u16string(name.begin(), name.end());
    }
    Write(study);

    // --cases 300 prints every case, so pandas computes from the same values the statistics cover.
    TCommandRun dump = RunCommandLine(ShellQuoted(std::string(DRAVONO_BIN_DIR) + "/study-dump") + " --cases " +
                                std::to_string(caseCount) + " --stats " + ShellQuoted(MPath));
    ASSERT_EQ(dump.ExitCode, 0) << dump.Out;
    std::string data = MFolder.Write("dump.json", dump.Out);
    std::string script = MFolder.Write("check.py", Check);
    // The system's python, where the pandas package of the setup lives.
    TCommandRun check = RunCommandLine("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(data));
    EXPECT_EQ(check.ExitCode, 0);
    EXPECT_EQ(check.Out, "OK\n");
}

// Categories that read as NaN beside ordinary ones, in the two orders the
// issue was found with: the dump, the statistics page and the DDI export each
// show every case under the category of its own value, and none under a NaN
// category.
TEST_F(StatisticsTest, NotANumberCategoriesCountAlikeInTheDumpThePageAndTheDdi) {
    // Six cases with category lists holding NaN labels: one among the numbers in V1, and in V2 one
    // before them and a second spelled nan.
    TWriterStudy study = OneDataset(6);
    auto& first = AddNumeric(study, 1, {1, 2, 3, 1, 2, 3});
    first.Categories = CategoriesOf({{"1", "one"}, {"NaN", "none"}, {"2", "two"}, {"3", "three"}});
    auto& second = AddNumeric(study, 2, {-1.5, 2.5, -1.5, 2.5, 2.5, 2.5});
    second.Categories = CategoriesOf({{"NaN", "first"}, {"-1.5", "low"}, {"nan", "second"}, {"2.5", "high"}});
    Write(study);

    // The same file goes through three tools: the dump's JSON, the statistics pages with their
    // index.json in the pages folder, and a DDI export.
    TCommandRun dump = RunTool(MFolder, "study-dump", {"--stats", MPath});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    MFolder.Write("dump.json", dump.Out);
    TCommandRun pages = RunTool(MFolder, "study-dump", {"--pages", MFolder.Path("pages"), MPath});
    ASSERT_EQ(pages.ExitCode, 0) << pages.Err;
    TCommandRun ddi = RunTool(MFolder, "study-export", {"--ddi", MFolder.Path("ddi.xml"), MPath});
    ASSERT_EQ(ddi.ExitCode, 0) << ddi.Err;

    // Each source as "name label=n ..." in its row order.
    const std::string script = MFolder.Write("counts.py", R"PY(
import json, re, sys, xml.etree.ElementTree as ET
folder = sys.argv[1]
for variable in json.load(open(folder + '/dump.json'))['datasets'][0]['variables']:
    print('dump', variable['name'], ' '.join('%s=%g' % (r['label'], r['n']) for r in variable['statistics']['frequencies']))
for entry in json.load(open(folder + '/pages/index.json')):
    if entry['tab'] == 'Statistics':
        page = open(folder + '/pages/' + entry['file'], encoding='utf-8').read().split('<h5>Summary')[0]
        rows = re.findall(r'<td nowrap>([^<]*)</td>\s*<td>&nbsp;&nbsp;</td>\s*<td align="right">([^<]*)</td>', page)
        print('page', entry['node'][-1].split(' - ')[0], ' '.join('%s=%s' % row for row in rows))
ns = {'d': 'http://www.icpsr.umich.edu/DDI'}
for var in ET.parse(folder + '/ddi.xml').getroot().iter('{%s}var' % ns['d']):
    print('ddi', var.get('name'), ' '.join('%s=%s' % (c.findtext('d:labl', '', ns), c.findtext('d:catStat', '', ns))
                                           for c in var.findall('d:catgry', ns)))
)PY");
    // The script reads all three outputs from the folder it is given and prints one line per
    // source and variable, in the order dump, page, ddi.
    TCommandRun counts =
        RunCommandLine("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(MFolder.Path("")));
    // ASSERT keeps the output of a failed script from being compared as counts.
    ASSERT_EQ(counts.ExitCode, 0) << counts.Out;
    // Valid values in ascending order, NaN above every number.
    const std::string v1 = " V1 one=2 two=2 three=2 none=0\n", v2 = " V2 low=2 high=4 first=0 second=0\n";
    // Equal lines from all three sources show the dump, the page and the DDI export count alike.
    EXPECT_EQ(counts.Out, "dump" + v1 + "dump" + v2 + "page" + v1 + "page" + v2 + "ddi" + v1 + "ddi" + v2);
}
