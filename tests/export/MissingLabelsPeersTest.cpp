// Missing values and string value labels of the SPSS and SAS exports as the
// peers read them back: every value the reader counts as missing is missing
// there wherever the format can say it, what it cannot say is named in the
// export's warning, and each string value the file holds has one label, the
// one the reader shows.
#include "foundation/TempFolder.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/Peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using StudyWriter::TNumericVariable;
const double Sys = StudyWriter::SysMissing;

// One variable: its missing-value slots, its six values, which of them the
// reader counts as missing ('1'), and what SPSS files leave out of it.
struct TMissingCase {
    const char16_t* Name;
    TNumericVariable::TMissing Slots[3];
    double Values[6];
    const char* ReaderMissing;
    const char* LeftOut; // "" when SPSS holds it all
};

const TMissingCase MissingCases[] = {
    // Nested ranges and a value beside them: LOWEST THRU 99; 100.
    {u"Nested",
     {{StudyWriter::MISSING_LESS_OR_EQUAL, 90},
      {StudyWriter::MISSING_LESS_OR_EQUAL, 99},
      {StudyWriter::MISSING_DISCRETE, 100}},
     {50, 90, 95, 99, 100, 101},
     "111110",
     ""},
    // Overlapping ranges, one of them open: 1 THRU HIGHEST.
    {u"Overlap",
     {{StudyWriter::MISSING_INTERVAL, 1},
      {StudyWriter::MISSING_INTERVAL, 5},
      {StudyWriter::MISSING_GREATER_OR_EQUAL, 3}},
     {0, 1, 4, 5, 9, 1e300},
     "011111",
     ""},
    // A value inside a range is the range's: 1 THRU 5.
    {u"InRange",
     {{StudyWriter::MISSING_INTERVAL, 1}, {StudyWriter::MISSING_INTERVAL, 5}, {StudyWriter::MISSING_DISCRETE, 3}},
     {0, 1, 3, 5, 6, 5.5},
     "011100",
     ""},
    // Open ranges that meet cover every value: LOWEST THRU HIGHEST.
    {u"Every",
     {{StudyWriter::MISSING_LESS_OR_EQUAL, 5}, {StudyWriter::MISSING_GREATER_OR_EQUAL, 3}, {}},
     {-1e300, 0, 4, 9, 1e300, 2},
     "111111",
     ""},
    // A range of one value is a value: 7; 8.
    {u"OneValue",
     {{StudyWriter::MISSING_INTERVAL, 7}, {StudyWriter::MISSING_INTERVAL, 7}, {StudyWriter::MISSING_DISCRETE, 8}},
     {6, 7, 8, 9, 7, 8},
     "011011",
     ""},
    // Two ranges apart: SPSS holds one.
    {u"TwoRange",
     {{StudyWriter::MISSING_LESS_OR_EQUAL, 0},
      {StudyWriter::MISSING_GREATER_OR_EQUAL, 90},
      {StudyWriter::MISSING_DISCRETE, 50}},
     {-1, 0, 50, 89, 90, 95},
     "111011",
     "TwoRange: 90 THRU HIGHEST"},
    // A range and two values: SPSS holds one of the values.
    {u"RangeTwo",
     {{StudyWriter::MISSING_LESS_OR_EQUAL, 10},
      {StudyWriter::MISSING_DISCRETE, 50},
      {StudyWriter::MISSING_DISCRETE, 60}},
     {5, 10, 11, 50, 60, 61},
     "110110",
     "RangeTwo: 60"},
};

// The flags of the cases as SPSS counts them: the reader's, without what SPSS leaves out.
const char* const SpssMissing[] = {"111110", "011111", "011100", "111111", "011011", "111000", "110100"};

class MissingLabelsPeers : public ::testing::Test {
protected:
    void SetUp() override {
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = 1;
        dataset.CaseCount = 6;
        std::uint32_t id = 0, column = 1;
        for (const TMissingCase& c : MissingCases) {
            auto variable = std::make_shared<TNumericVariable>(++id, c.Name);
            variable->DataType = 10;
            variable->Decimals = 0;
            variable->SetValues(std::vector<double>(std::begin(c.Values), std::end(c.Values)));
            for (int slot = 0; slot < 3; ++slot)
                variable->Missing[slot] = c.Slots[slot];
            variable->StartColumn = column;
            variable->Width = 8;
            column += 8;
            dataset.Add(variable);
        }
        // The first variable carries labels, one inside its range.
        std::dynamic_pointer_cast<TNumericVariable>(dataset.Variables[0])->Categories =
            StudyWriter::XmlBlock(R"(<Categories><Category Value="50" Label="Fünfzig"/>)"
                                  R"(<Category Value="95" Label="Weiß nicht – 日本語"/>)"
                                  R"(<Category Value="100" Label="Keine Angabe"/></Categories>)");
        // "a" and "a " are one value in an 8-byte field, as are "é" and "e" in a portable file.
        auto letter = std::make_shared<StudyWriter::TFixedStringVariable>(++id, u"Letter", 8);
        letter->SetValues({"a", "a ", "b ", "\xC3\xA9", "e", "c"});
        letter->Categories = StudyWriter::XmlBlock(
            R"(<Categories><Category Value="a " Label="a with blank"/><Category Value="a" Label="lower a"/>)"
            R"(<Category Value="b " Label="b with blank – ü"/><Category Value="é" Label="e acute"/>)"
            R"(<Category Value="e" Label="plain e"/></Categories>)");
        letter->Missing[0] = {StudyWriter::MISSING_DISCRETE, "c"};
        letter->StartColumn = column;
        letter->Width = 8;
        dataset.Add(letter);
        StudyWriter::Write(study, MFolder.Path("m.Dravono"));
    }

    // Exports the study as Type; the tool's standard error.
    std::string Export(const std::string& type) {
        const TCommandRun run = RunTool(MFolder, "study-export", {type, MFolder.Path("m"), MFolder.Path("m.Dravono")});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return run.Err;
    }

    // The missing flags of every case as PSPP counts them after Load (one line
    // a case, one digit a variable), and its listing of the labels.
    TCommandRun Pspp(const std::string& load) {
        const std::string syntax =
            load +
            "\nCOMPUTE m1 = MISSING(Nested).\nCOMPUTE m2 = MISSING(Overlap).\nCOMPUTE m3 = MISSING(InRange).\n"
            "COMPUTE m4 = MISSING(Every).\nCOMPUTE m5 = MISSING(OneValue).\nCOMPUTE m6 = MISSING(TwoRange).\n"
            "COMPUTE m7 = MISSING(RangeTwo).\n"
            "WRITE OUTFILE='" +
            MFolder.Path("flags.txt") + "' /m1 TO m7 (7F1.0).\nEXECUTE.\nDISPLAY LABELS.\nDISPLAY DICTIONARY.\n";
        return RunPeer("pspp -O box=ascii -O width=250 " + ShellQuoted(MFolder.Write("read.sps", syntax)));
    }

    // The flags of Pspp by variable, each the six cases' digits.
    std::vector<std::string> Flags() {
        const std::string text = TTempFolder::Read(MFolder.Path("flags.txt"));
        std::vector<std::string> flags(std::size(MissingCases));
        for (std::size_t line = 0, at = 0; line < 6 && at < text.size(); ++line, at = text.find('\n', at) + 1)
            for (std::size_t v = 0; v < flags.size(); ++v)
                flags[v] += text[at + v];
        return flags;
    }

    TTempFolder MFolder;
};

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The warning names each variable (as the file names it) with what it left out, and nothing else.
void ExpectLeftOutNamed(const std::string& err, const std::string& file) {
    EXPECT_NE(err.find("the " + file + " cannot hold every missing value"), std::string::npos) << err;
    for (const TMissingCase& c : MissingCases) {
        if (*c.LeftOut)
            EXPECT_NE(Upper(err).find(Upper(std::string("\n") + c.LeftOut + "\n")), std::string::npos)
                << c.LeftOut << "\n"
                << err;
    }
    EXPECT_EQ(Upper(err).find("NESTED:"), std::string::npos) << err;
}

TEST_F(MissingLabelsPeers, TheReaderCountsTheMissingValuesOfTheTable) {
    const TCommandRun run = RunTool(MFolder, "study-dump", {"--stats", MFolder.Path("m.Dravono")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::string expected;
    for (const TMissingCase& c : MissingCases)
        expected += std::to_string(std::count(c.ReaderMissing, c.ReaderMissing + 6, '1')) + " ";
    const std::string check = "import json,sys; v=json.load(open(sys.argv[1]))['datasets'][0]['variables'];"
                              "got=' '.join(str(x['statistics']['invalid']) for x in v[:7])+' ';"
                              "assert got=='" +
                              expected + "', got";
    EXPECT_EQ(RunPythonCheck(check, MFolder.Write("dump.json", run.Out)), 0) << run.Out.substr(0, 3000);
}

TEST_F(MissingLabelsPeers, SavPorAndSpsCountWhatTheyCanSayAndNameTheRest) {
    const struct {
        const char* Type;
        const char* File;
        std::string Load;
    } exports[] = {
        {"sav", "SPSS file", "GET FILE='" + MFolder.Path("m.sav") + "'."},
        {"por", "SPSS portable file", "IMPORT FILE='" + MFolder.Path("m.por") + "'."},
        {"sps", "SPSS command file", "INCLUDE FILE='" + MFolder.Path("m.sps") + "'."},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.Type);
        ExpectLeftOutNamed(Export(e.Type), e.File);
        const TCommandRun pspp = Pspp(e.Load);
        ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
        EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
        const std::vector<std::string> flags = Flags();
        for (std::size_t v = 0; v < flags.size(); ++v)
            EXPECT_EQ(flags[v], SpssMissing[v]) << "variable " << v + 1;
        for (const char* text : {"LOWEST THRU 99; 100", "1 THRU HIGHEST", "|1 THRU 5", "|7; 8",
                                 // PSPP's own words for every value
                                 "LOWEST THRU 1.797693134862316e+308"})
            EXPECT_NE(pspp.Out.find(text), std::string::npos) << text << "\n" << pspp.Out;
        // One label for each value the file holds: the reader's. The portable
        // set has neither "é" nor "ß": "é" is the "e" there.
        const bool por = std::string(e.Type) == "por";
        for (const char* text : {"|lower a", "|b with blank", "|plain e", por ? "|Weiss nicht" : "|Weiß nicht"})
            EXPECT_NE(pspp.Out.find(text), std::string::npos) << text << "\n" << pspp.Out;
        EXPECT_EQ(pspp.Out.find("a with blank"), std::string::npos) << pspp.Out;
        EXPECT_EQ(pspp.Out.find("e acute") == std::string::npos, por) << pspp.Out;
    }
}

// haven reads the SPSS files' user-missing values, and the Stata files, which
// store every missing value as a missing code, as NA.
TEST_F(MissingLabelsPeers, HavenReadsTheSameMissingValuesAndLabels) {
    Export("sav");
    Export("por");
    Export("dta8");
    RunTool(MFolder, "study-export", {"dta7", MFolder.Path("m7"), MFolder.Path("m.Dravono")});
    const std::string script = "suppressMessages(library(haven))\n"
                               "for (f in commandArgs(TRUE)) {\n"
                               "  d <- if (grepl('sav$', f)) read_sav(f, user_na = TRUE) else if (grepl('por$', f))\n"
                               "    read_por(f, user_na = TRUE) else read_dta(f)\n"
                               "  names(d) <- toupper(names(d))\n"
                               "  for (v in names(d)[1:7]) cat(paste(as.integer(is.na(d[[v]])), collapse = ''), '')\n"
                               "  l <- attr(d$LETTER, 'labels')\n"
                               "  cat('|', paste(trimws(l, 'right'), names(l), sep = '=', collapse = ';'), '\\n')\n"
                               "}\n";
    std::string files;
    for (const char* file : {"m.sav", "m.por", "m.dta", "m7.dta"})
        files += " " + ShellQuoted(MFolder.Path(file));
    const TCommandRun r = RunPeer("Rscript " + ShellQuoted(MFolder.Write("read.R", script)) + files);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    std::string spss, reader;
    for (std::size_t v = 0; v < std::size(MissingCases); ++v) {
        spss += std::string(SpssMissing[v]) + " ";
        reader += std::string(MissingCases[v].ReaderMissing) + " ";
    }
    EXPECT_NE(r.Out.find(spss + "| a=lower a;b=b with blank – ü;é=e acute;e=plain e \n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(spss + "| a=lower a;b=b with blank - ue;e=plain e \n"), std::string::npos) << r.Out;
    // Stata has no labels for strings.
    EXPECT_NE(r.Out.find(reader + "|  \n" + reader + "|  \n"), std::string::npos) << r.Out;
}

TEST_F(MissingLabelsPeers, SasTurnsEveryMissingValueIntoASpecialMissingValue) {
    const std::string err = Export("sas");
    EXPECT_EQ(err.find("cannot hold"), std::string::npos) << err;
    const std::string program = TTempFolder::Read(MFolder.Path("m.sas"));
    for (const char* text :
         {"  IF  Nested = 50  THEN  Nested = .D ;\n  IF  Nested = 95  THEN  Nested = .E ;\n",
          "  IF  Nested = 100  THEN  Nested = .A ;\n", "  IF  .Z < Nested <= 99  THEN  Nested = ._ ;\n",
          "  IF  Overlap >= 1  THEN  Overlap = ._ ;\n", "  IF  Every > .Z  THEN  Every = ._ ;\n",
          "  IF  1 <= InRange <= 5  THEN  InRange = ._ ;\n", "  IF  OneValue = 7  THEN  OneValue = ._ ;\n",
          "  IF  Letter = 'c'  THEN  Letter = ' ' ;\n", "  IF  TwoRange >= 90  THEN  TwoRange = ._ ;\n",
          "    'a'='lower a'\n    'b'='b with blank – ü'\n    'é'='e acute'\n    'e'='plain e'\n  ;\n"})
        EXPECT_NE(program.find(text), std::string::npos) << text << "\n" << program;
    EXPECT_EQ(program.find("a with blank"), std::string::npos) << program;
    // Both nested ranges hold 50: it takes one letter.
    EXPECT_EQ(program.find("Nested = .F"), std::string::npos) << program;
}

} // namespace
