// Every character the study holds reaches each output, up to that output's
// own limit: fixed strings of 200 "é" and of 100 "€" (Windows-1252 in the
// study, 400 and 300 bytes of UTF-8), category labels of characters beyond
// U+FFFF, and variable labels whose bytes are no UTF-8 or hold a NUL. Read
// back by programs that share no code with ours.
#include "PeerExports.h"
#include "foundation/TempFolder.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

namespace {

using namespace StudyWriter;

std::string Repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

const std::string Grin = "\xF0\x9F\x98\x80"; // U+1F600, two UTF-16 units

// 2 cases: e200 (length 200) holds 200 "é" and "Köln", eur100 (length 100)
// 100 "€" and nothing; code is labelled with 100 U+1F600, 200 "a" and 20
// U+1F600, and 300 "ä", of which 255 fit.
void WriteStudy(const std::string& path) {
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 2;

    auto e200 = std::make_shared<TFixedStringVariable>(1, u"e200", 200);
    e200->StartColumn = 1;
    e200->Width = 200;
    e200->SetValues({std::string(200, '\xE9'), "K\xF6ln"});
    dataset.Add(e200);

    auto eur100 = std::make_shared<TFixedStringVariable>(2, u"eur100", 100);
    eur100->StartColumn = 201;
    eur100->Width = 100;
    eur100->SetValues({std::string(100, '\x80'), ""});
    dataset.Add(eur100);

    auto code = std::make_shared<TNumericVariable>(3, u"code");
    code->StartColumn = 301;
    code->Width = 1;
    code->Decimals = 0;
    code->SetValues({1, 2});
    code->Categories = XmlBlock("<Categories><Category Value=\"1\" Label=\"" + Repeat(Grin, 100) +
                                "\"/><Category Value=\"2\" Label=\"" + std::string(200, 'a') + Repeat(Grin, 20) +
                                "\"/><Category Value=\"3\" Label=\"" + Repeat("ä", 300) + "\"/></Categories>");
    dataset.Add(code);
    Write(study, path);
}

class WholeTexts : public TPeerExports {
protected:
    WholeTexts() : TPeerExports("texts.Dravono") {}
    void SetUp() override { WriteStudy(Study()); }

    // Length and last character of each value label of "code", as haven reads
    // the file with the call Read.
    TCommandRun Labels(const std::string& read, const std::string& file) {
        return Run("Rscript", "suppressMessages(library(haven))\nd <- " + read + R"(
code <- d[[ncol(d)]]
cat(sapply(names(attr(code, "labels")), function(l) paste0(nchar(l), ":", substr(l, nchar(l), nchar(l)))), "\n")
)",
                   file);
    }
};

// What each reader prints of the two fixed strings' first case: the count of
// each character, so that a miss shows how many arrived.
const char* const Whole = "é=200 €=100";

const char* const CountsInR = R"(
counts <- function(e, eur) cat(paste0("é=", lengths(regmatches(e, gregexpr("é", e))), " €=",
                                      lengths(regmatches(eur, gregexpr("€", eur)))), "\n")
)";

TEST_F(WholeTexts, FixedStringsKeepEveryCharacterUpToEachOutputsLimit) {
    const std::string sav = Export("sav", "texts.sav");
    const TCommandRun haven = Run("Rscript", std::string(CountsInR) + R"(
suppressMessages(library(haven))
d <- read_sav(commandArgs(TRUE)[1])
counts(d$e200[1], d$eur100[1])
)",
                                  sav);
    EXPECT_NE(haven.Out.find(Whole), std::string::npos) << "sav, haven: " << haven.Out;
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(sav) + " -");
    EXPECT_NE(readstat.Out.find("\"" + Repeat("é", 200) + "\",\"" + Repeat("€", 100) + "\""), std::string::npos)
        << "sav, readstat: " << readstat.Out;
    const std::string get = MFolder.Write("get.sps", "GET FILE='" + sav + "'.\nLIST.\n");
    const TCommandRun pspp = RunPeer("pspp -O width=700 " + ShellQuoted(get));
    EXPECT_NE(pspp.Out.find(Repeat("é", 200) + "|" + Repeat("€", 100) + "|"), std::string::npos)
        << "sav, PSPP: " << pspp.Out;

    // The command file reads the data file in its UTF-8 columns.
    Export("sps", "texts.dat");
    const std::string include = MFolder.Write("run.sps", "INCLUDE FILE='" + MFolder.Path("texts.sps") + "'.\nLIST.\n");
    const TCommandRun syntax = RunPeer("pspp -O width=700 " + ShellQuoted(include));
    EXPECT_NE(syntax.Out.find(Repeat("é", 200) + "|" + Repeat("€", 100) + "|"), std::string::npos)
        << "sps: " << syntax.Out;
    EXPECT_EQ(syntax.Out.find("arning"), std::string::npos) << syntax.Out;
    Export("sas", "texts.dat");
    const std::string sas = TTempFolder::Read(MFolder.Path("texts.sas"));
    EXPECT_NE(sas.find("e200 $ 1-400  eur100 $ 401-700"), std::string::npos) << sas;

    const TCommandRun text = Run("/usr/bin/python3", R"PY(
import sys
first = open(sys.argv[1], encoding='utf-8').read().split('\n')[0].split('\t')
print('é=%d €=%d' % (first[0].count('é'), first[1].count('€')))
)PY",
                                 Export("txt", "texts.txt"));
    EXPECT_NE(text.Out.find(Whole), std::string::npos) << "txt: " << text.Out;

    const TCommandRun dif = Run("/usr/bin/python3", R"PY(
import sys
lines = open(sys.argv[1], 'rb').read().decode('cp1252').split('\r\n')
texts = [lines[i + 1] for i, line in enumerate(lines[:-1]) if line == '1,0']
print('é=%d €=%d' % (texts[0].count('é'), texts[1].count('€')))
)PY",
                                Export("dif", "texts.dif"));
    EXPECT_NE(dif.Out.find(Whole), std::string::npos) << "dif: " << dif.Out;

    const TCommandRun dbf = Run("Rscript", std::string(CountsInR) + R"(
d <- foreign::read.dbf(commandArgs(TRUE)[1], as.is = TRUE)
counts(iconv(d[[1]][1], "CP1252", "UTF-8"), iconv(d[[2]][1], "CP1252", "UTF-8"))
)",
                                Export("dbf", "texts.dbf"));
    EXPECT_NE(dbf.Out.find(Whole), std::string::npos) << "dbf: " << dbf.Out;

    // Stata 8 holds 244 characters of a string, Stata 7 128.
    for (const auto& [type, shown] : {std::pair<std::string, std::string>("dta8", Whole), {"dta7", "é=128 €=100"}}) {
        const std::string dta = Export(type, type + ".dta");
        const TCommandRun stata = Run("Rscript", std::string(CountsInR) + R"(
suppressMessages(library(haven))
d <- read_dta(commandArgs(TRUE)[1], encoding = "windows-1252")
counts(d$e200[1], d$eur100[1])
)",
                                      dta);
        EXPECT_NE(stata.Out.find(shown), std::string::npos) << type << ": " << stata.Out;
    }

    // The portable file's stand-ins: "e" for "é", "EUR" for "€", of which its
    // 255 characters hold 85.
    const std::string por = Export("por", "texts.por");
    const TCommandRun portable = RunPeer("readstat " + ShellQuoted(por) + " -");
    EXPECT_NE(portable.Out.find("\"" + std::string(200, 'e') + "\",\"" + Repeat("EUR", 85) + "\""), std::string::npos)
        << "por: " << portable.Out;
}

// A label keeps 255 UTF-16 units, a character beyond U+FFFF taking two; a
// single-byte output writes one "?" for each character it cannot carry.
TEST_F(WholeTexts, CategoryLabelsKeepTheirCharactersBeyondUFFFF) {
    // Stata 8 keeps 244 characters of a label, Stata 7 80.
    for (const auto& [type, shown] :
         {std::pair<std::string, std::string>("dta8", "100:? 220:? 244:ä"), {"dta7", "80:? 80:a 80:ä"}}) {
        const TCommandRun stata =
            Labels("read_dta(commandArgs(TRUE)[1], encoding = \"windows-1252\")", Export(type, type + ".dta"));
        EXPECT_NE(stata.Out.find(shown), std::string::npos) << type << ": " << stata.Out;
    }
    // "ae" for "ä": 127 stand-ins fit in 255 characters, never half of one.
    const TCommandRun portable = Labels("read_por(commandArgs(TRUE)[1])", Export("por", "texts.por"));
    EXPECT_NE(portable.Out.find("100:? 220:? 254:e"), std::string::npos) << "por: " << portable.Out;

    // The .sav keeps 120 bytes of a value label.
    const TCommandRun sav = Labels("read_sav(commandArgs(TRUE)[1])", Export("sav", "texts.sav"));
    EXPECT_NE(sav.Out.find("30:\xF0\x9F\x98\x80 120:a 60:ä"), std::string::npos) << "sav: " << sav.Out;
    // The .sps holds 255 bytes of a value label, as its readers do.
    Export("sps", "texts.dat");
    const std::string syntax = TTempFolder::Read(MFolder.Path("texts.sps"));
    for (const std::string& label : {"'" + Repeat(Grin, 63) + "'", "'" + std::string(200, 'a') + Repeat(Grin, 13) + "'",
                                     "'" + Repeat("ä", 127) + "'"})
        EXPECT_NE(syntax.find(label), std::string::npos) << label << "\n" << syntax;
}

// Label blocks hold bytes as a file gives them: a stray byte, a NUL, a
// lead byte that ends the block. Each byte that starts no character, and each
// NUL, reads as U+FFFD once, where the label is read, so every output that
// declares UTF-8 stays UTF-8 and no label ends early. Every byte of a label
// is replaced in turn by bytes that are no UTF-8 of their own.
TEST(LabelMutants, ReachEveryOutputAsTheOneReadingOfTheirBytes) {
    TTempFolder folder;
    const std::string base = "Comments of the respondent";
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 1;
    std::uint32_t id = 0;
    std::string mutants;
    for (std::size_t position = 0; position < base.size(); ++position)
        for (const char byte : {'\0', '\x80', '\xC3', '\xE2', '\xED', '\xF0', '\xFF'}) {
            std::string label = base;
            label[position] = byte;
            ++id;
            const std::string name = "m" + std::to_string(id);
            auto variable = std::make_shared<TNumericVariable>(id, std::u16string(name.begin(), name.end()));
            variable->Label = label;
            variable->StartColumn = id;
            variable->Width = 1;
            variable->SetValues({1});
            dataset.Add(variable);
            mutants += label;
            mutants += '\n';
        }
    const std::string path = folder.Path("mutants.Dravono");
    Write(study, path);
    // The reading of each mutant as the rule gives it, by an independent decoder.
    const std::string expected = folder.Write("expected.py", R"PY(
import sys
def read(raw):
    out, i = '', 0
    while i < len(raw):
        for n in (1, 2, 3, 4):
            try:
                c = raw[i:i + n].decode('utf-8')
                if len(c) == 1 and c != '\0':
                    out, i = out + c, i + n
                    break
            except UnicodeDecodeError:
                pass
        else:
            out, i = out + '\ufffd', i + 1
    return out
labels = [read(raw) for raw in open(sys.argv[1], 'rb').read().split(b'\n')[:-1]]
)PY");
    folder.Write("mutants.bin", mutants);

    const TCommandRun dump = RunTool(folder, "study-dump", {path});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    folder.Write("dump.json", dump.Out);
    const TCommandRun shown =
        RunPeer("/usr/bin/python3 -c " +
                ShellQuoted("exec(open('" + expected +
                            "').read())\n"
                            "import json\n"
                            "d = json.load(open(sys.argv[2], encoding='utf-8'))\n"
                            "got = [v['label'] for v in d['datasets'][0]['variables']]\n"
                            "print('dump', sum(a == b for a, b in zip(got, labels)), len(labels))") +
                " " + ShellQuoted(folder.Path("mutants.bin")) + " " + ShellQuoted(folder.Path("dump.json")));
    EXPECT_NE(shown.Out.find("dump 182 182"), std::string::npos) << shown.Out;

    // The .sav declares UTF-8: haven reads every label whole and valid.
    const TCommandRun exported = RunTool(folder, "study-export", {"sav", folder.Path("m.sav"), path});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
    const TCommandRun haven =
        RunPeer("Rscript -e " +
                ShellQuoted("suppressMessages(library(haven)); d <- read_sav(commandArgs(TRUE)[1]); "
                            "l <- sapply(d, function(x) attr(x, 'label')); "
                            "writeLines(c(sum(validUTF8(l)), l), file(commandArgs(TRUE)[2], encoding = 'UTF-8'))") +
                " " + ShellQuoted(folder.Path("m.sav")) + " " + ShellQuoted(folder.Path("sav.txt")));
    ASSERT_EQ(haven.ExitCode, 0) << haven.Out;
    // The .sps says UTF-8 to PSPP; DDI is UTF-8 XML.
    ASSERT_EQ(RunTool(folder, "study-export", {"sps", folder.Path("m.dat"), path}).ExitCode, 0);
    ASSERT_EQ(RunTool(folder, "study-export", {"--ddi", folder.Path("m.xml"), path}).ExitCode, 0);
    const TCommandRun outputs = RunPeer(
        "/usr/bin/python3 -c " +
        ShellQuoted(
            "exec(open('" + expected +
            "').read())\n"
            "import xml.etree.ElementTree as ET\n"
            "sav = open(sys.argv[2], encoding='utf-8').read().split('\\n')\n"
            "print('sav', sav[0], sum(a == b for a, b in zip(sav[1:], labels)))\n"
            "sps = open(sys.argv[3], 'rb').read().decode('utf-8')\n"
            "print('sps', sum((\"'%s'\" % l.replace(\"'\", \"''\")) in sps for l in labels))\n"
            "ns = {'d': 'http://www.icpsr.umich.edu/DDI'}\n"
            "got = [v.findtext('d:labl', namespaces=ns) for v in ET.parse(sys.argv[4]).iter('{%s}var' % ns['d'])]\n"
            "print('ddi', sum(a == b for a, b in zip(got, labels)))") +
        " " + ShellQuoted(folder.Path("mutants.bin")) + " " + ShellQuoted(folder.Path("sav.txt")) + " " +
        ShellQuoted(folder.Path("m.sps")) + " " + ShellQuoted(folder.Path("m.xml")));
    EXPECT_NE(outputs.Out.find("sav 182 182\nsps 182\nddi 182\n"), std::string::npos) << outputs.Out;
}

} // namespace
