// Missing values and data values at or next to the lowest double, in the SPSS
// exports as PSPP and haven read them back. SPSS's LO is the double above the
// lowest (the lowest is its system-missing value), so LOWEST THRU the lowest
// double is no range SPSS can say: the export leaves it out and names it, and
// the variable's other missing values stay. LO as a single missing value
// reaches PSPP from the command file without costing other variables theirs;
// there it is the range LO THRU LO, so that beside a range, or beside two
// values, SPSS's rule (three values, or one range and one value) leaves one
// out, named in the warning.
// A data value the reader counts as valid that a peer counts as missing (the
// lowest double everywhere, LO in haven's reading of a system file) is named.
#include "PeerExports.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using StudyWriter::TNumericVariable;

const double Lowest = -DBL_MAX;
const double AboveLowest = std::nextafter(-DBL_MAX, 0.0);
constexpr std::size_t Cases = 6;
const double Values[Cases] = {-DBL_MAX, std::nextafter(-DBL_MAX, 0.0), -1e300, 0, 5, 95};

// One variable over Values: its missing-value slots, which values the reader
// counts as missing, which PSPP counts as missing in each SPSS file (the lowest
// double is system-missing there), the line of the warning that names what
// SPSS leaves out ("" for none), and the values the warning names as counted
// missing there, in the .sav and in the .por and .sps. The command file says
// LO only as a range: where that leaves out more, its own flags and line.
struct TLowestCase {
    const char16_t* Name;
    TNumericVariable::TMissing Slots[3];
    const char* ReaderMissing;
    const char* PsppMissing;
    const char* LeftOut;
    const char* TakenInSav;
    const char* TakenInOthers;
    const char* PsppMissingSps = nullptr;
    const char* LeftOutSps = nullptr;
};

#define SYSMIS_TEXT "-1.7976931348623157e+308 (system-missing)"
#define LO_TEXT "-1.7976931348623155e+308 (LO)"

const TLowestCase LowestCases[] = {
    {u"ToLowest",
     {{StudyWriter::MISSING_LESS_OR_EQUAL, Lowest}, {}, {}},
     "100000",
     "100000",
     "ToLowest: LOWEST THRU -1.7976931348623157e+308",
     LO_TEXT,
     ""},
    {u"Lowest",
     {{StudyWriter::MISSING_INTERVAL, Lowest}, {StudyWriter::MISSING_INTERVAL, Lowest}, {}},
     "100000",
     "100000",
     "Lowest: LOWEST THRU -1.7976931348623157e+308",
     LO_TEXT,
     ""},
    // The range SPSS can say takes its place.
    {u"Beside",
     {{StudyWriter::MISSING_LESS_OR_EQUAL, Lowest},
      {StudyWriter::MISSING_GREATER_OR_EQUAL, 90},
      {StudyWriter::MISSING_DISCRETE, 5}},
     "100011",
     "100011",
     "Beside: LOWEST THRU -1.7976931348623157e+308",
     LO_TEXT,
     ""},
    // LO THRU LO: SPSS says it.
    {u"ToLo", {{StudyWriter::MISSING_LESS_OR_EQUAL, AboveLowest}, {}, {}}, "110000", "110000", "", "", ""},
    {u"ToLow", {{StudyWriter::MISSING_LESS_OR_EQUAL, -1e300}, {}, {}}, "111000", "111000", "", "", ""},
    // LO alone, and beside two other values: in the command file LO THRU LO
    // is the range, beside which SPSS holds one value.
    {u"AtLo", {{StudyWriter::MISSING_DISCRETE, AboveLowest}, {}, {}}, "010000", "110000", "", SYSMIS_TEXT, SYSMIS_TEXT},
    {u"LoOf3",
     {{StudyWriter::MISSING_DISCRETE, 95},
      {StudyWriter::MISSING_DISCRETE, AboveLowest},
      {StudyWriter::MISSING_DISCRETE, 0}},
     "010101",
     "110101",
     "",
     SYSMIS_TEXT,
     SYSMIS_TEXT,
     "110001",
     "LoOf3: 0"},
    // LO beside a range: a second range in the command file, left out there.
    {u"LoRange",
     {{StudyWriter::MISSING_INTERVAL, 0},
      {StudyWriter::MISSING_INTERVAL, 5},
      {StudyWriter::MISSING_DISCRETE, AboveLowest}},
     "010110",
     "110110",
     "",
     SYSMIS_TEXT,
     SYSMIS_TEXT,
     "100110",
     "LoRange: -1.7976931348623155e+308"},
    // After variables with LO as a missing value, a variable keeps its own.
    {u"After",
     {{StudyWriter::MISSING_DISCRETE, 5}, {}, {}},
     "000010",
     "100010",
     "",
     SYSMIS_TEXT "; " LO_TEXT,
     SYSMIS_TEXT},
};

std::string Utf8(const char16_t* name) {
    std::string text;
    for (; *name; ++name)
        text += static_cast<char>(*name);
    return text;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class LowestRangePeers : public TPeerExports {
protected:
    LowestRangePeers() : TPeerExports("l.Dravono") {}

    void SetUp() override {
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = 1;
        dataset.CaseCount = Cases;
        std::uint32_t id = 0, column = 1;
        for (const TLowestCase& c : LowestCases) {
            auto variable = std::make_shared<TNumericVariable>(++id, c.Name);
            variable->Decimals = 0;
            variable->SetValues(std::vector<double>(std::begin(Values), std::end(Values)));
            std::copy(std::begin(c.Slots), std::end(c.Slots), variable->Missing);
            variable->StartColumn = column;
            variable->Width = 25;
            column += 25;
            dataset.Add(variable);
        }
        StudyWriter::Write(study, Study());
    }

    // Exports as Type to "l"; the tool's standard error.
    std::string ExportWarning(const std::string& type) {
        const TCommandRun run = RunTool(MFolder, "study-export", {type, MFolder.Path("l"), Study()});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return run.Err;
    }
};

TEST_F(LowestRangePeers, TheReaderCountsTheTable) {
    const TCommandRun run = RunTool(MFolder, "study-dump", {"--stats", Study()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::string expected;
    for (const TLowestCase& c : LowestCases)
        expected += std::to_string(std::count(c.ReaderMissing, c.ReaderMissing + Cases, '1')) + " ";
    const std::string check = "import json,sys; v=json.load(open(sys.argv[1]))['datasets'][0]['variables'];"
                              "got=''.join(str(x['statistics']['invalid'])+' ' for x in v);"
                              "assert got=='" +
                              expected + "', got";
    EXPECT_EQ(RunPythonCheck(check, MFolder.Write("dump.json", run.Out)), 0) << run.Out.substr(0, 3000);
}

// Every SPSS file is written, names what it leaves out and the values it
// counts as missing that the reader counts as valid, and PSPP counts what the
// reader counts but for those.
TEST_F(LowestRangePeers, SpssFilesLeaveOutTheRangeBelowLoAndNameIt) {
    const struct {
        const char* Type;
        const char* File;
        std::string Load;
    } exports[] = {
        {"sav", "SPSS file", "GET FILE='" + MFolder.Path("l.sav") + "'."},
        {"por", "SPSS portable file", "IMPORT FILE='" + MFolder.Path("l.por") + "'."},
        {"sps", "SPSS command file", "INCLUDE FILE='" + MFolder.Path("l.sps") + "'."},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.Type);
        const std::string err = ExportWarning(e.Type);
        EXPECT_NE(err.find("The export is complete, but the " + std::string(e.File) +
                           " cannot hold every missing value: these values count as valid there."),
                  std::string::npos)
            << err;
        const std::size_t takenIn = err.find("\nIt also counts these values as missing, though the reader counts "
                                             "them as valid:\n");
        ASSERT_NE(takenIn, std::string::npos) << err;
        // The portable file's names are upper case.
        const std::size_t takenInEnd = std::min(err.find("\nIt also", takenIn + 1), err.size());
        const std::string leftOut = Upper(err.substr(0, takenIn + 1)),
                          taken = Upper(err.substr(takenIn, takenInEnd - takenIn + 1));
        const bool sps = e.Type == std::string("sps");
        for (const TLowestCase& c : LowestCases) {
            const std::string name = Upper(Utf8(c.Name));
            const char* left = sps && c.LeftOutSps ? c.LeftOutSps : c.LeftOut;
            if (*left)
                EXPECT_NE(leftOut.find("\n" + Upper(left) + "\n"), std::string::npos) << err;
            else
                EXPECT_EQ(leftOut.find("\n" + name + ":"), std::string::npos) << err;
            const std::string line = e.Type == std::string("sav") ? c.TakenInSav : c.TakenInOthers;
            if (!line.empty())
                EXPECT_NE(taken.find("\n" + name + ": " + Upper(line) + "\n"), std::string::npos) << err;
            else
                EXPECT_EQ(taken.find("\n" + name + ":"), std::string::npos) << err;
        }
        // The command file says LO as PSPP takes it, and each variable's
        // missing values as SPSS takes them: three values, or one range and one value.
        if (sps) {
            const std::string text = TTempFolder::Read(MFolder.Path("l.sps"));
            EXPECT_NE(text.find("AtLo  (LO THRU -1.7976931348623155e+308)"), std::string::npos) << text;
            const std::string section = text.substr(text.find("MISSING VALUES"));
            for (std::size_t open = section.find('('); open != std::string::npos; open = section.find('(', open + 1)) {
                const std::string list = section.substr(open + 1, section.find(')', open) - open - 1);
                std::size_t items = 1, ranges = 0;
                for (std::size_t at = list.find(", "); at != std::string::npos; at = list.find(", ", at + 1))
                    ++items;
                for (std::size_t at = list.find(" THRU "); at != std::string::npos; at = list.find(" THRU ", at + 1))
                    ++ranges;
                EXPECT_TRUE(ranges == 0 ? items <= 3 : ranges == 1 && items <= 2) << list;
            }
        }
        std::string syntax = e.Load + "\n";
        std::string write = "WRITE OUTFILE='" + MFolder.Path("flags.txt") + "' /";
        for (std::size_t v = 0; v < std::size(LowestCases); ++v) {
            syntax += "COMPUTE m" + std::to_string(v) + " = MISSING(" + Utf8(LowestCases[v].Name) + ").\n";
            write += " m" + std::to_string(v) + " (F1.0)";
        }
        const TCommandRun pspp =
            RunPeer("pspp -O box=ascii " + ShellQuoted(MFolder.Write("read.sps", syntax + write + ".\nEXECUTE.\n")));
        ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
        // No range upside down, which PSPP would turn round onto LO, and no command refused.
        EXPECT_EQ(pspp.Out.find("below the low end"), std::string::npos) << pspp.Out;
        EXPECT_EQ(pspp.Out.find("error"), std::string::npos) << pspp.Out;
        const std::string flags = TTempFolder::Read(MFolder.Path("flags.txt"));
        for (std::size_t v = 0; v < std::size(LowestCases); ++v) {
            std::string got;
            for (std::size_t i = 0; i < Cases; ++i)
                got += flags.substr(i * (std::size(LowestCases) + 1) + v, 1);
            const TLowestCase& c = LowestCases[v];
            EXPECT_EQ(got, sps && c.PsppMissingSps ? c.PsppMissingSps : c.PsppMissing) << Utf8(c.Name);
        }
    }
}

// haven reads the missing ranges SPSS can say, and no other. ReadStat reads
// the lowest double as system-missing in a system file, SPSS's LO there too
// (the values the warning names for the .sav), but both as numbers in a
// portable file; LO as a single missing value is one there.
TEST_F(LowestRangePeers, HavenReadsTheRangesSpssCanSay) {
    ExportWarning("sav");
    ExportWarning("por");
    const std::string script =
        "suppressMessages(library(haven))\n"
        "for (f in commandArgs(TRUE)) {\n"
        "  d <- if (grepl('sav$', f)) read_sav(f, user_na = TRUE) else read_por(f, user_na = TRUE)\n"
        "  for (v in names(d)) cat(paste(as.integer(is.na(d[[v]])), collapse = ''), '')\n"
        "  cat('|', attr(d[[3]], 'na_range'), '|', attr(d[[3]], 'na_values'), '\\n')\n"
        "}\n";
    const TCommandRun r = RunPeer("Rscript " + ShellQuoted(MFolder.Write("read.R", script)) + " " +
                                  ShellQuoted(MFolder.Path("l.sav")) + " " + ShellQuoted(MFolder.Path("l.por")));
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_EQ(r.Out, "110000 110000 110011 110000 111000 110000 110101 110110 110010 | 90 Inf | 5 \n"
                     "000000 000000 000011 110000 111000 010000 010101 010110 000010 | 90 Inf | 5 \n");
}

} // namespace
