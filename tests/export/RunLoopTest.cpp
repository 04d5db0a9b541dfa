// The run loop of the export base: the order of the writer's calls, result
// codes, variable and case selection, and the values as writers receive them.
#include "ExportFixture.h"

#include "export/Export.h"
#include "foundation/StopRequest.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/Categories.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

using namespace KVTstatExport;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Two cases of a numeric, a fixed-string, a dynamic-string and a date variable.
struct TMixedDataset : TDatasetFile {
    // Both cases get a value for the first three variables; the date variable gets one only in
    // case 1, so case 2 logs "D 4 " with nothing after it.
    TMixedDataset() : TDatasetFile(2, {NumVar("num"), FixedVar("fix", 4), TextVar("dyn"), DateVar("day")}) {
        // The second case's number is system missing, which the writer receives as "N 1 sysmis
        // missing" rather than as a figure.
        Dataset->GetNumericVariable(0)->SetValues({1.5, KVTstat::SysMissValue});
        Dataset->GetFixedStringVariable(1)->SetValues({"ab", "cd"});
        // The second case's dynamic string is empty and arrives as '' rather than being dropped.
        Dataset->GetDynamicStringVariable(2)->SetValues({"x\xC3\xA9", ""});
        Dataset->GetDateVariable(3)->SetValue(0, MakeDate(2001, 2, 3));
    }
};

// The calls every run makes, in this order, before its first case; tests that reach the data put
// them in front of their expected lines through WithPrologue.
const std::vector<std::string> Prologue = {"Reset",       "PrepareVarDescs", "OpenOutput",
                                           "FixVarNames", "WriteHeader",     "AfterHeader"};

// Takes the expected case lines by value and returns them with the prologue inserted at the front,
// giving the whole log a successful run should leave.
std::vector<std::string> WithPrologue(std::vector<std::string> lines) {
    lines.insert(lines.begin(), Prologue.begin(), Prologue.end());
    return lines;
}

} // namespace

TEST(RunLoop, CallsTheWriterInFileOrderWithTheCurrentDescription) {
    TMixedDataset data;
    TRecordingWriter writer(*data);
    EXPECT_EQ(writer.Run(), 0);
    // The dynamic string arrives in UTF-8, as the dataset keeps it.
    EXPECT_THAT(writer.Log,
                ElementsAreArray(WithPrologue({"BeginCase 1", "N 1 1.5", "F 2 'ab'", "S 3 'x\xC3\xA9'",
                                               "D 4 2001-02-03", "EndCase", "BeginCase 2", "N 1 sysmis missing",
                                               "F 2 'cd'", "S 3 ''", "D 4 ", "EndCase", "AfterData", "CloseOutput"})));
    // With no variable or case selection given, both cases and all four variables count as
    // selected.
    EXPECT_EQ(writer.SelectedCaseCount(), 2);
    EXPECT_EQ(writer.SelectedVarCount(), 4);
}

TEST(RunLoop, NumericCasesComeFirstInACaseAndTheOtherValuesFollowInFileOrder) {
    TDatasetFile data(2, {NumVar("a"), FixedVar("fix", 4), NumVar("b")});
    // A NaN reaches the writer as system missing, as the NaN test further down also checks.
    data->GetNumericVariable(0)->SetValues({1.5, std::numeric_limits<double>::quiet_NaN()});
    data->GetFixedStringVariable(1)->SetValues({"ab", "cd"});
    // Variable 3 is numeric, so with NumericCases its values come before the fixed string at
    // position 2.
    data->GetNumericVariable(2)->SetValues({KVTstat::SysMissValue, -3});
    TRecordingWriter writer(*data);
    writer.NumericCases = true;
    EXPECT_EQ(writer.Run(), 0);
    // The base's WriteNumericCase hands each number to WriteNumeric; which description is current then is left open.
    std::vector<std::string> log;
    // Each line is copied so that erasing the marker leaves writer.Log untouched; 14 is the length
    // of " (not current)".
    for (std::string line : writer.Log) {
        const auto mark = line.find(" (not current)");
        log.push_back(mark == std::string::npos ? line : line.erase(mark, 14));
    }
    EXPECT_THAT(log, ElementsAreArray(WithPrologue({"BeginCase 1", "N 1 1.5", "N 3 sysmis missing", "F 2 'ab'",
                                                    "EndCase", "BeginCase 2", "N 1 sysmis missing", "N 3 -3",
                                                    "F 2 'cd'", "EndCase", "AfterData", "CloseOutput"})));
}

// A dataset too wide for a batch of numbers has its values read as the file
// stores them, every storage type among its columns; reopened read-only, its
// numeric variables' handles go before the first case, and the values, the
// text column between them included, arrive just the same.
TEST(RunLoop, WideDatasetsGetEveryStoredValueWithOrWithoutTheirHandles) {
    // 300 numeric columns, plus one text column inserted below.
    constexpr int Columns = 300;
    struct TRange {
        int Min, Max;
    };
    // UINT4, UINT8, UINT16, INT32 and, without a range, FLOAT64.
    const TRange ranges[] = {{0, 9}, {-100, 100}, {0, 60000}, {-70000, 70000}, {0, 0}};
    KVTstat::TNewVarInfoList variables;
    std::vector<std::vector<double>> values;
    for (int c = 0; c < Columns; ++c) {
        // Column c takes ranges[c % 5]: column 7, for one, gets {-100, 100}.
        const TRange range = ranges[c % 5];
        KVTstat::TNewVarInfo info = NumVar("v" + std::to_string(c));
        // A Max of 0 marks the unranged row, whose variable stays a plain numeric one.
        if (range.Max != 0) {
            info.Kind = KVTstat::TNewVarInfo::IntegerNumeric;
            info.Min = range.Min;
            info.Max = range.Max;
        }
        variables.push_back(info);
        // The unranged columns get 1e300 and -0.5, so they hold values no integer storage could
        // take.
        const double high = range.Max != 0 ? range.Max : 1e300;
        const double low = range.Max != 0 ? range.Min : -0.5;
        // Case k of column c gets choices[(c + k) % 4]: column 5, ranged {0, 9}, gets 9, system
        // missing and 5.
        const double choices[] = {low, high, KVTstat::SysMissValue, static_cast<double>(c % 7)};
        values.push_back({choices[c % 4], choices[(c + 1) % 4], choices[(c + 2) % 4]});
    }
    // The text column goes in at index 150, shifting every numeric column from 150 on by one; that
    // shift is why the loop below uses c + 1 there.
    variables.insert(variables.begin() + Columns / 2, FixedVar("text", 2));
    TDatasetFile data(3, variables);
    for (int c = 0; c < Columns; ++c)
        data->GetNumericVariable(c < Columns / 2 ? c : c + 1)->SetValues(values[static_cast<std::size_t>(c)]);
    // One two-letter text per case: "ab", "cd", "ef".
    data->GetFixedStringVariable(Columns / 2)->SetValues({"ab", "cd", "ef"});

    // With NumbersFirst, a case's numbers come before its text, as a writer
    // that takes them at once gets them.
    const auto expected = [&](bool numbersFirst) {
        std::vector<std::string> lines = Prologue;
        for (int k = 0; k < 3; ++k) {
            lines.push_back("BeginCase " + std::to_string(k + 1));
            // The text variable's 1-based number is 151, and its value in case k is built from 'a'
            // + 2k and 'b' + 2k.
            const std::string text =
                "F " + std::to_string(Columns / 2 + 1) + " '" + std::string{char('a' + 2 * k), char('b' + 2 * k)} + "'";
            for (int c = 0; c < Columns; ++c) {
                // n is the 1-based file position: column 149 is 150, while column 150 sits after
                // the text and is 152.
                const int n = c < Columns / 2 ? c + 1 : c + 2;
                // Without NumbersFirst, the text line goes in just before variable 152, which is
                // its own file position.
                if (n == Columns / 2 + 2 && !numbersFirst)
                    lines.push_back(text);
                const double value = values[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
                char number[64];
                // The expected lines assume the writer shows numbers as %g does, e.g. 1e300 as
                // "1e+300" and -0.5 as "-0.5".
                std::snprintf(number, sizeof number, "%g", value);
                lines.push_back("N " + std::to_string(n) + " " +
                                (value == KVTstat::SysMissValue ? "sysmis missing" : number));
            }
            if (numbersFirst)
                lines.push_back(text);
            lines.push_back("EndCase");
        }
        lines.push_back("AfterData");
        lines.push_back("CloseOutput");
        return lines;
    };

    TRecordingWriter writable(*data);
    ASSERT_EQ(writable.Run(), 0);
    EXPECT_EQ(writable.Log, expected(false));
    // The dataset is saved, and the writable one dropped, before the same file is opened again
    // read-only.
    ASSERT_TRUE(data->Save());
    data.Dataset.reset();
    KVTstat::TDataset reopened(data.Folder.Path("data.KVTstat"), true);
    TRecordingWriter readOnly(reopened);
    ASSERT_EQ(readOnly.Run(), 0);
    EXPECT_EQ(readOnly.Log, expected(false));
    // A third run over the reopened file takes each case's numbers at once, so its text must
    // follow all 300 numbers.
    TRecordingWriter casewise(reopened);
    casewise.NumericCases = true;
    ASSERT_EQ(casewise.Run(), 0);
    // The marker is stripped for the same reason as in the casewise test above.
    for (std::string& line : casewise.Log)
        if (const auto mark = line.find(" (not current)"); mark != std::string::npos)
            line.erase(mark, 14);
    EXPECT_EQ(casewise.Log, expected(true));
    // The handles built again after the export read what the file holds.
    EXPECT_EQ(reopened.GetNumericVariable(Columns)->GetValue(2), values[Columns - 1][2]);
}

TEST(RunLoop, DatasetsWithoutCasesOrVariablesStillFrameTheOutput) {
    // One column, and more than a batch holds as numbers.
    for (int columns : {1, 300}) {
        KVTstat::TNewVarInfoList variables;
        for (int c = 0; c < columns; ++c)
            variables.push_back(NumVar("a" + std::to_string(c)));
        // Without cases no BeginCase is logged, for one column as for 300.
        TDatasetFile noCases(0, variables);
        TRecordingWriter empty(*noCases);
        EXPECT_EQ(empty.Run(), 0);
        EXPECT_THAT(empty.Log, ElementsAreArray(WithPrologue({"AfterData", "CloseOutput"})));
    }

    // Without variables the two cases are still framed, each by a bare BeginCase and EndCase.
    TDatasetFile noVariables(2, {});
    TRecordingWriter bare(*noVariables);
    EXPECT_EQ(bare.Run(), 0);
    EXPECT_EQ(bare.DescCount(), 0u);
    EXPECT_THAT(bare.Log, ElementsAreArray(WithPrologue(
                              {"BeginCase 1", "EndCase", "BeginCase 2", "EndCase", "AfterData", "CloseOutput"})));
}

TEST(RunLoop, FirstNonzeroCodeStopsTheRunWithoutClosingTheOutput) {
    struct TCase {
        std::string failAt;
        std::string lastLine;
    };
    // A failure at "F 2 'ab'" hits the fixed string of case 1, so neither that case's EndCase nor
    // any later call is logged.
    for (const TCase& c : std::vector<TCase>{{"OpenOutput", "OpenOutput"},
                                             {"WriteHeader", "WriteHeader"},
                                             {"BeginCase 2", "BeginCase 2"},
                                             {"F 2 'ab'", "F 2 'ab'"},
                                             {"EndCase", "EndCase"},
                                             {"AfterData", "AfterData"},
                                             {"CloseOutput", "CloseOutput"}}) {
        TMixedDataset data;
        TRecordingWriter writer(*data);
        // Run returns the writer's own code, 7 here, unchanged.
        writer.FailAt = c.failAt;
        writer.FailCode = 7;
        EXPECT_EQ(writer.Run(), 7) << c.failAt;
        EXPECT_EQ(writer.Log.back(), c.lastLine) << c.failAt;
        // The failing line is the first of its kind: nothing runs after it.
        EXPECT_EQ(std::count(writer.Log.begin(), writer.Log.end(), "CloseOutput"), c.failAt == "CloseOutput" ? 1 : 0);
    }
}

TEST(RunLoop, AnIncompleteExportLeavesNoFileBehind) {
    // An empty failAt is the run without a failure, the only one whose file should remain.
    for (const std::string failAt : {"", "WriteHeader", "CloseOutput"}) {
        TMixedDataset data;
        const std::string target = data.Folder.Path("out.dat");
        {
            // The fifth argument names the output file that CreateTarget has the writer make.
            TRecordingWriter writer(*data, "", "", nullptr, target);
            writer.CreateTarget = true;
            writer.FailAt = failAt;
            writer.FailCode = 3;
            EXPECT_EQ(writer.Run(), failAt.empty() ? 0 : 3);
            // Completed holds only for a run that returned 0.
            EXPECT_EQ(writer.Completed(), failAt.empty());
        }
        // Checked after the writer's scope has ended: even a failure at CloseOutput, the last
        // call, leaves no file.
        EXPECT_EQ(std::filesystem::exists(target), failAt.empty()) << failAt;
    }
}

TEST(RunLoop, WrongDatasetTypeAnswers30BeforeAnyOutput) {
    TDatasetFile data(1, {NumVar("a")}, 4);
    TRecordingWriter writer(*data);
    // Code 30 comes back with only Reset logged, before any output is opened.
    EXPECT_EQ(writer.Run(), 30);
    EXPECT_THAT(writer.Log, ElementsAre("Reset"));
}

TEST(RunLoop, WriterDestroyedWithoutRunExportsOnceFromItsDestructor) {
    TMixedDataset data;
    std::vector<std::string> log;
    { TRecordingWriter writer(*data, "", "", &log); }
    EXPECT_EQ(std::count(log.begin(), log.end(), "CloseOutput"), 1);

    log.clear();
    {
        TRecordingWriter writer(*data, "", "", &log);
        // After an explicit Run, the destructor does not run the export again: Reset is logged
        // once.
        writer.Run();
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "Reset"), 1);

    // An exception of a run from the destructor does not escape it.
    log.clear();
    // The third argument is an uncompiled case selection, which makes Run throw, as the
    // CaseSelection test shows; the destructor must contain that.
    EXPECT_NO_THROW({ TRecordingWriter writer(*data, "", "anything", &log); });

    // No run on the way out of a failure, nor once a stop was requested.
    log.clear();
    // The writer is destroyed while the exception unwinds, and no export may start then.
    try {
        TRecordingWriter writer(*data, "", "", &log);
        throw std::runtime_error("the staging failed");
    } catch (const std::runtime_error&) {
    }
    // The stop request is shared state, so it is cleared again before any later test runs.
    Shell::RequestStop();
    EXPECT_NO_THROW({ TRecordingWriter writer(*data, "", "", &log); });
    Shell::ClearStopRequest();
    EXPECT_TRUE(log.empty());
}

TEST(RunLoop, NanAndInfiniteValuesArriveAsSystemMissing) {
    TDatasetFile data(3, {NumVar("a")});
    data->GetNumericVariable(0)->SetValues(
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -2});
    TRecordingWriter writer(*data);
    ASSERT_EQ(writer.Run(), 0);
    EXPECT_THAT(writer.Log, ::testing::IsSupersetOf({"N 1 sysmis missing", "N 1 -2"}));
    // The NaN and the infinity both arrive as system missing, giving two such lines.
    EXPECT_EQ(std::count(writer.Log.begin(), writer.Log.end(), "N 1 sysmis missing"), 2);
    // Only the -2 enters the variable's minimum and maximum; the missing values do not.
    EXPECT_EQ(writer.Min(1), -2);
    EXPECT_EQ(writer.Max(1), -2);
}

TEST(RunLoop, DynamicStringsAreCutToTheirWidthAndFixedStringsPassUnchanged) {
    TDatasetFile data(1, {FixedVar("fix", 12), TextVar("dyn")});
    // Both variables are given width 3, but only the dynamic string is cut: the fixed one keeps
    // all 12 characters.
    data->GetVariable(0)->SetWidth(3);
    data->GetVariable(1)->SetWidth(3);
    data->GetFixedStringVariable(0)->SetValues({"abcdefghijkl"});
    data->GetDynamicStringVariable(1)->SetValues({"abcdef"});
    TRecordingWriter writer(*data);
    ASSERT_EQ(writer.Run(), 0);
    EXPECT_THAT(writer.Log, ::testing::IsSupersetOf({"F 1 'abcdefghijkl'", "S 2 'abc'"}));
}

TEST(RunLoop, RecodedStringsArriveAsCodesInByteOrder) {
    TDatasetFile data(4, {FixedVar("fix", 4), TextVar("dyn"), NumVar("num")});
    data->GetFixedStringVariable(0)->SetValues({"b", "B", "  ", "b"});
    data->GetDynamicStringVariable(1)->SetValues({"ab", "a", "a ", ""});
    data->GetNumericVariable(2)->SetValues({1, 2, 3, 4});
    TRecordingWriter writer(*data);
    writer.RecodeStrings = true;
    ASSERT_EQ(writer.Run(), 0);
    std::vector<std::string> values;
    for (const std::string& line : writer.Log)
        if (line.rfind("N ", 0) == 0)
            values.push_back(line);
    // The codes follow byte order, so "B" is 1 and "b" is 2; a blank fixed value and an empty
    // dynamic one become system missing, while "a" and "a " share code 1.
    EXPECT_THAT(values, ElementsAre("N 1 2", "N 2 2", "N 3 1", "N 1 1", "N 2 1", "N 3 2", "N 1 sysmis missing", "N 2 1",
                                    "N 3 3", "N 1 2", "N 2 sysmis missing", "N 3 4"));
    // Every description the header received must be marked Recoded.
    for (const VarDesc& desc : writer.HeaderDescs)
        EXPECT_TRUE(desc.Recoded) << desc.Name;
}

TEST(RunLoop, CaseTextsReachTheWriterWithEveryCase) {
    TDatasetFile data(2, {NumVar("a")});
    TRecordingWriter writer(*data);
    writer.WriteCaseTexts = true;
    ASSERT_EQ(writer.Run(), 0);
    // A new dataset has no case texts; each case starts with an empty list.
    ASSERT_EQ(writer.CaseTextsSeen.size(), 2u);
    EXPECT_TRUE(writer.CaseTextsSeen[0].empty());
    // The line right after "BeginCase 1" is the case text, so it comes first in a case.
    EXPECT_EQ(writer.Log[Prologue.size() + 1], "WriteCaseText");
}

TEST(RunLoop, TextSizesSumLongStringAndDateValuesOfSelectedVariables) {
    TDatasetFile data(2, {TextVar("dyn"), DateVar("day"), FixedVar("fix", 4), NumVar("n")});
    data->GetDynamicStringVariable(0)->SetValues({"abc", std::string(300, 'x')});
    data->GetDateVariable(1)->SetValue(0, MakeDate(2001, 2, 3));
    TRecordingWriter writer(*data);
    writer.SumTextSizes = true;
    ASSERT_EQ(writer.Run(), 0);
    // One length byte per value; a long text is stored as at most 255 bytes.
    EXPECT_EQ(writer.HeaderDescs[0].TextSize, 4 + 256);
    // The date takes 10 bytes plus 1, and the second case's missing date takes its length byte
    // alone: 11 + 1.
    EXPECT_EQ(writer.HeaderDescs[1].TextSize, 11 + 1);
    // A fixed string adds nothing to TextSize.
    EXPECT_EQ(writer.HeaderDescs[2].TextSize, 0);
}

TEST(VariableSelection, SelectsNamesAndRangesOrRefusesTheText) {
    struct TCase {
        std::string text;
        std::vector<std::string> selected; // empty: refused
        int code;
        std::string message;
    };
    // Ranges can run in either direction, and names are trimmed and matched without case; pieces
    // are split on ", ", so "b,c" and "a,b" stay whole and match no name.
    const std::vector<TCase> cases = {
        {"a, c-e", {"a", "c", "d", "e"}, 0, ""},
        {"e-c", {"c", "d", "e"}, 0, ""},
        {" B ,  D", {"b", "d"}, 0, ""},
        {"a, b,c", {}, 104, "Unknown variable name in variable selection syntax"},
        {"a,b", {}, 104, "Unknown variable name in variable selection syntax"},
        {"a-b-c", {}, 104, "Invalid syntax in variable selection"},
        {"a, x", {}, 104, "Unknown variable name in variable selection syntax"},
        {"   ", {}, 1, "Empty variable selection"},
    };
    TDatasetFile data(1, {NumVar("a"), NumVar("b"), NumVar("c"), NumVar("d"), NumVar("e")});
    for (const TCase& c : cases) {
        // Refused texts throw from the constructor, and afterwards no export is left current.
        if (c.code != 0) {
            try {
                TRecordingWriter writer(*data, c.text);
                ADD_FAILURE() << "accepted: " << c.text;
            } catch (const ExcInfo& error) {
                EXPECT_EQ(error.GetCode(), c.code) << c.text;
                EXPECT_EQ(error.GetMessage(), c.message) << c.text;
            }
            EXPECT_EQ(EXPORT::CurrentExport(), nullptr);
            continue;
        }
        TRecordingWriter writer(*data, c.text);
        ASSERT_EQ(writer.Run(), 0) << c.text;
        std::vector<std::string> names;
        for (std::uint32_t n = 1; n <= writer.VarCount(); ++n)
            if (writer.IsVarSelected(static_cast<int>(n)))
                names.push_back(writer.Desc(n).Name);
        EXPECT_EQ(names, c.selected) << c.text;
        EXPECT_EQ(writer.SelectedVarCount(), static_cast<int>(c.selected.size()));
        // With one case, each selected numeric variable gives exactly one N line.
        EXPECT_EQ(std::count_if(writer.Log.begin(), writer.Log.end(),
                                [](const std::string& line) { return line.rfind("N ", 0) == 0; }),
                  static_cast<long>(c.selected.size()));
    }
}

TEST(VariableSelection, SplitKeepsEveryPieceAndResumesAfterTheSeparatorStart) {
    // Splitting resumes one character past where the separator starts, so " b" keeps its space; an
    // empty text gives one empty piece, and a trailing separator gives a final empty one.
    EXPECT_THAT(Split("a, b", ", "), ElementsAre("a", " b"));
    EXPECT_THAT(Split("", ", "), ElementsAre(""));
    EXPECT_THAT(Split("a-", "-"), ElementsAre("a", ""));
}

TEST(CaseSelection, AnyUncompiledSelectionStopsTheRunBeforeTheOutputOpens) {
    TMixedDataset data;
    // A case selection given as text but never compiled makes Run throw code 2 after Reset and
    // before OpenOutput.
    TRecordingWriter writer(*data, "", "num = 1");
    try {
        writer.Run();
        ADD_FAILURE() << "ran";
    } catch (const ExcInfo& error) {
        EXPECT_EQ(error.GetCode(), 2);
        EXPECT_EQ(error.GetMessage(), "Case selection not intialized for validation");
    }
    EXPECT_THAT(writer.Log, ElementsAre("Reset"));
}

namespace {

// Builds one test of Op 1 against Low, joined to what comes before it by Link; a case holding the
// system missing value is not matched.
CaseSelect::Relation Equals(int link, const std::string& name, double value) {
    CaseSelect::Relation relation;
    relation.Link = link;
    relation.Test.VarName = name;
    relation.Test.MissingValue = KVTstat::SysMissValue;
    CaseSelect::simpleRel test;
    test.Op = 1;
    test.Low = value;
    relation.Test.Tests.push_back(test);
    return relation;
}

} // namespace

TEST(CaseSelection, CompiledRelationsCombineLeftToRightAndSkipMissingValues) {
    TDatasetFile data(5, {NumVar("x"), NumVar("y"), FixedVar("s", 3)});
    // Only case 2 (x = 2, y = 3) passes: case 1 fails on y, case 3 on y, case 4 on x, and case 5's
    // x is missing.
    data->GetNumericVariable(0)->SetValues({1, 2, 2, 3, KVTstat::SysMissValue});
    data->GetNumericVariable(1)->SetValues({0, 3, 0, 3, 3});
    data->GetFixedStringVariable(2)->SetValues({"Abc", "abd", "x", "y", "z"});
    TRecordingWriter writer(*data);
    // (x = 1) OR (x = 2) AND (y = 3) is ((x = 1) OR (x = 2)) AND (y = 3).
    CaseSelect::Expression expression;
    expression.Relations.push_back(Equals(1, "x", 1));
    expression.Relations.push_back(Equals(3, "x", 2));
    // The name "Y" still finds variable "y", or case 2 could not pass.
    expression.Relations.push_back(Equals(2, "Y", 3));
    writer.SelectCases(std::move(expression));
    ASSERT_EQ(writer.Run(), 0);
    EXPECT_EQ(writer.SelectedCaseCount(), 1);
    EXPECT_EQ(std::count(writer.Log.begin(), writer.Log.end(), "BeginCase 2"), 1);
    EXPECT_EQ(std::count_if(writer.Log.begin(), writer.Log.end(),
                            [](const std::string& line) { return line.rfind("BeginCase", 0) == 0; }),
              1);
}

TEST(CaseSelection, TestsCompareNumbersAndTextsByOperator) {
    struct TCase {
        int op;
        bool range;
        bool accepts2;
        bool acceptsB; // the text "B" against LowText "b" (and HighText "c")
    };
    // With Low 1, High 2, the value 2 and the text "B", the rows read as =, <>, <, <=, >, >=, with
    // texts compared without case; op 7 and ranges 2 and 3 accept neither.
    for (const TCase& c : std::vector<TCase>{{1, false, false, true},
                                             {2, false, true, false},
                                             {3, false, false, false},
                                             {4, false, false, true},
                                             {5, false, true, false},
                                             {6, false, true, true},
                                             {7, false, false, false},
                                             {1, true, true, true},
                                             {2, true, false, false},
                                             {3, true, false, false}}) {
        CaseSelect::simpleRel test;
        test.Op = c.op;
        test.IsRange = c.range;
        test.Low = 1;
        test.High = 2;
        test.LowText = "b";
        test.HighText = "c";
        EXPECT_EQ(test.Accepts(2.0), c.accepts2) << c.op << " range " << c.range;
        EXPECT_EQ(test.Accepts(std::string("B")), c.acceptsB) << c.op << " range " << c.range;
    }
}

// Numeric values are read in batches of cases: with cases skipped by the
// selection, every case passed still gets its own values, across batches.
TEST(CaseSelection, SelectedCasesGetTheirOwnValuesAcrossReadBatches) {
    // Taking y = 1 keeps i = 1, 4, ..., 9997, which is 3333 cases, Cases / 3 in integer division.
    constexpr int Cases = 10000;
    TDatasetFile data(Cases, {NumVar("x"), NumVar("y")});
    std::vector<double> x(Cases), y(Cases);
    for (int i = 0; i < Cases; ++i) {
        x[static_cast<std::size_t>(i)] = i;
        y[static_cast<std::size_t>(i)] = i % 3;
    }
    data->GetNumericVariable(0)->SetValues(x);
    data->GetNumericVariable(1)->SetValues(y);
    TRecordingWriter writer(*data);
    CaseSelect::Expression expression;
    expression.Relations.push_back(Equals(1, "y", 1));
    writer.SelectCases(std::move(expression));
    ASSERT_EQ(writer.Run(), 0);
    ASSERT_EQ(writer.SelectedCaseCount(), Cases / 3);
    int passed = 0;
    // The bound leaves room for the two value lines read after each BeginCase.
    for (std::size_t line = 0; line + 2 < writer.Log.size(); ++line) {
        if (writer.Log[line].rfind("BeginCase ", 0) != 0)
            continue;
        // substr(10) skips "BeginCase " and leaves the 1-based case number, so "BeginCase 5" must
        // be followed by "N 1 4".
        const int number = std::stoi(writer.Log[line].substr(10));
        ASSERT_EQ(writer.Log[line + 1], "N 1 " + std::to_string(number - 1));
        ASSERT_EQ(writer.Log[line + 2], "N 2 1");
        ++passed;
    }
    EXPECT_EQ(passed, Cases / 3);
}
