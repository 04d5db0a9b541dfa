// Missing values and value labels that keep their meaning in every export, as
// the peers read the files back: ranges with open ends, string categories a
// column cannot hold, labels of strings by their declared width, string
// missing values that padding would widen, and a warning that names every
// variable.
#include "KvfReader.h"
#include "foundation/TempFolder.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/Peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

using StudyWriter::TNumericVariable;
const double Sys = StudyWriter::SysMissing;
constexpr std::uint32_t Cases = 7;

// A numeric variable whose missing range has open ends: the reader's flags of
// its seven values 1, 2, 3, -1e300, 1e300, 0, 2.
struct TOpenCase {
    const char16_t* Name;
    TNumericVariable::TMissing Slots[3];
    const char* ReaderMissing;
};

const TOpenCase OpenCases[] = {
    {u"LowSys", {{StudyWriter::MISSING_INTERVAL, -HUGE_VAL}, {StudyWriter::MISSING_INTERVAL, Sys}, {}}, "1111111"},
    {u"SysHigh", {{StudyWriter::MISSING_INTERVAL, Sys}, {StudyWriter::MISSING_INTERVAL, HUGE_VAL}, {}}, "1111111"},
    {u"LowHigh",
     {{StudyWriter::MISSING_INTERVAL, -HUGE_VAL}, {StudyWriter::MISSING_INTERVAL, HUGE_VAL}, {}},
     "1111111"},
    // No end set: only the value beside it.
    {u"SysSys",
     {{StudyWriter::MISSING_INTERVAL, Sys}, {StudyWriter::MISSING_INTERVAL, Sys}, {StudyWriter::MISSING_DISCRETE, 2}},
     "0100001"},
    // Up to minus infinity, from plus infinity: no value a file holds.
    {u"SysLow", {{StudyWriter::MISSING_INTERVAL, Sys}, {StudyWriter::MISSING_INTERVAL, -HUGE_VAL}, {}}, "0000000"},
    {u"HighSys",
     {{StudyWriter::MISSING_INTERVAL, HUGE_VAL},
      {StudyWriter::MISSING_INTERVAL, Sys},
      {StudyWriter::MISSING_DISCRETE, 3}},
     "0010000"},
};
const double OpenValues[Cases] = {1, 2, 3, -1e300, 1e300, 0, 2};

// A string category that a column cuts to nothing: its label must not land
// on the blank cases.
struct TCutCase {
    const char16_t* Name;
    std::uint8_t Length;
    const char* Category;
    const char* Label;
};

const TCutCase CutCases[] = {
    {u"Nichi", 1, "日", "L nichi 日本語"},
    {u"Euro", 2, "€x", "L euro – ü"},
};

// Strings labelled by their declared width: a fixed-8 string whose values
// need 9 bytes keeps its labels in .sav and .por, a fixed-9 string has none there.
struct TWidthCase {
    const char16_t* Name;
    std::uint8_t Length;
    bool Labelled;
};

const TWidthCase WidthCases[] = {{u"Eight", 8, true}, {u"Nine", 9, false}};

// String missing values "a" and "b       " of a fixed-8 variable over the
// values a, "a ", "a  ", b, "b       ", c, " a": the reader counts the first
// and the fifth as missing. What each type counts as missing beside them,
// in its warning ("" when nothing): SPSS and SAS compare texts padded with
// blanks, SAS reads them left-aligned, Statistica and KVTstat code texts
// without the blanks around them, Stata compares them as they are.
struct TPaddingCase {
    const char* Type;
    const char* File;
    const char* TakenIn;
};

const TPaddingCase PaddingCases[] = {
    {"sav", "SPSS file", "'a '; 'a  '; 'b'"},
    {"por", "SPSS portable file", "'a '; 'a  '; 'b'"},
    {"sps", "SPSS command file", "'a '; 'a  '; 'b'"},
    {"sas", "SAS program", "'a '; 'a  '; 'b'; ' a'"},
    {"sta", "Statistica file", "'a '; 'a  '; 'b'; ' a'"},
    {"kvf96", "KVTstat file", "'a '; 'a  '; 'b'; ' a'"},
    {"dta8", "", ""},
    {"dta7", "", ""},
};

// Variables whose two ranges apart SPSS cannot hold: each is named in the warning.
constexpr int WideCount = 22;

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Utf8(const char16_t* name) {
    std::string text;
    for (; *name; ++name)
        text += static_cast<char>(*name);
    return text;
}

class MeaningKeptPeers : public ::testing::Test {
protected:
    void SetUp() override {
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = 1;
        dataset.CaseCount = Cases;
        std::uint32_t id = 0, column = 1;
        const auto place = [&](StudyWriter::AVariable& variable, std::uint32_t width) {
            variable.StartColumn = column;
            variable.Width = width;
            column += width;
        };
        for (const TOpenCase& c : OpenCases) {
            auto variable = std::make_shared<TNumericVariable>(++id, c.Name);
            variable->Decimals = 0;
            variable->SetValues(std::vector<double>(std::begin(OpenValues), std::end(OpenValues)));
            std::copy(std::begin(c.Slots), std::end(c.Slots), variable->Missing);
            place(*variable, 8);
            dataset.Add(variable);
        }
        for (const TCutCase& c : CutCases) {
            auto variable = std::make_shared<StudyWriter::TFixedStringVariable>(++id, c.Name, c.Length);
            variable->SetValues({"a", "", "a", "", "", "a", ""});
            variable->Categories =
                StudyWriter::XmlBlock(std::string("<Categories><Category Value=\"") + c.Category + "\" Label=\"" +
                                      c.Label + "\"/><Category Value=\"a\" Label=\"L a\"/></Categories>");
            place(*variable, c.Length);
            dataset.Add(variable);
        }
        for (const TWidthCase& c : WidthCases) {
            auto variable = std::make_shared<StudyWriter::TFixedStringVariable>(++id, c.Name, c.Length);
            // Windows-1252, as the study stores fixed strings: "aaaaaaaü", 9 bytes in UTF-8.
            variable->SetValues({"b", "aaaaaaa\xFC", "b", "b", "b", "b", "b"});
            variable->Categories = StudyWriter::XmlBlock(
                R"(<Categories><Category Value="b" Label="L b – ü 日本語"/><Category Value="aaaaaaaü" Label="L long"/></Categories>)");
            place(*variable, c.Length);
            dataset.Add(variable);
        }
        auto letter = std::make_shared<StudyWriter::TFixedStringVariable>(++id, u"Letter", 8);
        letter->SetValues({"a", "a ", "a  ", "b", "b       ", "c", " a"});
        letter->Missing[0] = {StudyWriter::MISSING_DISCRETE, "a"};
        letter->Missing[1] = {StudyWriter::MISSING_DISCRETE, "b       "};
        place(*letter, 8);
        dataset.Add(letter);
        for (int w = 1; w <= WideCount; ++w) {
            auto variable = std::make_shared<TNumericVariable>(++id, u"W" + std::u16string(1, u'0' + w / 10) +
                                                                         std::u16string(1, u'0' + w % 10));
            variable->Decimals = 0;
            variable->SetValues(std::vector<double>(Cases, 50));
            variable->Missing[0] = {StudyWriter::MISSING_LESS_OR_EQUAL, 0};
            variable->Missing[1] = {StudyWriter::MISSING_GREATER_OR_EQUAL, 90};
            place(*variable, 8);
            dataset.Add(variable);
        }
        StudyWriter::Write(study, MFolder.Path("k.Dravono"));
    }

    // Exports the study as Type into Output; the tool's standard error.
    std::string Export(const std::string& type, const std::string& output = "k") {
        const TCommandRun run =
            RunTool(MFolder, "study-export", {type, MFolder.Path(output), MFolder.Path("k.Dravono")});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return run.Err;
    }

    // PSPP after Load: per case and variable the missing flag, and per case
    // the value label of each string variable, one line a case ("0|1|...|L a|").
    std::vector<std::string> Pspp(const std::string& load) {
        std::string syntax = load + "\n";
        std::string write = "WRITE OUTFILE='" + MFolder.Path("flags.txt") + "' /";
        int n = 0;
        for (const TOpenCase& c : OpenCases) {
            syntax += "COMPUTE m" + std::to_string(++n) + " = MISSING(" + Utf8(c.Name) + ").\n";
            write += " m" + std::to_string(n) + " (F1.0) '|'";
        }
        syntax += "RECODE Letter (MISSING=1) (ELSE=0) INTO m" + std::to_string(++n) + ".\n";
        write += " m" + std::to_string(n) + " (F1.0) '|'";
        std::vector<std::string> labelled;
        for (const TCutCase& c : CutCases)
            labelled.push_back(Utf8(c.Name));
        for (const TWidthCase& c : WidthCases)
            labelled.push_back(Utf8(c.Name));
        for (std::size_t i = 0; i < labelled.size(); ++i) {
            syntax += "STRING l" + std::to_string(i) + " (A60).\nCOMPUTE l" + std::to_string(i) + " = VALUELABEL(" +
                      labelled[i] + ").\n";
            write += " l" + std::to_string(i) + " (A60) '|'";
        }
        syntax += write + ".\nEXECUTE.\n";
        const TCommandRun run = RunPeer("pspp -O box=ascii " + ShellQuoted(MFolder.Write("read.sps", syntax)));
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        std::vector<std::string> lines;
        const std::string text = TTempFolder::Read(MFolder.Path("flags.txt"));
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            // Labels without the blanks that pad them.
            std::string squeezed;
            for (std::size_t i = 0; i < line.size(); ++i)
                if (!(line[i] == ' ' && (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '|')))
                    squeezed += line[i];
            lines.push_back(squeezed);
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        return lines;
    }

    TTempFolder MFolder;
};

TEST_F(MeaningKeptPeers, TheReaderCountsTheMissingValuesOfTheTables) {
    const TCommandRun run = RunTool(MFolder, "study-dump", {"--stats", MFolder.Path("k.Dravono")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::string expected;
    for (const TOpenCase& c : OpenCases)
        expected += std::to_string(std::count(c.ReaderMissing, c.ReaderMissing + Cases, '1')) + " ";
    // Letter: "a" and "b       " only.
    expected += "2 ";
    const std::string check = "import json,sys; v=json.load(open(sys.argv[1]))['datasets'][0]['variables'];"
                              "got=' '.join(str(x['statistics']['invalid']) for x in v[:6]+[v[" +
                              std::to_string(std::size(OpenCases) + std::size(CutCases) + std::size(WidthCases)) +
                              "]])+' ';"
                              "assert got=='" +
                              expected + "', got";
    EXPECT_EQ(RunPythonCheck(check, MFolder.Write("dump.json", run.Out)), 0) << run.Out.substr(0, 3000);
}

// Ranges with open ends: PSPP counts what the reader counts in every SPSS
// file, with nothing to warn of.
TEST_F(MeaningKeptPeers, OpenRangesAreMissingInPspp) {
    const struct {
        const char* Type;
        std::string Load;
    } exports[] = {
        {"sav", "GET FILE='" + MFolder.Path("k.sav") + "'."},
        {"por", "IMPORT FILE='" + MFolder.Path("k.por") + "'."},
        {"sps", "INCLUDE FILE='" + MFolder.Path("k.sps") + "'."},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.Type);
        const std::string err = Export(e.Type);
        for (const TOpenCase& c : OpenCases)
            EXPECT_EQ(Upper(err).find("\n" + Upper(Utf8(c.Name)) + ":"), std::string::npos) << err;
        const std::vector<std::string> lines = Pspp(e.Load);
        ASSERT_EQ(lines.size(), Cases);
        for (std::size_t v = 0; v < std::size(OpenCases); ++v) {
            std::string flags;
            for (const std::string& line : lines)
                flags += line.substr(2 * v, 1);
            EXPECT_EQ(flags, OpenCases[v].ReaderMissing) << Utf8(OpenCases[v].Name);
        }
    }
}

// haven reads the SPSS files' user-missing values and the Stata files'
// missing codes as NA; the SAS program turns the same values into special
// missing values.
TEST_F(MeaningKeptPeers, OpenRangesAreMissingInHavenAndTheSasProgram) {
    for (const char* type : {"sav", "por", "dta8"})
        Export(type);
    Export("dta7", "k7");
    const std::string script = "suppressMessages(library(haven))\n"
                               "for (f in commandArgs(TRUE)) {\n"
                               "  d <- if (grepl('sav$', f)) read_sav(f, user_na = TRUE) else if (grepl('por$', f))\n"
                               "    read_por(f, user_na = TRUE) else read_dta(f)\n"
                               "  for (v in names(d)[1:6]) cat(paste(as.integer(is.na(d[[v]])), collapse = ''), '')\n"
                               "  cat('\\n')\n"
                               "}\n";
    std::string files;
    for (const char* file : {"k.sav", "k.por", "k.dta", "k7.dta"})
        files += " " + ShellQuoted(MFolder.Path(file));
    const TCommandRun r = RunPeer("Rscript " + ShellQuoted(MFolder.Write("read.R", script)) + files);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    std::string reader;
    for (const TOpenCase& c : OpenCases)
        reader += std::string(c.ReaderMissing) + " ";
    EXPECT_EQ(r.Out, reader + "\n" + reader + "\n" + reader + "\n" + reader + "\n");

    Export("sas");
    const std::string program = TTempFolder::Read(MFolder.Path("k.sas"));
    for (const char* text : {"  IF  LowSys > .Z  THEN  LowSys = ._ ;\n", "  IF  SysHigh > .Z  THEN  SysHigh = ._ ;\n",
                             "  IF  LowHigh > .Z  THEN  LowHigh = ._ ;\n", "  IF  SysSys = 2  THEN  SysSys = .A ;\n",
                             "  IF  HighSys = 3  THEN  HighSys = .A ;\n"})
        EXPECT_NE(program.find(text), std::string::npos) << text << "\n" << program;
    EXPECT_EQ(program.find("IF  SysLow"), std::string::npos) << program;
}

// The Statistica file stores the missing code in place of every value the
// reader counts as missing.
TEST_F(MeaningKeptPeers, OpenRangesAreMissingCodesInTheStatisticaFile) {
    Export("sta");
    const TCommandRun dump = RunTool(MFolder, "sta-dump", {MFolder.Path("k.sta")});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    std::string expected;
    for (const TOpenCase& c : OpenCases)
        expected += std::string(c.ReaderMissing) + " ";
    // Per column its missing code, then per case whether the value is that code.
    const std::string check =
        "import sys,re\n"
        "t=open(sys.argv[1], encoding='latin-1').read()\n"
        "codes=[m for m in re.findall(r'^column \\d+ .* missing=(\\S+)', t, re.M)]\n"
        "rows=[l.split(': ',1)[1].split() for l in t.splitlines() if l.startswith('case ')]\n"
        "got=''.join(''.join('1' if r[v]==codes[v] else '0' for r in rows)+' ' for v in range(6))\n"
        "assert got=='" +
        expected + "', (got, t[:2000])\n";
    EXPECT_EQ(RunPythonCheck(check, MFolder.Write("sta.txt", dump.Out)), 0) << dump.Out.substr(0, 2000);
}

// The KVTstat system file keeps definitions that cover what the reader
// counts: kinds 1 value, 2 up to, 3 from, 4 a range in two definitions.
TEST_F(MeaningKeptPeers, OpenRangesAreDefinitionsOfTheKvtstatFile) {
    Export("kvf96");
    const TKvfSet set(MFolder.Path("k"));
    for (std::size_t v = 0; v < std::size(OpenCases); ++v) {
        const TKvfSet::TVariable& variable = set.Variables.at(v);
        std::string flags;
        for (double value : OpenValues) {
            bool missing = false;
            for (int i = 0; i < 3; ++i) {
                const double bound = variable.Missing[i];
                switch (variable.Kinds[i]) {
                case 1: missing = missing || value == bound; break;
                case 2: missing = missing || value <= bound; break;
                case 3: missing = missing || value >= bound; break;
                case 4:
                    if (i < 2 && variable.Kinds[i + 1] == 4)
                        missing = missing || (bound <= value && value <= variable.Missing[i + 1]);
                    ++i;
                    break;
                default: break;
                }
            }
            flags += missing ? '1' : '0';
        }
        EXPECT_EQ(flags, OpenCases[v].ReaderMissing) << Utf8(OpenCases[v].Name);
    }
}

// A category value that a column cuts to nothing labels no case, and a
// fixed-8 string keeps its labels in .sav and .por where its values need 9
// bytes, where a fixed-9 string has none.
TEST_F(MeaningKeptPeers, LabelsLandOnlyWhereTheirCategoryCanBeAndFollowTheDeclaredWidth) {
    const struct {
        const char* Type;
        std::string Load;
        bool WidthRule; // labels of strings only up to a declared width of 8
    } exports[] = {
        {"sav", "GET FILE='" + MFolder.Path("k.sav") + "'.", true},
        {"por", "IMPORT FILE='" + MFolder.Path("k.por") + "'.", true},
        {"sps", "INCLUDE FILE='" + MFolder.Path("k.sps") + "'.", false},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.Type);
        Export(e.Type);
        const std::vector<std::string> lines = Pspp(e.Load);
        ASSERT_EQ(lines.size(), Cases);
        const bool por = std::string(e.Type) == "por";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Fields: the flags of the numeric variables and of Letter, then the labels.
            std::vector<std::string> fields;
            for (std::size_t at = 0; at <= lines[i].size();) {
                const std::size_t bar = std::min(lines[i].find('|', at), lines[i].size());
                fields.push_back(lines[i].substr(at, bar - at));
                at = bar + 1;
            }
            const std::size_t first = std::size(OpenCases) + 1;
            ASSERT_GE(fields.size(), first + std::size(CutCases) + std::size(WidthCases)) << lines[i];
            // a, blank, a, blank, blank, a, blank.
            const bool blank = i == 1 || i == 3 || i == 4 || i == 6;
            for (std::size_t c = 0; c < std::size(CutCases); ++c)
                EXPECT_EQ(fields[first + c], blank ? "" : "L a") << Utf8(CutCases[c].Name) << " case " << i + 1;
            for (std::size_t c = 0; c < std::size(WidthCases); ++c) {
                const bool labelled = WidthCases[c].Labelled || !e.WidthRule;
                const std::string expected = i == 1 ? "L long" : por ? "L b - ue ???" : "L b – ü 日本語";
                EXPECT_EQ(fields[first + std::size(CutCases) + c], labelled ? expected : "")
                    << Utf8(WidthCases[c].Name) << " case " << i + 1;
            }
        }
    }
}

// A string missing value that padding widens: each file that takes more
// values as missing than the reader names them in its warning, and PSPP
// indeed counts them.
TEST_F(MeaningKeptPeers, PaddedStringMissingValuesAreNamedInTheWarning) {
    for (const TPaddingCase& c : PaddingCases) {
        SCOPED_TRACE(c.Type);
        const std::string err = Export(c.Type);
        const std::size_t line = Upper(err).find("\nLETTER: ");
        if (*c.TakenIn == '\0') {
            EXPECT_EQ(line, std::string::npos) << err;
            continue;
        }
        EXPECT_NE(err.find("the " + std::string(c.File) + " "), std::string::npos) << err;
        EXPECT_NE(err.find("counts these values as missing, though the reader counts them as valid:"),
                  std::string::npos)
            << err;
        ASSERT_NE(line, std::string::npos) << err;
        EXPECT_EQ(err.substr(line + 9, err.find('\n', line + 1) - line - 9), c.TakenIn) << err;
    }
    Export("sav");
    const std::vector<std::string> lines = Pspp("GET FILE='" + MFolder.Path("k.sav") + "'.");
    ASSERT_EQ(lines.size(), Cases);
    std::string flags;
    for (const std::string& line : lines)
        flags += line.substr(2 * std::size(OpenCases), 1);
    EXPECT_EQ(flags, "1111100");
}

// Standard error names every variable whose missing values the file cannot hold.
TEST_F(MeaningKeptPeers, TheWarningNamesEveryVariable) {
    const std::string err = Export("sav");
    for (int w = 1; w <= WideCount; ++w) {
        const std::string name = std::string("W") + char('0' + w / 10) + char('0' + w % 10);
        EXPECT_NE(err.find("\n" + name + ": 90 THRU HIGHEST\n"), std::string::npos) << name << "\n" << err;
    }
    EXPECT_EQ(err.find("more variable"), std::string::npos) << err;
}

} // namespace
