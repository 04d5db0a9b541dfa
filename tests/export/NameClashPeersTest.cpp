// Names that clash once a writer has made them fit its format: cut to the
// format's length, equal but for case, or equal to a name the writer falls
// back on. Each export is read back by the peers, and each variable's values
// must stand under its own name.
#include "foundation/TempFolder.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/NamedColumns.h"
#include "support/Peer.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Variable k (from 1) holds 10k and 10k + 1 in its two cases.
const std::vector<std::u16string> StudyNames = {u"V3_A", u"Question1a",  u"Question1b",  u"V3_B",    u"a.b",
                                                u"A_B",  u"LongNameOne", u"LongNameTwo", u"LongNam1"};

// What a peer shows: per variable its name, "=" and its two values.
std::string Shown(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t k = 1; k <= names.size(); ++k)
        text += names[k - 1] + "=" + std::to_string(10 * k) + "," + std::to_string(10 * k + 1) + "\n";
    return text;
}

// The names each format gives: the .sav keeps long names, whose records the
// writer names apart; 8 characters leave "Question" and "LongName" and
// number the rest; "a.b" repaired meets "A_B" regardless of case.
const std::vector<std::string> LongNames = {"V3_A", "Question1a",  "Question1b",  "V3_B",    "a_b1",
                                            "A_B",  "LongNameOne", "LongNameTwo", "LongNam1"};
const std::vector<std::string> ShortNames = {"V3_A", "Question", "Questio1", "V3_B",    "a_b1",
                                             "A_B",  "LongName", "LongNam2", "LongNam1"};

// The portable file holds its names in upper case.
std::vector<std::string> InUpperCase(std::vector<std::string> names) {
    for (std::string& name : names)
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return names;
}

class NameClash : public ::testing::Test {
protected:
    void SetUp() override { WriteStudy(StudyNames); }
    void WriteStudy(const std::vector<std::u16string>& names) {
        StudyWriter::TStudy study = StudyWriter::LargeStudy(2, static_cast<std::uint32_t>(names.size()), true);
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto& variable = static_cast<StudyWriter::TNumericVariable&>(*study.Datasets[0].Variables[i]);
            variable.Name = names[i];
            const auto k = static_cast<double>(i + 1);
            variable.Values = [k](std::uint32_t c) { return 10 * k + c; };
        }
        StudyWriter::Write(study, MFolder.Path("names.Dravono"));
    }

    // Exports the study as Type; the path of the file with Extension.
    std::string Export(const std::string& type, const std::string& extension) {
        const TCommandRun run =
            RunTool(MFolder, "study-export", {type, MFolder.Path(type), MFolder.Path("names.Dravono")});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return MFolder.Path(type + "." + extension);
    }
    std::string Readstat(const std::string& file) {
        // readstat writes no file that exists.
        const std::string csv = MFolder.Path("readstat" + std::to_string(++MReads) + ".csv");
        const TCommandRun run = RunPeer("readstat " + ShellQuoted(file) + " " + ShellQuoted(csv));
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        return NamedColumns(TTempFolder::Read(csv));
    }
    // PSPP runs Load and saves what it then holds as CSV; no warnings.
    std::string Pspp(const std::string& load) {
        const std::string csv = MFolder.Path("pspp.csv");
        const std::string syntax = MFolder.Write("read.sps", load + "\nSAVE TRANSLATE /OUTFILE='" + csv +
                                                                 "' /TYPE=CSV /FIELDNAMES /REPLACE.\n");
        const TCommandRun run = RunPeer("pspp " + ShellQuoted(syntax));
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        EXPECT_EQ(run.Out.find("arning"), std::string::npos) << run.Out;
        return NamedColumns(TTempFolder::Read(csv));
    }
    // R reads the file into d with Read.
    std::string R(const std::string& read, const std::string& file) {
        const std::string script = MFolder.Write("read.R", read + R"(
for (n in names(d)) cat(n, "=", paste(as.character(as.numeric(d[[n]])), collapse = ","), "\n", sep = "")
)");
        const TCommandRun run = RunPeer("Rscript " + ShellQuoted(script) + " " + ShellQuoted(file));
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        return run.Out;
    }
    std::string Pandas(const std::string& file) {
        const std::string script = MFolder.Write("read.py", R"(
import sys, pandas as pd
d = pd.read_stata(sys.argv[1])
for n in d.columns:
    print(n + '=' + ','.join('%g' % v for v in d[n]))
)");
        const TCommandRun run = RunPeer("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(file));
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        return run.Out;
    }

    TTempFolder MFolder;
    int MReads = 0;
};

TEST_F(NameClash, SpssFilesShowEachVariableUnderItsOwnName) {
    const std::string sav = Export("sav", "sav");
    EXPECT_EQ(Readstat(sav), Shown(LongNames));
    EXPECT_EQ(Pspp("GET FILE='" + sav + "'."), Shown(LongNames));
    EXPECT_EQ(R("suppressMessages(library(haven))\nd <- read_sav(commandArgs(TRUE)[1])", sav), Shown(LongNames));

    const std::string por = Export("por", "por");
    const std::string portable = Shown(InUpperCase(ShortNames));
    EXPECT_EQ(Readstat(por), portable);
    EXPECT_EQ(Pspp("IMPORT FILE='" + por + "'."), portable);
    EXPECT_EQ(R("suppressMessages(library(haven))\nd <- read_por(commandArgs(TRUE)[1])", por), portable);

    Export("sps", "dat");
    EXPECT_EQ(Pspp("INCLUDE FILE='" + MFolder.Path("sps.sps") + "'."), Shown(ShortNames));
}

TEST_F(NameClash, StataAndDBaseFilesShowEachVariableUnderItsOwnName) {
    for (const std::string type : {"dta8", "dta7"}) {
        const std::string dta = Export(type, "dta");
        EXPECT_EQ(Readstat(dta), Shown(LongNames)) << type;
        EXPECT_EQ(R("suppressMessages(library(haven))\nd <- read_dta(commandArgs(TRUE)[1])", dta), Shown(LongNames))
            << type;
        if (type == "dta8") { // pandas reads no release 110
            EXPECT_EQ(Pandas(dta), Shown(LongNames));
        }
    }
    // dBase fields are named by position.
    const std::string dbf = Export("dbf", "dbf");
    std::vector<std::string> fields;
    for (std::size_t k = 1; k <= StudyNames.size(); ++k)
        fields.push_back("V" + std::to_string(k));
    EXPECT_EQ(R("suppressMessages(library(foreign))\nd <- read.dbf(commandArgs(TRUE)[1])", dbf), Shown(fields));
}

// Names that meet only once repaired: the same letters in other cases, "."
// for "_", names of one prefix of 8 characters, and the string types that
// Stata reserves like its other words.
TEST_F(NameClash, NamesThatMeetOnceRepairedStandApart) {
    WriteStudy({u"a_b.c_d", u"A.b_c.d", u"a.B.c.D", u"A_b_c_d", u"item000000_a", u"item000001_a", u"item000100_a",
                u"str1", u"STRL", u"Str244", u"str245"});
    const std::vector<std::string> stata = {"a_b_c_d1",     "A_b_c_d2",     "a_B_c_D3", "A_b_c_d",
                                            "item000000_a", "item000001_a", "item000100_a", "_str1",
                                            "_STRL",        "_Str244",      "str245"};
    EXPECT_EQ(Readstat(Export("sav", "sav")),
              Shown({"a_b_c_d1", "A_b_c_d2", "a_B_c_D3", "A_b_c_d", "item000000_a", "item000001_a", "item000100_a",
                     "str1", "STRL", "Str244", "str245"}));
    EXPECT_EQ(Readstat(Export("por", "por")), Shown({"A_B_C_D1", "A_B_C_D2", "A_B_C_D3", "A_B_C_D", "ITEM0000",
                                                      "ITEM0001", "ITEM0002", "STR1", "STRL", "STR244", "STR245"}));
    for (const std::string type : {"dta8", "dta7"}) {
        const std::string dta = Export(type, "dta");
        EXPECT_EQ(Readstat(dta), Shown(stata)) << type;
        EXPECT_EQ(R("suppressMessages(library(haven))\nd <- read_dta(commandArgs(TRUE)[1])", dta), Shown(stata))
            << type;
    }
}

} // namespace
