// The .por writer: its number and text encoding, its line layout, and the file
// read back by PSPP, the readstat command, R haven and R foreign.
#include "ExportFixture.h"

#include "export/spss/PortLineWriter.h"
#include "export/spss/SpssPortableWriter.h"
#include "kvtstat/variables/Categories.h"
#include "support/Peer.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using KVTstat::TCategory;
using KVTstat::TMissing;
using KVTstat::TStringMissing;
using KVTstatExport::PortableNumber;
using KVTstatExport::PortableText;

// System-missing value; income's third case takes it, and readstat writes it as an empty field
// while haven and foreign show NA.
const double Sys = KVTstat::SysMissValue;

// Reads a base-30 number as a portable-file reader does.
double ReadBase30(const std::string& text) {
    // Reads an optional '-', then base-30 digits with an optional point, then an optional exponent
    // led by '+' or '-'. Every digit after the point lowers the power of 30 by one. Example:
    // "-1.F" has the digits 1 and F (15), so 1×30+15 = 45 at scale −1, 45/30 = 1.5, negated to
    // −1.5. "1+B" is 1×30^11 = 17714700000000000.
    std::size_t i = 0;
    const bool negative = text[i] == '-';
    i += negative;
    // Digits 0 to 9 stand for themselves and capital letters count on from A as 10; lower case is
    // not handled.
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    long double value = 0;
    int scale = 0;
    bool point = false;
    // The leading sign has already been consumed, so a '+' or '-' met here can only start the
    // exponent.
    for (; i < text.size() && text[i] != '+' && text[i] != '-'; ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        // The mantissa is kept as one whole number in long double, as a reader taking the digits
        // as one number would; the point only shifts the scale.
        value = value * 30 + digit(text[i]);
        scale -= point;
    }
    if (i < text.size()) {
        const bool down = text[i++] == '-';
        int exponent = 0;
        for (; i < text.size(); ++i)
            exponent = exponent * 30 + digit(text[i]);
        scale += down ? -exponent : exponent;
    }
    // Scaling happens once at the end and is then rounded to double, so the round trip below
    // compares against a single rounding.
    const double result = static_cast<double>(value * std::pow(30.0L, scale));
    return negative ? -result : result;
}

// Whole numbers up to 2^53 digit for digit; others in the fewest digits and
// the shortest text that readers computing in doubles take back both ways
// (57.7 read as "1.RL+1" is 57.699999999999996 where the digits are taken as
// one number; LO and the double above it shared
// "-A.9E17IR6IFK+6S", PSPP read 1e17 from "5.JAFNL7DDL3+B" as
// 99999999999999984).
TEST(PortableNumber, WritesBase30ExactForIntegersAndInDigitsReadersTakeBackElse) {
    // Each pair is checked both ways: the writer must produce exactly this text, and reading that
    // text must give back exactly the same double. Integers up to 2^53 appear with all their
    // digits and no point; 0.5 is "F-1", that is 15 × 30^−1.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1, "1"},
        {100, "3A"},
        {-1.5, "-1.F"},
        {2147483647, "2SB6CS7"},
        {3e9, "43DL3A0"},
        {9007199254740992.0, "F7IBOFTROD2"},
        {0.5, "F-1"},
        {1.0 / 3, "A-1"},
        {57.7, "1RL0-2"},
        {12345.678, "DLFKA6-3"},
        {9007199254740994.0, "F7IBOFTROD4"},
        {1e17, "5JAFNL7DDL3A"},
        {17714700000000000.0, "1+B"},
        {std::nextafter(-DBL_MAX, 0.0), "-A9E17IR6IFKCM+6G"},
        {std::nextafter(std::nextafter(-DBL_MAX, 0.0), 0.0), "-A9E17IR6IFJM+6H"},
        {-DBL_MAX, "-A9E17IR6IFL+6I"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(PortableNumber(value), text) << value;
        EXPECT_EQ(ReadBase30(PortableNumber(value)), value) << PortableNumber(value);
    }
    // Values outside the table need only come back within a relative 1e-15, since the writer may
    // pick fewer digits than an exact expansion would need.
    for (double value : {12345.678, 1e-300, -2.5e300, 0.1, 0.0005, 123456789.123456, 1e16 + 2, 29.999999999999996}) {
        const double back = ReadBase30(PortableNumber(value));
        EXPECT_LE(std::fabs(back - value), std::fabs(value) * 1e-15) << value << " " << PortableNumber(value);
    }
}

TEST(PortableText, KeepsThePortableSetAndReplacesTheRest) {
    // CR LF becomes two spaces and a tab one; the quote, tilde, braces, backslash, bar, caret and
    // backquote pass unchanged; ß, é and € become "ss", "e" and "EUR"; a four-byte character and a
    // lone lead byte each become a single "?".
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\tc", "a  b c"},
        {"\" ~ { } \\ | ^ `", "\" ~ { } \\ | ^ `"},
        {"Stra\xC3\x9F" "e caf\xC3\xA9 \xE2\x82\xAC", "Strasse cafe EUR"},
        {"\xF0\x9F\x98\x80!", "?!"},
        {"\xC3", "?"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PortableText(text), expected) << text;
}

// Builds a string-valued category that carries a label; the value alone goes to the constructor
// and the label is set after.
TCategory StringCategory(const std::string& value, const std::string& label) {
    TCategory category(value);
    category.SetLabel(TUnicode(label));
    return category;
}

struct TSurvey : TDatasetFile {
    // Three cases over seven variables: a label full of characters that need care, a reserved word
    // as a name ("with", read back as @WITH), a name longer than eight characters (read back as
    // VERYLONG), and string and date kinds.
    TSurvey()
        : TDatasetFile(3, {NumVar("sex"), NumVar("income"), NumVar("with"), NumVar("verylongname"),
                           FixedVar("code", 8), TextVar("note"), DateVar("born")}) {
        auto* sex = Dataset->GetNumericVariable(0);
        sex->SetLabel("Geschlecht \"quoted\" ~ {braces} \\ Größe");
        sex->SetValues({1, 2, 8});
        sex->SetDecimals(0);
        sex->GetCategories().Add(TCategory(1.0, TUnicode("Männlich")));
        sex->GetCategories().Add(TCategory(2.0, TUnicode("\"~{}\\")));
        // Two interval entries followed by a discrete one; PSPP shows them together as "90 THRU
        // 99; 8".
        sex->SetMissing(0, TMissing(KVTstat::INTERVAL, 90));
        sex->SetMissing(1, TMissing(KVTstat::INTERVAL, 99));
        sex->SetMissing(2, TMissing(KVTstat::DISCRETE, 8));
        auto* income = Dataset->GetNumericVariable(1);
        income->SetValues({3e9, 1.0 / 3, Sys});
        income->SetDecimals(2);
        // An open-ended range, shown by PSPP as "1000000000000 THRU HIGHEST" and by haven as the
        // na_range 1e+12 Inf.
        income->SetMissing(0, TMissing(KVTstat::GREATER_EQUAL, 1e12));
        Dataset->GetNumericVariable(2)->SetValues({-7, 12345.678, 0});
        Dataset->GetNumericVariable(3)->SetValues({1, 2, 3});
        auto* code = Dataset->GetFixedStringVariable(4);
        // The second value holds a UTF-8 é, which every reader gets back as "xe".
        code->SetValues({"ab", "x\xC3\xA9", "zz"});
        code->GetCategories().Add(StringCategory("ab", "{a} \\ \"b\""));
        code->SetMissing(0, TStringMissing(KVTstat::DISCRETE, "zz"));
        // The CR LF inside the text reaches the readers as two spaces, "line  break".
        Dataset->GetDynamicStringVariable(5)->SetValues({"line\r\nbreak", "", "~\\"});
        auto* born = Dataset->GetDateVariable(6);
        // A date with only its year set; the readers show it as the first day of that year.
        KVTstat::TDate yearOnly;
        yearOnly.SetYear(2004);
        born->SetValue(0, yearOnly);
        born->SetValue(1, MakeDate(2004, 3, 9));
    }
};

// Writes the text and hands back the path, so a script can be made and passed to a command in one
// expression.
std::string Write(const std::string& text, const std::string& path) {
    std::ofstream(path) << text;
    return path;
}

// Runs the portable writer on the dataset and expects the result code 0. The path is returned even
// after a failed run, since EXPECT_EQ does not stop the test, so the caller's checks report what
// is missing.
std::string Export(TDatasetFile& data, const std::string& name = "survey.por") {
    const std::string por = data.Folder.Path(name);
    KVTstatExport::EXPORT_SPSSPORT writer(por, data.Dataset.get(), 0, "", "");
    EXPECT_EQ(writer.Run(), 0);
    return por;
}

// Splits on '\n' only, so each line keeps its trailing '\r'; the 81-character check relies on
// that.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(TTempFolder::Read(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(SpssPortableWriter, LinesHoldEightyCharactersAndTheLastIsFilledWithZ) {
    TSurvey survey;
    const std::vector<std::string> lines = Lines(Export(survey));
    ASSERT_GT(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 81u) << i; // 80 and the carriage return
    // The final line must end in five "Z" of fill before its carriage return.
    EXPECT_EQ(lines.back().substr(75), "ZZZZZ\r");
    // The character table follows the five 40-character identification strings.
    const auto tableAt = [&](int position) { return lines[(200 + position) / 80][(200 + position) % 80]; };
    for (const auto& [position, c] : {std::pair{64, '0'}, {74, 'A'}, {100, 'a'}, {126, ' '}, {143, '|'},
                                     {154, '='}, {155, '"'}, {162, '~'}, {184, '{'}, {185, '}'}, {186, '\\'}})
        EXPECT_EQ(tableAt(position), c) << position;
}

TEST(SpssPortableWriter, PsppImportsWithoutWarning) {
    TSurvey survey;
    const std::string por = Export(survey);
    const std::string syntax = Write("IMPORT FILE='" + por + "'.\nDISPLAY DICTIONARY.\nLIST.\n",
                                     survey.Folder.Path("read.sps"));
    const TCommandRun pspp = RunPeer("pspp -O box=ascii -O width=200 " + ShellQuoted(syntax));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    // Searching for "arning" and "rror" catches both the capitalised and the lower-case forms of
    // the words.
    EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("rror"), std::string::npos) << pspp.Out;
    // "Groesse" and "|@WITH " show the transliteration and the renamed reserved word;
    // "|01.01.2004|" is the year-only date.
    for (const char* expected : {"Geschlecht \"quoted\" ~ {braces} \\ Groesse", "|@WITH ", "|VERYLONG", "|EDATE11",
                                 "|90 THRU 99; 8", "|1000000000000 THRU HIGHEST", "\"~{}\\", "{a} \\ \"b\"",
                                 "|09.03.2004|", "|01.01.2004|", "|line  break|"})
        EXPECT_NE(pspp.Out.find(expected), std::string::npos) << expected << "\n" << pspp.Out;
    // The full PSPP listing goes to standard output so it can be inspected in the test log.
    std::cout << pspp.Out;
}

TEST(SpssPortableWriter, ReadstatHavenAndForeignAgreeOnValues) {
    TSurvey survey;
    const std::string por = Export(survey);
    const std::string csv = survey.Folder.Path("survey.csv");
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(por) + " " + ShellQuoted(csv));
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
    // Dates arrive as SPSS second counts, the empty fields are system-missing values, and
    // 12345.678 prints as its nearest double, 12345.67799999999988.
    EXPECT_EQ(TTempFolder::Read(csv), "\"SEX\",\"INCOME\",\"@WITH\",\"VERYLONG\",\"CODE\",\"NOTE\",\"BORN\"\n"
                                      "1.000000,3000000000.000000,-7.000000,1.000000,\"ab\",\"line  break\",13292294400.000000\n"
                                      "2.000000,0.33333333333333,12345.67799999999988,2.000000,\"xe\",\"\",13298169600.000000\n"
                                      "8.000000,,0.000000,3.000000,\"zz\",\"~\\\",\n");

    // haven keeps user-missing values through user_na, while foreign is told to apply neither
    // value labels nor missing values, so both print the stored values. Each printed line is
    // matched whole against one entry below.
    const std::string script = Write(
        "suppressMessages({library(haven); library(foreign)})\n"
        "f <- commandArgs(TRUE)[1]\n"
        "h <- read_por(f, user_na = TRUE)\n"
        "r <- read.spss(f, to.data.frame = FALSE, use.value.labels = FALSE, use.missings = FALSE)\n"
        "for (n in names(h)) { x <- h[[n]]\n"
        "  v <- if (inherits(x, 'Date')) as.character(x) else format(as.vector(x), digits = 15)\n"
        "  cat('haven', n, ':', class(x)[1], '|', attr(x, 'label', exact = TRUE), '|', v,\n"
        "      '|', paste(attr(x, 'labels'), names(attr(x, 'labels')), sep = '='),\n"
        "      '|', attr(x, 'na_values'), '|', attr(x, 'na_range'), '\\n') }\n"
        "for (n in names(r)) { v <- r[[n]]; if (is.character(v)) v <- trimws(v, 'right')\n"
        "  cat('foreign', n, ':', format(v, digits = 15), '\\n') }\n",
        survey.Folder.Path("read.R"));
    const TCommandRun r = RunPeer("Rscript " + ShellQuoted(script) + " " + ShellQuoted(por));
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_EQ(r.Out.find("arning"), std::string::npos) << r.Out;
    for (const char* expected : {
             "haven SEX : haven_labelled_spss | Geschlecht \"quoted\" ~ {braces} \\ Groesse | 1 2 8 | 1=Maennlich "
             "2=\"~{}\\ | 8 | 90 99 \n",
             "haven INCOME : haven_labelled_spss | | 3.00000000000000e+09 3.33333333333333e-01                   NA |  "
             "| | 1e+12 Inf \n",
             "haven @WITH : numeric | |    -7.000 12345.678     0.000 |  | | \n",
             "haven CODE : haven_labelled_spss | | ab xe zz | ab      ={a} \\ \"b\" | zz       | \n",
             "haven NOTE : character | | line  break             ~\\         |  | | \n",
             "haven BORN : Date | | 2004-01-01 2004-03-09 NA |  | | \n",
             "foreign SEX : 1 2 8 \n",
             "foreign INCOME : 3.00000000000000e+09 3.33333333333333e-01                   NA \n",
             "foreign @WITH :    -7.000 12345.678     0.000 \n",
             "foreign CODE : ab xe zz \n",
             "foreign NOTE : line  break             ~\\         \n",
             "foreign BORN : 13292294400 13298169600          NA \n"})
        EXPECT_NE(r.Out.find(expected), std::string::npos) << expected << "\n" << r.Out;
}

// String variables of growing width move the end of the data until it falls on
// column 80; the file then ends with a whole line of "Z", and the peers still
// read the last value.
TEST(SpssPortableWriter, DataEndingAtColumnEightyAreFollowedByALineOfZ) {
    // Each length moves where the single value ends; the loop stops at the first length whose data
    // end exactly on column 80.
    for (int length = 9; length <= 200; ++length) {
        TDatasetFile data(1, {FixedVar("s", length)});
        data->GetFixedStringVariable(0)->SetValue(0, std::string(static_cast<std::size_t>(length), 'x'));
        const std::string por = Export(data);
        const std::vector<std::string> lines = Lines(por);
        // A last line of eighty "Z" is not enough on its own: if the line before already ends in
        // "Z", the fill began there and the data did not reach column 80.
        if (lines.back() != std::string(80, 'Z') + "\r" || lines[lines.size() - 2][79] == 'Z')
            continue;
        const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(por) + " -");
        EXPECT_NE(readstat.Out.find("\"S\"\n\"" + std::string(static_cast<std::size_t>(length), 'x') + "\"\n"),
                  std::string::npos)
            << readstat.Out;
        const std::string syntax = Write("IMPORT FILE='" + por + "'.\nLIST.\n", data.Folder.Path("read.sps"));
        const TCommandRun pspp = RunPeer("pspp " + ShellQuoted(syntax));
        EXPECT_EQ(pspp.ExitCode, 0) << pspp.Out;
        EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
        // One length that meets the condition is enough; the remaining lengths are not tried.
        return;
    }
    FAIL() << "no string length puts the end of the data on column 80";
}

TEST(SpssPortableWriter, AnUnwritableTargetFailsWithoutOutputAndKeepsAnOldFile) {
    TSurvey survey;
    KVTstatExport::EXPORT_SPSSPORT missing(survey.Folder.Path("missing/survey.por"), survey.Dataset.get(), 0, "", "");
    // A path inside a folder that does not exist fails at opening, reports no output file and must
    // not create the folder.
    EXPECT_EQ(missing.Run(), KVTstatExport::PORT_SKRIVER::CannotOpen);
    EXPECT_TRUE(missing.OutputFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(survey.Folder.Path("missing")));

    // A folder as the target: the file is written but cannot take its place.
    std::filesystem::create_directory(survey.Folder.Path("taken.por"));
    KVTstatExport::EXPORT_SPSSPORT taken(survey.Folder.Path("taken.por"), survey.Dataset.get(), 0, "", "");
    EXPECT_NE(taken.Run(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(survey.Folder.Path("taken.por")));
    // Counting the folder's entries shows the writer left no temporary file beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(survey.Folder.Path("")),
                            std::filesystem::directory_iterator()),
              2); // the dataset and the folder
}

} // namespace
