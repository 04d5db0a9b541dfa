// The SPSS system-file library: its refusals and the file it writes.
#include "foundation/LateRelease.h"
#include "foundation/TempFolder.h"
#include "foundation/Unicode.h"
#include "platform/spssio/CaseSpool.h"
#include "platform/spssio/SpssIO.h"
#include "support/FailingAllocation.h"
#include "support/NamedColumns.h"
#include "support/Peer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string_view>
#include <vector>

using namespace spssio;

namespace {

// While set, fsync fails with EIO: the test binary's own fsync stands in for
// the C library's.
std::atomic<bool> FailSync{false};

} // namespace

extern "C" int fsync(int fd) {
    if (FailSync) {
        errno = EIO;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace {

// An open file in a fresh folder with the numeric variable "num" and the
// string variable "str" (width 4).
struct TOpenFile {
    TOpenFile() {
        EXPECT_EQ(spssOpenWrite(Target.c_str(), &Handle), SPSS_OK);
        EXPECT_EQ(spssSetVarName(Handle, "num", 0), SPSS_OK);
        EXPECT_EQ(spssSetVarName(Handle, "str", 4), SPSS_OK);
    }
    ~TOpenFile() { spssDiscardWrite(Handle); }
    TTempFolder Folder;
    std::string Target = Folder.Path("out.sav");
    int Handle = 0;
};

TEST(SpssIO, DictionaryCallsRefuseWhatTheFileCannotHold) {
    TOpenFile file;
    const int h = file.Handle;
    struct TCase {
        int Got;
        int Expected;
        const char* What;
    } cases[] = {
        {spssSetVarName(h, "NUM", 0), SPSS_DUPLICATE_VAR, "same name in another case"},
        {spssSetVarName(h, "with", 0), SPSS_INVALID_VARNAME, "reserved word"},
        {spssSetVarName(h, "1a", 0), SPSS_INVALID_VARNAME, "digit first"},
        {spssSetVarName(h, "a b", 0), SPSS_INVALID_VARNAME, "blank"},
        {spssSetVarName(h, std::string(65, 'a').c_str(), 0), SPSS_INVALID_VARNAME, "65 bytes"},
        {spssSetVarName(h, "wide", 32768), SPSS_INVALID_VARTYPE, "string too wide"},
        {spssSetVarName(h, "@ok.$#_9", 0), SPSS_OK, "extra characters"},
        {spssSetVarLabel(h, "nope", "x"), SPSS_VAR_NOT_FOUND, "unknown variable"},
        {spssSetVarPrintFormat(h, "num", SPSS_FMT_F, 8, 8), SPSS_INVALID_FORMAT, "no column before the point"},
        {spssSetVarPrintFormat(h, "num", SPSS_FMT_F, 0, 41), SPSS_INVALID_FORMAT, "F wider than 40"},
        {spssSetVarPrintFormat(h, "num", SPSS_FMT_A, 0, 8), SPSS_INVALID_FORMAT, "A on a number"},
        {spssSetVarPrintFormat(h, "str", SPSS_FMT_F, 0, 8), SPSS_INVALID_FORMAT, "F on a string"},
        {spssSetVarPrintFormat(h, "num", SPSS_FMT_EDATE, 0, 7), SPSS_INVALID_FORMAT, "EDATE too narrow"},
        {spssSetVarWriteFormat(h, "num", SPSS_FMT_EDATE, 0, 11), SPSS_OK, "EDATE11"},
        {spssSetVarNMissingValues(h, "num", 4, 1, 2, 3), SPSS_INVALID_MISSING, "four values"},
        {spssSetVarNMissingValues(h, "num", -2, 9, 1, 0), SPSS_INVALID_MISSING, "range upside down"},
        {spssSetVarNMissingValues(h, "str", 1, 1, 0, 0), SPSS_NUMERIC_EXPECTED, "numbers on a string"},
        {spssSetVarCMissingValues(h, "str", 1, "123456789", nullptr, nullptr), SPSS_INVALID_MISSING, "9 bytes"},
        {spssSetVarCMissingValues(h, "num", 1, "a", nullptr, nullptr), SPSS_STRING_EXPECTED, "text on a number"},
        {spssSetVarMeasureLevel(h, "num", 4), SPSS_INVALID_MEASURE, "measure 4"},
        {spssSetVarNValueLabel(h, "str", 1, "x"), SPSS_NUMERIC_EXPECTED, "number label on a string"},
        {spssSetCompression(h, 2), SPSS_INVALID_COMPRESSION, "compression 2"},
        {spssSetVarName(99, "x", 0), SPSS_INVALID_HANDLE, "unknown handle"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Got, c.Expected) << c.What;
}

TEST(SpssIO, CaseCallsFollowTheCommittedDictionaryOnly) {
    TOpenFile file;
    double num = 0, str = 0;
    EXPECT_EQ(spssGetVarHandle(file.Handle, "num", &num), SPSS_HEADER_NOT_COMMITTED);
    EXPECT_EQ(spssCommitCaseRecord(file.Handle), SPSS_HEADER_NOT_COMMITTED);
    ASSERT_EQ(spssCommitHeader(file.Handle), SPSS_OK);
    EXPECT_EQ(spssSetVarName(file.Handle, "late", 0), SPSS_HEADER_COMMITTED);
    ASSERT_EQ(spssGetVarHandle(file.Handle, "NUM", &num), SPSS_OK);
    ASSERT_EQ(spssGetVarHandle(file.Handle, "str", &str), SPSS_OK);
    EXPECT_EQ(spssSetValueChar(file.Handle, num, "x"), SPSS_STRING_EXPECTED);
    EXPECT_EQ(spssSetValueNumeric(file.Handle, str, 1), SPSS_NUMERIC_EXPECTED);
    EXPECT_EQ(spssSetValueNumeric(file.Handle, 3, 1), SPSS_INVALID_VAR_HANDLE);
    EXPECT_EQ(spssCommitCaseRecord(file.Handle), SPSS_OK);
}

TEST(SpssIO, DatesCountSecondsFromTheGregorianStart) {
    double date = -1;
    EXPECT_EQ(spssConvertDate(14, 10, 1582, &date), SPSS_OK);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(spssConvertDate(1, 1, 1970, &date), SPSS_OK);
    EXPECT_EQ(date, 12219379200.0);
    for (const auto& [day, month, year] : {std::tuple{29, 2, 2001}, {31, 4, 2000}, {13, 10, 1582}, {1, 13, 2000}})
        EXPECT_EQ(spssConvertDate(day, month, year, &date), SPSS_INVALID_DATE) << day << "." << month << "." << year;
}

// A value longer than its declared width widens the variable, so that UTF-8
// texts of a width counted in characters arrive whole; discarding a file
// leaves nothing behind.
TEST(SpssIO, LongerStringsWidenTheirVariableAndDiscardLeavesNoFile) {
    TOpenFile file;
    ASSERT_EQ(spssCommitHeader(file.Handle), SPSS_OK);
    double str = 0;
    ASSERT_EQ(spssGetVarHandle(file.Handle, "str", &str), SPSS_OK);
    ASSERT_EQ(spssSetValueChar(file.Handle, str, "äöüß"), SPSS_OK);
    ASSERT_EQ(spssCommitCaseRecord(file.Handle), SPSS_OK);
    ASSERT_EQ(spssCloseWrite(file.Handle), SPSS_OK);
    const TCommandRun readstat =
        RunPeer("readstat " + ShellQuoted(file.Target) + " " + ShellQuoted(file.Folder.Path("out.csv")));
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
    EXPECT_EQ(TTempFolder::Read(file.Folder.Path("out.csv")), "\"num\",\"str\"\n,\"äöüß\"\n");

    int other = 0;
    ASSERT_EQ(spssOpenWrite(file.Folder.Path("gone.sav").c_str(), &other), SPSS_OK);
    EXPECT_EQ(spssDiscardWrite(other), SPSS_OK);
    EXPECT_EQ(spssCloseWrite(other), SPSS_INVALID_HANDLE);
    EXPECT_FALSE(std::filesystem::exists(file.Folder.Path("gone.sav")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.Folder.Path("")),
                            std::filesystem::directory_iterator()),
              2);
}

// The cases of a file whose number was announced and whose strings cannot
// widen go straight into it: the file is the one the spool would give, and
// a number of cases other than the announced one fails and leaves no file.
// A variable record is named by the first 8 bytes of the variable's name in
// upper case, or where that is taken by "V", its number, "_" and a letter,
// then by a series of its own: each name is tried against all given before.
// The peers find a variable's name through its record's, so each variable's
// value must come back under its own name, strings of several segments too.
TEST(SpssIO, RecordNamesStayUniqueWhereTheirFallbacksAreTaken) {
    struct TVar {
        std::string Name;
        int Width; // 0 numeric
    };
    const auto numbers = [](std::vector<std::string> names) {
        std::vector<TVar> vars;
        for (std::string& name : names)
            vars.push_back({std::move(name), 0});
        return vars;
    };
    std::vector<std::string> allTaken; // every fallback of variable 28
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        allTaken.push_back(std::string("V28_") + letter);
    allTaken.insert(allTaken.end(), {"Question1a", "Question1b"});
    const std::vector<std::vector<TVar>> tables = {
        numbers({"V3_A", "Question1a", "Question1b"}),
        // A later variable's own record name went to a fallback before.
        numbers({"Question1a", "Question1b", "V2_A", "v3_a"}),
        numbers({"abcdefghX", "ABCDEFGHy", "Abcdefgh"}),
        numbers(allTaken),
        {{"LongStringA", 600}, {"LongStringB", 600}, {"V2_A1", 0}, {"V2_A", 0}},
    };
    // Each table a file; then each peer reads them all at once.
    TTempFolder folder;
    std::vector<std::string> files, expected;
    std::string psppSyntax, rFiles;
    for (const std::vector<TVar>& vars : tables) {
        const std::string k = std::to_string(files.size());
        const std::string sav = folder.Path("names" + k + ".sav");
        int h = 0;
        ASSERT_EQ(spssOpenWrite(sav.c_str(), &h), SPSS_OK);
        for (const TVar& var : vars)
            ASSERT_EQ(spssSetVarName(h, var.Name.c_str(), var.Width), SPSS_OK) << var.Name;
        ASSERT_EQ(spssCommitHeader(h), SPSS_OK);
        std::string shown;
        for (std::size_t i = 0; i < vars.size(); ++i) {
            double handle = 0;
            ASSERT_EQ(spssGetVarHandle(h, vars[i].Name.c_str(), &handle), SPSS_OK);
            const std::string value = (vars[i].Width ? "s" : "") + std::to_string(i + 1);
            ASSERT_EQ(vars[i].Width ? spssSetValueChar(h, handle, value.c_str())
                                    : spssSetValueNumeric(h, handle, static_cast<double>(i + 1)),
                      SPSS_OK);
            shown += vars[i].Name + "=" + value + "\n";
        }
        ASSERT_EQ(spssCommitCaseRecord(h), SPSS_OK);
        ASSERT_EQ(spssCloseWrite(h), SPSS_OK);
        files.push_back(sav);
        expected.push_back(shown);
        psppSyntax += "GET FILE='" + sav + "'.\nSAVE TRANSLATE /OUTFILE='" + folder.Path("pspp" + k + ".csv") +
                      "' /TYPE=CSV /FIELDNAMES /REPLACE.\n";
        rFiles += " " + ShellQuoted(sav);
    }

    std::string havenExpected;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const std::string what = "table " + std::to_string(k) + ": ";
        const std::string csv = folder.Path("readstat" + std::to_string(k) + ".csv");
        const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(files[k]) + " " + ShellQuoted(csv));
        ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
        EXPECT_EQ(NamedColumns(TTempFolder::Read(csv)), expected[k]) << what << "readstat";
        havenExpected += "file\n" + expected[k];
    }

    const TCommandRun pspp = RunPeer("pspp " + ShellQuoted(folder.Write("read.sps", psppSyntax)));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
    for (std::size_t k = 0; k < files.size(); ++k)
        EXPECT_EQ(NamedColumns(TTempFolder::Read(folder.Path("pspp" + std::to_string(k) + ".csv"))), expected[k])
            << "table " << k << ": PSPP";

    const std::string script = folder.Write("read.R", R"(
suppressMessages(library(haven))
for (f in commandArgs(TRUE)) {
    d <- read_sav(f)
    cat("file\n")
    for (n in names(d)) cat(n, "=", paste(as.character(d[[n]]), collapse = ","), "\n", sep = "")
}
)");
    const TCommandRun haven = RunPeer("Rscript " + ShellQuoted(script) + rFiles);
    ASSERT_EQ(haven.ExitCode, 0) << haven.Out;
    EXPECT_EQ(haven.Out, havenExpected) << "haven";
}

TEST(SpssIO, AnnouncedCasesGoStraightIntoTheFile) {
    TTempFolder folder;
    const auto write = [&](const std::string& name, long announced, int cases) {
        int h = 0;
        EXPECT_EQ(spssOpenWrite(folder.Path(name).c_str(), &h), SPSS_OK);
        EXPECT_EQ(spssSetVarName(h, "num", 0), SPSS_OK);
        EXPECT_EQ(spssSetVarName(h, "str", SPSS_MAX_STRING), SPSS_OK);
        if (announced >= 0) {
            EXPECT_EQ(spssSetCaseCount(h, announced), SPSS_OK);
        }
        EXPECT_EQ(spssCommitHeader(h), SPSS_OK);
        EXPECT_EQ(spssSetCaseCount(h, 1), SPSS_HEADER_COMMITTED);
        double num = 0, str = 0;
        EXPECT_EQ(spssGetVarHandle(h, "num", &num), SPSS_OK);
        EXPECT_EQ(spssGetVarHandle(h, "str", &str), SPSS_OK);
        int status = SPSS_OK;
        for (int k = 0; k < cases && status == SPSS_OK; ++k) {
            EXPECT_EQ(spssSetValueNumeric(h, num, k * 1.5), SPSS_OK);
            EXPECT_EQ(spssSetValueChar(h, str, k % 2 ? "ø日本語" : ""), SPSS_OK);
            status = spssCommitCaseRecord(h);
        }
        if (status != SPSS_OK) {
            spssDiscardWrite(h);
            return status;
        }
        return spssCloseWrite(h);
    };
    ASSERT_EQ(write("straight.sav", 300, 300), SPSS_OK);
    ASSERT_EQ(write("spooled.sav", -1, 300), SPSS_OK);
    // The same bytes but for the creation date and time.
    std::string straight = TTempFolder::Read(folder.Path("straight.sav"));
    std::string spooled = TTempFolder::Read(folder.Path("spooled.sav"));
    ASSERT_GT(straight.size(), 109u);
    straight.replace(92, 17, 17, '#');
    spooled.replace(92, 17, 17, '#');
    EXPECT_TRUE(straight == spooled);

    EXPECT_EQ(write("more.sav", 2, 3), SPSS_INVALID_CASE_COUNT);
    EXPECT_EQ(write("fewer.sav", 2, 1), SPSS_INVALID_CASE_COUNT);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("more.sav")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("fewer.sav")));
    int h = 0;
    ASSERT_EQ(spssOpenWrite(folder.Path("x.sav").c_str(), &h), SPSS_OK);
    EXPECT_EQ(spssSetCaseCount(h, -1), SPSS_INVALID_CASE_COUNT);
    spssDiscardWrite(h);
}

std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// A sync that fails at the close fails the file with its cause, and neither
// the descriptor nor the temporary file outlives it.
TEST(SpssIO, AFailedSyncClosesTheFileAndLeavesNothing) {
    TTempFolder folder;
    // The file frees its variables on the late release's thread: that thread
    // is started first, and waited for below, so that what a sanitizer's
    // runtime opens for a thread that starts is not counted as the file's.
    Memory::ReleaseLater(std::string("started"));
    Memory::WaitForReleases();
    const std::size_t before = OpenDescriptors();
    int h = 0;
    ASSERT_EQ(spssOpenWrite(folder.Path("out.sav").c_str(), &h), SPSS_OK);
    ASSERT_EQ(spssSetVarName(h, "num", 0), SPSS_OK);
    ASSERT_EQ(spssCommitHeader(h), SPSS_OK);
    ASSERT_EQ(spssCommitCaseRecord(h), SPSS_OK);
    FailSync = true;
    const int status = spssCloseWrite(h);
    FailSync = false;
    EXPECT_EQ(status, SPSS_FILE_WRITE_ERROR);
    EXPECT_EQ(spssLastWriteError(), EIO);
    Memory::WaitForReleases();
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("")));
}

// The spool goes into the folder it is given, whatever TMPDIR says; a folder
// that takes no file fails the open with its own status and the cause, and
// leaves nothing beside the target.
TEST(SpssIO, TheSpoolGoesIntoTheFolderItIsGiven) {
    TTempFolder folder;
    std::filesystem::create_directory(folder.Path("spool"));
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", folder.Path("missing").c_str(), 1);
    int h = 0;
    EXPECT_EQ(spssOpenWrite(folder.Path("out.sav").c_str(), &h, folder.Path("spool").c_str()), SPSS_OK);
    EXPECT_EQ(spssDiscardWrite(h), SPSS_OK);
    EXPECT_EQ(spssOpenWrite(folder.Path("out.sav").c_str(), &h, folder.Path("missing").c_str()), SPSS_TEMP_FILE_ERROR);
    EXPECT_EQ(spssLastWriteError(), ENOENT);
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(std::vector<std::string>{"spool"}, [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
            names.push_back(entry.path().filename().string());
        return names;
    }());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("spool")));
}

// Labels cut to the file's 256 bytes (variable labels) and 120 bytes (value
// labels) end on a character: "ä", "日" and an emoji each straddle the limit.
// The value labels of an A10 and an A300 variable stand in the record of long
// strings' labels, which PSPP reads without a word.
TEST(SpssIO, LabelsEndOnACharacterAndLongStringsKeepTheirValueLabels) {
    const std::string_view characters[] = {"ä", "日", "😀"};
    // A label whose Character takes the bytes up to Limit and one more.
    const auto straddling = [](char filler, std::size_t limit, std::string_view character) {
        return std::string(limit + 1 - character.size(), filler) + std::string(character);
    };
    TTempFolder folder;
    const std::string target = folder.Path("labels.sav");
    int h = 0;
    ASSERT_EQ(spssOpenWrite(target.c_str(), &h), SPSS_OK);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string name = "l" + std::to_string(k);
        ASSERT_EQ(spssSetVarName(h, name.c_str(), 0), SPSS_OK);
        ASSERT_EQ(spssSetVarLabel(h, name.c_str(), straddling('a', 256, characters[k]).c_str()), SPSS_OK);
        ASSERT_EQ(spssSetVarNValueLabel(h, name.c_str(), 1, straddling('b', 120, characters[k]).c_str()), SPSS_OK);
        ASSERT_EQ(spssSetVarNValueLabel(h, name.c_str(), 2, "Zwei ø"), SPSS_OK);
    }
    ASSERT_EQ(spssSetVarName(h, "s10", 10), SPSS_OK);
    ASSERT_EQ(spssSetVarCValueLabel(h, "s10", "äbc", straddling('c', 120, "日").c_str()), SPSS_OK);
    ASSERT_EQ(spssSetVarCValueLabel(h, "s10", "xyz", "Kurz ø"), SPSS_OK);
    ASSERT_EQ(spssSetVarName(h, "s300", 300), SPSS_OK);
    ASSERT_EQ(
        spssSetVarCValueLabel(h, "s300", ("ø" + std::string(200, 'v')).c_str(), straddling('d', 120, "😀").c_str()),
        SPSS_OK);
    ASSERT_EQ(spssSetVarCValueLabel(h, "s300", "日本", "Lang ö"), SPSS_OK);
    ASSERT_EQ(spssCommitHeader(h), SPSS_OK);
    double s10 = 0, s300 = 0;
    ASSERT_EQ(spssGetVarHandle(h, "s10", &s10), SPSS_OK);
    ASSERT_EQ(spssGetVarHandle(h, "s300", &s300), SPSS_OK);
    ASSERT_EQ(spssSetValueChar(h, s10, "xyz"), SPSS_OK);
    ASSERT_EQ(spssSetValueChar(h, s300, "日本"), SPSS_OK);
    ASSERT_EQ(spssCommitCaseRecord(h), SPSS_OK);
    ASSERT_EQ(spssCloseWrite(h), SPSS_OK);

    // Bytes of each label as haven reads it, and whether all are UTF-8.
    const std::string script = folder.Write("labels.R", R"(
suppressMessages(library(haven))
d <- read_sav(commandArgs(TRUE)[1])
for (v in names(d)) {
  l <- attr(d[[v]], "label", exact = TRUE); s <- attr(d[[v]], "labels")
  cat(v, all(validUTF8(c(l, names(s)))), nchar(l, type = "bytes"), nchar(names(s), type = "bytes"),
      names(s)[2], as.vector(s)[2], "\n")
}
)");
    const TCommandRun haven = RunPeer("Rscript " + ShellQuoted(script) + " " + ShellQuoted(target));
    ASSERT_EQ(haven.ExitCode, 0) << haven.Out;
    for (const char* line :
         {"l0 TRUE 255 119 7 Zwei ø 2 \n", "l1 TRUE 254 118 7 Zwei ø 2 \n", "l2 TRUE 253 117 7 Zwei ø 2 \n",
          "s10 TRUE  118 7 Kurz ø xyz \n", "s300 TRUE  117 7 Lang ö 日本 \n"})
        EXPECT_NE(haven.Out.find(line), std::string::npos) << line << "\n" << haven.Out;

    const std::string syntax = folder.Write("labels.sps", "GET FILE='" + target + "'.\nDISPLAY DICTIONARY.\nLIST.\n");
    const TCommandRun pspp = RunPeer("pspp -O box=ascii -O width=400 " + ShellQuoted(syntax));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
    EXPECT_TRUE(Unicode::IsValidUTF8(pspp.Out)) << pspp.Out;
    // Each cut label stands in a cell of its own, the letters alone.
    for (const auto& [letter, count] :
         {std::pair{'a', 255}, {'a', 254}, {'a', 253}, {'b', 119}, {'b', 118}, {'b', 117}, {'c', 118}, {'d', 117}}) {
        const std::string letters = "|" + std::string(static_cast<std::size_t>(count), letter);
        const std::size_t at = pspp.Out.find(letters + " ") != std::string::npos ? pspp.Out.find(letters + " ")
                                                                                 : pspp.Out.find(letters + "|");
        EXPECT_NE(at, std::string::npos) << letters << "\n" << pspp.Out;
    }
    for (const char* shown : {"Kurz ø", "Lang ö", "äbc", "日本"})
        EXPECT_NE(pspp.Out.find(shown), std::string::npos) << shown << "\n" << pspp.Out;
}

} // namespace

// Every number comes back bit for bit, whichever form the spool chose.
// Memory that runs out at any allocation of a value label leaves the
// dictionary as it was: the same labels given again then make the file they
// make without the failure (but for its creation date and time). Labels and a
// string value longer than a short string make every copy of them allocate.
TEST(SpssIO, AValueLabelThatRunsOutOfMemoryLeavesTheDictionaryAsItWas) {
    TTempFolder folder;
    const std::string first = "eins – das erste Etikett ø", second = "zwei – das zweite 日本語";
    const std::string value = "bee – lang";
    int runs = 0;
    auto open = [&](int& h) {
        const std::string path = folder.Path("run" + std::to_string(runs++) + ".sav");
        ASSERT_EQ(spssOpenWrite(path.c_str(), &h), SPSS_OK);
        ASSERT_EQ(spssSetVarName(h, "num", 0), SPSS_OK);
        ASSERT_EQ(spssSetVarName(h, "str", 8), SPSS_OK);
        ASSERT_EQ(spssSetVarNValueLabel(h, "num", 1, first.c_str()), SPSS_OK);
        ASSERT_EQ(spssSetVarCValueLabel(h, "str", "a", first.c_str()), SPSS_OK);
    };
    // No test macro while an allocation may fail: their messages allocate.
    int numberStatus = -1, stringStatus = -1;
    auto label = [&](int h) {
        numberStatus = spssSetVarNValueLabel(h, "num", 2, second.c_str());
        stringStatus = spssSetVarCValueLabel(h, "str", value.c_str(), second.c_str());
    };
    // Labels 2 and the long value again, and the file without its time stamp.
    auto finish = [&](int h) {
        label(h);
        EXPECT_EQ(numberStatus, SPSS_OK);
        EXPECT_EQ(stringStatus, SPSS_OK);
        EXPECT_EQ(spssCommitHeader(h), SPSS_OK);
        EXPECT_EQ(spssCloseWrite(h), SPSS_OK);
        std::string bytes = TTempFolder::Read(folder.Path("run" + std::to_string(runs - 1) + ".sav"));
        EXPECT_GT(bytes.size(), 109u);
        return bytes.replace(92, 17, 17, '#');
    };
    int h = 0;
    open(h);
    const std::string expected = finish(h);
    open(h);
    const std::size_t failures = ForEachFailingAllocation([&] { label(h); },
                                                          [&](bool failed) {
                                                              EXPECT_EQ(finish(h), expected) << "run " << runs;
                                                              if (failed)
                                                                  open(h);
                                                          });
    EXPECT_GT(failures, 2u);
}

TEST(CaseSpool, NumbersAndStringsComeBackUnchanged) {
    const double numbers[] = {0.0, -0.0, 1, -1, 63, 64, -64, -65, 127, 128, 1e9, -3e9, 36028797018963967.0,
                              36028797018963968.0, -36028797018963968.0, 1.0 / 3, -DBL_MAX, DBL_MAX,
                              std::nextafter(-DBL_MAX, 0.0), 4.9e-324, 1e300};
    TTempFolder folder;
    spssio::TCaseSpool spool;
    ASSERT_TRUE(spool.Open(folder.Path("")));
    // The file has no name from the start: nothing is left to remove.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("")));
    // Enough rounds to cross the buffer size several times.
    for (int round = 0; round < 30000; ++round) {
        for (double number : numbers)
            ASSERT_TRUE(spool.PutNumber(number));
        ASSERT_TRUE(spool.PutString(round % 2 ? "äb" : ""));
    }
    ASSERT_TRUE(spool.Rewind());
    for (int round = 0; round < 30000; ++round) {
        for (double number : numbers) {
            double back = 0;
            ASSERT_TRUE(spool.GetNumber(back));
            ASSERT_EQ(std::signbit(back), std::signbit(number)) << number;
            ASSERT_EQ(back, number);
        }
        std::string text;
        ASSERT_TRUE(spool.GetString(text));
        ASSERT_EQ(text, round % 2 ? "äb" : "");
    }
    double extra = 0;
    EXPECT_FALSE(spool.GetNumber(extra));
}
