// Variables named like a command that PSPP reads wherever its word begins a
// line, also a line that continues a command (COMMENT from four letters,
// DOCUMENT from three, DEFINE): the SPSS command file begins no line with such
// a name, and PSPP reads every variable whole, with its columns, label,
// format, value label and missing value, whether the name comes first in DATA
// LIST and in every section, or begins a DATA LIST line and comes later in
// every section. Every other name keeps its place at the start of its line.
#include "foundation/TempFolder.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/Peer.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

using StudyWriter::TNumericVariable;

// Each pair of names goes through PSPP twice: one as the first variable and
// the other as the eleventh, then the other way round. The first of each
// pair starts a command where it begins a line, the second does not.
const struct {
    const char* Command;
    const char* Ordinary;
} NamePairs[] = {
    {"comm", "com"},   {"comment", "comments"}, {"COMMENT", "subtitle"}, {"doc", "do"},
    {"Docum", "docs"}, {"document", "begin"},   {"define", "defin"},
};

constexpr std::size_t Variables = 12;
constexpr std::size_t First = 0, Eleventh = 10;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The variables' names: v1 to v12, but for the two under test.
std::vector<std::string> Names(const std::string& first, const std::string& eleventh) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Variables; ++i)
        names.push_back(i == First ? first : i == Eleventh ? eleventh : "v" + std::to_string(i + 1));
    return names;
}

std::string Label(std::size_t i) { return "Frage " + std::to_string(i + 1) + " – 日本語"; }
std::string Value(std::size_t i) { return std::to_string(i + 1) + ".5"; }

// Every variable has one decimal, a label, a value label and a missing
// value, so it has an entry in every section; case 1 holds its labelled
// value, case 2 its missing value 99.5.
void WriteStudy(const std::vector<std::string>& names, const std::string& path) {
    StudyWriter::TStudy study;
    StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
    dataset.CaseCount = 2;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto variable = std::make_shared<TNumericVariable>(static_cast<std::uint32_t>(i + 1),
                                                           std::u16string(names[i].begin(), names[i].end()));
        variable->Decimals = 1;
        variable->SetValues({i + 1.5, 99.5});
        variable->Missing[0] = {StudyWriter::MISSING_DISCRETE, 99.5};
        variable->Label = Label(i);
        variable->Categories =
            StudyWriter::XmlBlock("<Categories><Category Value=\"" + Value(i) + "\" Label=\"Wert ü " +
                                  std::to_string(i + 1) + "\"/></Categories>");
        variable->StartColumn = static_cast<std::uint32_t>(1 + 5 * i);
        variable->Width = 5;
        dataset.Add(variable);
    }
    StudyWriter::Write(study, path);
}

// The first word of each line of Text, in lower case.
std::vector<std::string> FirstWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        words.push_back(Lower(word));
    }
    return words;
}

// Exports the study of First and Eleventh as a command file, checks its
// lines, and has PSPP read it whole. Command is the name of the two that
// starts a command, Ordinary the other.
void CheckNames(const std::string& first, const std::string& eleventh, const std::string& command,
                const std::string& ordinary) {
    TTempFolder folder;
    const std::vector<std::string> names = Names(first, eleventh);
    WriteStudy(names, folder.Path("w.Dravono"));
    const TCommandRun run = RunTool(folder, "study-export", {"sps", folder.Path("w"), folder.Path("w.Dravono")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string sps = TTempFolder::Read(folder.Path("w.sps"));

    const std::vector<std::string> words = FirstWords(sps);
    EXPECT_EQ(std::count(words.begin(), words.end(), Lower(command)), 0) << sps;
    // The other name keeps its lines: as the eleventh, the second DATA LIST
    // line and its MISSING VALUES entry (a slash begins the other sections'
    // later entries); as the first, its DATA LIST line and the first entry of
    // every section.
    EXPECT_EQ(std::count(words.begin(), words.end(), Lower(ordinary)), ordinary == first ? 5 : 2) << sps;

    const std::string script = folder.Write(
        "run.sps", "INCLUDE FILE='" + folder.Path("w.sps") + "'.\nDISPLAY DICTIONARY.\nSAVE TRANSLATE /OUTFILE='" +
                       folder.Path("values.csv") + "' /TYPE=CSV /FIELDNAMES /REPLACE.\n");
    const TCommandRun pspp =
        RunPeer("pspp -O format=csv -o " + ShellQuoted(folder.Path("out.csv")) + " " + ShellQuoted(script));
    ASSERT_EQ(pspp.ExitCode, 0) << sps << pspp.Out;
    const std::string out = TTempFolder::Read(folder.Path("out.csv"));
    EXPECT_EQ(out.find("error"), std::string::npos) << sps << out;
    EXPECT_EQ(out.find("warning"), std::string::npos) << sps << out;
    std::string header, labelled, missing;
    for (std::size_t i = 0; i < Variables; ++i) {
        // Name, position, label, level, role, width, alignment, print and write formats, missing values.
        const std::string row =
            "\n" + names[i] + "," + std::to_string(i + 1) + "," + Label(i) + ",Scale,Input,8,Right,F5.1,F5.1,99.5\n";
        EXPECT_NE(out.find(row), std::string::npos) << row << out;
        const std::string valueLabel = "\n" + Label(i) + "," + Value(i) + ",Wert ü " + std::to_string(i + 1) + "\n";
        EXPECT_NE(out.find(valueLabel), std::string::npos) << valueLabel << out;
        header += (i ? "," : "") + names[i];
        labelled += (i ? "," : "") + Value(i);
        missing += i ? ",99.5" : "99.5";
    }
    EXPECT_EQ(TTempFolder::Read(folder.Path("values.csv")), header + "\n" + labelled + "\n" + missing + "\n");
}

TEST(CommandWordNames, PsppReadsEveryVariableWholeAndNoNameStartsACommand) {
    for (const auto& pair : NamePairs) {
        {
            SCOPED_TRACE(std::string(pair.Command) + " first, " + pair.Ordinary + " eleventh");
            CheckNames(pair.Command, pair.Ordinary, pair.Command, pair.Ordinary);
        }
        SCOPED_TRACE(std::string(pair.Ordinary) + " first, " + pair.Command + " eleventh");
        CheckNames(pair.Ordinary, pair.Command, pair.Command, pair.Ordinary);
    }
}

} // namespace
