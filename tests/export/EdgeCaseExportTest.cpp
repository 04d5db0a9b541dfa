// A study with what users' studies hold (open missing-value intervals, a NONE
// slot between definitions, two categories of one number, a category "5+" of
// a numeric variable, huge and tiny doubles, 40,000-byte texts, a wide string
// with missing values) exported by study-export and read back by the peers:
// every export succeeds and says what the reader shows.
#include "foundation/TempFolder.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/Peer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class EdgeCaseExport : public ::testing::Test {
protected:
    void SetUp() override {
        StudyWriter::TStudy study = StudyWriter::EdgeCaseStudy();
        // A fixed-column layout for the .sps and .sas exports, with a text
        // declared wider than SPSS strings can be.
        const std::uint32_t widths[] = {3, 4, 1, 1, 1, 10, 41000, 20};
        std::uint32_t column = 1;
        for (std::size_t i = 0; i < 8; ++i) {
            study.Datasets[0].Variables[i]->StartColumn = column;
            study.Datasets[0].Variables[i]->Width = widths[i];
            column += widths[i];
        }
        StudyWriter::Write(study, MFolder.Path("edge.Dravono"));
    }

    // Exports as Type into "edge" with the type's extension; the path.
    std::string Export(const std::string& type, const std::string& extension) {
        const TCommandRun run =
            RunTool(MFolder, "study-export", {type, MFolder.Path("edge"), MFolder.Path("edge.Dravono")});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return MFolder.Path("edge." + extension);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(MFolder.Path(name), std::ios::binary) << text;
        return MFolder.Path(name);
    }
    TCommandRun Pspp(const std::string& syntax) {
        return RunPeer("pspp -O box=ascii -O width=250 " + ShellQuoted(Write("read.sps", syntax)));
    }
    TCommandRun R(const std::string& script, const std::string& file) {
        return RunPeer("Rscript " + ShellQuoted(Write("read.R", script)) + " " + ShellQuoted(file));
    }

    TTempFolder MFolder;
};

void ExpectAll(const std::string& out, std::initializer_list<const char*> expected) {
    for (const char* text : expected)
        EXPECT_NE(out.find(text), std::string::npos) << "missing: " << text << "\n" << out;
}

void ExpectNone(const std::string& out, std::initializer_list<const char*> unexpected) {
    for (const char* text : unexpected)
        EXPECT_EQ(out.find(text), std::string::npos) << "found: " << text << "\n" << out;
}

// What PSPP shows of the dictionary of the .sav, .por and .sps exports.
const char* const PsppMissing[] = {"LOWEST THRU 0; 3", "90 THRU HIGHEST"};

TEST_F(EdgeCaseExport, SavCarriesOpenIntervalsOneLabelPerValueAndLongStrings) {
    const std::string sav = Export("sav", "sav");
    const TCommandRun pspp = Pspp("GET FILE='" + sav + "'.\nDISPLAY DICTIONARY.\nDISPLAY LABELS.\n"
                                  "COMPUTE n = LENGTH(RTRIM(LongText)).\nLIST Gap n.\n");
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    // PSPP warns of the two missing values of the wide string (its reading of
    // that record differs from the file writer's), and of nothing else.
    ExpectNone(pspp.Out, {"rror", "Renaming", "duplicate", "Odd code", "Five or more"});
    ExpectAll(pspp.Out, {PsppMissing[0], PsppMissing[1], "|Male", "|Female", "|None", "|One", "A32767",
                         "|  0|32765.00|", "|  1|32765.00|"});

    const TCommandRun r = R("suppressMessages(library(haven))\n"
                            "d <- read_sav(commandArgs(TRUE)[1], user_na = TRUE)\n"
                            "cat('gap', attr(d$Gap, 'na_values'), '\\n')\n"
                            "cat('upto', attr(d$UpTo, 'na_range'), attr(d$UpTo, 'na_values'), '\\n')\n"
                            "cat('from', attr(d$From, 'na_range'), '\\n')\n"
                            "l <- attr(d$Sex, 'labels'); cat('sex', paste(l, names(l), sep = '='), '\\n')\n"
                            "l <- attr(d$Kids, 'labels'); cat('kids', paste(l, names(l), sep = '='), '\\n')\n"
                            "cat('huge', sprintf('%.17g', as.vector(d$Huge)), '\\n')\n"
                            "cat('long', nchar(d$LongText, type = 'bytes')[c(1, 2, 5)], '\\n')\n",
                            sav);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    // Texts are cut to the 32767 bytes of an SPSS string, not inside a character:
    // readstat reads the first case's text as the study holds it, up to there.
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(sav) + " -");
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out.substr(0, 2000);
    const auto text = std::dynamic_pointer_cast<StudyWriter::TDynamicStringVariable>(
        StudyWriter::EdgeCaseStudy().Datasets[0].Variables[6]);
    ASSERT_TRUE(text);
    EXPECT_NE(readstat.Out.find(",\"" + text->Values(0).substr(0, 32765) + "\","), std::string::npos);
    ExpectAll(r.Out, {"gap 0 \n", "upto -Inf 0 3 \n", "from 90 Inf \n", "sex 1=Male 2=Female \n",
                      "kids 0=None 1=One \n", "long 32765 4 32765 \n",
                      "huge 1e+308 -1e+308 1e-300 4.9406564584124654e-324 0.33333333333333331 12345.5 \n"});
}

TEST_F(EdgeCaseExport, PorCarriesOpenIntervalsAndWideStringMissingValues) {
    const std::string por = Export("por", "por");
    const TCommandRun pspp = Pspp("IMPORT FILE='" + por + "'.\nDISPLAY DICTIONARY.\nDISPLAY LABELS.\n");
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    ExpectNone(pspp.Out, {"arning", "rror", "Odd code", "Five or more"});
    ExpectAll(pspp.Out, {PsppMissing[0], PsppMissing[1], "|Male", "|\"XX      \"; \"n/a     \"|"});

    const TCommandRun r = R("suppressMessages(library(foreign))\n"
                            "d <- read.spss(commandArgs(TRUE)[1], to.data.frame = FALSE, use.missings = TRUE)\n"
                            "cat('sex', as.character(d$SEX), '\\n')\n"
                            "cat('wide', trimws(d$WIDE, 'right'), sep = '|')\n",
                            por);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    ExpectAll(r.Out, {"sex Male Female Male Female Male NA \n"});
}

TEST_F(EdgeCaseExport, SpsRunsInPsppWithFormatsItAccepts) {
    Export("sps", "sps");
    const TCommandRun pspp = Pspp("INCLUDE FILE='" + MFolder.Path("edge.sps") + "'.\nDISPLAY DICTIONARY.\n"
                                  "DISPLAY LABELS.\nFORMATS Huge (E24.16).\nLIST Huge Gap.\n");
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    // The one warning: PSPP reads no subnormal number (4.9e-324, written as it is).
    std::size_t warnings = 0;
    for (std::size_t at = pspp.Out.find("arning"); at != std::string::npos; at = pspp.Out.find("arning", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << pspp.Out;
    ExpectAll(pspp.Out, {"Too-small number set to zero"});
    ExpectNone(pspp.Out, {"rror", "Odd code", "Five or more", "5+"});
    ExpectAll(pspp.Out, {PsppMissing[0], PsppMissing[1], "|Male", "|None", "F40.16", "A32767",
                         "| 1.000000000000000E+308|  0|", "|-1.000000000000000E+308|  1|",
                         "| 1.000000000000000E-300|  2|", "| 3.333333333333333E-001|  1|",
                         "| 1.234550000000000E+004|  2|"});
}

TEST_F(EdgeCaseExport, StataStatisticaAndSasTakeTheNumericCategories) {
    for (const char* type : {"dta8", "dta7"}) {
        const std::string dta = Export(type, "dta");
        const TCommandRun r = R("suppressMessages(library(haven))\n"
                                "d <- read_dta(commandArgs(TRUE)[1])\n"
                                "l <- attr(d$Sex, 'labels'); cat('sex', paste(l, names(l), sep = '='), '\\n')\n"
                                "l <- attr(d$Kids, 'labels'); cat('kids', paste(l, names(l), sep = '='), '\\n')\n"
                                "cat('gap', as.vector(d$Gap), '\\n')\n",
                                dta);
        ASSERT_EQ(r.ExitCode, 0) << type << r.Out;
        ExpectAll(r.Out, {"sex 1=Male 2=Female \n", "kids 0=None 1=One \n"});
        EXPECT_NE(r.Out.find("gap NA 1 2 NA 1 2 \n"), std::string::npos) << type << r.Out;
    }
    Export("sta", "sta");
    Export("sas", "sas");
    const std::string program = TTempFolder::Read(MFolder.Path("edge.sas"));
    ExpectAll(program, {"    1='Male'\n", "    0='None'\n"});
    ExpectNone(program, {"Odd code", "5+", "Five or more"});
}

TEST_F(EdgeCaseExport, DbaseGivesDecimalsUpSoThatTheValuesFit) {
    const std::string dbf = Export("dbf", "dbf");
    const TCommandRun r = R("d <- foreign::read.dbf(commandArgs(TRUE)[1], as.is = TRUE)\n"
                            "cat(sprintf('%.15g', d$V6), '\\n')\n",
                            dbf);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    // What 16 decimals lose (1e-300) or do not fit 20 characters with (12345.5,
    // 1e308) goes in as few characters as read back to it.
    ExpectAll(r.Out, {"1e+308 -1e+308 1e-300 4.94065645841247e-324 0.333333333333333 12345.5 \n"});
}

} // namespace
