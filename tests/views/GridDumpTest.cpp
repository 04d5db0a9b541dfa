// study-dump --grid against an independent formatting: Python reads the
// case values, decimals and value labels that study-dump --cases prints and
// writes each cell's text itself with its decimal module.

#include "StatisticsFixture.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// The checker rebuilds every cell from the raw values, decimals and categories that study-dump
// prints, then compares with the dumped texts and alignments. Non-double values become truncated
// integers. Doubles are rounded half up through a 15-significant-digit decimal, and a result equal
// to zero drops its minus sign. It prints "OK" and the number of cells checked, or one line per
// mismatch.
const char* const Check = R"PY(
import json, sys
from decimal import Decimal, ROUND_HALF_UP

d = json.load(open(sys.argv[1]))
problems = []

def number(v, var):
    if var['dataType'] != 'DOUBLE':
        return str(int(v))
    dec = var['decimals']
    if dec is None:
        return str(int(v)) if v == int(v) else repr(v)
    q = Decimal('%.15g' % v).quantize(Decimal(1).scaleb(-dec), rounding=ROUND_HALF_UP)
    text = '%.*f' % (dec, q) if dec else str(q)
    return text[1:] if text.startswith('-') and Decimal(text) == 0 else text

def cell(v, var, labels):
    kind = var['kind']
    cats = {c['value']: c['label'] for c in var.get('categories', [])}
    if kind == 'numeric':
        if v is None:
            return '*', 'centre'
        if labels:
            for value, label in cats.items():
                if float(value) == v:
                    return label, 'left'
        return number(v, var), 'right'
    if kind == 'fixed string' and labels and v in cats:
        return cats[v], 'left'
    return v, 'left'

count = 0
for ds in d['datasets']:
    for i, var in enumerate(ds['variables']):
        g = var['grid']
        if g['header'] != 'v%d - %s' % (i + 1, var['name']):
            problems.append('header ' + g['header'])
        for labels, texts, aligns in ((False, g['labelsOff'], g['alignOff']), (True, g['labelsOn'], g['alignOn'])):
            for k, v in enumerate(var['values']):
                want = cell(v, var, labels)
                count += 1
                if (texts[k], aligns[k]) != want:
                    problems.append('%s case %d labels %s: dumped %r, python %r' % (var['name'], k, labels, (texts[k], aligns[k]), want))
print('\n'.join(problems) if problems else 'OK %d' % count)
)PY";

class GridDumpTest : public StatisticsTest {};

TEST_F(GridDumpTest, GridTextsMatchAnIndependentFormatting) {
    // Six cases per variable, so each value list holds six entries.
    TWriterStudy study = OneDataset(6);
    // Labels exist for 1 and 3.14159, so only those cases change with labels on. 2.675 and -1.005
    // check half-up rounding on the decimal digits.
    auto& two = AddNumeric(study, 1, {3.14159, 2.675, -1.005, 1, SM, 123456.789});
    two.Decimals = 2;
    two.Categories = CategoriesOf({{"1", "One"}, {"3.14159", "Pi"}});
    // No decimals are set here, so 3 prints bare and 1e10 prints as its whole value.
    AddNumeric(study, 2, {3.5, 3, -0.25, 1e10, SM, 7});
    auto& none = AddNumeric(study, 3, {0.5, 1.5, 2.5, 0.123456, 9.9999999, -3});
    // With zero decimals the checker expects half-up rounding: 0.5 gives 1, 2.5 gives 3 and
    // 9.9999999 gives 10.
    none.Decimals = 0;
    auto& whole = AddNumeric(study, 4, {2, 5, 0, 7, 100, 200});
    whole.DataType = Dravono::TNumericVar::UINT8;
    whole.Categories = CategoriesOf({{"5", "Five"}});
    auto& fixed = Data(study).Add(FixedString(5, u"code", 4));
    fixed.SetValues({"ab", "x", "", "ab", "zz", "q"});
    fixed.Categories = CategoriesOf({{"ab", "Alpha Beta"}, {"zz", "Zed"}});
    Data(study).Add(DynamicString(6, u"text")).SetValues({"a", "Grüße", "", "b", "c", "d"});
    Write(study);

    TTempFolder folder;
    // Both sections are asked for six cases, so the checker reads values and grid texts for the
    // same cases.
    TCommandRun dump = RunTool(folder, "study-dump", {"--cases", "6", "--grid", "6", MPath});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    std::string data = folder.Path("dump.json"), script = folder.Path("check.py");
    std::ofstream(data) << dump.Out;
    std::ofstream(script) << Check;
    // 72 is 6 variables times 6 cases times the two label settings. Any mismatch replaces "OK"
    // with its description.
    EXPECT_EQ(RunCommandLine("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(data)).Out, "OK 72\n");

    // Fewer cases than asked: the dataset's; a bad count is refused.
    TCommandRun shortDump = RunTool(folder, "study-dump", {"--grid", "2", MPath});
    // With the grid limited to 2 cases, case 1 of the first variable (2.675, shown "2.68")
    // appears. Case 2 (-1.005, shown "-1.01") must not.
    ASSERT_EQ(shortDump.ExitCode, 0);
    EXPECT_NE(shortDump.Out.find("\"2.68\""), std::string::npos) << shortDump.Out;
    EXPECT_EQ(shortDump.Out.find("\"-1.01\""), std::string::npos) << shortDump.Out;
    // A negative case count makes the tool exit with status 1.
    EXPECT_EQ(RunTool(folder, "study-dump", {"--grid", "-1", MPath}).ExitCode, 1);
}

} // namespace
