// The dBase and DIF writers: their bytes for small datasets, the dBase
// limits, and the files read back by R's read.dbf and Gnumeric's ssconvert.
#include "ExportFixture.h"

#include "export/dbase/DBaseExport.h"
#include "export/dif/DifExport.h"
#include "kvtstat/variables/Category.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <ctime>
#include <filesystem>

using namespace KVTstatExport;

namespace {

// Runs the command through the shell with standard error merged into the output and collects all
// of it; ExitCode is -1 when the command did not end normally, and if popen fails, run comes back
// untouched.
TCommandRun RunShell(const std::string& command) {
    TCommandRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Little-endian reads: the bytes 0x81 0x00 give Word = 0x81 = 129.
unsigned Byte(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); }
unsigned Word(const std::string& bytes, std::size_t at) { return Byte(bytes, at) | Byte(bytes, at + 1) << 8; }

// Numeric width 8 with 2 decimals, fixed string of 12, date; two cases.
std::string WriteSmallTable(TDatasetFile& data) {
    auto* number = data->GetNumericVariable(0);
    number->SetWidth(8);
    number->SetDecimals(2);
    number->SetValues({3.14159, KVTstat::SysMissValue});
    // The first text is Köln in UTF-8; the file is expected to hold it as 4 bytes in Windows-1252.
    data->GetFixedStringVariable(1)->SetValues({"K\xC3\xB6ln", "a"});
    // The second date carries only a year, which the record holds as "2004".
    KVTstat::TDate year;
    year.SetYear(2004);
    data->GetDateVariable(2)->SetValue(0, MakeDate(2004, 3, 9));
    data->GetDateVariable(2)->SetValue(1, year);
    const std::string path = data.Folder.Path("small.dbf");
    EXPORT_DBASE writer(path, data.Dataset.get(), 0, "", "");
    EXPECT_EQ(writer.Run(), 0);
    return path;
}

// Numeric variables declared 3 wide whose values need 12 characters, or more
// than a field holds: 1e25 fits in exponent notation, -1.2345678901234567e300 never.
std::string WriteWideTable(TDatasetFile& data, int& code, std::string* text = nullptr) {
    auto* wide = data->GetNumericVariable(0);
    wide->SetWidth(3);
    wide->SetDecimals(2);
    wide->SetValues({123456789.25, -1.5, KVTstat::SysMissValue});
    auto* huge = data->GetNumericVariable(1);
    huge->SetWidth(3);
    huge->SetDecimals(0);
    huge->SetValues({1, 1e25, -1.2345678901234567e300});
    const std::string path = data.Folder.Path("wide.dbf");
    EXPORT_DBASE writer(path, data.Dataset.get(), 0, "", "");
    // The code is handed back instead of checked, because the wide table is meant to exceed a
    // limit; ResultText is asked for only when the caller wants the message.
    code = writer.Run();
    if (text)
        *text = writer.ResultText(code);
    return path;
}

std::string ReadDbfWithR(const std::string& path) {
    // as.is keeps the texts as characters rather than factors, and na = "NA" makes missing values
    // visible in the CSV.
    return RunShell("Rscript -e 'd <- foreign::read.dbf(commandArgs(TRUE)[1], as.is = TRUE); "
                    "write.csv(d, stdout(), row.names = FALSE, na = \"NA\")' " +
                    ShellQuoted(path))
        .Out;
}

} // namespace

TEST(DBase, HeaderDescriptorsAndRecordsOfASmallTable) {
    TDatasetFile data(2, {NumVar("n"), FixedVar("s", 12), DateVar("d")});
    const std::string bytes = TTempFolder::Read(WriteSmallTable(data));
    // 191 bytes: a header of 32 + 3 * 32 descriptor bytes + 1 terminator = 129, then two records
    // of 31 bytes, one flag byte plus the fields' 8 + 12 + 10.
    ASSERT_EQ(bytes.size(), 191u);
    EXPECT_EQ(Byte(bytes, 0), 3u);
    const std::time_t now = std::time(nullptr);
    // Byte 1 holds the year of writing minus 1900, the same number tm_year gives.
    EXPECT_EQ(Byte(bytes, 1), static_cast<unsigned>(std::gmtime(&now)->tm_year));
    EXPECT_EQ(Byte(bytes, 4), 2u);
    // Bytes 8 and 10 are the header length, 129, and the record length, 31.
    EXPECT_EQ(Word(bytes, 8), 129u);
    EXPECT_EQ(Word(bytes, 10), 31u);
    const struct {
        const char* name;
        char type;
        unsigned width, decimals;
    } fields[] = {{"V1", 'N', 8, 2}, {"V2", 'C', 12, 0}, {"V3", 'C', 10, 0}};
    for (std::size_t f = 0; f < 3; ++f) {
        // Descriptors are 32 bytes each from offset 32: a NUL-ended name, the type at 11, the
        // width at 16 and the decimals at 17; the date goes out as a text field of 10.
        const std::string descriptor = bytes.substr(32 + 32 * f, 32);
        EXPECT_EQ(std::string(descriptor.c_str()), fields[f].name);
        EXPECT_EQ(descriptor[11], fields[f].type);
        EXPECT_EQ(Byte(descriptor, 16), fields[f].width);
        EXPECT_EQ(Byte(descriptor, 17), fields[f].decimals);
    }
    EXPECT_EQ(Byte(bytes, 128), 0x0Du);
    // The text in Windows-1252, as the language driver says: o-umlaut is 0xF6.
    EXPECT_EQ(Byte(bytes, 29), EXPORT_DBASE::LanguageDriverWindows1252);
    // Each record opens with a blank flag byte; 3.14159 is right-aligned in 8 with 2 decimals, a
    // system-missing number is 8 blanks, and texts are left-aligned and padded.
    EXPECT_EQ(bytes.substr(129), "     3.14K\xF6ln        2004-03-09"
                                 "         a           2004      ");
}

TEST(DBase, NumericFieldsWidenToTheValuesAndWhatStillDoesNotFitIsMarked) {
    TDatasetFile data(3, {NumVar("wide"), NumVar("huge")});
    int code = 0;
    std::string text;
    const std::string bytes = TTempFolder::Read(WriteWideTable(data, code, &text));
    EXPECT_EQ(code, EXPORT_DBASE::LimitExceeded);
    EXPECT_EQ(text,
              "The value -1.2345678901234567e+300 of variable huge does not fit its dBase field of 20 characters");
    // Width 3 cannot hold 123456789.25, so the field widens to its 12 characters; huge stops at
    // the largest numeric width, which the message gives as 20.
    EXPECT_EQ(Byte(bytes, 32 + 16), 12u);
    EXPECT_EQ(Byte(bytes, 64 + 16), EXPORT_DBASE::MaxNumericWidth);
    const std::size_t records = Word(bytes, 8);
    // Records of 1 + 12 + 20 bytes: 1e25 fits in exponent form, the value that never fits fills
    // its field with asterisks, and the missing one stays blank.
    EXPECT_EQ(bytes.substr(records), " 123456789.25                   1"
                                     "        -1.50             1.0e+25"
                                     "             ********************");
}

// 1/3 needs 16 decimals, with which 12345.5 takes 22 characters: the field
// gives up decimals until both fit.
TEST(DBase, DecimalsGiveWaySoThatTheValuesFit) {
    // With 16 decimals, 12345.5 needs 5 + 1 + 16 = 22 characters, past 20; at 14 decimals it takes
    // exactly 20, and 1/3 is written as 0.33333333333333.
    TDatasetFile data(2, {NumVar("third")});
    data->GetNumericVariable(0)->SetDecimals(16);
    data->GetNumericVariable(0)->SetValues({1.0 / 3, 12345.5});
    const std::string path = data.Folder.Path("third.dbf");
    EXPORT_DBASE writer(path, data.Dataset.get(), 0, "", "");
    ASSERT_EQ(writer.Run(), 0);
    const std::string bytes = TTempFolder::Read(path);
    EXPECT_EQ(Byte(bytes, 32 + 16), EXPORT_DBASE::MaxNumericWidth);
    EXPECT_EQ(Byte(bytes, 32 + 17), 14u);
    EXPECT_EQ(bytes.substr(Word(bytes, 8)), "     0.33333333333333 12345.50000000000000");
}

TEST(DBase, TablesBeyondTheFormatAreRefusedBeforeTheFileExists) {
    // 2047 numeric fields exceed the 2046 a file holds; 300 text variables need 300 * 254 + 1 =
    // 76201 bytes a record, past 65535.
    const struct {
        KVTstat::TNewVarInfo variable;
        int count;
        const char* cause;
    } cases[] = {
        {NumVar(""), 2047, "A dBase file holds at most 2046 fields; the dataset has 2047 variables"},
        {TextVar(""), 300, "A dBase record holds at most 65535 bytes; the variables need 76201"},
    };
    for (const auto& c : cases) {
        TDatasetFile data(1, KVTstat::TNewVarInfoList(c.count, c.variable));
        const std::string path = data.Folder.Path("big.dbf");
        EXPORT_DBASE writer(path, data.Dataset.get(), 0, "", "");
        EXPECT_EQ(writer.Run(), EXPORT_DBASE::LimitExceeded) << c.count;
        EXPECT_EQ(writer.ResultText(EXPORT_DBASE::LimitExceeded), c.cause);
        // Both refusals come before anything is written, so no file exists at the path.
        EXPECT_FALSE(std::filesystem::exists(path)) << c.count;
    }
}

// read.dbf hands the texts back as stored, in Windows-1252.
TEST(DBase, RReadsTheValuesBack) {
    TDatasetFile small(2, {NumVar("n"), FixedVar("s", 12), DateVar("d")});
    // The missing number comes back as NA and the year-only date as the text 2004.
    EXPECT_EQ(ReadDbfWithR(WriteSmallTable(small)), "\"V1\",\"V2\",\"V3\"\n"
                                                    "3.14,\"K\xF6ln\",\"2004-03-09\"\n"
                                                    "NA,\"a\",\"2004\"\n");
    TDatasetFile wide(3, {NumVar("wide"), NumVar("huge")});
    int code = 0;
    // The field of asterisks reads as NA, so the last row is NA in both columns; 1.0e+25 reads
    // back as 1e+25.
    EXPECT_EQ(ReadDbfWithR(WriteWideTable(wide, code)), "\"V1\",\"V2\"\n"
                                                        "123456789.25,1\n"
                                                        "-1.5,1e+25\n"
                                                        "NA,NA\n");
}

TEST(Dif, HeaderItemsTuplesAndQuotedStrings) {
    TDatasetFile data(3, {NumVar("Age"), FixedVar("Name", 4)});
    // The category M labelled Male appears in the DIF file only as COMMENT items of that column.
    data->GetFixedStringVariable(1)->GetCategories().Add([] {
        KVTstat::TCategory category("M");
        category.SetLabel(TUnicode("Male"));
        return category;
    }());
    data->GetVariable(0)->SetLabel("Age");
    data->GetNumericVariable(0)->SetValues({34, KVTstat::SysMissValue, 0.1});
    data->GetVariable(1)->SetLabel("Name \"given\"");
    // An empty text and one with a line break; the break is written as a blank, as "a b" in the
    // expected file shows.
    data->GetFixedStringVariable(1)->SetValues({"M", "", "a\nb"});
    const std::string path = data.Folder.Path("small.dif");
    {
        // The writer lives in its own block, so the file is read only after the writer is gone.
        EXPORT_DIF writer(path, data.Dataset.get(), 0, "", "");
        ASSERT_EQ(writer.Run(), 0);
    }
    // The header gives 2 vectors and 3 tuples, and labels double their quotes; each tuple starts
    // with -1,0 BOT, a number is 0,value with V, a missing number 0,0 with NA, and a text 1,0 with
    // the quoted text.
    EXPECT_EQ(TTempFolder::Read(path), "TABLE\r\n0,1\r\n\"\"\r\n"
                                       "VECTORS\r\n0,2\r\n\"\"\r\n"
                                       "TUPLES\r\n0,3\r\n\"\"\r\n"
                                       "LABEL\r\n1,1\r\n\"Age\"\r\n"
                                       "LABEL\r\n2,1\r\n\"Name \"\"given\"\"\"\r\n"
                                       "COMMENT\r\n2,1\r\n\"\"\r\n"
                                       "COMMENT\r\n2,2\r\n\"CATEGORIES\"\r\n"
                                       "COMMENT\r\n2,3\r\n\"\"\r\n"
                                       "COMMENT\r\n2,4\r\n\"M Male\"\r\n"
                                       "DATA\r\n0,0\r\n\"\"\r\n"
                                       "-1,0\r\nBOT\r\n0,34\r\nV\r\n1,0\r\n\"M\"\r\n"
                                       "-1,0\r\nBOT\r\n0,0\r\nNA\r\n1,0\r\n\"\"\r\n"
                                       "-1,0\r\nBOT\r\n0,0.1\r\nV\r\n1,0\r\n\"a b\"\r\n"
                                       "-1,0\r\nEOD\r\n");
    // ssconvert turns the DIF file into CSV, so a second program reads the same bytes.
    const TCommandRun gnumeric =
        RunShell("ssconvert " + ShellQuoted(path) + " " + ShellQuoted(data.Folder.Path("small.csv")));
    ASSERT_EQ(gnumeric.ExitCode, 0) << gnumeric.Out;
    // Gnumeric shows a missing value as the not-available error.
    EXPECT_EQ(TTempFolder::Read(data.Folder.Path("small.csv")), "34,M\n#N/A,\n0.1,\"a b\"\n");
}

// The study of every variable kind through study-export, read by both peers.
TEST(DBaseDifExport, TheStudyToolWritesTablesThePeersRead) {
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::VariableKindsStudy(), folder.Path("survey.Dravono"));
    for (const char* type : {"dbf", "dif"}) {
        // study-export gets survey.out, yet the checks read survey.dbf and survey.dif, so each
        // type puts its own extension on the name.
        const TCommandRun run =
            RunTool(folder, "study-export", {type, folder.Path("survey.out"), folder.Path("survey.Dravono")});
        ASSERT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
    }
    const std::string dbf = ReadDbfWithR(folder.Path("survey.dbf"));
    EXPECT_NE(dbf.find("\"V1\",\"V2\",\"V3\",\"V4\",\"V5\",\"V6\"\n"
                       "1,1.25,-999,\"DE\",\"Fine.\",\"2004-01-05\"\n"),
              std::string::npos)
        << dbf;
    // A case whose first and fifth values are missing comes back as NA in those columns.
    EXPECT_NE(dbf.find("\nNA,1.5,31000,\"NL\",NA,\"2004-03-31\"\n"), std::string::npos) << dbf;
    const TCommandRun gnumeric =
        RunShell("ssconvert " + ShellQuoted(folder.Path("survey.dif")) + " " + ShellQuoted(folder.Path("dif.csv")));
    ASSERT_EQ(gnumeric.ExitCode, 0) << gnumeric.Out;
    const std::string dif = TTempFolder::Read(folder.Path("dif.csv"));
    // Gnumeric takes a text that looks like a date for a date.
    EXPECT_NE(dif.find("1,1.25,-999,DE,Fine.,2004/01/05\n"), std::string::npos) << dif;
    // A row whose third value is missing and shown as #N/A, with its last three cells empty.
    EXPECT_NE(dif.find("4,1,#N/A,,,\n"), std::string::npos) << dif;
}
