// The system files spssio writes itself have the bytes that libreadstat's
// writer gives for the same dictionary and cases (but for the creation time,
// the product named in the header and the record of long strings' value
// labels, where libreadstat gives a string's storage width for its width):
// every record, its padding and each compression choice, whichever way the
// cases took, straight into the file or through the spool. libreadstat is the
// peer that wrote these files before.
#include "foundation/TempFolder.h"
#include "platform/spssio/SpssIO.h"
#include "support/Peer.h"

#include <gtest/gtest.h>

#include <readstat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <variant>
#include <vector>

using namespace spssio;

namespace {

using TValue = std::variant<double, std::string>;

// One variable's dictionary entry, handed the same way to libreadstat and to spssio. A Width of 0
// makes it numeric; a nonzero Width is the declared string width, which FinalWidth may raise for
// libreadstat. A FormatType of 0 sets no print format in spssio and gives F8.2 to libreadstat.
struct TColumn {
    std::string Name;
    int Width = 0; // 0 numeric
    std::string Label;
    int FormatType = 0; // 0: none set
    int Decimals = 0;
    int FormatWidth = 0;
    // Follows spssio's coding. A positive value is the number of discrete values in Missing, -2 is
    // the range Missing[0]..Missing[1], and -3 is that range plus Missing[2]. ReadstatBytes turns
    // these into libreadstat's calls.
    int MissingFormat = 0;
    double Missing[3] = {0, 0, 0};
    // libreadstat gets every entry, but SpssioBytes passes at most three.
    std::vector<std::string> MissingStrings;
    int Measure = 0;
    // Labels are kept in the order given, duplicates included, so both writers see the same
    // sequence.
    std::vector<std::pair<double, std::string>> NumberLabels;
    std::vector<std::pair<std::string, std::string>> StringLabels;
};

// One case per test. What names the case in failure messages. Each row holds one TValue per column
// in column order: a double for numeric columns and a string for string columns, since FinalWidth
// reads the string alternative.
struct TTable {
    const char* What;
    std::vector<TColumn> Columns;
    std::vector<std::vector<TValue>> Rows;
    bool Compressed = true;
};

// Non-finite numbers, which Kept turns into system-missing.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The value as spssio keeps it: non-finite numbers system-missing, strings
// without trailing blanks.
TValue Kept(const TValue& value) {
    // NaN, Inf and -Inf all become -DBL_MAX. -DBL_MAX itself stays -DBL_MAX, so ReadstatBytes
    // writes it as missing as well.
    if (const double* number = std::get_if<double>(&value))
        return std::isfinite(*number) ? *number : -DBL_MAX;
    std::string text = std::get<std::string>(value);
    // find_last_not_of gives npos on an empty or all-blank text, and npos + 1 wraps to 0, so the
    // whole text is erased: "  " becomes "", and "ab  " becomes "ab".
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A string variable as wide as its widest value or label value.
int FinalWidth(const TTable& table, std::size_t column) {
    // Starts from the declared width and grows to the longest kept value or label value. A column
    // declared 4 with a row "abcdef" ends at 6.
    const TColumn& c = table.Columns[column];
    std::size_t width = static_cast<std::size_t>(c.Width);
    for (const auto& row : table.Rows)
        width = std::max(width, std::get<std::string>(Kept(row[column])).size());
    for (const auto& [value, label] : c.StringLabels)
        width = std::max(width, value.size());
    return static_cast<int>(width);
}

// A string gives "A<width>". A number with no format gives F8.2. F builds from width and decimals,
// so FormatWidth 22 with Decimals 4 gives "F22.4". DATE and EDATE take the width alone, and any
// other type is written as SDATE.
std::string FormatText(const TColumn& c, int width) {
    if (width > 0)
        return "A" + std::to_string(width);
    switch (c.FormatType) {
    case 0: return "F8.2";
    case SPSS_FMT_F: return "F" + std::to_string(c.FormatWidth) + "." + std::to_string(c.Decimals);
    case SPSS_FMT_DATE: return "DATE" + std::to_string(c.FormatWidth);
    case SPSS_FMT_EDATE: return "EDATE" + std::to_string(c.FormatWidth);
    default: return "SDATE" + std::to_string(c.FormatWidth);
    }
}

// libreadstat's data writer. It appends each chunk to the std::string passed as context (&bytes,
// in readstat_begin_writing_sav) and reports the full length, so no write ever comes up short.
ssize_t Append(const void* bytes, size_t length, void* context) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), length);
    return static_cast<ssize_t>(length);
}

// The file libreadstat writes for the table, given the dictionary as spssio
// handed it over before it wrote files itself.
std::string ReadstatBytes(const TTable& table) {
    std::string bytes;
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, Append);
    // The same text that SpssioBytes passes to spssSetIdString, so that part of the header can
    // match.
    readstat_writer_set_file_label(writer, "KVTstat generated file");
    readstat_writer_set_compression(writer, table.Compressed ? READSTAT_COMPRESS_ROWS : READSTAT_COMPRESS_NONE);
    std::vector<readstat_variable_t*> variables;
    for (std::size_t i = 0; i < table.Columns.size(); ++i) {
        const TColumn& c = table.Columns[i];
        // String columns take FinalWidth, the width spssio has to end with for the bytes to match,
        // while SpssioBytes passes only the declared Width.
        const int width = c.Width ? FinalWidth(table, i) : 0;
        readstat_variable_t* v =
            readstat_add_variable(writer, c.Name.c_str(), width ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, width);
        variables.push_back(v);
        if (!c.Label.empty())
            readstat_variable_set_label(v, c.Label.c_str());
        readstat_variable_set_format(v, FormatText(c, width).c_str());
        readstat_variable_set_measure(v, static_cast<readstat_measure_t>(c.Measure));
        // Strings are left-aligned with a display width capped at 255. Numbers use FormatWidth
        // when a format is set, and otherwise 8, to fit F8.2.
        readstat_variable_set_alignment(v, width ? READSTAT_ALIGNMENT_LEFT : READSTAT_ALIGNMENT_RIGHT);
        readstat_variable_set_display_width(v, width ? std::min(width, 255) : c.FormatType ? c.FormatWidth : 8);
        // Only a positive MissingFormat adds discrete values here. In ManyVariables, -3 with {90,
        // 99, 8} becomes the range 90..99 plus the value 8.
        for (int k = 0; k < c.MissingFormat; ++k)
            readstat_variable_add_missing_double_value(v, c.Missing[k]);
        if (c.MissingFormat <= -2)
            readstat_variable_add_missing_double_range(v, c.Missing[0], c.Missing[1]);
        if (c.MissingFormat == -3)
            readstat_variable_add_missing_double_value(v, c.Missing[2]);
        for (const std::string& text : c.MissingStrings)
            readstat_variable_add_missing_string_value(v, text.c_str());
        if (!c.NumberLabels.empty() || !c.StringLabels.empty()) {
            readstat_label_set_t* set =
                readstat_add_label_set(writer, width ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                       ("labels" + std::to_string(i + 1)).c_str());
            for (const auto& [value, label] : c.NumberLabels)
                readstat_label_double_value(set, value, label.c_str());
            for (const auto& [value, label] : c.StringLabels)
                readstat_label_string_value(set, value.c_str(), label.c_str());
            readstat_variable_set_label_set(v, set);
        }
    }
    // The case count goes up front. EXPECT_EQ rather than ASSERT lets the writer still be freed on
    // failure.
    EXPECT_EQ(readstat_begin_writing_sav(writer, &bytes, static_cast<long>(table.Rows.size())), READSTAT_OK);
    for (const auto& row : table.Rows) {
        readstat_begin_row(writer);
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Values pass through Kept, so trailing blanks are dropped and non-finite numbers go
            // in as system-missing. SpssioBytes hands spssio the raw values, so the bytes match
            // only if spssio keeps them the same way.
            const TValue value = Kept(row[i]);
            if (const std::string* text = std::get_if<std::string>(&value))
                readstat_insert_string_value(writer, variables[i], text->c_str());
            else if (std::get<double>(value) == -DBL_MAX)
                readstat_insert_missing_value(writer, variables[i]);
            else
                readstat_insert_double_value(writer, variables[i], std::get<double>(value));
        }
        EXPECT_EQ(readstat_end_row(writer), READSTAT_OK);
    }
    EXPECT_EQ(readstat_end_writing(writer), READSTAT_OK);
    readstat_writer_free(writer);
    return bytes;
}

// The file spssio writes for the table, its cases announced or spooled.
std::string SpssioBytes(const TTable& table, bool announce) {
    // Each call writes out.sav in a fresh folder of its own.
    TTempFolder folder;
    const std::string path = folder.Path("out.sav");
    int h = 0;
    EXPECT_EQ(spssOpenWrite(path.c_str(), &h), SPSS_OK);
    EXPECT_EQ(spssSetIdString(h, "KVTstat generated file"), SPSS_OK);
    EXPECT_EQ(spssSetCompression(h, table.Compressed ? 1 : 0), SPSS_OK);
    for (const TColumn& c : table.Columns) {
        const char* name = c.Name.c_str();
        // The declared width, not FinalWidth, is passed, so any widening has to come from spssio.
        EXPECT_EQ(spssSetVarName(h, name, c.Width), SPSS_OK) << name;
        EXPECT_EQ(spssSetVarLabel(h, name, c.Label.c_str()), SPSS_OK);
        // Columns with no format rely on spssio's default, which must produce the same bytes as
        // libreadstat's F8.2 or A<width>.
        if (c.FormatType) {
            EXPECT_EQ(spssSetVarPrintFormat(h, name, c.FormatType, c.Decimals, c.FormatWidth), SPSS_OK) << name;
        }
        if (c.Width) {
            // The strings are padded with empty ones to three C strings. The count passed tells
            // spssio how many of them are real.
            std::vector<std::string> m = c.MissingStrings;
            m.resize(3);
            EXPECT_EQ(spssSetVarCMissingValues(h, name, static_cast<int>(c.MissingStrings.size()), m[0].c_str(),
                                               m[1].c_str(), m[2].c_str()),
                      SPSS_OK);
        } else {
            // MissingFormat goes through unchanged, already in spssio's coding.
            EXPECT_EQ(spssSetVarNMissingValues(h, name, c.MissingFormat, c.Missing[0], c.Missing[1], c.Missing[2]),
                      SPSS_OK);
        }
        EXPECT_EQ(spssSetVarMeasureLevel(h, name, c.Measure), SPSS_OK);
        for (const auto& [value, label] : c.NumberLabels)
            EXPECT_EQ(spssSetVarNValueLabel(h, name, value, label.c_str()), SPSS_OK);
        for (const auto& [value, label] : c.StringLabels)
            EXPECT_EQ(spssSetVarCValueLabel(h, name, value.c_str(), label.c_str()), SPSS_OK);
    }
    // With announce, the count is given before the header is committed. Without it, the cases are
    // spooled, which is the other path the comparison covers.
    if (announce) {
        EXPECT_EQ(spssSetCaseCount(h, static_cast<long>(table.Rows.size())), SPSS_OK);
    }
    EXPECT_EQ(spssCommitHeader(h), SPSS_OK);
    // Handles are looked up by name only after spssCommitHeader, in column order to match the row
    // values.
    std::vector<double> handles(table.Columns.size());
    for (std::size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(spssGetVarHandle(h, table.Columns[i].Name.c_str(), &handles[i]), SPSS_OK);
    for (const auto& row : table.Rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The raw value goes in here, with no Kept applied.
            const std::string* text = std::get_if<std::string>(&row[i]);
            const int status = text ? spssSetValueChar(h, handles[i], text->c_str())
                                    : spssSetValueNumeric(h, handles[i], std::get<double>(row[i]));
            EXPECT_EQ(status, SPSS_OK);
        }
        EXPECT_EQ(spssCommitCaseRecord(h), SPSS_OK);
    }
    EXPECT_EQ(spssCloseWrite(h), SPSS_OK);
    return TTempFolder::Read(path);
}

// The file without what may differ from libreadstat's: the product, the
// creation date and time, and the record of long strings' value labels.
std::string Masked(std::string bytes) {
    // Both masks together reach offset 109 (92 + 17), so a shorter file keeps its header unmasked.
    if (bytes.size() > 109) {
        bytes.replace(4, 60, 60, '#');
        bytes.replace(92, 17, 17, '#');
    }
    // The explicit length keeps the embedded NUL bytes, which a C-string constructor would stop
    // at.
    const std::string header("\x07\0\0\0\x15\0\0\0\x01\0\0\0", 12);
    const std::size_t at = bytes.find(header);
    // Only the first match is masked. at + 16 keeps the 4-byte count after the 12-byte pattern in
    // bounds, and erase clamps a count running past the end.
    if (at != std::string::npos && at + 16 <= bytes.size()) {
        std::int32_t count = 0;
        // memcpy reads the count in host byte order.
        std::memcpy(&count, bytes.data() + at + 12, 4);
        bytes.erase(at, 16 + static_cast<std::size_t>(count));
    }
    return bytes;
}

TColumn Numeric(std::string name) {
    TColumn c;
    c.Name = std::move(name);
    return c;
}

TColumn String(std::string name, int width) {
    TColumn c;
    c.Name = std::move(name);
    c.Width = width;
    return c;
}

// Every number that sits at an edge of the compression codes (-99 .. 151
// whole), or is none of them.
const std::vector<double> EdgeNumbers = {-100,
                                         -99.5,
                                         -99,
                                         -1,
                                         -0.0,
                                         0,
                                         0.5,
                                         1,
                                         150,
                                         151,
                                         151.5,
                                         152,
                                         1e300,
                                         -DBL_MAX,
                                         DBL_MAX,
                                         NaN,
                                         Inf,
                                         -Inf,
                                         std::nextafter(-DBL_MAX, 0.0),
                                         4.9e-324};

// One single-column row for each number.
std::vector<std::vector<TValue>> OneColumnRows(const std::vector<double>& numbers) {
    std::vector<std::vector<TValue>> rows;
    for (double number : numbers)
        rows.push_back({number});
    return rows;
}

// Eight numbers fill a block of codes exactly, so that the row ends with an
// empty block, and the last row's end-of-file code opens one of its own.
TTable EightColumns() {
    // 20 edge numbers give 20 rows, each shifted by one, so every number lands in every column.
    // Row 19 takes the indices 19, 0, 1, ..., 6.
    TTable table{"eight numbers, a full block of codes per row", {}, {}};
    for (int i = 0; i < 8; ++i)
        table.Columns.push_back(Numeric("n" + std::to_string(i)));
    for (std::size_t r = 0; r < EdgeNumbers.size(); ++r) {
        std::vector<TValue> row;
        for (std::size_t i = 0; i < 8; ++i)
            row.push_back(EdgeNumbers[(r + i) % EdgeNumbers.size()]);
        table.Rows.push_back(row);
    }
    return table;
}

// Strings around the 8-byte units, a segment's 255 bytes and the widths of
// long strings, set across rows; their labels and missing values, short and
// long.
TTable Strings() {
    // Seven columns, of widths 1, 8, 9, 255, 256, 300 and 600.
    TTable table{"strings of 1 to 600 bytes", {}, {}};
    for (int width : {1, 8, 9, 255, 256, 300, 600})
        table.Columns.push_back(String("s" + std::to_string(width), width));
    // s8 gets an empty missing string and a 130-byte label, s9 gets three missing strings and an
    // empty label value, and s300 gets a 290-byte label value.
    table.Columns[1].MissingStrings = {"none", ""};
    table.Columns[1].StringLabels = {{"a", "Äh"}, {"12345678", std::string(130, 'L')}};
    table.Columns[2].MissingStrings = {"x", "yy", "zzz"};
    table.Columns[2].StringLabels = {{"123456789", "nine"}, {"", "empty"}};
    table.Columns[5].StringLabels = {{std::string(290, 'v'), "long"}};
    table.Columns[6].Label = "ø 日本語";
    const std::string pieces[] = {"",
                                  " ",
                                  "ab",
                                  "12345678",
                                  "123456789",
                                  std::string(8, ' ') + "x",
                                  "ü日本語ø",
                                  std::string(255, 'a'),
                                  std::string(256, 'b') + "  "};
    // Nine rows. The piece index (r + i) % 9 gives every column every piece, cut to its width: s8
    // keeps "12345678" of "123456789".
    for (std::size_t r = 0; r < 9; ++r) {
        std::vector<TValue> row;
        for (std::size_t i = 0; i < table.Columns.size(); ++i) {
            std::string text = pieces[(r + i) % 9];
            const auto width = static_cast<std::size_t>(table.Columns[i].Width);
            if (text.size() > width)
                text.resize(width);
            // Rows 0, 3 and 6 fill the columns over 256 bytes to their full width. Row 3 in s300
            // is 297 'w' and 3 'z'.
            if (width > 256 && r % 3 == 0)
                text = std::string(width - r, 'w') + std::string(r, 'z');
            row.push_back(text);
        }
        table.Rows.push_back(row);
    }
    return table;
}

// Names alike in their first 8 bytes, labels, formats, missing values of
// every kind and value labels on many variables beside strings.
TTable ManyVariables() {
    // 600 columns. Those with i % 50 == 7 (7, 57, ..., 557) are strings of width 8 to 10; i = 7
    // gives width 9 and a 7-byte label.
    TTable table{"600 variables", {}, {}};
    const double missing[][3] = {{1, 2, 3}, {9, 9, 0}, {90, 99, 8}, {97, DBL_MAX, 0}, {-Inf, 5, 7}, {NaN, 0, 0}};
    // These pair with the missing rows by index i % 7, so i % 7 == 6 sets no missing values. i = 2
    // gives -3 with {90, 99, 8}.
    const int missingFormats[] = {3, -2, -3, -2, -3, 1};
    for (int i = 0; i < 600; ++i) {
        if (i % 50 == 7) {
            TColumn c = String("LongStringName_" + std::to_string(i), 8 + i % 3);
            c.Label = std::string(static_cast<std::size_t>(i % 260), 'l');
            table.Columns.push_back(c);
            continue;
        }
        // Odd columns have names starting "VariableName_", so many share their first 8 bytes.
        TColumn c = Numeric((i % 2 ? "VariableName_" : "v") + std::to_string(i));
        c.Label = i % 3 ? "Label of " + std::to_string(i) : std::string(300 + static_cast<std::size_t>(i), 'x');
        c.Measure = i % 4;
        const int format = i % 5;
        // Chosen by i % 5: 1 gives F, 2 gives EDATE11, 3 gives DATE11, and 0 and 4 set none. i =
        // 21 gives F22.4.
        c.FormatType = format == 1 ? SPSS_FMT_F : format == 2 ? SPSS_FMT_EDATE : format == 3 ? SPSS_FMT_DATE : 0;
        c.FormatWidth = format == 1 ? 1 + i % 40 : 11;
        c.Decimals = format == 1 ? std::min(i % 17, c.FormatWidth - 1) : 0;
        if (i % 7 < 6) {
            c.MissingFormat = missingFormats[i % 7];
            std::copy(missing[i % 7], missing[i % 7] + 3, c.Missing);
        }
        // Every third column gets four labels, including -DBL_MAX and one at the column's own
        // index.
        if (i % 3 == 0)
            c.NumberLabels = {
                {1, "one"}, {2.5, ""}, {-DBL_MAX, "lowest"}, {static_cast<double>(i), std::string(121, 'q')}};
        table.Columns.push_back(c);
    }
    // Five rows. Strings are 2r 'a's (0 to 8 bytes, within width 8), and numbers come from
    // EdgeNumbers at (7r + i) % 20.
    for (int r = 0; r < 5; ++r) {
        std::vector<TValue> row;
        for (std::size_t i = 0; i < table.Columns.size(); ++i) {
            if (table.Columns[i].Width)
                row.push_back(std::string(static_cast<std::size_t>(r) * 2, 'a'));
            else
                row.push_back(EdgeNumbers[(static_cast<std::size_t>(r) * 7 + i) % EdgeNumbers.size()]);
        }
        table.Rows.push_back(row);
    }
    return table;
}

TEST(SavBytes, EqualLibreadstatsForEveryRecordAndCompressionChoice) {
    TTable oneNumber{"one numeric variable, the edge numbers", {Numeric("x")}, OneColumnRows(EdgeNumbers)};
    TTable uncompressed = oneNumber;
    uncompressed.What = "one numeric variable, not compressed";
    uncompressed.Compressed = false;
    TTable strings = Strings();
    TTable stringsUncompressed = Strings();
    stringsUncompressed.What = "strings, not compressed";
    stringsUncompressed.Compressed = false;
    // With no rows, FinalWidth leaves the 300-byte string at 300.
    TTable noCases{"no cases", {Numeric("a"), String("b", 300)}, {}};
    TTable oneCase{"one case", {Numeric("a")}, {{TValue(5.0)}}};

    // libreadstat writes each table once, and spssio writes it twice: spooled and announced.
    for (const TTable& table :
         {oneNumber, uncompressed, EightColumns(), strings, stringsUncompressed, ManyVariables(), noCases, oneCase}) {
        const std::string expected = Masked(ReadstatBytes(table));
        const std::string spooled = SpssioBytes(table, false);
        // EXPECT_TRUE on == reports only What, not the two binary files.
        EXPECT_TRUE(Masked(spooled) == expected) << table.What << ", spooled";
        EXPECT_TRUE(Masked(SpssioBytes(table, true)) == expected) << table.What << ", announced";
        // Masked hides these first 64 bytes, so they are checked here: the fixed text padded with
        // 12 blanks to 64 bytes.
        EXPECT_EQ(spooled.substr(0, 64), "$FL2@(#) SPSS DATA FILE - Dravono Data Reader spssio" + std::string(12, ' '))
            << table.What;
    }
}

// A value label given again replaces the label at the value's first place;
// 0 and -0 are one value.
TEST(SavBytes, ALabelGivenAgainReplacesTheEarlierOne) {
    TTable given{"labels given twice", {Numeric("n"), String("s", 4)}, {{TValue(1.0), TValue(std::string("x"))}}};
    // 1 is given twice and -0.0 follows 0. The kept table expects "c" at 1's first place and the
    // -0.0 label at 0's place.
    given.Columns[0].NumberLabels = {{1, "a"}, {2, "b"}, {0, "zero"}, {1, "c"}, {-0.0, "Null – ü"}};
    given.Columns[1].StringLabels = {{"x", "old"}, {"y", "why"}, {"x", "new"}};
    TTable kept = given;
    kept.Columns[0].NumberLabels = {{1, "c"}, {2, "b"}, {0, "Null – ü"}};
    kept.Columns[1].StringLabels = {{"x", "new"}, {"y", "why"}};
    EXPECT_TRUE(Masked(SpssioBytes(given, true)) == Masked(ReadstatBytes(kept)));
}

// The widest strings (the cases then go straight into the file) beside many
// numbers come back from both peers as they went in; PSPP reads the renamed
// segments of those strings without a warning.
TEST(SavBytes, PeersReadAWideFileBack) {
    TTable table{"wide", {}, {}};
    // Columns 3, 503, 1003 and 1503 are strings of the widest width; the other 1996 are numbers.
    const auto isString = [](int i) { return i % 500 == 3; };
    for (int i = 0; i < 2000; ++i)
        table.Columns.push_back(isString(i) ? String("s" + std::to_string(i), SPSS_MAX_STRING)
                                            : Numeric("v" + std::to_string(i)));
    for (int r = 0; r < 3; ++r) {
        std::vector<TValue> row;
        for (int i = 0; i < 2000; ++i) {
            std::string text;
            // Row 0 is empty, row 1 holds 100 "äø" pairs (400 UTF-8 bytes) and row 2 holds 800
            // bytes.
            for (int k = 0; k < r * 100; ++k)
                text += "äø";
            if (isString(i))
                row.emplace_back(text);
            else
                row.emplace_back(static_cast<double>(i % 300 - 120 + r) / (i % 3 ? 1 : 4));
        }
        table.Rows.push_back(row);
    }
    TTempFolder folder;
    const std::string sav = folder.Write("wide.sav", SpssioBytes(table, true));
    // libreadstat's CSV quotes names and strings and prints numbers by std::to_string (six
    // decimals). PSPP's CSV keeps five columns only.
    std::string readstatCsv, psppCsv = "v0,v1,v2,s3,v1999\n";
    for (std::size_t i = 0; i < table.Columns.size(); ++i)
        readstatCsv += (i ? ",\"" : "\"") + table.Columns[i].Name + "\"";
    for (const auto& row : table.Rows) {
        readstatCsv += "\n";
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string* text = std::get_if<std::string>(&row[i]);
            readstatCsv += (i ? "," : "") + (text ? "\"" + *text + "\"" : std::to_string(std::get<double>(row[i])));
        }
        char numbers[200];
        // Row 0 gives "-30,-119,-118,". Column 1999 is 1999 % 300 - 120 + r, i.e. 79 + r, divided
        // by 1 because 1999 % 3 is 1, so lround gives 79 in row 0.
        std::snprintf(numbers, sizeof numbers, "%g,%g,%g,", std::get<double>(row[0]), std::get<double>(row[1]),
                      std::get<double>(row[2]));
        psppCsv += numbers + std::get<std::string>(row[3]) + "," +
                   std::to_string(std::lround(std::get<double>(row[1999]))) + "\n";
    }
    // The readstat command converts the file to CSV; its output ends with a newline after the last
    // row.
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(sav) + " " + ShellQuoted(folder.Path("wide.csv")));
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
    EXPECT_TRUE(TTempFolder::Read(folder.Path("wide.csv")) == readstatCsv + "\n");

    const std::string syntax =
        folder.Write("read.sps", "GET FILE='" + sav + "'.\nSAVE TRANSLATE /OUTFILE='" + folder.Path("pspp.csv") +
                                     "' /TYPE=CSV /FIELDNAMES /KEEP=v0 v1 v2 s3 v1999.\n");
    const TCommandRun pspp = RunPeer("pspp " + ShellQuoted(syntax));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    // "arning" matches both "Warning" and "warning".
    EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
    EXPECT_EQ(TTempFolder::Read(folder.Path("pspp.csv")), psppCsv);
}

} // namespace
