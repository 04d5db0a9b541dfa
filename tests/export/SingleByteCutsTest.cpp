// The single-byte exports (Stata 8 and 7, dBase, DIF, SPSS portable) convert
// a text first and cut it to its width after: a declared width of 10 holds
// ten "ä" or "é", not the five that fit in 10 UTF-8 bytes. A character the
// file cannot carry, U+0080 to U+009F and the five bytes Windows-1252 leaves
// undefined among them, reads back as "?" in each. Read back by programs that
// share no code with ours.
#include "PeerExports.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

namespace {

using namespace StudyWriter;

// The texts longer in UTF-8 than their width in characters.
const std::string Wide = std::string(32766, 'q') + "ü";

// 3 cases of a dynamic string of declared width 10 (ten "é", twelve "ä", and
// NEL and DCS between letters), a fixed string (stored in Windows-1252: the
// five undefined bytes, "Köln", "€") and a dynamic string of declared width
// 32,767 whose last character lies beyond 32,767 UTF-8 bytes.
void WriteStudy(const std::string& path) {
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 3;

    auto note = std::make_shared<TDynamicStringVariable>(1, u"note");
    note->StartColumn = 1;
    note->Width = 10;
    note->SetValues({"éééééééééé", "ääääääääääää",
                     "a\xC2\x85"
                     "b\xC2\x90"
                     "c"});
    dataset.Add(note);

    auto city = std::make_shared<TFixedStringVariable>(2, u"city", 5);
    city->StartColumn = 11;
    city->Width = 5;
    city->SetValues({"\x81\x8D\x8F\x90\x9D", "K\xF6ln", "\x80"});
    dataset.Add(city);

    auto wide = std::make_shared<TDynamicStringVariable>(3, u"wide");
    wide->StartColumn = 16;
    wide->Width = 32767;
    wide->SetValues({Wide, "", ""});
    dataset.Add(wide);
    Write(study, path);
}

class SingleByteCuts : public TPeerExports {
protected:
    SingleByteCuts() : TPeerExports("cuts.Dravono") {}
    void SetUp() override { WriteStudy(Study()); }
};

// The first two columns as Windows-1252 readers show them.
const char* const Shown = "éééééééééé|ääääääääää|a?b?c ?????|Köln|€";

TEST_F(SingleByteCuts, StataAndDBaseFieldsHoldTheirWidthInCharacters) {
    for (const std::string type : {"dta8", "dta7"}) {
        const TCommandRun haven = Run("Rscript", R"(
suppressMessages(library(haven))
d <- read_dta(commandArgs(TRUE)[1], encoding = "windows-1252")
cat(paste(d[[1]], collapse = "|"), paste(d[[2]], collapse = "|"), "\n")
)",
                                      Export(type, type + ".dta"));
        ASSERT_EQ(haven.ExitCode, 0) << type << haven.Out;
        EXPECT_NE(haven.Out.find(Shown), std::string::npos) << type << "\n" << haven.Out;
    }
    const TCommandRun foreign = Run("Rscript", R"(
d <- foreign::read.dbf(commandArgs(TRUE)[1], as.is = TRUE)
cat(iconv(paste(d[[1]], collapse = "|"), "CP1252", "UTF-8"), iconv(paste(d[[2]], collapse = "|"), "CP1252", "UTF-8"), "\n")
)",
                                    Export("dbf", "cuts.dbf"));
    ASSERT_EQ(foreign.ExitCode, 0) << foreign.Out;
    EXPECT_NE(foreign.Out.find(Shown), std::string::npos) << foreign.Out;
}

// DIF keeps a value of its declared width whole once converted: 32,766 "q"
// and the "ü" after them are 32,767 bytes of Windows-1252.
TEST_F(SingleByteCuts, DifValuesHoldTheirWidthInCharacters) {
    const TCommandRun values = Run("/usr/bin/python3", R"PY(
import sys
lines = open(sys.argv[1], 'rb').read().decode('cp1252').split('\r\n')
print('|'.join(lines[i + 1].strip('"') for i, line in enumerate(lines[:-1]) if line == '1,0' and len(lines[i + 1]) < 100))
print('wide', [len(lines[i + 1]) for i, line in enumerate(lines[:-1]) if line == '1,0' and lines[i + 1].endswith('qü"')])
)PY",
                                   Export("dif", "cuts.dif"));
    ASSERT_EQ(values.ExitCode, 0) << values.Out;
    EXPECT_NE(values.Out.find("éééééééééé|?????|ääääääääää|Köln||a?b?c|€|\n"), std::string::npos) << values.Out;
    EXPECT_NE(values.Out.find("wide [32769]\n"), std::string::npos) << values.Out;
}

// The portable file's stand-ins are cut after they replaced their
// characters, and "?" stands where the file has none.
TEST_F(SingleByteCuts, PortableFileCutsItsStandInsAndWritesQuestionMarks) {
    const std::string por = Export("por", "cuts.por");
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(por) + " -");
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
    for (const std::string row :
         {"\"eeeeeeeeee\",\"?????\",\"" + std::string(255, 'q') + "\"\n",
          std::string("\"aeaeaeaeae\",\"Koeln\",\"\"\n"), std::string("\"a?b?c\",\"EUR\",\"\"\n")})
        EXPECT_NE(readstat.Out.find(row), std::string::npos) << row << "\n" << readstat.Out.substr(0, 1000);
    const TCommandRun foreign = Run("Rscript", R"(
d <- foreign::read.spss(commandArgs(TRUE)[1], to.data.frame = TRUE)
cat(paste(trimws(d[[1]]), collapse = "|"), paste(trimws(d[[2]]), collapse = "|"), "\n")
)",
                                    por);
    ASSERT_EQ(foreign.ExitCode, 0) << foreign.Out;
    EXPECT_NE(foreign.Out.find("eeeeeeeeee|aeaeaeaeae|a?b?c ?????|Koeln|EUR \n"), std::string::npos) << foreign.Out;
}

} // namespace
