// Category values in every view of a variable's statistics: study-dump
// --stats, the statistics page and the DDI export, each read back on its own
// (JSON, the page's HTML, the DDI through a real XML parser after xmllint has
// validated it against the DDI 1.2.2 schema). Every category keeps its row,
// every case counts once, and the DDI writes each category value as the
// study gives it.

#include "StatisticsFixture.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Prints, for the variable V1 of the study, one line per source:
//   dump  label=n@percent ...   (rows in the order the options ask for)
//   page  label=n@percent ...
//   ddi   label=n ...           (every catgry, nested ones after their parent;
//                                "-" where it has no freq catStat)
//   ddi-values repr(catValu) ...
//   dump-values repr(value) ...
//   ddi-txt label:txt ...       (only the catgry elements with a txt)
// A missing percent is "-"; percents as %g.
const char* const Sources = R"PY(
import html, json, re, sys, xml.etree.ElementTree as ET
folder = sys.argv[1]
def pct(p):
    return '-' if p is None else '%g' % p
def n(x):
    return '-' if x is None else '%g' % x
var = [v for v in json.load(open(folder + '/dump.json'))['datasets'][0]['variables'] if v['name'] == 'V1'][0]
rows = var['statistics']['frequencies']
print('dump', ' '.join('%s=%s@%s' % (r['label'], n(r['n']), pct(r['percent'])) for r in rows))
print('dump-values', ' '.join(repr(r['value']) for r in rows))
for entry in json.load(open(folder + '/pages/index.json')):
    if entry['tab'] == 'Statistics' and entry['node'][-1].split(' - ')[0] == 'V1':
        page = open(folder + '/pages/' + entry['file'], encoding='utf-8').read().split('<h5>Summary')[0]
        cells = re.findall(r'<tr>\n<td nowrap(?: align="right")?>([^<]*)</td>\n<td>&nbsp;&nbsp;</td>\n'
                           r'<td nowrap>([^<]*)</td>\n<td>&nbsp;&nbsp;</td>\n<td align="right">([^<]*)</td>(.*?)</tr>',
                           page, re.S)
        out = []
        for value, label, count, rest in cells:
            share = re.search(r'([0-9.]+)%', rest)
            out.append('%s=%s@%s' % (html.unescape(label), count, share.group(1) if share else '-'))
        print('page', ' '.join(out))
ns = {'d': 'http://www.icpsr.umich.edu/DDI'}
for v in ET.parse(folder + '/ddi.xml').getroot().iter('{%s}var' % ns['d']):
    if v.get('name') != 'V1':
        continue
    cats = list(v.iter('{%s}catgry' % ns['d']))
    def freq(c):
        stats = [s.text for s in c.findall('d:catStat', ns) if s.get('wgtd') is None]
        return stats[0] if stats else '-'
    print('ddi', ' '.join('%s=%s' % (c.findtext('d:labl', '', ns), freq(c)) for c in cats))
    print('ddi-values', ' '.join(repr(c.find('d:catValu', ns).text or '') for c in cats))
    print('ddi-txt', ' '.join('%s:%s' % (c.findtext('d:labl', '', ns), c.findtext('d:txt', '', ns))
                              for c in cats if c.find('d:txt', ns) is not None))
)PY";

// A category of V1: its value, label, parent and text as the study stores them.
struct TCategory {
    std::string Value;
    std::string Label;
    std::string Parent = "";
    std::string Text = "";
};

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

StudyWriter::TBlock CategoriesBlock(const std::vector<TCategory>& categories) {
    std::string xml = "<Categories>";
    for (const TCategory& c : categories) {
        xml += "<Category Value=\"" + Escaped(c.Value) + "\" Label=\"" + Escaped(c.Label) + "\"";
        if (!c.Parent.empty())
            xml += " Parent=\"" + Escaped(c.Parent) + "\"";
        xml += c.Text.empty() ? "/>" : "><Text>" + Escaped(c.Text) + "</Text></Category>";
    }
    return StudyWriter::XmlBlock(xml + "</Categories>");
}

class CategoryValuesTest : public StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        if (!std::ifstream(SchemaPath()).good())
            GTEST_SKIP() << "The DDI 1.2.2 schema is absent: " << SchemaPath();
    }

    // Writes the study, runs the three views and reads them back: the lines of
    // Sources. Fails the test where a tool fails or the DDI does not validate.
    std::string Views(const TWriterStudy& study) {
        Write(study);
        TCommandRun dump = RunTool(MFolder, "study-dump", {"--stats", MPath});
        EXPECT_EQ(dump.ExitCode, 0) << dump.Err;
        MFolder.Write("dump.json", dump.Out);
        RunCommandLine("rm -rf " + ShellQuoted(MFolder.Path("pages")));
        TCommandRun pages = RunTool(MFolder, "study-dump", {"--pages", MFolder.Path("pages"), MPath});
        EXPECT_EQ(pages.ExitCode, 0) << pages.Err;
        const std::string ddiPath = MFolder.Path("ddi.xml");
        std::remove(ddiPath.c_str());
        TCommandRun ddi = RunTool(MFolder, "study-export", {"--ddi", ddiPath, MPath});
        EXPECT_EQ(ddi.ExitCode, 0) << ddi.Err;
        TCommandRun lint =
            RunCommandLine("xmllint --noout --schema " + ShellQuoted(SchemaPath()) + " " + ShellQuoted(ddiPath));
        EXPECT_EQ(lint.ExitCode, 0) << lint.Out;
        const std::string script = MFolder.Write("sources.py", Sources);
        TCommandRun lines =
            RunCommandLine("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(MFolder.Path("")));
        EXPECT_EQ(lines.ExitCode, 0) << lines.Out;
        return lines.Out;
    }

    static std::string SchemaPath() {
        return std::string(DRAVONO_SHARED_REF) + "/ddi-codebook-1.2.2/Version1-2-2.xsd";
    }

    // The line of one source, without the source's name.
    static std::string Line(const std::string& lines, const std::string& source) {
        const std::string start = source + " ";
        for (std::size_t at = 0; at < lines.size();) {
            std::size_t end = lines.find('\n', at);
            if (end == std::string::npos)
                end = lines.size();
            if (lines.compare(at, start.size(), start) == 0)
                return lines.substr(at + start.size(), end - at - start.size());
            at = end + 1;
        }
        return "(no " + source + " line)";
    }

    // One case of the tables: V1 with its case values and categories, and
    // what each view shows of it. Null expectations are not checked.
    struct TCase {
        const char* Name;
        int Measure;                     // of a numeric V1
        std::vector<double> Numbers;     // a numeric V1
        std::vector<std::string> Texts;  // else a fixed-string V1 of 6 bytes (Windows-1252)
        std::vector<TCategory> Categories;
        const char* Rows;                // dump and page
        const char* DdiRows;
        const char* DdiValues;
        const char* DdiTexts = nullptr;
    };

    void Check(const TCase& c) {
        SCOPED_TRACE(c.Name);
        const std::size_t cases = c.Texts.empty() ? c.Numbers.size() : c.Texts.size();
        TWriterStudy study = OneDataset(static_cast<std::uint32_t>(cases));
        if (c.Texts.empty()) {
            auto& v = AddNumeric(study, 1, c.Numbers);
            v.Categories = CategoriesBlock(c.Categories);
            v.Measure = static_cast<std::uint8_t>(c.Measure);
        } else {
            auto& v = Data(study).Add(FixedString(1, u"V1", 6));
            v.SetValues(c.Texts);
            v.Categories = CategoriesBlock(c.Categories);
        }
        const std::string lines = Views(study);
        EXPECT_EQ(Line(lines, "dump"), c.Rows) << lines;
        EXPECT_EQ(Line(lines, "page"), c.Rows) << lines;
        EXPECT_EQ(Line(lines, "ddi"), c.DdiRows) << lines;
        EXPECT_EQ(Line(lines, "ddi-values"), c.DdiValues) << lines;
        if (c.DdiTexts) {
            EXPECT_EQ(Line(lines, "ddi-txt"), c.DdiTexts) << lines;
        }
    }
};

// The DDI writes every category value exactly as the study gives it: blanks
// before and after a text, any number of them, and the spelling of a number.
// Each value keeps its label, its text and its own count in every view.
TEST_F(CategoryValuesTest, DdiWritesEveryCategoryValueAsItIs) {
    const TCase cases[] = {
        {"single and double blanks around a text",
         0,
         {},
         {" a", "a", "a ", "a ", "a  ", "\xFC "},
         {{" a", "Lead"}, {"a", "Bare"}, {"a ", "Trail"}, {"a  ", "Two"}, {"\xC3\xBC ", "\xC3\xBC-blank"}},
         "Lead=1@16.7 Bare=1@16.7 Trail=2@33.3 Two=1@16.7 \xC3\xBC-blank=1@16.7",
         "Lead=1 Bare=1 Trail=2 Two=1 \xC3\xBC-blank=1",
         "' a' 'a' 'a ' 'a  ' '\xC3\xBC '"},
        {"blanks in a hierarchy, with texts and non-ASCII",
         0,
         {},
         {" b", "b ", "b ", "x"},
         {{" b", "Lead \xE6\x97\xA5", "", "long \xE2\x80\x93 text"},
          {"b ", "Trail", " b", "trail text"},
          {" \xE6\x97\xA5\xE6\x9C\xAC ", "Nihon", " b"}},
         "Lead \xE6\x97\xA5=1@25 Nihon=0@0 Trail=2@50 =1@25",
         "Lead \xE6\x97\xA5=1 Trail=2 Nihon=0",
         "' b' 'b ' ' \xE6\x97\xA5\xE6\x9C\xAC '",
         "Lead \xE6\x97\xA5:long \xE2\x80\x93 text Trail:trail text"},
        {"spellings of numbers",
         1,
         {1, 2.5, 0, 7},
         {},
         {{" 1", "Blank one", "", "eins"}, {"2.50", "Two and a half"}, {"-0", "Minus zero"}, {"1e0", "One again"}},
         "Minus zero=1@25 Blank one=1@25 One again=0@0 Two and a half=1@25 =1@25",
         "Minus zero=1 Blank one=1 One again=0 Two and a half=1 =1",
         "'-0' ' 1' '1e0' '2.50' '7'",
         "Blank one:eins"},
    };
    for (const TCase& c : cases)
        Check(c);
}

// Tabs, line feeds and carriage returns of case values (a CDATA section
// would give a carriage return back as a line feed), markup and "]]>" read
// back from the DDI as the study gives them, with blanks and non-ASCII
// around them, in the flat and the nested form. A control character that
// XML cannot hold is written as "?".
TEST_F(CategoryValuesTest, DdiKeepsControlCharactersAndMarkupInCategoryValues) {
    const std::vector<std::string> data = {"b\r", "b\r", "\r\n", "a\tb", "\t x\r ", "a]]>b", "\xFC", "c\x01", " <&> "};
    const TCase cases[] = {
        {"flat",
         0,
         {},
         data,
         {{"a]]>b", "Brackets"},
          {"\xC3\xBC", "\xC3\xBC"},
          {" <&> ", "Markup"},
          {" \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ", "Nihongo"}},
         "=1@11.1 =1@11.1 Markup=1@11.1 Nihongo=0@0 =1@11.1 Brackets=1@11.1 =2@22.2 =1@11.1 \xC3\xBC=1@11.1",
         "=1 =1 Markup=1 Nihongo=0 =1 Brackets=1 =2 =1 \xC3\xBC=1",
         "'\\t x\\r ' '\\r\\n' ' <&> ' ' \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ' 'a\\tb' 'a]]>b' 'b\\r' 'c?' "
         "'\xC3\xBC'"},
        {"nested",
         0,
         {},
         data,
         {{" \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ", "Nihongo"},
          {"a]]>b", "Brackets", " \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "},
          {"\xC3\xBC ", "\xC3\xBC blank", "a]]>b"},
          {" <&> ", "Markup", "\xC3\xBC "}},
         "=1@11.1 =1@11.1 Markup=1@11.1 Nihongo=0@0 =1@11.1 Brackets=1@11.1 =2@22.2 =1@11.1 =1@11.1 \xC3\xBC blank=0@0",
         "Nihongo=0 Brackets=1 \xC3\xBC blank=0 Markup=1",
         "' \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ' 'a]]>b' '\xC3\xBC ' ' <&> '"},
    };
    for (const TCase& c : cases)
        Check(c);
}

// "inf" reads as a number as "-inf" does, in every spelling: each keeps a
// row of its own with nothing counted (a case holding an infinity counts as
// system-missing), also under the scale rule.
TEST_F(CategoryValuesTest, PositiveAndNegativeInfinityCategoriesKeepTheirRowsAlike) {
    const TCase cases[] = {
        {"every spelling beside counted values",
         1,
         {1, 1, 2},
         {},
         {{"1", "One"},
          {"inf", "Endless"},
          {"-inf", "Minus endless"},
          {"+inf", "Plus"},
          {"1e999", "Overflow"},
          {"-1e999", "Minus overflow"},
          {"Infinity", "W\xC3\xB6rtlich"}},
         "Minus endless=0@0 Minus overflow=0@0 One=2@66.7 =1@33.3 Endless=0@0 Overflow=0@0 Plus=0@0 "
         "W\xC3\xB6rtlich=0@0",
         "Minus endless=0 Minus overflow=0 One=2 =1 Endless=0 Overflow=0 Plus=0 W\xC3\xB6rtlich=0",
         "'-inf' '-1e999' '1' '2' 'inf' '1e999' '+inf' 'Infinity'"},
        {"scale rule",
         3,
         {1, 5, 1},
         {},
         {{"1", "One"}, {"inf", "Endless"}, {"-inf", "Minus"}},
         "Minus=0@0 One=2@66.7 Endless=0@0",
         "Minus=0 One=2 Endless=0",
         "'-inf' '1' 'inf'"},
    };
    for (const TCase& c : cases)
        Check(c);
}

// Under the scale rule, as for every other variable, a value given by more
// than one category counts with the first of them; the others show 0, so
// that the rows hold every counted case once. 0 and -0 are one value.
TEST_F(CategoryValuesTest, ScaleVariablesCountEachCaseOnce) {
    const TCase cases[] = {
        // A value given twice takes the label of its last category (as every
        // lookup by value gives it); the rows sort by count within it.
        {"1 given twice",
         3,
         {1, 1, 2, 3},
         {},
         {{"1", "One"}, {"1", "Uno"}, {"2", "Two"}},
         "Uno=0@0 Uno=2@50 Two=1@25",
         "Uno=0 Uno=2 Two=1",
         "'1' '1' '2'"},
        {"-0 beside 0",
         3,
         {0, -0.0, 0, 7},
         {},
         {{"0", "Zero"}, {"-0", "Minus zero"}, {"5", "F\xC3\xBCnf"}},
         "Minus zero=0@0 Zero=3@75 F\xC3\xBCnf=0@0",
         "Minus zero=0 Zero=3 F\xC3\xBCnf=0",
         "'-0' '0' '5'"},
        {"another spelling of the value in a hierarchy",
         3,
         {1, 2, 2, 9},
         {},
         {{"1", "Eins \xC3\xBC"}, {"1.0", "Eins\xE2\x80\x93Punkt", "1"}, {"2", "\xE6\x97\xA5\xE6\x9C\xAC", "1"}},
         "Eins \xC3\xBC=1@25 Eins\xE2\x80\x93Punkt=0@0 \xE6\x97\xA5\xE6\x9C\xAC=2@50",
         "Eins \xC3\xBC=1 Eins\xE2\x80\x93Punkt=0 \xE6\x97\xA5\xE6\x9C\xAC=2",
         "'1' '1.0' '2'"},
    };
    for (const TCase& c : cases)
        Check(c);
}

// A category that reads as NaN keeps a row with nothing counted, whatever its
// spelling, in the flat and the nested DDI alike, with its own value and text.
TEST_F(CategoryValuesTest, NotANumberCategoriesFollowOneRuleInEverySpelling) {
    const TCase cases[] = {
        {"nested",
         1,
         {1, 1, 2},
         {},
         {{"1", "One"},
          {"NaN", "A-NaN", "1"},
          {"nan", "B-nan", "1"},
          {"-nan", "C-minus", "1"},
          {"NAN(0x7)", "D-payload"}},
         "One=2@66.7 =1@33.3 A-NaN=0@0 B-nan=0@0 C-minus=0@0 D-payload=0@0",
         "One=2 A-NaN=0 B-nan=0 C-minus=0 D-payload=0",
         "'1' 'NaN' 'nan' '-nan' 'NAN(0x7)'"},
        {"flat, with texts",
         1,
         {1},
         {},
         {{"NaN", "A-NaN", "", "\xC3\x84 text"}, {"nan", "B-nan", "", "\xC3\xB8 text"}, {"1", "One"}},
         "One=1@100 A-NaN=0@0 B-nan=0@0",
         "One=1 A-NaN=0 B-nan=0",
         "'1' 'NaN' 'nan'",
         "A-NaN:\xC3\x84 text B-nan:\xC3\xB8 text"},
        {"nested under the scale rule",
         3,
         {5, 6},
         {},
         {{"5", "Five"}, {"NaN", "A-NaN", "5"}},
         "Five=1@50 A-NaN=0@0",
         "Five=1 A-NaN=0",
         "'5' 'NaN'"},
    };
    for (const TCase& c : cases)
        Check(c);
}

} // namespace
