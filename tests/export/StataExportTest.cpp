// The Stata writers: the file core of releases 108, 110 and 113, and the
// Stata 8 and Stata 7 exports, read back by haven, foreign, pandas and ReadStat.
#include "export/stata/StataExport.h"
#include "ExportFixture.h"
#include "StataPeers.h"
#include "export/stata/Stata7Export.h"
#include "export/stata/StataDataset.h"
#include "kvtstat/variables/Categories.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using KVTstat::TMissing;

// Splits a peer's output at each newline and drops the newline itself; a final newline adds no
// empty entry, so a dump of two variables gives exactly two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Lists the names of files and folders directly inside the folder, sorted so that the comparison
// does not depend on the order the directory yields them.
std::vector<std::string> FilesIn(const TTempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void AddCategory(KVTstat::TNumericVariable* variable, double value, const std::string& label) {
    variable->GetCategories().Add(KVTstat::TCategory(value, TUnicode(label)));
}

// Runs a Stata writer of either kind over the dataset; its result code.
// The code of the run; a failure must come with the writer's own words.
template <class TWriter>
int RunWriter(KVTstat::TDataset& dataset, const std::string& target, int version) {
    TWriter writer(target, &dataset, version, 8, "", "");
    const int code = writer.Run();
    if (code != 0) {
        // rfind from position 0 can only match at the start, so this checks that the message
        // begins with the phrase rather than merely contains it.
        EXPECT_EQ(writer.ResultText(code).rfind("The Stata file", 0), 0u) << writer.ResultText(code);
    }
    return code;
}

TEST(StataFile, DayNumbersCountFrom1January1960) {
    // Worked cases: 1 March 1960 is 31 + 29 = 60 because 1960 is a leap year. 1 March 1961 adds
    // the 366 days of 1960 to the 59 of January and February 1961, giving 425. Days before the
    // start count negative.
    const struct {
        int Day, Month, Year, Days;
    } cases[] = {{1, 1, 1960, 0},   {2, 1, 1960, 1},      {1, 3, 1960, 60},      {31, 12, 1959, -1},
                 {1, 3, 1961, 425}, {29, 2, 2000, 14669}, {1, 1, 1601, -131121}, {31, 12, 9999, 2936549}};
    // The streamed day.month.year names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(Stata::StataDate(c.Day, c.Month, c.Year), c.Days) << c.Day << "." << c.Month << "." << c.Year;
}

TEST(StataFile, AFileThatCannotBeCreatedRefusesEveryCallAndWritesNothing) {
    TTempFolder folder;
    const std::string name = folder.Path("no/such/folder/out.dta");
    // The missing folder keeps the file from being created. The second argument is the variable
    // count, as the next test shows when it refuses index 3.
    Stata::StataDataset file(name, 2);
    EXPECT_FALSE(file.IsWriting());
    // Once creation has failed, each kind of call returns its own non-zero code instead of doing
    // anything.
    EXPECT_EQ(file.SetVariable(1, 251, "a", "%8.0f", ""), 14);
    EXPECT_EQ(file.SetCaseCount(3), 4);
    EXPECT_EQ(file.AddValueLabel(1, "a", {1}, {"one"}), 4);
    EXPECT_EQ(file.NextCase(), 16);
    EXPECT_EQ(file.Close(), 1) << "a file never created is a failure, not an empty success";
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(StataFile, EachReleaseCutsNamesAndLabelTextsAndNamesItsTables) {
    struct TCase {
        int Release; // 113, or the Stata 7 file's argument
        std::size_t NameLength;
        std::size_t LabelLength;
    };
    // Release 113 keeps 32-character names and 244-character labels; the Stata 7 file keeps
    // 80-character labels, with 32-character names for argument 7 and 8-character names for
    // argument 6.
    for (const TCase& c : {TCase{113, 32, 244}, TCase{7, 32, 80}, TCase{6, 8, 80}}) {
        TTempFolder folder;
        const std::string name = folder.Path("out.dta");
        {
            // The Stata 7 dataset converts to the base pointer, so every release is driven through
            // the same calls.
            std::unique_ptr<Stata::StataDataset> file =
                c.Release == 113 ? std::make_unique<Stata::StataDataset>(name, 2)
                                 : std::make_unique<Stata7::StataDataset>(name, 2, c.Release);
            const Stata::TStataRelease& release = file->Release();
            // The case count can be set only once; the second call is refused with its own code.
            ASSERT_EQ(file->SetCaseCount(0), 0);
            EXPECT_EQ(file->SetCaseCount(0), 20);
            // Index 3 lies beyond the two variables the file was sized for.
            EXPECT_EQ(file->SetVariable(3, release.NumericType('b'), "x", "", ""), 14);
            // The 40-character name is stored cut to the release's name width; haven reads back
            // exactly NameLength 'n's.
            EXPECT_EQ(file->SetVariable(1, release.NumericType('l'), std::string(40, 'n').c_str(), "%8.0f", "L"), 0);
            EXPECT_EQ(file->SetVariable(2, release.NumericType('b'), "b", "%8.0f", ""), 0);
            // The 300-character label is cut to the release's label width, so its text reads back
            // as 244 or 80 'y's.
            EXPECT_EQ(file->AddValueLabel(1, "lab", {-9, 1}, {"no answer", std::string(300, 'y')}), 0);
            // "LAB" differs from "lab" only in case, so it counts as a duplicate table and is
            // refused.
            EXPECT_EQ(file->AddValueLabel(2, "LAB", {1}, {"one"}), 12);
            // An empty table name is accepted, and haven still reads variable b with its one
            // label.
            EXPECT_EQ(file->AddValueLabel(2, "", {1}, {"one"}), 0);
            // With a case count of zero, even the first case is beyond the count.
            EXPECT_EQ(file->NextCase(), 15) << "no case beyond the count";
            EXPECT_EQ(file->Close(), 0);
        }
        TCommandRun run = HavenDump(folder, name);
        ASSERT_EQ(run.ExitCode, 0) << run.Out;
        // Zero cases leave the values field after the last bar empty.
        EXPECT_EQ(Lines(run.Out),
                  (std::vector<std::string>{std::string(c.NameLength, 'n') +
                                                "|%8.0f|L|-9=no answer;1=" + std::string(c.LabelLength, 'y') + "|",
                                            "b|%8.0f||1=one|"}))
            << c.Release;
        run = RunShell("readstat " + ShellQuoted(name));
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        // Release 113 reports format 113; the Stata 7 file reports 110 for argument 7 and 108 for
        // argument 6.
        EXPECT_NE(run.Out.find("Format version: " + std::to_string(c.Release == 113 ? 113
                                                                   : c.Release == 7 ? 110
                                                                                    : 108)),
                  std::string::npos)
            << run.Out;
    }
}

TEST(StataFile, ManyTablesEachFoundByItsNameWithoutRegardToCaseWithinTheNameWidth) {
    constexpr std::uint32_t Count = 1500;
    // Table names are five-digit and zero-padded, t00001 to t01500, so they all fit inside even
    // the 8-character width.
    const auto table = [](std::uint32_t i) {
        char name[16];
        std::snprintf(name, sizeof name, "t%05u", i);
        return std::string(name);
    };
    for (const int version : {113, 7, 6}) {
        SCOPED_TRACE(version);
        TTempFolder folder;
        const std::string name = folder.Path("out.dta");
        {
            std::unique_ptr<Stata::StataDataset> file =
                version == 113 ? std::make_unique<Stata::StataDataset>(name, Count)
                               : std::make_unique<Stata7::StataDataset>(name, Count, version);
            // Asks the release for the code of its 'b' numeric type, since the same letter maps to
            // a different code in each release.
            const std::uint8_t byte = file->Release().NumericType('b');
            const std::size_t width = file->NameLength();
            ASSERT_EQ(file->SetCaseCount(0), 0);
            for (std::uint32_t i = 1; i <= Count; ++i) {
                ASSERT_EQ(file->SetVariable(i, byte, ("v" + std::to_string(i)).c_str(), "%8.0f", ""), 0);
                // i % 100 gives each table one value from 0 to 99; the non-ASCII text checks that
                // label bytes survive the round trip.
                ASSERT_EQ(file->AddValueLabel(i, table(i), {int(i % 100)}, {"Grüße " + std::to_string(i)}), 0);
            }
            // Names meet when they differ only in case or beyond the width a name has in the file.
            EXPECT_EQ(file->AddLabelTable("T00007", {1}, {"one"}), 12);
            // The table name is checked against all tables, not only the variable's own, so
            // t01500's name is refused for variable 7.
            EXPECT_EQ(file->AddValueLabel(7, "T01500", {1}, {"one"}), 12);
            // One character longer than the width, so only the leading w's take part in the
            // comparison.
            EXPECT_EQ(file->AddLabelTable(std::string(width, 'w') + "1", {1}, {"one"}), 0);
            // Cut to the width, this name is the same run of letters as the one above apart from
            // case, e.g. 32 W's against 32 w's at width 32, so it is refused.
            EXPECT_EQ(file->AddLabelTable(std::string(width, 'W') + "2", {1}, {"one"}), 12);
            // At exactly the width, the final '2' is kept and makes this name differ from the
            // earlier one.
            EXPECT_EQ(file->AddLabelTable(std::string(width - 1, 'W') + "2", {1}, {"one"}), 0);
            EXPECT_EQ(file->Close(), 0);
        }
        // Each variable reads back with its own table.
        std::vector<std::string> expected;
        for (std::uint32_t i = 1; i <= Count; ++i)
            expected.push_back("v" + std::to_string(i) + "|%8.0f||" + std::to_string(i % 100) + "=Grüße " +
                               std::to_string(i) + "|");
        TCommandRun run = HavenDump(folder, name);
        ASSERT_EQ(run.ExitCode, 0) << run.Out;
        EXPECT_EQ(Lines(run.Out), expected);
        // Only the exit code is checked: ReadStat must be able to parse a file with this many
        // tables.
        run = ReadStatCsv(name);
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
    }
}

TEST(StataExport, StorageTypesFollowTheValuesAndLabelsAndNeverCutFractions) {
    struct TVar {
        std::string Name;
        std::vector<double> Values;
        int Decimals;      // -1: not set
        double Label;      // a category value, or SysMissValue for none
        std::string Type8; // foreign's type code of release 113
        std::string Type7; // and of release 110
    };
    const double none = KVTstat::SysMissValue;
    // Each row gives the values and the storage type foreign reports in each release. 101 moves to
    // a wider type than 1 to 5 only in release 113; 126 leaves the smallest type of release 110
    // while 125 stays in it. Set decimals, fractions, a fractional label and 3e9 all get the
    // widest code in both releases. The all-missing variable stays in the smallest type only in
    // release 113.
    const std::vector<TVar> vars = {
        {"small", {1, 2, 3, 4, 5}, 0, none, "251", "98"},
        {"hundred1", {1, 101}, 0, none, "252", "98"},
        {"edge125", {-128, 125}, 0, none, "252", "98"},
        {"edge126", {1, 126}, 0, none, "252", "105"},
        {"large", {-40000, 1}, 0, none, "253", "108"},
        {"huge", {3000000000.0}, 0, none, "255", "100"},
        {"decimals", {1, 2}, 2, none, "255", "100"},
        {"halflab", {1, 2}, 0, 1.5, "255", "100"},
        {"empty", {}, 0, none, "251", "100"},
        {"fraction", {1.5, 2}, 0, none, "255", "100"},
    };
    for (bool stata8 : {true, false}) {
        KVTstat::TNewVarInfoList infos;
        for (const TVar& var : vars)
            infos.push_back(NumVar(var.Name));
        TDatasetFile data(5, infos);
        for (std::size_t i = 0; i < vars.size(); ++i) {
            KVTstat::TNumericVariable* variable = data->GetNumericVariable(static_cast<int>(i));
            std::vector<double> values = vars[i].Values;
            // Shorter rows are padded to the five cases with the system missing value, so "empty"
            // is missing in every case.
            values.resize(5, KVTstat::SysMissValue);
            variable->SetValues(values);
            variable->SetDecimals(vars[i].Decimals);
            // Only halflab gets a category, and its value 1.5 alone forces a fractional type even
            // though its data are whole numbers.
            if (vars[i].Label != none)
                AddCategory(variable, vars[i].Label, "half");
        }
        const std::string target = data.Folder.Path("out.dta");
        ASSERT_EQ(stata8 ? RunWriter<KVTstatExport::EXPORT_STATA>(*data, target, 8)
                         : RunWriter<KVTstatExport::EXPORT_STATA7>(*data, target, 7),
                  0);
        TCommandRun run = ForeignDump(data.Folder, target);
        ASSERT_EQ(run.ExitCode, 0) << run.Out;
        std::vector<std::string> lines = Lines(run.Out);
        // foreign prints a release line and a types line, then one line per variable.
        ASSERT_EQ(lines.size(), vars.size() + 2) << run.Out;
        // The trailing space comes from cat's separator before the newline.
        EXPECT_EQ(lines[0], stata8 ? "release 8 " : "release 7 ");
        std::string types;
        for (const TVar& var : vars)
            types += var.Name + ":" + (stata8 ? var.Type8 : var.Type7) + " ";
        EXPECT_EQ(lines[1], types);
        // Value lines start at index 2, so variable i is lines[i + 2]: huge, the sixth variable,
        // is at 7, and its value is stored without loss.
        EXPECT_EQ(lines[7], "huge|3e+09,.,.,.,.");
        EXPECT_EQ(lines[11], "fraction|1.5,2,.,.,.");
        EXPECT_EQ(lines[4], "edge125|-128,125,.,.,.");
    }
}

// A question with the missing range 97 to 98 (both labelled) and the missing
// value 99, a -1 that is a labelled valid answer, and a variable whose
// missing range has no labelled category.
void FillMissingValuesData(TDatasetFile& data) {
    KVTstat::TNumericVariable* q = data->GetNumericVariable(0);
    q->SetLabel("Question");
    // 96, just below the missing range, stays a valid value, while -1 is valid and labelled.
    q->SetValues({1, 99, 97, 98, -1, 96});
    q->SetDecimals(0);
    // The range is given by its two ends in slots 0 and 1, and the discrete 99 goes in slot 2.
    q->SetMissing(0, TMissing(KVTstat::INTERVAL, 97));
    q->SetMissing(1, TMissing(KVTstat::INTERVAL, 98));
    q->SetMissing(2, TMissing(KVTstat::DISCRETE, 99));
    AddCategory(q, 1, "Yes");
    AddCategory(q, -1, "Don't know");
    AddCategory(q, 97, "Not asked");
    AddCategory(q, 98, "Refused to say");
    AddCategory(q, 99, "Refused");
    KVTstat::TNumericVariable* r = data->GetNumericVariable(1);
    // 950 falls at or above 900 and is missing, but no category labels it.
    r->SetValues({1, 950, 2, 3, 4, 5});
    r->SetDecimals(0);
    r->SetMissing(0, TMissing(KVTstat::GREATER_EQUAL, 900));
}

TEST(StataExport, UserMissingValuesBecomeLetteredMissingValuesListedInTheReport) {
    TDatasetFile data(6, {NumVar("q"), NumVar("r")});
    FillMissingValuesData(data);
    ASSERT_EQ(RunWriter<KVTstatExport::EXPORT_STATA>(*data, data.Folder.Path("survey.dta"), 8), 0);

    // The report takes the target's stem with the missRecode extension and uses CRLF line ends.
    // Only q is listed: 97, 98 and 99 receive .A, .B and .C in that order, each with its
    // category's label.
    EXPECT_EQ(TTempFolder::Read(data.Folder.Path("survey.missRecode")),
              "Recoding of missing values exported to Stata\r\n\r\n"
              "q  Question\r\n\r\n"
              "Orig. Value    New Value      Label\r\n"
              "97             .A             Not asked\r\n"
              "98             .B             Refused to say\r\n"
              "99             .C             Refused\r\n"
              "\r\n\r\n");
    TCommandRun run = HavenDump(data.Folder, data.Folder.Path("survey.dta"));
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    // The lettered values read back in haven as .a to .c, and their labels leave q's value-label
    // table. r's unlabelled missing 950 becomes a plain "." and is absent from the report.
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{"q|%8.0f|Question|1=Yes;-1=Don't know|1,.c,.a,.b,-1,96",
                                                        "r|%8.0f|||1,.,2,3,4,5"}));
    run = PandasDump(data.Folder, data.Folder.Path("survey.dta"));
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    // pandas shows every missing value as ".", and its table lines come after the values, sorted
    // by value.
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{"q|1,.,.,.,-1,96", "r|1,.,2,3,4,5", "q:-1=Don't know;1=Yes"}));
}

TEST(StataExport, Stata7WritesEveryMissingValueAsDotAndLabelsEveryCategory) {
    TDatasetFile data(6, {NumVar("q"), NumVar("r")});
    FillMissingValuesData(data);
    ASSERT_EQ(RunWriter<KVTstatExport::EXPORT_STATA7>(*data, data.Folder.Path("old.dta"), 7), 0);
    // The Stata 7 writer writes no report at all.
    EXPECT_FALSE(std::filesystem::exists(data.Folder.Path("old.missRecode")));
    TCommandRun run = HavenDump(data.Folder, data.Folder.Path("old.dta"));
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    // Every missing value becomes a plain "." while all five categories, the missing ones
    // included, stay in the table.
    EXPECT_EQ(Lines(run.Out),
              (std::vector<std::string>{
                  "q|%8.0f|Question|1=Yes;-1=Don't know;97=Not asked;98=Refused to say;99=Refused|1,.,.,.,-1,96",
                  "r|%8.0f|||1,.,2,3,4,5"}));
}

TEST(StataExport, ReportHoldsOnlyItsTitleWithoutMissingValues) {
    TDatasetFile data(1, {NumVar("a")});
    data->GetNumericVariable(0)->SetValues({1});
    ASSERT_EQ(RunWriter<KVTstatExport::EXPORT_STATA>(*data, data.Folder.Path("a.dta"), 8), 0);
    // With nothing recoded, the report is the title followed by two CRLFs.
    EXPECT_EQ(TTempFolder::Read(data.Folder.Path("a.missRecode")),
              "Recoding of missing values exported to Stata\r\n\r\n");
}

TEST(StataExport, NamesStringsAndDatesAsBothReleasesStoreThem) {
    for (bool stata8 : {true, false}) {
        TDatasetFile data(3,
                          {NumVar("Float"), NumVar("x.y#z"), TextVar("comment"), FixedVar("code", 4), DateVar("born")});
        data->GetNumericVariable(0)->SetValues({1, 2, 3});
        data->GetNumericVariable(1)->SetValues({1, 2, 3});
        // Width 300 exceeds both releases' string widths, so the text is cut to 244 characters in
        // release 113 and to 128 in release 110.
        data->GetVariable(2)->SetWidth(300);
        // The multi-byte value must come back byte for byte, and the empty string must stay empty.
        data->GetDynamicStringVariable(2)->SetValues({std::string(300, 'x'), "caf\xC3\xA9", ""});
        data->GetFixedStringVariable(3)->SetValues({"ab", "NA", "abcd"});
        // The string missing value "NA" reads back as an empty string.
        data->GetFixedStringVariable(3)->SetMissing(0, KVTstat::TStringMissing(KVTstat::DISCRETE, "NA"));
        KVTstat::TDate year;
        year.SetYear(1999);
        data->GetDateVariable(4)->SetValue(0, MakeDate(2001, 2, 3));
        // A date holding only a year is written as 1 January of that year; the third, unset case
        // reads back as ".".
        data->GetDateVariable(4)->SetValue(1, year);
        const std::string target = data.Folder.Path("out.dta");
        ASSERT_EQ(stata8 ? RunWriter<KVTstatExport::EXPORT_STATA>(*data, target, 8)
                         : RunWriter<KVTstatExport::EXPORT_STATA7>(*data, target, 7),
                  0);
        const std::string width = stata8 ? "244" : "128";
        TCommandRun run = HavenDump(data.Folder, target);
        ASSERT_EQ(run.ExitCode, 0) << run.Out;
        EXPECT_EQ(Lines(run.Out),
                  (std::vector<std::string>{
                      "_Float|%8.0f|||1,2,3",
                      "x_y_z|%8.0f|||1,2,3",
                      "comment|%-" + width + "s|||" + std::string(std::stoul(width), 'x') + ",caf\xC3\xA9,",
                      "code|%-8s|||ab,,abcd",
                      "born|%dDmCY|||2001-02-03,1999-01-01,.",
                  }))
            << (stata8 ? "release 113" : "release 110");
        run = ForeignDump(data.Folder, target);
        ASSERT_EQ(run.ExitCode, 0) << run.Out;
        // foreign reports the width itself as the string type in release 113, and 127 + 128 in
        // release 110.
        EXPECT_NE(run.Out.find("comment:" + (stata8 ? width : std::to_string(127 + 128))), std::string::npos)
            << run.Out;
        EXPECT_NE(run.Out.find("born:" + std::string(stata8 ? "253" : "108")), std::string::npos) << run.Out;
    }
}

// A writer that gets its numbers one call each, as every writer once did.
template <class TWriter>
class TPerValueWriter : public TWriter {
public:
    TPerValueWriter(const std::string& target, KVTstat::TDataset* dataset, int version, std::int32_t flags,
                    const std::string& varSelection, const std::string& caseSelection)
        : TWriter(target, dataset, version, flags, varSelection, caseSelection) {
        // this-> is needed because the member belongs to a dependent base class. Setting it false
        // in the constructor, before Run, sends the writer down its one-call-per-value path.
        this->MNumericCases = false;
    }
};

// The file's bytes without its time stamp.
std::string WithoutTimeStamp(const std::string& path) {
    std::string bytes = TTempFolder::Read(path);
    // The time stamp is 18 bytes from offset 91, so a file needs 91 + 18 = 109 bytes before the
    // replace stays in range. Shorter files are compared whole.
    if (bytes.size() >= 109)
        bytes.replace(91, 18, 18, '\0');
    return bytes;
}

TEST(StataExport, CaseAtATimeNumbersGiveTheBytesOfOneCallPerValueInEveryStorageType) {
    // 300 variables: a wide batch holds them as stored, 3 as numbers. Storage
    // types and missing-value definitions (with and without letters) vary.
    for (int columns : {3, 300}) {
        SCOPED_TRACE(columns);
        constexpr int Cases = 40;
        static const int ranges[][2] = {{10, 24}, {-100, 100}, {0, 60000}, {-2000000, 2000000}};
        KVTstat::TNewVarInfoList list;
        for (int v = 0; v < columns; ++v) {
            // The two divisions mix the kinds unevenly across neighbours: v = 0 gives kind 0, v =
            // 5 gives 1, v = 7 gives 2, and v = 14 gives 4, a fractional variable. Each integer
            // kind takes its bounds from ranges.
            const int kind = (v / 5 + v / 7) % 5;
            KVTstat::TNewVarInfo info(kind == 4 ? KVTstat::TNewVarInfo::FloatNumeric
                                                : KVTstat::TNewVarInfo::IntegerNumeric,
                                      "v" + std::to_string(v));
            if (kind != 4) {
                info.Min = ranges[kind][0];
                info.Max = ranges[kind][1];
            }
            list.push_back(info);
        }
        TDatasetFile data(Cases, list);
        for (int v = 0; v < columns; ++v) {
            KVTstat::TNumericVariable* variable = data->GetNumericVariable(v);
            // Fractional variables start at -5 and step in halves; integer ones start at their
            // minimum and step by one.
            const bool fractional = list[v].Kind == KVTstat::TNewVarInfo::FloatNumeric;
            const double low = fractional ? -5 : list[v].Min;
            std::vector<double> values;
            for (int i = 0; i < Cases; ++i)
                values.push_back((i + v) % 11 == 0 ? KVTstat::SysMissValue
                                 : fractional      ? low + ((i * 7 + v) % 12) / 2.0
                                                   : low + (i * 7 + v) % 12);
            variable->SetValues(values);
            // v % 4 chooses no missing values, a labelled discrete one, a range whose lower end is
            // labelled, or an unlabelled open range.
            switch (v % 4) {
            case 1:
                variable->SetMissing(0, TMissing(KVTstat::DISCRETE, low + 3));
                AddCategory(variable, low + 3, "Refused");
                break;
            case 2:
                variable->SetMissing(0, TMissing(KVTstat::INTERVAL, low + 1));
                variable->SetMissing(1, TMissing(KVTstat::INTERVAL, low + 2));
                AddCategory(variable, low + 1, "Not asked");
                break;
            case 3: variable->SetMissing(0, TMissing(KVTstat::GREATER_EQUAL, low + 9)); break;
            default: break;
            }
        }
        for (bool stata8 : {true, false}) {
            // Both releases reuse the same two names, so each pass overwrites the files of the one
            // before.
            const std::string ours = data.Folder.Path("case.dta"), theirs = data.Folder.Path("value.dta");
            if (stata8) {
                ASSERT_EQ(RunWriter<KVTstatExport::EXPORT_STATA>(*data, ours, 8), 0);
                ASSERT_EQ(RunWriter<TPerValueWriter<KVTstatExport::EXPORT_STATA>>(*data, theirs, 8), 0);
                // The missing-value report must also match between the two writers.
                EXPECT_EQ(TTempFolder::Read(data.Folder.Path("case.missRecode")),
                          TTempFolder::Read(data.Folder.Path("value.missRecode")));
            } else {
                ASSERT_EQ(RunWriter<KVTstatExport::EXPORT_STATA7>(*data, ours, 7), 0);
                ASSERT_EQ(RunWriter<TPerValueWriter<KVTstatExport::EXPORT_STATA7>>(*data, theirs, 7), 0);
            }
            EXPECT_TRUE(WithoutTimeStamp(ours) == WithoutTimeStamp(theirs)) << (stata8 ? "Stata 8" : "Stata 7");
        }
    }
}

TEST(StataExport, AnUnwritableTargetFailsWithCode1AndLeavesNoFile) {
    for (int cases : {0, 2}) {
        for (bool stata8 : {true, false}) {
            TDatasetFile data(cases, {NumVar("a")});
            // A folder in the target's place: the data file cannot be created, the report could.
            std::filesystem::create_directory(data.Folder.Path("out.dta"));
            const std::string target = data.Folder.Path("out.dta");
            EXPECT_EQ(stata8 ? RunWriter<KVTstatExport::EXPORT_STATA>(*data, target, 8)
                             : RunWriter<KVTstatExport::EXPORT_STATA7>(*data, target, 7),
                      1)
                << cases << " cases";
            // Besides the dataset, only the folder in the target's place remains: no partial data
            // file and no report.
            EXPECT_EQ(FilesIn(data.Folder), (std::vector<std::string>{"data.KVTstat", "out.dta"}));
            EXPECT_TRUE(std::filesystem::is_directory(target));
        }
    }
    // The message gives the cause.
    TDatasetFile data(2, {NumVar("a")});
    std::filesystem::create_directory(data.Folder.Path("out.dta"));
    KVTstatExport::EXPORT_STATA7 writer(data.Folder.Path("out.dta"), data.Dataset.get(), 7, 8, "", "");
    EXPECT_EQ(writer.Run(), 1);
    // The message ends with the system's own words for the cause.
    EXPECT_EQ(writer.ResultText(1),
              "The Stata file " + data.Folder.Path("out.dta") + " cannot be created: Is a directory");
}

// The file's variable count has two bytes: more variables are refused, in
// words, before a file exists.
template <class TWriter>
struct TWideWriter : TWriter {
    using TWriter::TWriter;
    // One more than 32767, the most a two-byte signed count can hold.
    int SelectedVarCount() override { return 32768; }
};

TEST(StataExport, MoreVariablesThanTheFileCountsAreRefusedBeforeItExists) {
    TDatasetFile data(2, {NumVar("a")});
    const std::string target = data.Folder.Path("wide.dta");
    const std::string cause = "A Stata file holds at most 32767 variables; the dataset has 32768";
    {
        TWideWriter<KVTstatExport::EXPORT_STATA> writer(target, data.Dataset.get(), 8, 8, "", "");
        EXPECT_EQ(writer.Run(), 1);
        EXPECT_EQ(writer.ResultText(1), cause);
    }
    {
        TWideWriter<KVTstatExport::EXPORT_STATA7> writer(target, data.Dataset.get(), 7, 8, "", "");
        EXPECT_EQ(writer.Run(), 1);
        EXPECT_EQ(writer.ResultText(1), cause);
    }
    // Refused before any writing, so not even the report exists.
    EXPECT_EQ(FilesIn(data.Folder), (std::vector<std::string>{"data.KVTstat"}));
}

TEST(StataExport, StudyExportWritesFilesThatEveryPeerReads) {
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::VariableKindsStudy(), folder.Path("survey.Dravono"));
    for (const std::string tag : {"dta8", "dta7"}) {
        const std::string out = folder.Path(tag + ".dta");
        // The tool receives the tag, the output path without an extension and the study; the file
        // checked afterwards is that path plus ".dta".
        TCommandRun run = RunTool(folder, "study-export", {tag, folder.Path(tag), folder.Path("survey.Dravono")});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        run = ReadStatCsv(out);
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        EXPECT_EQ(Lines(run.Out).size(), 9u) << run.Out; // a summary line, the names and seven cases
        run = HavenDump(folder, out);
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        run = ForeignDump(folder, out);
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        // Only the dta8 export is read with pandas and must leave a missing-value report beside
        // the data file.
        if (tag == "dta8") {
            run = PandasDump(folder, out);
            EXPECT_EQ(run.ExitCode, 0) << run.Out;
            EXPECT_TRUE(std::filesystem::exists(folder.Path("dta8.missRecode")));
        }
    }
}

} // namespace
