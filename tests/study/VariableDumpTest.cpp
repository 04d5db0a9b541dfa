// study-dump prints every field of every variable kind.

#include "VariableFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

// Wraps text in single quotes for the shell; each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs study-dump and answers its exit code and standard output.
std::pair<int, std::string> Dump(const std::string& arguments) {
    // Standard error is merged into the output so that error messages can be compared too. The
    // binary path is quoted here, but arguments are passed as given, so callers quote their own.
    std::string command = Quote(std::string(DRAVONO_BIN_DIR) + "/study-dump") + " " + arguments + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    // If the process cannot be started, the result is -1 with empty output.
    if (!pipe)
        return {-1, out};
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int status = ::pclose(pipe);
    // An exit code is given only for a normal exit; ending by a signal also gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The values of python expressions over the JSON, one line each, as python's
// json module reads it back: the test checks the structure, not only the text.
std::vector<std::string> Summary(const TTempFolder& folder, const std::string& json,
                                 const std::vector<std::string>& expressions) {
    // The script loads the JSON file named by its first argument and binds v to the first
    // dataset's variable list. Each expression is printed with print, so results read as Python
    // reprs such as tuples and lists.
    std::string script = "import json,sys\nd=json.load(open(sys.argv[1]))\nv=d['datasets'][0]['variables']\n";
    for (const std::string& expression : expressions)
        script += "print(" + expression + ")\n";
    std::string data = folder.Write("dump.json", json);
    std::string path = folder.Write("summary.py", script);
    // Both paths are quoted, since they are temporary file names.
    FILE* pipe = ::popen(("python3 " + Quote(path) + " " + Quote(data)).c_str(), "r");
    std::string result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.append(buffer, n);
    ::pclose(pipe);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits the output into lines; any text after the last newline is dropped.
    for (std::size_t end; (end = result.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(result.substr(start, end - start));
    // Pads with empty strings when Python printed fewer lines, for example after an exception, so
    // the caller can index every result; extra lines are cut.
    lines.resize(expressions.size());
    return lines;
}

} // namespace

TEST_F(VariableTest, StudyDumpPrintsEveryFieldOfEveryKind) {
    // Three cases, matching the three values given to each variable.
    TWriterStudy study = OneDataset(3);
    auto& numeric = Data(study).Add(Numeric(1, u"Region"));
    numeric.Label = "Region of residence";
    numeric.DataType = 3;
    numeric.Offset = 10;
    numeric.Measure = 1;
    numeric.Decimals = 0;
    numeric.Minimum = 11;
    numeric.Maximum = 12;
    // Only the first missing slot is set; the expectations read the second slot as type 'none'.
    numeric.Missing[0] = {StudyWriter::MISSING_DISCRETE, 99};
    // The system-missing value is expected back as JSON null, so it appears as None.
    numeric.SetValues({11, 12, StudyWriter::SysMissing});
    // Parent="11" puts the second category on level 2, and the level with ID -1 carrying a GeoMap
    // is expected to make the variable geographical.
    numeric.Categories = StudyWriter::XmlBlock(R"(<Categories>
        <Category Value="11" Label="North"><Text>Northern states</Text></Category>
        <Category Value="12" Label="Town" Parent="11"/>
        <LevelsDesc><LevelDesc ID="-1"><GeoMap URI="regions.shp" Format="shape"><Desc>All</Desc></GeoMap></LevelDesc>
          <LevelDesc ID="2" Label="Towns"/></LevelsDesc></Categories>)");
    // Only some options are stored, so labelColWidth (90) and the 'valid' option (True) are
    // expected as defaults.
    numeric.ExtendedInfo = StudyWriter::XmlBlock(
        R"(<ExtVarInf IsTemporal="TRUE"><ViewParams ValueColWidth="60"/><StatOptions Sorting="LABEL_DESCENDING" Mean="FALSE"/></ExtVarInf>)");
    numeric.Documentation = StudyWriter::XmlBlock(R"(<VarDoc><LitQuest>Where do you live?</LitQuest>
        <Universe IncludedInUniverse="FALSE">Visitors</Universe><EmbargoDate y="2030"/>
        <Concepts><Keywords><kw Text="region"/></Keywords></Concepts>
        <Notes>See map<ExtLink URI="http://maps"/></Notes></VarDoc>)");
    auto& fixed = Data(study).Add(FixedString(2, u"Code", 3));
    fixed.Missing[0] = {1, "XX"};
    fixed.SetValues({"ab", "", "XX"});
    // The escaped bytes form a UTF-8 text expected back as the single character shown in the
    // expectations.
    Data(study).Add(DynamicString(3, u"Comment")).SetValues({"long answer", "", "\xC3\xA4"});
    auto& date = Data(study).Add(Date(4, u"Born"));
    date.Minimum = StudyWriter::TStoredDate::Of(1950);
    // An empty stored date prints as None, and the year-and-month value prints without a day.
    date.SetValues({StudyWriter::TStoredDate::Of(1960, 5, 2), StudyWriter::TStoredDate::Of(1970, 1), {}});
    Write(study);

    // Asks for 5 cases where only 3 exist; each variable prints exactly its three values.
    auto [code, out] = Dump("--docs --cases 5 " + Quote(MPath));
    // ASSERT, so that output from a failed run is not parsed as JSON.
    ASSERT_EQ(code, 0) << out;
    const std::pair<const char*, const char*> expectations[] = {
        {"[x['kind'] for x in v]", "['numeric', 'fixed string', 'dynamic string', 'date']"},
        {"(v[0]['label'], v[0]['measure'], v[0]['dataType'], v[0]['valueOffset'], v[0]['decimals'])",
         "('Region of residence', 'nominal', 'UINT8', 10, 0)"},
        {"(v[0]['minimum'], v[0]['maximum'], v[0]['missing'][0], v[0]['missing'][1]['type'])",
         "(11, 12, {'type': 'discrete', 'value': 99}, 'none')"},
        {"(v[0]['values'], v[0]['geographical'], v[0]['geoMap'])",
         "([11, 12, None], True, {'uri': 'regions.shp', 'format': 'shape', 'desc': 'All'})"},
        {"[(c['value'], c['level'], c.get('parent')) for c in v[0]['categories']]", "[('11', 1, None), ('12', 2, '11')]"},
        {"(v[0]['categories'][0]['text'], [l['id'] for l in v[0]['levels']], v[0]['levels'][1]['label'])",
         "('Northern states', [-1, 2], 'Towns')"},
        {"(v[0]['temporal'], v[0]['valueColWidth'], v[0]['labelColWidth'], v[0]['statisticsOptions']['sorting'], "
         "v[0]['statisticsOptions']['mean'], v[0]['statisticsOptions']['valid'])",
         "(True, 60, 90, 'LABEL_DESCENDING', False, True)"},
        {"v[0]['documentation']",
         "{'litQuest': 'Where do you live?', 'universe': {'text': {'text': 'Visitors'}, 'included': False}, "
         "'embargoDate': '2030', 'concepts': [{'text': 'region'}], 'notes': {'text': 'See map', 'uri': 'http://maps'}}"},
        {"(v[0]['record'], v[0]['startPos'], v[0]['usedAsWeight'], v[0]['weighting'])", "(0, None, False, [])"},
        {"(v[1]['length'], v[1]['missing'][0], v[1]['values'], v[1]['measure'])",
         "(3, {'type': 'discrete', 'value': 'XX'}, ['ab', '', 'XX'], 'nominal')"},
        {"v[2]['values']", "['long answer', '', 'ä']"},
        {"(v[3]['minimum'], v[3]['maximum'], v[3]['values'])", "('1950', None, ['1960-05-02', '1970-01', None])"},
        {"v[3]['documentation']", "{}"},
    };
    // All expressions go to one Python run, and the results come back in the same order.
    std::vector<std::string> expressions;
    for (const auto& expectation : expectations)
        expressions.push_back(expectation.first);
    std::vector<std::string> results = Summary(MFolder, out, expressions);
    for (std::size_t i = 0; i < expressions.size(); ++i)
        EXPECT_EQ(results[i], expectations[i].second) << expressions[i];

    // Without --cases no values are printed, and without --docs no documentation.
    auto [plainCode, plain] = Dump(Quote(MPath));
    ASSERT_EQ(plainCode, 0);
    EXPECT_EQ(Summary(MFolder, plain, {"[(x['values'], 'documentation' in x) for x in v]"})[0],
              "[([], False), ([], False), ([], False), ([], False)]");

    // A variable whose record breaks the rules gives the reader's message and exit code 2.
    PatchRecord(0, 139, 17, 1);
    auto [badCode, bad] = Dump(Quote(MPath));
    EXPECT_EQ(badCode, 2);
    // The whole output is compared, so the failing run prints only the reader's message.
    EXPECT_EQ(bad, "Decimals(17) out of bounds.\n");
}
