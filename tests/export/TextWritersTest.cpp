// The delimited-text, fixed-column, SPSS command file and SAS program writers
// over small datasets, compared with the exact text they must write.
#include "ExportFixture.h"

#include "export/text/FixedFormat.h"
#include "export/text/NumberText.h"
#include "export/text/SasProgram.h"
#include "export/text/TextData.h"
#include "kvtstat/variables/Category.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace KVTstatExport;

namespace {

// The category's value is a text, as the string variables of the command-file test need.
void AddCategory(KVTstat::TCategories& categories, const std::string& value, const std::string& label) {
    KVTstat::TCategory category(value);
    category.SetLabel(TUnicode(label));
    categories.Add(category);
}

} // namespace

// Integral values below 1e15 as integers, every other value in its shortest
// round-trip form, across the edges of the integer path and a sweep of
// magnitudes and signs.
TEST(NumberText, IntegersBelow1e15AndShortestFormsElsewhere) {
    // Builds the expected text with std::to_chars. An integral value below 1e15 in magnitude is
    // converted as an int64, so 2.0 gives "2". Any other value uses general format, so 0.1 gives
    // "0.1" and 1e15 gives "1e+15".
    const auto reference = [](double value) {
        char text[NumberTextMax];
        if (std::trunc(value) == value && std::fabs(value) < 1e15)
            return std::string(text, std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value)).ptr);
        return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general).ptr);
    };
    // Edges of the integer path: powers of ten, 2^31 and 2^32, the last integer below 1e15 and
    // 1e15 itself. 1000000000000002 is integral but takes the general form. 9007199254740993 is
    // not a double and becomes 9007199254740992.
    std::vector<double> edges = {0, 1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 123456789, 2147483648.0, 4294967296.0};
    edges.insert(edges.end(), {999999999999999.0, 1e15, 1000000000000002.0, 9007199254740993.0, 2.5, 0.1, 0.5});
    // Also a repeating fraction, a tiny value, the smallest subnormal 5e-324 and the largest
    // double.
    edges.insert(edges.end(), {0.3333333333333333, 1e-300, 5e-324, std::numeric_limits<double>::max()});
    for (double value : edges) {
        EXPECT_EQ(NumberText(value), reference(value)) << value;
        EXPECT_EQ(NumberText(-value), reference(-value)) << -value;
    }
    // Negative zero passes the integer path and prints without its sign.
    EXPECT_EQ(NumberText(-0.0), "0");
    EXPECT_EQ(NumberText(-2147483648.0), "-2147483648");
    EXPECT_EQ(NumberText(999999999999999.0), "999999999999999");
    // 1e15 fails the strict below-1e15 test and so takes the general form.
    EXPECT_EQ(NumberText(1e15), "1e+15");
    // A fixed seed keeps the sweep repeatable. Values run from up to ten times 10^-20 to ten times
    // 10^20, and every odd one is rounded to an integer, so both paths are met, along with
    // integers above 1e15.
    std::mt19937_64 random(51);
    std::uniform_int_distribution<int> exponent(-20, 20);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    for (int i = 0; i < 20000; ++i) {
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        if (i % 2)
            value = std::round(value);
        EXPECT_EQ(NumberText(value), reference(value)) << value;
    }
}

TEST(DelimitedText, NumbersExactTextsOnOneLineDatesAsWritten) {
    TDatasetFile data(3, {NumVar("a"), NumVar("b"), TextVar("t"), DateVar("d"), FixedVar("f", 3)});
    data->GetNumericVariable(0)->SetValues({3, -0.1, KVTstat::SysMissValue});
    data->GetNumericVariable(1)->SetValues({2.5, 1.0 / 3, 0.1 + 0.2});
    data->GetDynamicStringVariable(2)->SetValues({"a\tb", "x\r\ny", std::string(300, 'z')});
    data->GetDateVariable(3)->SetValue(0, MakeDate(2001, 7, 4));
    KVTstat::TDate year;
    year.SetYear(1999);
    data->GetDateVariable(3)->SetValue(1, year);
    data->GetFixedStringVariable(4)->SetValues({"ab", "", "xyz"});
    const std::string path = data.Folder.Path("out.txt");
    {
        // Tab delimiter, no header lines and no selection; the writer sits in its own block so it
        // is destroyed before the file is read.
        EXPORT_TEXTDATA writer(path, data.Dataset.get(), "\t", 0, "", "");
        ASSERT_EQ(writer.Run(), 0);
    }
    // System-missing values and unset dates give empty fields. The tab in "a\tb" and both
    // characters of "\r\n" become blanks, so each case stays on one line. The 300-character text
    // is kept whole, and a date with only a year prints as 1999.
    EXPECT_EQ(TTempFolder::Read(path), "3\t2.5\ta b\t2001-07-04\tab\n"
                                       "-0.1\t0.3333333333333333\tx  y\t1999\t\n"
                                       "\t0.30000000000000004\t" +
                                           std::string(300, 'z') + "\t\txyz\n");
}

// A line of numbers only is written a case at a time from the case batch; it
// holds the same fields as the line a text field interrupts, for narrow
// datasets (values held as numbers) and wide ones (held as stored), in every
// storage type.
TEST(DelimitedText, LinesOfNumbersOnlyHoldTheSameFieldsAsMixedLines) {
    // Each column count is run separately; column c takes ranges[c % 5], so the five storage types
    // repeat across the columns.
    for (const int columns : {10, 300}) {
        // UINT4, UINT8, UINT16, INT32 and, without a range, FLOAT64.
        const int ranges[][2] = {{0, 9}, {-100, 100}, {0, 60000}, {-70000, 70000}, {0, 0}};
        KVTstat::TNewVarInfoList variables;
        for (int c = 0; c < columns; ++c) {
            KVTstat::TNewVarInfo info = NumVar("v" + std::to_string(c));
            if (ranges[c % 5][1] != 0) {
                info.Kind = KVTstat::TNewVarInfo::IntegerNumeric;
                info.Min = ranges[c % 5][0];
                info.Max = ranges[c % 5][1];
            }
            variables.push_back(info);
        }
        // The text variable goes in the middle, so numeric column c sits at index c before it and
        // at c + 1 after it.
        variables.insert(variables.begin() + columns / 2, FixedVar("text", 2));
        TDatasetFile data(4, variables);
        for (int c = 0; c < columns; ++c) {
            const int* range = ranges[c % 5];
            std::vector<double> values = {static_cast<double>(range[0]), static_cast<double>(range[1]),
                                          KVTstat::SysMissValue, static_cast<double>(c % 7)};
            // Columns without a range get fractions, a huge value and, alternating by column, NaN
            // or minus infinity, values the integer storage types can't hold.
            if (range[1] == 0)
                values = {-0.1, 1e300, c % 2 ? std::numeric_limits<double>::quiet_NaN() : -HUGE_VAL, 1.0 / 3};
            // Rotating by c % 4 gives each case a different mix of minimum, maximum, missing and
            // plain values.
            std::rotate(values.begin(), values.begin() + c % 4, values.end());
            data->GetNumericVariable(c < columns / 2 ? c : c + 1)->SetValues(values);
        }
        data->GetFixedStringVariable(columns / 2)->SetValues({"ab", "cd", "ef", "gh"});
        ASSERT_TRUE(data->Save());
        // The dataset is saved, closed and opened again from its file, so the writer reads the
        // values as stored.
        data.Dataset.reset();
        KVTstat::TDataset reopened(data.Folder.Path("data.KVTstat"), true);
        const auto write = [&](const std::string& name, const std::string& selection) {
            const std::string path = data.Folder.Path(name);
            EXPORT_TEXTDATA writer(path, &reopened, "\t", 0, selection, "");
            EXPECT_EQ(writer.Run(), 0);
            return TTempFolder::Read(path);
        };
        std::string mixed = write("mixed.txt", "");
        for (const char* text : {"\tab", "\tcd", "\tef", "\tgh"})
            mixed.erase(mixed.find(text), 3);
        const std::string last = "v" + std::to_string(columns - 1);
        // For 10 columns the selection is "v0-v4, v5-v9": every numeric variable and not the text.
        EXPECT_EQ(write("numbers.txt", "v0-v" + std::to_string(columns / 2 - 1) + ", v" +
                                           std::to_string(columns / 2) + "-" + last),
                  mixed)
            << columns;
    }
}

TEST(DelimitedText, HeaderLinesAloneForNoCasesAndTheDelimiterCutToTwo) {
    TDatasetFile data(0, {NumVar("a"), TextVar("b")});
    data->GetVariable(0)->SetLabel("First\tone");
    const std::string path = data.Folder.Path("out.txt");
    {
        EXPORT_TEXTDATA writer(path, data.Dataset.get(), ";;;",
                               EXPORT_TEXTDATA::NamesLine | EXPORT_TEXTDATA::LabelsLine, "", "");
        ASSERT_EQ(writer.Run(), 0);
    }
    // With no cases only the two header lines appear. The label's tab becomes a blank, and b,
    // having no label, leaves an empty field.
    EXPECT_EQ(TTempFolder::Read(path), "a;;b\nFirst one;;\n");
}

TEST(DelimitedText, AnUnwritableTargetFailsAndLeavesNothing) {
    TDatasetFile data(1, {NumVar("a")});
    const std::string path = data.Folder.Path("missing/out.txt");
    EXPORT_TEXTDATA writer(path, data.Dataset.get(), "\t", 0, "", "");
    // A target in a folder that doesn't exist makes Run return 36 without creating the file.
    EXPECT_EQ(writer.Run(), 36);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FixedFormat, ColumnsFollowEachOtherAndValuesKeepTheirWidths) {
    TDatasetFile data(2, {NumVar("a"), FixedVar("s", 1), NumVar("w"), NumVar("i"), DateVar("d"), NumVar("big")});
    // Sets the width, decimals and values of a numeric column and returns it for further settings.
    const auto numeric = [&](int index, int width, int decimals, std::vector<double> values) {
        auto* variable = data->GetNumericVariable(index);
        variable->SetWidth(width);
        variable->SetDecimals(decimals);
        variable->SetValues(values);
        return variable;
    };
    numeric(0, 3, 0, {5, KVTstat::SysMissValue});
    data->GetVariable(1)->SetWidth(1);
    data->GetFixedStringVariable(1)->SetValues({"x", ""});
    numeric(2, 8, 1, {5, -12.26});
    // With implicit decimals the point is dropped: 12.34 with two decimals is written as 1234, and
    // 1 as 100.
    numeric(3, 4, 2, {12.34, 1})->SetImplicitDecimals(true);
    data->GetDateVariable(4)->SetValue(0, MakeDate(2004, 3, 9));
    KVTstat::TDate year;
    year.SetYear(2004);
    data->GetDateVariable(4)->SetValue(1, year);
    // Declared 3 wide, but 12345 must not turn into "###".
    numeric(5, 3, 0, {12345, 1});
    const std::string path = data.Folder.Path("out.dat");
    {
        EXPORT_FIXEDFORMAT writer(path, data.Dataset.get(), false, "", false, "", "", 0, "", "");
        ASSERT_EQ(writer.Run(), 0);
        // 31 is 3 + 1 + 8 + 4 + 10 + 5: the date takes 10 columns, and the last column grows from
        // 3 to the 5 that 12345 needs.
        EXPECT_EQ(writer.RecordLength(), 31u);
    }
    // System-missing and the empty text give blanks, and -12.26 is rounded to -12.3. Numbers are
    // right-aligned in their columns, while the year-only date is 2004 padded to 10.
    EXPECT_EQ(TTempFolder::Read(path), "  5x     5.012342004-03-0912345\n"
                                       "       -12.3 1002004          1\n");
    // The third argument is false here, so no command file is written beside the data.
    EXPECT_FALSE(std::filesystem::exists(data.Folder.Path("out.sps")));
}

// The command file for a small layout: apostrophes doubled everywhere they are
// quoted, a keyword name repaired, no section without entries.
TEST(SpssCommandFile, DescribesTheColumnsLabelsAndMissingValues) {
    TDatasetFile data(1, {NumVar("age"), FixedVar("sex", 1), NumVar("inc"), NumVar("ALL"), FixedVar("code", 3)});
    auto* age = data->GetNumericVariable(0);
    age->SetWidth(3);
    age->SetDecimals(0);
    age->SetValues({25});
    age->GetCategories().Add(KVTstat::TCategory(99, TUnicode("No answer")));
    data->GetVariable(1)->SetLabel("Gender's");
    data->GetVariable(1)->SetWidth(1);
    data->GetFixedStringVariable(1)->SetValues({"m"});
    AddCategory(data->GetFixedStringVariable(1)->GetCategories(), "m", "Male");
    AddCategory(data->GetFixedStringVariable(1)->GetCategories(), "f", "Fe'male");
    auto* inc = data->GetNumericVariable(2);
    inc->SetWidth(8);
    inc->SetDecimals(2);
    inc->SetValues({1234.5});
    // Slot 0 holds a discrete value and slot 1 the range up to 0; the command file lists the range
    // first, as LO THRU 0.
    inc->SetMissing(0, {KVTstat::DISCRETE, 99999.99});
    inc->SetMissing(1, {KVTstat::LESS_EQUAL, 0});
    data->GetNumericVariable(3)->SetWidth(1);
    data->GetNumericVariable(3)->SetDecimals(0);
    data->GetNumericVariable(3)->SetValues({1});
    data->GetVariable(4)->SetWidth(3);
    data->GetFixedStringVariable(4)->SetValues({"a'b"});
    data->GetFixedStringVariable(4)->SetMissing(0, {KVTstat::DISCRETE, "a'b"});
    // The apostrophe in the data file's name must come out doubled inside the quoted FILE= path,
    // and the command file takes the same name with .sps.
    const std::string target = data.Folder.Path("o'study.dat");
    {
        // True as the third argument writes the command file beside the data.
        EXPORT_FIXEDFORMAT writer(target, data.Dataset.get(), true, "", false, "", "", 0, "", "");
        ASSERT_EQ(writer.Run(), 0);
    }
    // FORMATS names only inc, the numeric variable with decimals here. The keyword name ALL is
    // written as @ALL, and VAR LABELS holds sex alone, the only variable with a label.
    EXPECT_EQ(TTempFolder::Read(data.Folder.Path("o'study.sps")),
              "TITLE 'KVTSTAT GENERATED SPSS COMMANDFILE'.\n"
              "DATA LIST FILE='" +
                  data.Folder.Path("o''study.dat") +
                  "' ENCODING='UTF-8' FIXED /\n"
                  "  age 1-3  sex 4 (A)  inc 5-12  @ALL 13  code 14-16 (A).\n"
                  "FORMATS\n"
                  "   inc  (F8.2)\n"
                  ".\n"
                  "VAR LABELS\n"
                  "   sex 'Gender''s'\n"
                  ".\n"
                  "VALUE LABELS\n"
                  "   age\n"
                  "     99  'No answer'\n"
                  " / sex\n"
                  "     'm'  'Male'\n"
                  "     'f'  'Fe''male'\n"
                  ".\n"
                  "MISSING VALUES\n"
                  "  inc  (LO THRU 0, 99999.99) /\n"
                  "  code  ('a''b')\n"
                  ".\n"
                  "Execute.\n");
    // One record of 16 columns: age right-aligned in 3, then m, 1234.50 in 8, the 1, and a'b as it
    // stands.
    EXPECT_EQ(TTempFolder::Read(target), " 25m 1234.501a'b\n");
}

// The program of a numeric variable with labelled missing values beside a string.
TEST(SasProgram, ReadsTheColumnsWithFormatsLabelsAndSpecialMissingValues) {
    TDatasetFile data(1, {NumVar("AGE"), FixedVar("CITY", 10), NumVar("filler2")});
    auto* age = data->GetNumericVariable(0);
    age->SetLabel("Age");
    age->SetWidth(2);
    age->SetDecimals(0);
    age->SetValues({20});
    // Slots 0 and 1 both hold 99, a range from 99 to 99, and slot 2 holds the single value 98.
    age->SetMissing(0, {KVTstat::INTERVAL, 99});
    age->SetMissing(1, {KVTstat::INTERVAL, 99});
    age->SetMissing(2, {KVTstat::DISCRETE, 98});
    age->GetCategories().Add(KVTstat::TCategory(98, TUnicode("Refused")));
    age->GetCategories().Add(KVTstat::TCategory(99, TUnicode("No answer")));
    data->GetVariable(1)->SetLabel("City's");
    data->GetFixedStringVariable(1)->SetValues({"Bonn"});
    data->GetNumericVariable(2)->SetWidth(1);
    data->GetNumericVariable(2)->SetDecimals(0);
    data->GetNumericVariable(2)->SetValues({7});
    const std::string directory = data.Folder.Path("");
    {
        // The data file name begins with a digit; the program names the member Sas2004data and,
        // through LIBRARY and OUT, puts the formats and the data in the given directory.
        EXPORT_SASSYNTAX writer(data.Folder.Path("2004data.dat"), data.Dataset.get(), "", directory, 0, "", "");
        ASSERT_EQ(writer.Run(), 0);
    }
    // 98, a single missing value, becomes .A, and the range at 99 becomes .D. The filler2 column
    // is left out of INPUT, yet LRECL 13 still counts its column.
    EXPECT_EQ(TTempFolder::Read(data.Folder.Path("2004data.sas")), "LIBNAME LIBRARY '" + directory +
                                                                       "';\n"
                                                                       "LIBNAME OUT '" +
                                                                       directory +
                                                                       "';\n"
                                                                       "PROC FORMAT LIBRARY=LIBRARY ;\n"
                                                                       "  Value  V1_F\n"
                                                                       "    .A='Refused'\n"
                                                                       "    .D='No answer'\n"
                                                                       "  ;\n"
                                                                       "RUN;\n"
                                                                       "DATA  OUT.Sas2004data;\n"
                                                                       " INFILE '" +
                                                                       directory +
                                                                       "2004data.dat' LRECL = 13;\n"
                                                                       " INPUT\n"
                                                                       "  AGE 1-2  CITY $ 3-12 ;\n"
                                                                       "\n"
                                                                       "  FORMAT  AGE V1_F. ;\n"
                                                                       "  LABEL\n"
                                                                       "    AGE='Age'\n"
                                                                       "    CITY='City''s'\n"
                                                                       "  ;\n"
                                                                       "  IF  AGE = 98  THEN  AGE = .A ;\n"
                                                                       "  IF  AGE = 99  THEN  AGE = .D ;\n"
                                                                       "  ;\n"
                                                                       "RUN;\n");
    // The data file still holds filler2's value in column 13.
    EXPECT_EQ(TTempFolder::Read(data.Folder.Path("2004data.dat")), "20Bonn      7\n");
}

TEST(SasProgram, SingleMissingValuesTakeAToCAndRangesDToZ) {
    VarDesc desc;
    desc.Kind = VarDesc::NUMERIC;
    for (double value : {7.0, 8.0, 9.0})
        desc.AddMissing({KVTstat::DISCRETE, value});
    desc.AddMissing({KVTstat::INTERVAL, 100});
    // The range 100 to 200 gives one recode per value, D for 100 on to Z for 122, where the 26
    // letters end; 123 to 200 get none.
    desc.AddMissing({KVTstat::INTERVAL, 200});
    desc.AddCategory(KVTstat::TCategory(8, TUnicode("eight")));
    for (int value = 100; value < 130; ++value)
        desc.AddCategory(KVTstat::TCategory(value, TUnicode("c" + std::to_string(value))));
    const SMRCont recodes = SasMissingRecodes(desc);
    ASSERT_EQ(recodes.size(), 26u);
    EXPECT_EQ(recodes[0].Letter, 'A');
    // A recode carries the label of its value's category, here the one for 8.
    EXPECT_EQ(recodes[1].Label, "eight");
    EXPECT_EQ(recodes[2].Letter, 'C');
    EXPECT_EQ(recodes[3].Letter, 'D');
    EXPECT_EQ(recodes[3].Value, 100);
    EXPECT_EQ(recodes[25].Letter, 'Z');
    EXPECT_EQ(recodes[25].Value, 122);
    EXPECT_EQ(recodes[25].Label, "c122");
}

TEST(SasProgram, FillerNames) {
    // Accepted: FILLER in any case, alone or followed by a digit, as in 0, 2 or 12abc. Refused: a
    // letter, a second 0 or a minus after it, a shorter stem, or anything before it.
    for (const char* name : {"FILLER", "filler0", "filler2", "Filler12abc"})
        EXPECT_TRUE(IsFillerName(name)) << name;
    for (const char* name : {"FILLERX", "FILLER00", "FILL", "FILLER-1", "XFILLER"})
        EXPECT_FALSE(IsFillerName(name)) << name;
}

// SAS reads the text as the data file holds it, control characters as blanks:
// blanks and control characters alone are its blank wherever they stand, also
// beyond the blocks that blanks are compared in.
TEST(SasProgram, ReadsBlanksAndControlCharactersAloneAsTheBlank) {
    // Blanks of the given length with the single character c at position at.
    const auto with = [](std::size_t length, std::size_t at, char c) {
        std::string text(length, ' ');
        text[at] = c;
        return text;
    };
    // The empty text is a value, not a blank. The 600-character cases put the odd character at the
    // start, middle or end. A two-byte UTF-8 letter or any printable character turns blanks into a
    // value.
    const struct {
        std::string Text;
        TSasText Read;
    } cases[] = {
        {"", TSasText::Value},
        {" ", TSasText::Blanks},
        {std::string(600, ' '), TSasText::Blanks},
        {"\t", TSasText::BlanksAndControls},
        {"\r\n", TSasText::BlanksAndControls},
        {with(3, 1, '\x01'), TSasText::BlanksAndControls},
        {with(3, 1, '\x7f'), TSasText::BlanksAndControls},
        {"x\x7f", TSasText::Value},
        {with(600, 0, '\t'), TSasText::BlanksAndControls},
        {with(600, 300, '\n'), TSasText::BlanksAndControls},
        {with(600, 599, '\r'), TSasText::BlanksAndControls},
        {with(600, 300, 'x'), TSasText::Value},
        {with(600, 255, '\t').replace(400, 1, "\xC3\xBC"), TSasText::Value},
        {"x\t", TSasText::Value},
        {"\t\xC3\xBC\t", TSasText::Value},
    };
    // Size and text are printed on a failure, as control characters don't show.
    for (const auto& c : cases)
        EXPECT_EQ(SasReadsAs(c.Text.data(), c.Text.size()), c.Read) << c.Text.size() << " '" << c.Text << "'";
}
