// One text encoding from the study file to every window, page and export: a
// study whose fixed strings (stored in Windows-1252), dynamic strings, labels,
// category labels and missing values hold "Größe", "ø", "–", "日本語" and an
// emoji, shown by study-dump and exported to every type, each read back by
// programs that share no code with ours.
#include "foundation/TempFolder.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/Peer.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace StudyWriter;

// Windows-1252 bytes of the fixed-string values: "Größe", "ø", "–".
const char* const StoredGroesse = "Gr\xF6\xDF" "e";
// Each of these values is one byte in Windows-1252, so all fit the 8-byte field; in UTF-8 the dash
// alone takes three bytes and "Größe" takes seven.
const char* const StoredO = "\xF8";
const char* const StoredDash = "\x96";

// The study: 4 cases of a fixed string, a dynamic string and a labelled number.
void WriteStudy(const std::string& path) {
    // One dataset of 4 cases; every SetValues call below gives exactly four values, one per case.
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 4;

    auto city = std::make_shared<TFixedStringVariable>(1, u"city", 8);
    city->Label = "Größe – 日本語 😀";
    city->StartColumn = 1;
    city->Width = 8;
    // The values are raw Windows-1252 bytes, not UTF-8, yet every UTF-8 peer must read them as
    // "Größe|ø|–|Größe", so each export has to convert them.
    city->SetValues({StoredGroesse, StoredO, StoredDash, StoredGroesse});
    // Case 2 holds this discrete missing value, so the frequencies show ø with count 1 and the
    // missing flag set.
    city->Missing[0] = {MISSING_DISCRETE, StoredO};
    // The category values are UTF-8 text in the XML while the data are Windows-1252 bytes; cases 1
    // and 4 get the label only if both are compared as the same text. ø has no category, so the
    // grid shows it bare.
    city->Categories = XmlBlock(R"(<Categories><Category Value="Größe" Label="Größe 日本語 😀"/>)"
                                R"(<Category Value="–" Label="dash –"/></Categories>)");
    dataset.Add(city);

    auto note = std::make_shared<TDynamicStringVariable>(2, u"note");
    note->Label = "ø note";
    // The columns follow on without gaps: city takes 1-8, note 9-28, and num starts at 29.
    note->StartColumn = 9;
    note->Width = 20;
    // The empty fourth value is why Texts ends in "|"; a peer that reads it as NA or NaN would
    // break that match.
    note->SetValues({"日本語 😀", "Größe", "ø –", ""});
    dataset.Add(note);

    auto number = std::make_shared<TNumericVariable>(3, u"num");
    number->Label = "Zahl ø";
    number->StartColumn = 29;
    number->Width = 2;
    number->Decimals = 0;
    // The value 3 has no category, so the labelled grid shows it as "3".
    number->SetValues({1, 2, 3, 1});
    number->Categories = XmlBlock(R"(<Categories><Category Value="1" Label="ø – 日本語 😀"/>)"
                                  R"(<Category Value="2" Label="Größe"/></Categories>)");
    dataset.Add(number);
    Write(study, path);
}

// SetUp writes a fresh study into a new temporary folder for each test, so no test sees another's
// exports or scripts.
class Encoding : public ::testing::Test {
protected:
    void SetUp() override { WriteStudy(Study()); }

    std::string Study() const { return MFolder.Path("enc.Dravono"); }

    // A failed export is recorded with EXPECT rather than ASSERT, so the test goes on and the
    // peers report what they read; the output path is returned either way.
    std::string Export(const std::string& type, const std::string& output) {
        const TCommandRun run = RunTool(MFolder, "study-export", {type, MFolder.Path(output), Study()});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return MFolder.Path(output);
    }

    // Runs a Python program over a file; it prints what it found.
    TCommandRun Python(const std::string& script, const std::string& argument) {
        // Every call overwrites check.py in the same folder, so the peer runs have to go one after
        // another.
        const std::string path = MFolder.Write("check.py", script);
        return RunPeer("/usr/bin/python3 " + ShellQuoted(path) + " " + ShellQuoted(argument));
    }

    // Like Python, but runs the script with the Rscript found on the search path.
    TCommandRun R(const std::string& script, const std::string& argument) {
        const std::string path = MFolder.Write("check.R", script);
        return RunPeer("Rscript " + ShellQuoted(path) + " " + ShellQuoted(argument));
    }

    // Holds the study, every export and every check script of one test.
    TTempFolder MFolder;
};

// Texts of the fixed string and of the dynamic string as every UTF-8 peer must read them.
const char* const Texts = "city=Größe|ø|–|Größe note=日本語 😀|Größe|ø –|";

TEST_F(Encoding, StudyDumpShowsTheTextsInGridStatisticsAndPages) {
    const TCommandRun dump = RunTool(MFolder, "study-dump", {"--grid", "4", "--stats", Study()});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    // The dump goes to a file, and the script opens it explicitly as UTF-8.
    const std::string json = MFolder.Write("dump.json", dump.Out);
    const TCommandRun check = Python(R"PY(
import json, sys
d = json.load(open(sys.argv[1], encoding='utf-8'))
v = {x['name']: x for x in d['datasets'][0]['variables']}
print('city', v['city']['label'], v['city']['grid']['labelsOff'], v['city']['grid']['labelsOn'])
print('missing', [m['value'] for m in v['city']['missing'] if m['value']])
print('stats', [(r['value'], r['label'], r['n'], r['missing']) for r in v['city']['statistics']['frequencies']])
print('note', v['note']['grid']['labelsOff'])
print('num', v['num']['grid']['labelsOn'])
)PY",
                                     json);
    ASSERT_EQ(check.ExitCode, 0) << check.Out;
    EXPECT_NE(check.Out.find("city Größe – 日本語 😀 ['Größe', 'ø', '–', 'Größe'] "
                             "['Größe 日本語 😀', 'ø', 'dash –', 'Größe 日本語 😀']"),
              std::string::npos)
        << check.Out;
    EXPECT_NE(check.Out.find("missing ['ø']"), std::string::npos) << check.Out;
    // 'Größe' appears in cases 1 and 4, so its frequency n is 2.
    EXPECT_NE(check.Out.find("('Größe', 'Größe 日本語 😀', 2"), std::string::npos) << check.Out;
    // ø has no category label, a count of 1, and is flagged as missing.
    EXPECT_NE(check.Out.find("('ø', '', 1, True)"), std::string::npos) << check.Out;
    EXPECT_NE(check.Out.find("note ['日本語 😀', 'Größe', 'ø –', '']"), std::string::npos) << check.Out;
    EXPECT_NE(check.Out.find("num ['ø – 日本語 😀', 'Größe', '3', 'ø – 日本語 😀']"), std::string::npos) << check.Out;

    // Every page is UTF-8, and the variable pages show the value and the missing value.
    const TCommandRun pages = RunTool(MFolder, "study-dump", {"--pages", MFolder.Path("pages"), Study()});
    ASSERT_EQ(pages.ExitCode, 0) << pages.Err;
    // The pages are decoded as strict UTF-8, so a stray single byte makes Python fail and the exit
    // code non-zero; unescaping also finds characters written as HTML entities.
    const TCommandRun read = Python(R"PY(
import glob, html, sys
text = ''
for name in sorted(glob.glob(sys.argv[1] + '/*.html')):
    text += html.unescape(open(name, 'rb').read().decode('utf-8'))
for want in ('Größe – 日本語 😀', 'ø<br/>', 'Größe 日本語 😀', 'dash –', 'ø – 日本語 😀'):
    print(want, want in text)
)PY",
                                    MFolder.Path("pages"));
    ASSERT_EQ(read.ExitCode, 0) << read.Out;
    // Each wanted text prints "True" or "False", so one "False" anywhere means a page lacked it.
    EXPECT_EQ(read.Out.find("False"), std::string::npos) << read.Out;
}

TEST_F(Encoding, SavIsUTF8ForHavenReadStatAndPspp) {
    const std::string sav = Export("sav", "enc.sav");
    // user_na = TRUE keeps user-defined missing values as values, so case 2's ø stays in d$city
    // and shows up in na_values instead of becoming NA.
    const TCommandRun haven = R(R"(
suppressMessages(library(haven))
d <- read_sav(commandArgs(TRUE)[1], user_na = TRUE)
cat("city=", paste(d$city, collapse = "|"), " note=", paste(d$note, collapse = "|"), "\n", sep = "")
cat(attr(d$city, "label"), "\n", names(attr(d$num, "labels")), "\n", names(attr(d$city, "labels")), "\n")
cat("na", format(attr(d$city, "na_values")), "\n")
)",
                                sav);
    ASSERT_EQ(haven.ExitCode, 0) << haven.Out;
    EXPECT_NE(haven.Out.find(Texts), std::string::npos) << haven.Out;
    // cat joins label names with spaces, so "ø – 日本語 😀 Größe" is num's labels for 1 and 2, in that
    // order.
    for (const char* label : {"Größe – 日本語 😀", "ø – 日本語 😀 Größe", "na ø"})
        EXPECT_NE(haven.Out.find(label), std::string::npos) << label << "\n" << haven.Out;

    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(sav) + " -");
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
    // The city and note of case 1, quoted and comma-separated in readstat's output.
    EXPECT_NE(readstat.Out.find("\"Größe\",\"日本語 😀\""), std::string::npos) << readstat.Out;

    const std::string syntax = MFolder.Write("sav.sps", "GET FILE='" + sav + "'.\nLIST.\nDISPLAY LABELS.\n");
    // Wide output keeps each row's texts whole on one line, so the searches can find them.
    const TCommandRun pspp = RunPeer("pspp -O width=200 " + ShellQuoted(syntax));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    for (const char* shown : {"日本語 😀", "ø –", "Größe – 日本語 😀"})
        EXPECT_NE(pspp.Out.find(shown), std::string::npos) << shown << "\n" << pspp.Out;
}

TEST_F(Encoding, TextExportsAreUTF8ForPandasRAndPspp) {
    const std::string txt = Export("txt", "enc.txt");
    // keep_default_na=False keeps case 4's empty note as "", so the joined text still ends in "|".
    const TCommandRun pandas = Python(R"PY(
import sys, pandas as pd
t = pd.read_csv(sys.argv[1], sep='\t', header=None, keep_default_na=False)
print('city=' + '|'.join(t[0]) + ' note=' + '|'.join(t[1]))
)PY",
                                      txt);
    EXPECT_NE(pandas.Out.find(Texts), std::string::npos) << pandas.Out;
    // No NA strings and character columns make R keep every cell as read, including the empty one.
    const TCommandRun r = R(R"(
d <- read.delim(commandArgs(TRUE)[1], header = FALSE, colClasses = "character", na.strings = character(0))
cat("city=", paste(d$V1, collapse = "|"), " note=", paste(d$V2, collapse = "|"), "\n", sep = "")
)",
                            txt);
    EXPECT_NE(r.Out.find(Texts), std::string::npos) << r.Out;

    // The data file goes to enc.dat and the syntax beside it as enc.sps, which the INCLUDE below
    // reads.
    Export("sps", "enc.dat");
    const std::string syntax = MFolder.Write(
        "run.sps", "INCLUDE FILE='" + MFolder.Path("enc.sps") + "'.\nLIST.\nDISPLAY DICTIONARY.\n");
    const TCommandRun pspp = RunPeer("pspp -O width=300 " + ShellQuoted(syntax));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    // "arning" matches both "Warning" and "warning" in PSPP's output.
    EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
    for (const char* shown : {"Größe", "日本語 😀", "ø –", "Größe – 日本語 😀", "ø – 日本語 😀", "dash –", "\"ø "})
        EXPECT_NE(pspp.Out.find(shown), std::string::npos) << shown << "\n" << pspp.Out;
}

TEST_F(Encoding, SingleByteExportsAreWindows1252WithQuestionMarksForTheRest) {
    // Stata has no missing strings: the missing value "ø" is written empty.
    for (const std::string type : {"dta8", "dta7"}) {
        const std::string dta = Export(type, type + ".dta");
        const TCommandRun haven = R(R"(
suppressMessages(library(haven))
d <- read_dta(commandArgs(TRUE)[1], encoding = "windows-1252")
cat("city=", paste(d$city, collapse = "|"), " note=", paste(d$note, collapse = "|"), "\n", sep = "")
cat(attr(d$city, "label"), "|", names(attr(d$num, "labels")), "\n")
)",
                                    dta);
        ASSERT_EQ(haven.ExitCode, 0) << type << haven.Out;
        EXPECT_NE(haven.Out.find("city=Größe||–|Größe note=??? ?|Größe|ø –|"), std::string::npos)
            << type << haven.Out;
        // The variable label and num's value labels, split by " | ", each with "?" for what
        // Windows-1252 lacks.
        EXPECT_NE(haven.Out.find("Größe – ??? ? | ø – ??? ? Größe"), std::string::npos) << type << haven.Out;
    }

    // dBase: R reads the bytes; Gnumeric follows the header's language driver.
    const std::string dbf = Export("dbf", "enc.dbf");
    // as.is gives the raw single-byte strings, and iconv turns them from CP1252 into UTF-8 before
    // printing.
    const TCommandRun foreign = R(R"(
d <- foreign::read.dbf(commandArgs(TRUE)[1], as.is = TRUE)
cat(iconv(paste(d$V1, collapse = "|"), "CP1252", "UTF-8"), iconv(paste(d$V2, collapse = "|"), "CP1252", "UTF-8"), "\n")
)",
                                  dbf);
    EXPECT_NE(foreign.Out.find("Größe|ø|–|Größe ??? ?|Größe|ø –|"), std::string::npos) << foreign.Out;
    const TCommandRun gnumeric = RunPeer("ssconvert " + ShellQuoted(dbf) + " " + ShellQuoted(MFolder.Path("dbf.csv")));
    ASSERT_EQ(gnumeric.ExitCode, 0) << gnumeric.Out;
    std::ifstream csv(MFolder.Path("dbf.csv"));
    const std::string table((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
    // Gnumeric quotes the cells that hold a space; rows 1-3 are checked with city, note and num as
    // the columns.
    for (const char* cell : {"Größe,\"??? ?\",1\nø,Größe,2\n–,\"ø –\",3\n"})
        EXPECT_NE(table.find(cell), std::string::npos) << cell << "\n" << table;
}

// DIF is Windows-1252, the code page the spreadsheets read it in: the file's
// bytes are the Windows-1252 texts, with "?" for what the code page lacks.
// Gnumeric reads DIF as ISO-8859-1, which agrees with Windows-1252 but for
// 0x80-0x9F: it shows "Größe" and "ø" right, and the dash 0x96 as U+0096.
TEST_F(Encoding, DifIsWindows1252AndPorHasTheStandIns) {
    const std::string dif = Export("dif", "enc.dif");
    // Decoding as cp1252 fails on bytes that code page leaves undefined, so a wrong byte shows up
    // as an error.
    const TCommandRun bytes = Python(R"PY(
import sys
print(open(sys.argv[1], 'rb').read().decode('cp1252'))
)PY",
                                     dif);
    for (const char* item : {"LABEL\r\n1,1\r\n\"Größe – ??? ?\"", "\"Größe Größe ??? ?\"", "\"– dash –\"",
                             "1,0\r\n\"ø –\"", "1,0\r\n\"??? ?\""})
        EXPECT_NE(bytes.Out.find(item), std::string::npos) << item << "\n" << bytes.Out;

    const TCommandRun gnumeric = RunPeer("ssconvert " + ShellQuoted(dif) + " " + ShellQuoted(MFolder.Path("dif.csv")));
    ASSERT_EQ(gnumeric.ExitCode, 0) << gnumeric.Out;
    const std::string table = TTempFolder::Read(MFolder.Path("dif.csv"));
    // Gnumeric's ISO-8859-1 turns the dash byte 0x96 into U+0096, which is C2 96 in the UTF-8 CSV.
    EXPECT_NE(table.find("Größe,\"??? ?\",1\nø,Größe,2\n\xC2\x96,\"ø \xC2\x96\",3\n"), std::string::npos) << table;

    const std::string por = Export("por", "enc.por");
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(por) + " -");
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
    // The portable file spells out what it cannot hold: "Größe" as "Groesse", ø as "o", – as "-",
    // and "?" for the rest.
    for (const char* cell : {"\"Groesse\",\"??? ?\"", "\"o\",\"Groesse\"", "\"-\",\"o -\""})
        EXPECT_NE(readstat.Out.find(cell), std::string::npos) << cell << "\n" << readstat.Out;
}

} // namespace
