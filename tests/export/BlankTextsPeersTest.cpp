// Texts of blanks alone, which the reader counts as valid: the types that
// count them as missing (SAS reads a blank text as its missing value,
// Statistica and KVTstat have no code for a text without characters) name
// them in the export's warning by their length, in every string variable; the
// others keep them valid, as the peers read them back.
#include "KvfReader.h"
#include "PeerExports.h"
#include "StataPeers.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Cases = 6;

// The string variables' values.
const char* const BlankValues[Cases] = {"a", "   ", " ", "b", "", "a "};            // fixed 3, missing "b"
const char* const PlainValues[Cases] = {"x", "  ", "", "x", " ", "ü"};              // fixed 3, no missing values
const char* const TextValues[Cases] = {"Grüße 日本語", "   ", "", "y", "  ", " y"}; // dynamic

// Per type, the warning's line of each variable ("" for none).
struct TBlankCase {
    const char* Type;
    const char* File;
    const char* Lines[3];
};

const TBlankCase BlankCases[] = {
    {"sav", "SPSS file", {"", "", ""}},
    {"por", "SPSS portable file", {"", "", ""}},
    {"sps", "SPSS command file", {"", "", ""}},
    {"sas", "SAS program", {"Blank: 3 blanks; 1 blank", "Plain: 2 blanks; 1 blank", "Text: 3 blanks; 2 blanks"}},
    {"sta", "Statistica file", {"Blank: 3 blanks; 1 blank", "Plain: 2 blanks; 1 blank", "Text: 3 blanks; 2 blanks"}},
    {"kvf96", "KVTstat file", {"Blank: 3 blanks; 1 blank", "Plain: 2 blanks; 1 blank", "Text: 3 blanks; 2 blanks"}},
    {"dta8", "", {"", "", ""}},
    {"dta7", "", {"", "", ""}},
    {"dbf", "", {"", "", ""}},
    {"dif", "", {"", "", ""}},
    {"dat", "", {"", "", ""}},
    {"txt", "", {"", "", ""}},
};

const char* const Names[] = {"Blank", "Plain", "Text"};

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Windows-1252, as the study stores fixed strings.
std::string Stored(const std::string& text) { return text == "ü" ? std::string("\xFC") : text; }

class BlankTextsPeers : public TPeerExports {
protected:
    BlankTextsPeers() : TPeerExports("b.Dravono") {}

    void SetUp() override {
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = 1;
        dataset.CaseCount = Cases;
        auto blank = std::make_shared<StudyWriter::TFixedStringVariable>(1, u"Blank", 3);
        blank->SetValues(std::vector<std::string>(std::begin(BlankValues), std::end(BlankValues)));
        blank->Missing[0] = {StudyWriter::MISSING_DISCRETE, "b"};
        auto plain = std::make_shared<StudyWriter::TFixedStringVariable>(2, u"Plain", 3);
        std::vector<std::string> plainValues;
        for (const char* value : PlainValues)
            plainValues.push_back(Stored(value));
        plain->SetValues(plainValues);
        auto text = std::make_shared<StudyWriter::TDynamicStringVariable>(3, u"Text");
        text->SetValues(std::vector<std::string>(std::begin(TextValues), std::end(TextValues)));
        std::uint32_t column = 1;
        for (const auto& variable : std::vector<std::shared_ptr<StudyWriter::AVariable>>{blank, plain, text}) {
            variable->StartColumn = column;
            variable->Width = variable == text ? 20 : 3;
            column += variable->Width;
            dataset.Add(variable);
        }
        StudyWriter::Write(study, Study());
    }

    // Exports as Type to "b"; the tool's standard error.
    std::string ExportWarning(const std::string& type) {
        const TCommandRun run = RunTool(MFolder, "study-export", {type, MFolder.Path("b"), Study()});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return run.Err;
    }
};

TEST_F(BlankTextsPeers, TheReaderCountsBlanksAsValid) {
    const TCommandRun run = RunTool(MFolder, "study-dump", {"--stats", Study()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Blank: "b" missing, "" not counted; Plain: "" not counted; Text: none missing.
    const std::string check = "import json,sys; v=json.load(open(sys.argv[1]))['datasets'][0]['variables'];"
                              "got=[(x['statistics']['valid'],x['statistics']['invalid']) for x in v];"
                              "assert got==[(4,1),(5,0),(5,0)], got";
    EXPECT_EQ(RunPythonCheck(check, MFolder.Write("dump.json", run.Out)), 0) << run.Out.substr(0, 3000);
}

// Each type names exactly the blank texts it counts as missing.
TEST_F(BlankTextsPeers, TheWarningNamesEveryBlankTextTheFileCountsAsMissing) {
    for (const TBlankCase& c : BlankCases) {
        SCOPED_TRACE(c.Type);
        const std::string err = ExportWarning(c.Type);
        if (!*c.File) {
            EXPECT_EQ(err.find("counts these values as missing"), std::string::npos) << err;
            continue;
        }
        for (std::size_t v = 0; v < std::size(Names); ++v) {
            const std::size_t line = Upper(err).find("\n" + Upper(Names[v]) + ": ");
            if (!*c.Lines[v]) {
                EXPECT_EQ(line, std::string::npos) << err;
                continue;
            }
            EXPECT_NE(err.find("The export is complete, but the " + std::string(c.File) +
                               " counts these values as missing, though the reader counts them as valid:"),
                      std::string::npos)
                << err;
            ASSERT_NE(line, std::string::npos) << err;
            EXPECT_EQ(err.substr(line + 1, err.find('\n', line + 1) - line - 1), c.Lines[v]) << err;
        }
    }
}

// PSPP counts blanks as valid in every SPSS file, and "b" as missing.
TEST_F(BlankTextsPeers, PsppCountsBlanksAsValid) {
    const struct {
        const char* Type;
        std::string Load;
    } exports[] = {
        {"sav", "GET FILE='" + MFolder.Path("b.sav") + "'."},
        {"por", "IMPORT FILE='" + MFolder.Path("b.por") + "'."},
        {"sps", "INCLUDE FILE='" + MFolder.Path("b.sps") + "'."},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.Type);
        ExportWarning(e.Type);
        const std::string syntax = e.Load +
                                   "\nRECODE Blank (MISSING=1) (ELSE=0) INTO m1.\n"
                                   "RECODE Plain (MISSING=1) (ELSE=0) INTO m2.\n"
                                   "RECODE Text (MISSING=1) (ELSE=0) INTO m3.\n"
                                   "WRITE OUTFILE='" +
                                   MFolder.Path("flags.txt") + "' / m1 m2 m3 (3F1.0).\nEXECUTE.\n";
        const TCommandRun pspp = RunPeer("pspp -O box=ascii " + ShellQuoted(MFolder.Write("read.sps", syntax)));
        ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
        const std::string flags = TTempFolder::Read(MFolder.Path("flags.txt"));
        // The empty text is blanks too in a padded SPSS string: no case is missing but "b".
        EXPECT_EQ(flags, "000\n000\n000\n100\n000\n000\n");
    }
}

// The Statistica file writes its missing code for the blanks and "b", the KVTstat file its missing value.
TEST_F(BlankTextsPeers, RecodingFilesWriteBlanksMissing) {
    ExportWarning("sta");
    const TCommandRun dump = RunTool(MFolder, "sta-dump", {MFolder.Path("b.sta")});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    const std::string check = "import sys,re\n"
                              "t=open(sys.argv[1], encoding='latin-1').read()\n"
                              "codes=re.findall(r'^column \\d+ .* missing=(\\S+)', t, re.M)\n"
                              "rows=[l.split(': ',1)[1].split() for l in t.splitlines() if l.startswith('case ')]\n"
                              "got=' '.join(''.join('1' if r[v]==codes[v] else '0' for r in rows) for v in range(3))\n"
                              "assert got=='011110 011010 011010', (got, t[:2000])\n";
    EXPECT_EQ(RunPythonCheck(check, MFolder.Write("sta.txt", dump.Out)), 0) << dump.Out.substr(0, 2000);

    ExportWarning("kvf96");
    const TKvfSet set(MFolder.Path("b"));
    ASSERT_EQ(set.Variables.size(), 3u);
    std::string got;
    for (const TKvfSet::TVariable& variable : set.Variables) {
        for (const std::string& value : variable.Values)
            got += value == "." ? '1' : '0';
        got += ' ';
    }
    // "b" keeps its code there, a missing value of its own.
    EXPECT_EQ(got, "011010 011010 011010 ");
}

// pandas reads the blanks of both Stata files as they are; "b" is empty.
TEST_F(BlankTextsPeers, StataFilesKeepBlanks) {
    ExportWarning("dta8");
    const TCommandRun r = PandasDump(MFolder, MFolder.Path("b.dta"));
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_NE(r.Out.find("Blank|a,   , ,,,a \n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("Plain|x,  ,,x, ,ü\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("Text|Gr"), std::string::npos) << r.Out;
}

} // namespace
