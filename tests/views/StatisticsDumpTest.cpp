// study-dump --stats against an independent computation: pandas reads the
// case values that study-dump --cases prints and computes the frequencies,
// means and standard deviations, plain and weighted, itself.

#include "StatisticsFixture.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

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

} // namespace

TEST_F(StatisticsTest, DumpedStatisticsEqualWhatPandasComputesFromTheCaseValues) {
    const std::uint32_t caseCount = 300;
    TWriterStudy study = OneDataset(caseCount);
    AddNumeric(study, 1, {}).Values = [](std::uint32_t i) { return i % 17 == 0 ? SM : (i % 5) * 0.5 - 0.5; };
    AddNumeric(study, 2, {}).Values = [](std::uint32_t i) { return i % 11 == 0 ? SM : 1.0 + i % 3; };
    auto& x = AddNumeric(study, 3, {});
    x.Values = [](std::uint32_t i) { return i % 13 == 0 ? SM : (i % 7 == 6 ? 99 : 1e9 + i % 7 + (i % 4) * 0.25); };
    x.Missing[0] = {StudyWriter::MISSING_DISCRETE, 99};
    x.ExtendedInfo = ExtInfo({1, 2});
    AddNumeric(study, 4, {}).Values = [](std::uint32_t i) { return i % 9 == 0 ? SM : double(i % 10) * -3; };
    auto& s = Data(study).Add(FixedString(5, u"S", 2));
    s.Values = [](std::uint32_t i) { return std::string(i % 6 == 0 ? "" : (i % 6 == 1 ? "XX" : std::string(1, char('a' + i % 4)))); };
    s.Missing[0] = {1, "XX"};
    s.ExtendedInfo = ExtInfo({1});
    for (auto& variable : Data(study).Variables) {
        const char* names[] = {"", "W1", "W2", "X", "Y", "S"};
        std::string name = names[variable->ID];
        variable->Name = std::u16string(name.begin(), name.end());
    }
    Write(study);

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
