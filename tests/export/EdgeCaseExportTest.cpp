// A study with what users' studies hold (open missing-value intervals, a NONE
// slot between definitions, two categories of one number, a category "5+" of
// a numeric variable, huge and tiny doubles, 40,000-byte texts, a wide string
// with missing values, an open answer of 600 bytes without a declared width,
// every byte of a fixed string, a maximum beyond 2^53, a category label of 300
// characters) exported by study-export and read back by the peers: every
// export succeeds and says what the reader shows.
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
        // A column layout with a text declared wider than SPSS strings can be;
        // the open answer (index 8) keeps no declared width.
        const std::uint32_t widths[] = {3, 4, 1, 1, 1, 10, 41000, 20, 0, 43, 17};
        std::uint32_t column = 1;
        for (std::size_t i = 0; i < std::size(widths); ++i) {
            if (widths[i] == 0)
                continue;
            study.Datasets[0].Variables[i]->StartColumn = column;
            study.Datasets[0].Variables[i]->Width = widths[i];
            column += widths[i];
        }
        StudyWriter::Write(study, MFolder.Path("edge.Dravono"));
        // The fixed-column types need a width for every variable.
        study.Datasets[0].Variables[8]->StartColumn = column;
        study.Datasets[0].Variables[8]->Width = 600;
        StudyWriter::Write(study, MFolder.Path("layout.Dravono"));
    }

    // Exports Study as Type into "edge" with the type's extension; the path.
    std::string Export(const std::string& type, const std::string& extension, const std::string& study = "edge") {
        const TCommandRun run =
            RunTool(MFolder, "study-export", {type, MFolder.Path("edge"), MFolder.Path(study + ".Dravono")});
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
    const TCommandRun pspp = Pspp("GET FILE='" + sav +
                                  "'.\nDISPLAY DICTIONARY.\nDISPLAY LABELS.\n"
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
    Export("sps", "sps", "layout");
    const TCommandRun pspp = Pspp("INCLUDE FILE='" + MFolder.Path("edge.sps") +
                                  "'.\nDISPLAY DICTIONARY.\n"
                                  "DISPLAY LABELS.\nFORMATS Huge (E24.16).\nLIST Huge Gap.\n");
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    // The one warning: PSPP reads no subnormal number (4.9e-324, written as
    // it is). A label of 255 characters comes cut to the 255 bytes PSPP keeps.
    std::size_t warnings = 0;
    for (std::size_t at = pspp.Out.find("arning"); at != std::string::npos; at = pspp.Out.find("arning", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << pspp.Out;
    ExpectAll(pspp.Out, {"Too-small number set to zero"});
    ExpectNone(pspp.Out, {"rror", "Odd code", "Five or more", "5+"});
    ExpectAll(pspp.Out,
              {PsppMissing[0], PsppMissing[1], "|Male", "|None", "F40.16", "A32767", "| 1.000000000000000E+308|  0|",
               "|-1.000000000000000E+308|  1|", "| 1.000000000000000E-300|  2|", "| 3.333333333333333E-001|  1|",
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
    Export("sas", "sas", "layout");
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

// What each peer read of the open answer, the bytes and the large numbers,
// compared with what the reader shows (dump.json, study-dump --cases): .sav
// keeps the UTF-8 texts whole; the Windows-1252 types keep the characters
// their fields hold, "?" for a character the code page lacks (U+0080-U+009F
// among them); DIF turns control characters into blanks, and Gnumeric reads
// it as ISO-8859-1 (0x80-0x9F as U+0080-U+009F) and keeps a quote doubled as
// the file escapes it; Gnumeric reads a blank dBase number as 0. The
// Statistica missing-data code lies above every value.
const char* const CheckReadings = R"PY(
import csv, json, os, sys
folder = sys.argv[1]
def path(name): return os.path.join(folder, name)
dump = json.load(open(path('dump.json'), encoding='utf-8'))
v = {x['name']: x for x in dump['datasets'][0]['variables']}
answer, stored, big = v['Answer']['values'], v['Bytes']['values'], v['Big']['values']
label = v['Big']['categories'][0]['label']
problems = []
def check(where, got, want):
    if got != want:
        problems.append('%s: %r\n  want %r' % (where, got, want))

def w1252(text):
    out = bytearray()
    for ch in text:
        try: out += ch.encode('cp1252')
        except UnicodeEncodeError: out += b'?'
    return bytes(out)
def shown(text, limit): return w1252(text)[:limit].decode('cp1252')
def number(cell): return None if cell.strip() in ('', '#N/A') else float(cell)
def rows(name, header=True):
    table = list(csv.reader(open(path(name), encoding='utf-8', newline='')))
    return table[1:] if header else table
def columns(table, first):
    return [r[first] for r in table], [r[first + 1] for r in table], [number(r[first + 2]) for r in table]
def hexes(name):
    lines = dict(l.split(' ', 1) for l in open(path(name), encoding='utf-8').read().splitlines() if ' ' in l)
    return {k: [bytes.fromhex(x[1:]).decode('utf-8') for x in lines[k].split()] for k in lines}

def compare(source, texts, want_text, numbers=None, skip_missing=False):
    a, b = texts
    for i in range(len(answer)):
        check('%s Answer %d' % (source, i + 1), a[i], want_text(answer[i]))
        check('%s Bytes %d' % (source, i + 1), b[i], want_text(stored[i]))
        if numbers is not None and not (skip_missing and big[i] is None):
            check('%s Big %d' % (source, i + 1), numbers[i], big[i])

same = lambda t: t
a, b, n = columns(rows('sav.readstat.csv'), 8)
compare('sav readstat', (a, b), same, n)
a, b, n = columns(rows('sav.pspp.csv'), 0)
compare('sav pspp', (a, b), same, n)
h = hexes('sav.haven.txt')
compare('sav haven', (h['Answer'], h['Bytes']), same)
check('sav haven label', label.startswith(h['label'][0]) and len(h['label'][0]) >= 60, True)
for release, limit in (('dta8', 244), ('dta7', 128)):
    a, b, n = columns(rows(release + '.readstat.csv'), 8)
    compare(release + ' readstat', (a, b), lambda t: shown(t, limit), n)
    h = hexes(release + '.haven.txt')
    compare(release + ' haven', (h['Answer'], h['Bytes']), lambda t: shown(t, limit))
a, b, n = columns(rows('dbf.gnumeric.csv'), 8)
compare('dbf gnumeric', (a, b), lambda t: shown(t, 254).rstrip(' '), n, skip_missing=True)
a, b, n = columns(rows('dif.gnumeric.csv', header=False), 8)
dif = lambda t: bytes(c if c >= 0x20 and c != 0x7f else 0x20 for c in w1252(t)).decode('latin-1').replace('"', '""')
compare('dif gnumeric', (a, b), dif, n)
# The category label in the copy: its first 255 characters, in the DIF's COMMENT item.
check('dif label', ('"-1 %s"' % shown(label[:255], 255)) in open(path('edge.dif'), encoding='cp1252').read(), True)
check('label cut', len(label) > 255, True)

sta = open(path('sta.txt'), 'rb').read().decode('cp1252', 'replace').split('\n')
code = float([l for l in sta if l.startswith('column 11 ')][0].split('missing=')[1])
cases = [float(l.split()[-1]) for l in sta if l.startswith('case ')]
check('sta code above the maximum', code > max(x for x in big if x is not None), True)
check('sta Big', cases, [code if x is None else x for x in big])
print('\n'.join(problems) if problems else 'all readings agree')
)PY";

TEST_F(EdgeCaseExport, TextsAndTheLargestValueArriveAsTheReaderShowsThem) {
    const TCommandRun dump = RunTool(MFolder, "study-dump", {"--cases", "6", MFolder.Path("edge.Dravono")});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    Write("dump.json", dump.Out);
    auto readstat = [this](const std::string& file, const std::string& csv) {
        const TCommandRun run = RunPeer("readstat " + ShellQuoted(file) + " " + ShellQuoted(MFolder.Path(csv)));
        EXPECT_EQ(run.ExitCode, 0) << file << run.Out;
    };
    // Haven's texts as hexadecimal UTF-8 behind an "x", one line per variable.
    auto haven = [this](const std::string& file, const std::string& out) {
        const TCommandRun run =
            R("suppressMessages(library(haven))\n"
              "f <- commandArgs(TRUE)[1]\n"
              "d <- if (grepl('sav$', f)) read_sav(f) else read_dta(f, encoding = 'windows-1252')\n"
              "hex <- function(x) paste0('x', paste(as.character(charToRaw(enc2utf8(x))), collapse = ''))\n"
              "for (v in c('Answer', 'Bytes')) cat(v, sapply(as.character(d[[v]]), hex), '\\n')\n"
              "l <- attr(d$Big, 'labels'); if (length(l)) cat('label', hex(names(l)), '\\n')\n",
              file);
        EXPECT_EQ(run.ExitCode, 0) << file << run.Out;
        Write(out, run.Out);
    };
    auto gnumeric = [this](const std::string& file, const std::string& csv) {
        const TCommandRun run = RunPeer("ssconvert " + ShellQuoted(file) + " " + ShellQuoted(MFolder.Path(csv)));
        EXPECT_EQ(run.ExitCode, 0) << file << run.Out;
    };

    const std::string sav = Export("sav", "sav");
    readstat(sav, "sav.readstat.csv");
    haven(sav, "sav.haven.txt");
    const TCommandRun pspp =
        Pspp("GET FILE='" + sav + "'.\nFORMATS Big (F20.0).\nSAVE TRANSLATE /OUTFILE='" + MFolder.Path("sav.pspp.csv") +
             "' /TYPE=CSV /REPLACE /FIELDNAMES /CELLS=VALUES /KEEP=Answer Bytes Big.\n");
    EXPECT_EQ(pspp.ExitCode, 0) << pspp.Out;
    for (const std::string release : {"dta8", "dta7"}) {
        const std::string dta = Export(release, "dta");
        readstat(dta, release + ".readstat.csv");
        haven(dta, release + ".haven.txt");
    }
    gnumeric(Export("dbf", "dbf"), "dbf.gnumeric.csv");
    gnumeric(Export("dif", "dif"), "dif.gnumeric.csv");
    // The portable file's stand-ins are ASCII: 300 "é" become 255 "e", cut after the conversion.
    const TCommandRun por = RunPeer("readstat " + ShellQuoted(Export("por", "por")) + " -");
    EXPECT_NE(por.Out.find(",\"" + std::string(255, 'e') + "\","), std::string::npos) << por.Out.substr(0, 3000);
    const TCommandRun sta = RunTool(MFolder, "sta-dump", {Export("sta", "sta")});
    ASSERT_EQ(sta.ExitCode, 0) << sta.Err;
    Write("sta.txt", sta.Out);

    const TCommandRun check = RunPeer("/usr/bin/python3 " + ShellQuoted(Write("check.py", CheckReadings)) + " " +
                                      ShellQuoted(MFolder.Path("")));
    EXPECT_EQ(check.Out, "all readings agree\n");
}

} // namespace
