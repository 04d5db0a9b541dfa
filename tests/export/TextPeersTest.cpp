// Text exports of a study read back by their peers: pandas reads the
// tab-delimited text, PSPP runs the SPSS command file over the fixed columns.
#include "foundation/TempFolder.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// The study of every variable kind with a fixed-column layout, a label with
// an apostrophe and a variable named like an SPSS keyword.
void WriteLaidOutStudy(const std::string& path) {
    // Start columns run on from column 1 without gaps: widths 2, 6, 8, 2, 40 and 10 give starts 1,
    // 3, 9, 17, 19 and 59, a record of 68 columns.
    StudyWriter::TStudy study = StudyWriter::VariableKindsStudy();
    const std::uint32_t widths[] = {2, 6, 8, 2, 40, 10};
    std::uint32_t column = 1;
    auto& variables = study.Datasets[0].Variables;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        variables[i]->StartColumn = column;
        variables[i]->Width = widths[i];
        column += widths[i];
    }
    // PSPP must show this keyword name as "@BY" and the label with its apostrophe intact.
    variables[1]->Name = u"BY";
    variables[1]->Label = "Interviewer's weight";
    StudyWriter::Write(study, path);
}

// The values of the study's dataset, row by row, as Python literals (None: missing).
const char* ExpectedRows = R"([
 [1, 1.25, -999, 'DE', 'Fine.', '2004-01-05'],
 [2, 0.75, 2500, 'FR', None, '2004-02'],
 [3, 1, 1200000, 'XX', 'Too many questions about money.', '2004'],
 [4, 1, None, None, None, None],
 [1, 0.5, 0, 'DE', '\u00c4rger', '2004-02-29'],
 [None, 1.5, 31000, 'NL', None, '2004-03-31'],
 [2, 1, 45000, 'FR', 'ok', '2004-03-01'],
])";

// A Python program comparing the table of a CSV-like file with ExpectedRows.
std::string CompareScript(const std::string& readCall) {
    // A None cell must read as missing, a number must equal the cell as a float, and a text must
    // equal it with blanks stripped, so fixed-column padding passes; each difference is printed,
    // and any one makes the exit code 1.
    return std::string("import pandas as pd, sys\n"
                       "expected = ") +
           ExpectedRows +
           "\n"
           "table = " +
           readCall +
           "\n"
           "rows = table.values.tolist()\n"
           "bad = []\n"
           "if len(rows) != len(expected): bad.append('rows %d' % len(rows))\n"
           "for r, (row, want) in enumerate(zip(rows, expected)):\n"
           "    if len(row) != len(want): bad.append('row %d: %r' % (r, row)); continue\n"
           "    for c, (got, w) in enumerate(zip(row, want)):\n"
           "        same = pd.isna(got) if w is None else (not pd.isna(got) and (float(got) == w if isinstance(w, "
           "(int, float)) else str(got).strip() == w))\n"
           "        if not same: bad.append('row %d col %d: %r, expected %r' % (r, c, got, w))\n"
           "print('\\n'.join(bad) if bad else 'same')\n"
           "sys.exit(1 if bad else 0)\n";
}

class TextPeers : public ::testing::Test {
protected:
    // Each test gets its own temporary folder with a freshly written study in it.
    void SetUp() override { WriteLaidOutStudy(MFolder.Path("survey.Dravono")); }

    void Export(const std::string& type, const std::string& output) {
        const TCommandRun run =
            RunTool(MFolder, "study-export", {type, MFolder.Path(output), MFolder.Path("survey.Dravono")});
        // On failure this returns from the helper only, showing the tool's error output.
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
    }
    TCommandRun Python(const std::string& script) {
        // Each call overwrites check.py, then runs it with python3.
        std::ofstream(MFolder.Path("check.py")) << script;
        return RunCommandLine("/usr/bin/python3 " + ShellQuoted(MFolder.Path("check.py")));
    }

    TTempFolder MFolder;
};

} // namespace

TEST_F(TextPeers, PandasReadsTheTabDelimitedValues) {
    Export("txt", "survey.txt");
    // keep_default_na=False keeps texts like NA as text, so only empty fields become missing.
    const TCommandRun run = Python(CompareScript("pd.read_csv('" + MFolder.Path("survey.txt") +
                                                 "', sep='\\t', header=None, "
                                                 "keep_default_na=False, na_values=[''])"));
    EXPECT_EQ(run.ExitCode, 0) << run.Out;
}

TEST_F(TextPeers, PsppRunsTheCommandFileOverTheFixedColumns) {
    // The "sps" export writes the data to survey.dat and the command file to survey.sps. run.sps
    // includes that file, displays the dictionary and saves the values as CSV with field names.
    Export("sps", "survey.dat");
    std::ofstream(MFolder.Path("run.sps"))
        << "INCLUDE FILE='" << MFolder.Path("survey.sps") << "'.\n"
        << "DISPLAY DICTIONARY.\n"
        << "SAVE TRANSLATE /OUTFILE='" << MFolder.Path("values.csv") << "' /TYPE=CSV /FIELDNAMES /REPLACE.\n";
    // -O width=300 widens PSPP's text output, which the searches below look through.
    const TCommandRun pspp = RunCommandLine("cd " + ShellQuoted(MFolder.Path("")) + " && pspp -O width=300 run.sps");
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    // Any occurrence of these words fails the test, so no label of the study may contain them.
    EXPECT_EQ(pspp.Out.find("warning"), std::string::npos) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("error"), std::string::npos) << pspp.Out;
    for (const char* shown : {"Region of residence", "Interviewer's weight", "@BY", "Harbour town", "Germany",
                              "Open answer", "9 THRU 15", "-999", "1000000 THRU HIGHEST", "\"XX\""})
        EXPECT_NE(pspp.Out.find(shown), std::string::npos) << shown << "\n" << pspp.Out;
    const TCommandRun run = Python(CompareScript("pd.read_csv('" + MFolder.Path("values.csv") +
                                                 "', encoding='utf-8', keep_default_na=False, na_values=['', ' '])"));
    EXPECT_EQ(run.ExitCode, 0) << run.Out;
}
