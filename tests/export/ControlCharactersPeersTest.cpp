// Control characters (the bytes below 0x20 and DEL) in string values and
// labels keep one rule in every export: the binary types keep them, the text
// types and .por write blanks for them; where those blanks make a value one
// the file counts as missing, the warning names it as the study holds it, its
// control characters as \t, \r, \n, \x7f, on one line per variable, and a
// value label of a value they make blank is left out and named. Labels with
// line breaks, tabs and DEL arrive whole, read back by peers and by our own
// dump tools.
#include "KvfReader.h"
#include "PeerExports.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Cases = 9;

// Fixed 3 with missing values "x" and "  "; the reader counts "x" and "  "
// missing. Its one label is of a value that the text types write as blanks.
const char* const MissValues[Cases] = {"\t", " \t ", "x\t", "x\r", "x", "  ", "y", "ü", "x\x7f"};
const char* const MissCategories = R"(<Categories><Category Value="&#13;&#10;" Label="a line end"/></Categories>)";
// Dynamic, no missing values; the reader counts "" missing.
const char* const CtlValues[Cases] = {"\t", " \t ", "\r\n", "   ", "z", "", "ü", "z", "\x7f"};
// The labels of Code's values 1 to 4, written into the study as references.
const char* const CodeLabels =
    R"(<Categories><Category Value="1" Label="first&#13;line"/><Category Value="2" Label="first&#13;&#10;line"/>)"
    R"(<Category Value="3" Label="first&#10;line"/><Category Value="4" Label="tab&#9;here&#127; ü"/></Categories>)";
const std::vector<std::string> HeldLabels = {"first\rline", "first\r\nline", "first\nline", "tab\there\x7f ü"};
// Fixed 1, labelled: its values "\t" and DEL are blanks in the text types,
// whose blank cases their labels must not reach.
const char* const LabValues[Cases] = {"z", "\t", "z", "z", "\x7f", "z", "z", "z", "z"};
const char* const LabCategories =
    R"(<Categories><Category Value="&#9;" Label="a tab"/><Category Value="z" Label="zed ü"/>)"
    R"(<Category Value="&#127;" Label="a DEL"/></Categories>)";

// Per type, what the warning's line of Miss and of Ctl names ("" for no line).
struct TWarningCase {
    const char* Type;
    const char* File;
    const char* Lines[2];
};

const char* const Names[] = {"Miss", "Ctl"};
const char* const MissNamed = R"('\t'; ' \t '; 'x\t'; 'x\r'; 'x\x7f')";
const char* const CtlNamed = R"('\t'; ' \t '; '\r\n'; 3 blanks; '\x7f')";
// .sta and .kvf96 code a text without the blanks, tabs and line ends around it: DEL stays.
const char* const MissTrimmed = R"('\t'; ' \t '; 'x\t'; 'x\r')";
const char* const CtlTrimmed = R"('\t'; ' \t '; '\r\n'; 3 blanks)";

const TWarningCase WarningCases[] = {
    {"sav", "", {"", ""}},
    {"por", "SPSS portable file", {MissNamed, ""}},
    {"sps", "SPSS command file", {MissNamed, ""}},
    {"sas", "SAS program", {MissNamed, CtlNamed}},
    {"sta", "Statistica file", {MissTrimmed, CtlTrimmed}},
    {"kvf96", "KVTstat file", {MissTrimmed, CtlTrimmed}},
    {"dta8", "", {"", ""}},
    {"dta7", "", {"", ""}},
    {"dbf", "", {"", ""}},
    {"dif", "", {"", ""}},
    {"dat", "", {"", ""}},
    {"txt", "", {"", ""}},
};

// Windows-1252, as the study stores fixed strings and the single-byte files their texts.
std::string SingleByte(std::string text) {
    for (std::size_t at; (at = text.find("ü")) != std::string::npos;)
        text.replace(at, 2, "\xFC");
    return text;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Hex(const std::string& text) {
    static const char Digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex += Digits[c >> 4];
        hex += Digits[c & 0xF];
    }
    return hex;
}

// What the warning's line of the variable names, behind "Name: ", in the
// part that begins with Part; null when it has no line there.
std::optional<std::string> NamedItems(const std::string& warning, const std::string& name,
                                      const std::string& part = "counts these values as missing") {
    const std::size_t begin = warning.find(part);
    const std::size_t end = std::min(warning.find("\nIt also", begin), warning.size());
    // The portable file's names are upper case.
    const std::size_t line = Upper(warning).find("\n" + Upper(name) + ": ", begin);
    if (begin == std::string::npos || line == std::string::npos || line > end)
        return std::nullopt;
    const std::size_t items = line + 1 + name.size() + 2;
    return warning.substr(items, warning.find('\n', items) - items);
}

// The texts a warning's line names, read back: "3 blanks", or between
// apostrophes with \t, \n, \r and \x7f for the control characters.
std::set<std::string> NamedTexts(const std::string& items) {
    std::set<std::string> texts;
    for (std::size_t at = 0, end; at < items.size(); at = end + 2) {
        end = std::min(items.find("; ", at), items.size());
        const std::string item = items.substr(at, end - at);
        if (item.front() != '\'') {
            texts.insert(std::string(std::stoul(item), ' '));
            continue;
        }
        std::string text;
        for (std::size_t i = 1; i + 1 < item.size(); ++i) {
            if (item[i] == '\\' && item[i + 1] == 'x' && i + 4 < item.size()) {
                text += static_cast<char>(std::stoi(item.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else if (item[i] == '\\' && i + 2 < item.size()) {
                const char c = item[++i];
                text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
            } else {
                text += item[i];
            }
        }
        texts.insert(text);
    }
    return texts;
}

class ControlCharactersPeers : public TPeerExports {
protected:
    ControlCharactersPeers() : TPeerExports("c.Dravono") {}

    void SetUp() override {
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.CaseCount = Cases;
        auto miss = std::make_shared<StudyWriter::TFixedStringVariable>(1, u"Miss", 3);
        std::vector<std::string> stored;
        for (const char* value : MissValues)
            stored.push_back(SingleByte(value));
        miss->SetValues(stored);
        miss->Missing[0] = {StudyWriter::MISSING_DISCRETE, "x"};
        miss->Missing[1] = {StudyWriter::MISSING_DISCRETE, "  "};
        miss->Categories = StudyWriter::XmlBlock(MissCategories);
        miss->StartColumn = 1;
        miss->Width = 3;
        auto ctl = std::make_shared<StudyWriter::TDynamicStringVariable>(2, u"Ctl");
        ctl->SetValues(std::vector<std::string>(std::begin(CtlValues), std::end(CtlValues)));
        ctl->StartColumn = 4;
        ctl->Width = 10;
        auto code = std::make_shared<StudyWriter::TNumericVariable>(3, u"Code");
        code->SetValues({1, 2, 3, 4, 1, 2, 3, 4, 1});
        code->Decimals = 0;
        code->StartColumn = 14;
        code->Width = 1;
        code->Categories = StudyWriter::XmlBlock(CodeLabels);
        auto lab = std::make_shared<StudyWriter::TFixedStringVariable>(4, u"Lab", 1);
        lab->SetValues(std::vector<std::string>(std::begin(LabValues), std::end(LabValues)));
        lab->StartColumn = 15;
        lab->Width = 1;
        lab->Categories = StudyWriter::XmlBlock(LabCategories);
        dataset.Add(miss);
        dataset.Add(ctl);
        dataset.Add(code);
        dataset.Add(lab);
        StudyWriter::Write(study, Study());
    }

    // Exports as Type to "c" in Folder (the test's folder for ""); the tool's standard error.
    std::string ExportWarning(const std::string& type, const std::string& folder = "") {
        const TCommandRun run =
            RunTool(MFolder, "study-export", {type, MFolder.Path(folder.empty() ? "c" : folder + "/c"), Study()});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return run.Err;
    }

    // Code's value labels in the order of their values, as R haven reads them.
    std::vector<std::string> HavenLabels(const std::string& file) {
        const TCommandRun run = Run("Rscript",
                                    "suppressMessages(library(haven))\n"
                                    "f <- commandArgs(TRUE)[1]\n"
                                    "d <- if (grepl('dta$', f)) read_dta(f, encoding = 'windows-1252') else\n"
                                    "  if (grepl('por$', f)) read_por(f) else read_sav(f)\n"
                                    "l <- attr(d[[3]], 'labels'); l <- l[order(as.numeric(l))]\n"
                                    "hex <- function(x) paste(as.character(charToRaw(enc2utf8(x))), collapse = '')\n"
                                    "cat(sapply(names(l), hex), sep = '\\n')\n",
                                    file);
        EXPECT_EQ(run.ExitCode, 0) << file << run.Out;
        std::vector<std::string> labels;
        for (std::size_t at = 0, end; at < run.Out.size(); at = end + 1) {
            end = run.Out.find('\n', at);
            if (end == std::string::npos)
                end = run.Out.size();
            labels.push_back(run.Out.substr(at, end - at));
        }
        return labels;
    }

    // Code's long labels as sta-dump prints them, in hexadecimal.
    std::vector<std::string> StaLabels(const std::string& file) {
        const TCommandRun run = RunTool(MFolder, "sta-dump", {file});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        std::vector<std::string> labels;
        for (int value = 1; value <= 4; ++value) {
            const std::size_t at = run.Out.find("\nlabel 3 value=" + std::to_string(value) + " short=");
            std::size_t begin = run.Out.find(" long=", at);
            if (at == std::string::npos || begin == std::string::npos)
                return labels;
            begin += 6;
            const std::size_t end = std::min(
                {run.Out.find("\nlabel ", begin), run.Out.find("\ncase ", begin), run.Out.find("\ncolumn ", begin)});
            labels.push_back(Hex(run.Out.substr(begin, end - begin)));
        }
        return labels;
    }

    // Code's value labels in the KVTstat set, in hexadecimal.
    std::vector<std::string> KvfLabels() {
        const TKvfSet set(MFolder.Path("c"));
        std::vector<std::string> labels;
        if (set.Variables.size() >= 3)
            for (const TKvfSet::TLabel& label : set.Variables[2].Labels)
                labels.push_back(Hex(label.Text));
        return labels;
    }
};

// Each type names exactly the values its blanks make missing, one line per variable.
TEST_F(ControlCharactersPeers, TheWarningNamesWhatTheBlanksMakeMissingOnOneLine) {
    for (const TWarningCase& c : WarningCases) {
        SCOPED_TRACE(c.Type);
        const std::string err = ExportWarning(c.Type);
        if (!*c.File) {
            EXPECT_EQ(err.find("counts these values as missing"), std::string::npos) << err;
            continue;
        }
        EXPECT_NE(err.find("The export is complete, but the " + std::string(c.File) +
                           " counts these values as missing, though the reader counts them as valid:"),
                  std::string::npos)
            << err;
        for (std::size_t v = 0; v < std::size(Names); ++v) {
            const std::optional<std::string> items = NamedItems(err, Names[v]);
            if (*c.Lines[v])
                EXPECT_EQ(items.value_or("(no line)"), c.Lines[v]) << err;
            else
                EXPECT_FALSE(items) << err;
        }
    }
}

// PSPP counts as missing just what the reader counts and what the warning names.
TEST_F(ControlCharactersPeers, PsppCountsMissingWhatTheWarningNames) {
    const struct {
        const char* Type;
        std::string Load;
    } exports[] = {
        {"sav", "GET FILE='" + MFolder.Path("c.sav") + "'."},
        {"por", "IMPORT FILE='" + MFolder.Path("c.por") + "'."},
        {"sps", "INCLUDE FILE='" + MFolder.Path("c.sps") + "'."},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.Type);
        const std::string err = ExportWarning(e.Type);
        const std::set<std::string> named = NamedTexts(NamedItems(err, "Miss").value_or(""));
        std::string expected;
        for (const char* value : MissValues)
            expected += std::string(value) == "x" || std::string(value) == "  " || named.count(value) ? '1' : '0';
        const std::string syntax = e.Load + "\nRECODE Miss (MISSING=1) (ELSE=0) INTO m.\nWRITE OUTFILE='" +
                                   MFolder.Path("flags.txt") + "' / m (F1.0).\nEXECUTE.\n";
        const TCommandRun pspp = RunPeer("pspp -O box=ascii " + ShellQuoted(MFolder.Write("read.sps", syntax)));
        ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
        std::string flags = TTempFolder::Read(MFolder.Path("flags.txt"));
        flags.erase(std::remove(flags.begin(), flags.end(), '\n'), flags.end());
        EXPECT_EQ(flags, expected) << err;
    }
}

// A label with CR, CR LF, LF, a tab and DEL reaches the reader as the study holds
// it, the types that keep control characters as it stands, the others with a
// blank for each.
TEST_F(ControlCharactersPeers, LabelsWithLineBreaksArriveWhole) {
    const TCommandRun dump = RunTool(MFolder, "study-dump", {Study()});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    const std::string check =
        "import json,sys; v=json.load(open(sys.argv[1]))['datasets'][0]['variables'][2];"
        "got=[c['label'] for c in v['categories']];"
        "assert got==['first\\rline','first\\r\\nline','first\\nline','tab\\there\\x7f \\u00fc'], got";
    EXPECT_EQ(RunPythonCheck(check, MFolder.Write("dump.json", dump.Out)), 0) << dump.Out.substr(0, 3000);

    std::vector<std::string> held, single, blanked;
    for (const std::string& label : HeldLabels) {
        held.push_back(Hex(label));
        single.push_back(Hex(SingleByte(label)));
    }
    for (const char* label : {"first line", "first  line", "first line", "tab here  ue"})
        blanked.push_back(Hex(label));
    const struct {
        const char* Type;
        const char* File;
        std::vector<std::string> Labels;
    } cases[] = {
        {"sav", "c.sav", held},   {"dta8", "c.dta", held}, {"dta7", "c.dta", held},
        {"sta", "c.sta", single}, {"kvf96", "", single},   {"por", "c.por", blanked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        ExportWarning(c.Type);
        const std::string type = c.Type;
        const std::vector<std::string> got = type == "sta"     ? StaLabels(MFolder.Path(c.File))
                                             : type == "kvf96" ? KvfLabels()
                                                               : HavenLabels(MFolder.Path(c.File));
        EXPECT_EQ(got, c.Labels);
    }
}

// DEL is a control character like those below 0x20: no text type writes it,
// in its data or its syntax.
TEST_F(ControlCharactersPeers, TextTypesWriteDelAsABlank) {
    for (const char* type : {"txt", "dat", "sps", "sas", "dif", "por"}) {
        SCOPED_TRACE(type);
        std::filesystem::create_directory(MFolder.Path(type));
        ExportWarning(type, type);
        for (const auto& file : std::filesystem::directory_iterator(MFolder.Path(type)))
            EXPECT_EQ(TTempFolder::Read(file.path().string()).find('\x7f'), std::string::npos) << file.path();
    }
}

// A label of a value that a type writes as blanks would land on every blank
// case (in the .sas also on the empty text and every missing value): .sas,
// .sps and .por leave it out and name it, and keep the others. The .sas
// writes no format for Miss, whose one label goes.
TEST_F(ControlCharactersPeers, LabelsOfValuesWrittenAsBlanksAreLeftOutAndNamed) {
    const char* const part = "leaves out the labels of these values, which it writes as blanks:";
    for (const std::string type : {"sas", "sps", "por"}) {
        SCOPED_TRACE(type);
        const std::string err = ExportWarning(type);
        EXPECT_EQ(NamedItems(err, "Miss", part).value_or("(no line)"), R"('\r\n' = 'a line end')") << err;
        EXPECT_EQ(NamedItems(err, "Lab", part).value_or("(no line)"), R"('\t' = 'a tab'; '\x7f' = 'a DEL')") << err;
        const std::string written = TTempFolder::Read(MFolder.Path("c." + type));
        EXPECT_NE(written.find("zed"), std::string::npos);
        for (const char* label : {"a tab", "a DEL", "a line end", "V1_F"})
            EXPECT_EQ(written.find(label), std::string::npos) << label << "\n" << written;
    }
}

} // namespace
