// Numbers in the .por export as PSPP, haven and the readstat command read them
// back. Past 30^11, eleven base-30 digits no longer tell neighbouring doubles
// apart (LO and the double above it shared one number): whole numbers of every
// size come back as themselves, and a value next to a missing value LO is no
// missing value. Fractions and numbers of every size come back as the two
// ways of reading them in doubles that PortableReaders.h models; the values
// surveys hold, and missing values, come back bit for bit wherever digits
// exist that both ways take back, and the export names the missing values
// where none do.
#include "PeerExports.h"
#include "PortableReaders.h"
#include "export/spss/PortableNumber.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using StudyWriter::TNumericVariable;

const double Lo = std::nextafter(-DBL_MAX, 0.0);
const double AboveLo = std::nextafter(Lo, 0.0);
const double Power30 = 17714700000000000.0; // 30^11

// Whole numbers from 2^53 to the largest double and their neighbours, and
// some below (1e15 is written digit for digit). The largest double is the
// study's system-missing value.
const std::vector<double> Wholes = {Lo,
                                    AboveLo,
                                    std::nextafter(AboveLo, 0.0),
                                    -DBL_MAX,
                                    std::nextafter(DBL_MAX, 0.0),
                                    1e15,
                                    Power30,
                                    std::nextafter(Power30, 0.0),
                                    std::nextafter(Power30, HUGE_VAL),
                                    9007199254740994.0,
                                    -9007199254740996.0,
                                    18014398509481988.0,
                                    1e17,
                                    123456789012345678.0,
                                    1152921504606847232.0,
                                    1e20,
                                    5e200};

std::string Shown(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Numbers one a line, as strtod reads them (decimal or hexadecimal).
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            numbers.push_back(std::strtod(line.c_str(), nullptr));
    return numbers;
}

void ExpectSameNumbers(const std::vector<double>& got, const char* peer) {
    ASSERT_EQ(got.size(), Wholes.size()) << peer;
    for (std::size_t i = 0; i < Wholes.size(); ++i)
        EXPECT_EQ(std::memcmp(&got[i], &Wholes[i], sizeof(double)), 0)
            << peer << " reads " << Shown(Wholes[i]) << " as " << Shown(got[i]);
}

// A .por read back by PSPP and haven, each value as the double it reads.
class TPortableReadBack : public TPeerExports {
protected:
    using TPeerExports::TPeerExports;

    // What PSPP reads for Variable of the .por, as it stores the doubles.
    std::vector<double> PsppReads(const std::string& por, const std::string& variable) {
        const std::string raw = MFolder.Path(variable + ".bin");
        const std::string syntax = "IMPORT FILE='" + por + "'.\nFILE HANDLE raw /NAME='" + raw +
                                   "' /MODE=IMAGE /LRECL=8.\nWRITE OUTFILE=raw /" + variable + " (RB8).\nEXECUTE.\n";
        const TCommandRun pspp = RunPeer("pspp -O box=ascii " + ShellQuoted(MFolder.Write("read.sps", syntax)));
        EXPECT_EQ(pspp.ExitCode, 0) << pspp.Out;
        const std::string bytes = TTempFolder::Read(raw);
        std::vector<double> read(bytes.size() / sizeof(double));
        std::memcpy(read.data(), bytes.data(), read.size() * sizeof(double));
        return read;
    }

    // Writes the study: one dataset of these variables, of Cases cases.
    void WriteStudy(std::size_t cases, const std::vector<std::shared_ptr<TNumericVariable>>& variables) {
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.CaseCount = static_cast<std::uint32_t>(cases);
        for (const auto& variable : variables)
            dataset.Add(variable);
        StudyWriter::Write(study, Study());
    }

    // What haven reads for Variable (named as haven names it) of the .por.
    std::vector<double> HavenReads(const std::string& por, const std::string& variable) {
        const TCommandRun haven = Run("Rscript",
                                      "suppressMessages(library(haven))\n"
                                      "d <- read_por(commandArgs(TRUE)[1])\n"
                                      "cat(sprintf('%a', d$" +
                                          variable + "), sep = '\\n')\n",
                                      por);
        EXPECT_EQ(haven.ExitCode, 0) << haven.Out;
        return Numbers(haven.Out);
    }
};

class PortableNumbersPeers : public TPortableReadBack {
protected:
    PortableNumbersPeers() : TPortableReadBack("n.Dravono") {}

    // Whole over every number; AtLo and ToLo over the same, with LO as a
    // missing value and LOWEST THRU LO.
    void SetUp() override {
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = 1;
        dataset.CaseCount = static_cast<std::uint32_t>(Wholes.size());
        const struct {
            const char16_t* Name;
            TNumericVariable::TMissing Missing;
        } variables[] = {{u"Whole", {}},
                         {u"AtLo", {StudyWriter::MISSING_DISCRETE, Lo}},
                         {u"ToLo", {StudyWriter::MISSING_LESS_OR_EQUAL, Lo}}};
        std::uint32_t id = 0, column = 1;
        for (const auto& v : variables) {
            auto variable = std::make_shared<TNumericVariable>(++id, v.Name);
            variable->Decimals = 0;
            variable->SetValues(Wholes);
            variable->Missing[0] = v.Missing;
            variable->StartColumn = column;
            variable->Width = 25;
            column += 25;
            dataset.Add(variable);
        }
        StudyWriter::Write(study, Study());
        MPor = Export("por", "n.por");
    }

    // Runs PSPP on Commands after the file's import.
    TCommandRun Pspp(const std::string& commands) {
        const std::string syntax = "IMPORT FILE='" + MPor + "'.\n" + commands + "EXECUTE.\n";
        return RunPeer("pspp -O box=ascii " + ShellQuoted(MFolder.Write("read.sps", syntax)));
    }

    std::string MPor;
};

TEST_F(PortableNumbersPeers, WholeNumbersComeBackAsThemselves) {
    ExpectSameNumbers(PsppReads(MPor, "Whole"), "PSPP");
    ExpectSameNumbers(HavenReads(MPor, "WHOLE"), "haven");

    // The command writes every digit of a whole number.
    const std::string csv = MFolder.Path("n.csv");
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(MPor) + " " + ShellQuoted(csv));
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
    std::string column;
    std::istringstream lines(TTempFolder::Read(csv));
    std::string line;
    std::getline(lines, line); // names
    while (std::getline(lines, line))
        column += line.substr(0, line.find(',')) + "\n";
    ExpectSameNumbers(Numbers(column), "readstat");
}

// PSPP also counts the lowest double as missing: it is its system-missing value.
TEST_F(PortableNumbersPeers, OnlyLoIsMissingWhereLoIs) {
    std::string pspp, haven;
    for (double value : Wholes) {
        pspp += std::string(value == Lo || value == -DBL_MAX ? "1" : "0") + (value <= Lo ? "1" : "0") + "\n";
        haven += std::string(value == Lo ? "1" : "0") + (value <= Lo ? "1" : "0") + "\n";
    }
    const std::string flags = MFolder.Path("flags.txt");
    const TCommandRun run = Pspp("COMPUTE a = MISSING(AtLo).\n"
                                 "COMPUTE b = MISSING(ToLo).\n"
                                 "WRITE OUTFILE='" +
                                 flags + "' /a b (2F1.0).\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    EXPECT_EQ(TTempFolder::Read(flags), pspp);

    const TCommandRun r = Run("Rscript",
                              "suppressMessages(library(haven))\n"
                              "d <- read_por(commandArgs(TRUE)[1], user_na = TRUE)\n"
                              "cat(paste0(as.integer(is.na(d$ATLO)), as.integer(is.na(d$TOLO))), sep = '\\n')\n",
                              MPor);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_EQ(r.Out, haven);
}

// Values at the edges of what readers take back, both ways of reading taking
// back the text of the first ReadAlike of them; then weights, doubles of any
// bits, whole numbers past 2^53, numbers below 1e-296 and subnormals, each
// written as PortableNumber gives it.
class PortableNumbersRead : public TPortableReadBack {
protected:
    PortableNumbersRead() : TPortableReadBack("r.Dravono") {}

    void SetUp() override {
        std::mt19937_64 random(95);
        const auto unit = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
        const double powerOf30 = std::pow(30.0, -215); // subnormal
        // One digit times a subnormal power of 30; a trailing zero kept; 14 to
        // 16 digits; then none that both take back.
        MValues = {DBL_TRUE_MIN,
                   -DBL_TRUE_MIN,
                   powerOf30,
                   13.8,
                   57.7,
                   3.1268988418667742,
                   0.45421612139199136,
                   0.23474197106742506,
                   0.20980390754259742,
                   1.6418139856739937,
                   0.40893255513442955,
                   4.4210225614320966e+241,
                   std::nextafter(powerOf30, 0.0),
                   std::nextafter(powerOf30, HUGE_VAL),
                   0.20371140667739523,
                   -1.1352904205810249e-307};
        for (int i = 0; i < 300; ++i) {
            MValues.push_back(0.2 + 3 * unit());
            double value;
            do
                value = std::bit_cast<double>(random());
            while (!std::isfinite(value) || std::fabs(value) >= DBL_MAX / 2);
            MValues.push_back(value);
            MValues.push_back(
                std::ldexp(static_cast<double>(random() >> 11 | 1ull << 52), static_cast<int>(random() % 961)));
            do
                value = std::bit_cast<double>(random() & 0x80FFFFFFFFFFFFFFu);
            while (value == 0 || std::fabs(value) >= 1e-296);
            MValues.push_back(value);
            std::uint64_t bits = 0;
            while (bits == 0)
                bits = random() >> (12 + random() % 52);
            MValues.push_back(std::bit_cast<double>((random() & 0x8000000000000000u) | bits));
        }
        auto variable = std::make_shared<TNumericVariable>(1, u"X");
        variable->SetValues(MValues);
        WriteStudy(MValues.size(), {variable});
        MPor = Export("por", "r.por");
    }

    static constexpr std::size_t ReadAlike = 12;
    std::vector<double> MValues;
    std::string MPor;
};

TEST_F(PortableNumbersRead, PsppAndHavenComputeAsTheirWaysOfReadingSay) {
    const std::vector<double> psppRead = PsppReads(MPor, "X");
    const std::vector<double> havenRead = HavenReads(MPor, "X");
    ASSERT_EQ(psppRead.size(), MValues.size());
    ASSERT_EQ(havenRead.size(), MValues.size());
    for (std::size_t i = 0; i < MValues.size(); ++i) {
        const double value = MValues[i];
        const std::string text = KVTstatExport::PortableNumber(value);
        const auto same = [](double a, double b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        EXPECT_TRUE(same(psppRead[i], PortableReaders::DigitsReading(text)))
            << "PSPP reads " << text << " as " << Shown(psppRead[i]);
        EXPECT_TRUE(same(havenRead[i], PortableReaders::FractionReading(text)))
            << "haven reads " << text << " as " << Shown(havenRead[i]);
        if (i < ReadAlike) {
            EXPECT_TRUE(KVTstatExport::PortableNumberReadAlike(value)) << Shown(value) << " as " << text;
        }
        if (KVTstatExport::PortableNumberReadAlike(value)) {
            EXPECT_TRUE(same(psppRead[i], value))
                << "PSPP reads " << text << " as " << Shown(psppRead[i]) << ", not " << Shown(value);
            EXPECT_TRUE(same(havenRead[i], value))
                << "haven reads " << text << " as " << Shown(havenRead[i]) << ", not " << Shown(value);
        }
    }
}

// Values of the kinds surveys hold, written with a seed: two decimals
// (money), three decimals (measurements) and full-precision weights.
class PortableOrdinaryPeers : public TPortableReadBack {
protected:
    PortableOrdinaryPeers() : TPortableReadBack("o.Dravono") {}

    void SetUp() override {
        std::mt19937_64 random(2004);
        const auto unit = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
        const struct {
            const char16_t* Name;
            std::function<double()> Next;
        } kinds[] = {{u"Money", [&] { return static_cast<double>(random() % 10000000) / 100; }},
                     {u"Measure", [&] { return static_cast<double>(random() % 100000000) / 1000; }},
                     {u"Weight", [&] { return 0.2 + 3 * unit(); }}};
        std::vector<std::shared_ptr<TNumericVariable>> variables;
        for (const auto& kind : kinds) {
            std::vector<double>& values = MValues.emplace_back();
            for (std::uint32_t i = 0; i < Cases; ++i)
                values.push_back(kind.Next());
            variables.push_back(
                std::make_shared<TNumericVariable>(static_cast<std::uint32_t>(variables.size() + 1), kind.Name));
            variables.back()->SetValues(values);
        }
        WriteStudy(Cases, variables);
        MPor = Export("por", "o.por");
    }

    static constexpr std::uint32_t Cases = 2000;
    std::vector<std::vector<double>> MValues;
    std::string MPor;
};

TEST_F(PortableOrdinaryPeers, PsppAndHavenReadBackEveryValueWhereDigitsAllowIt) {
    const char* names[] = {"MONEY", "MEASURE", "WEIGHT"};
    for (std::size_t v = 0; v < MValues.size(); ++v) {
        SCOPED_TRACE(names[v]);
        const std::vector<double> psppRead = PsppReads(MPor, names[v]), havenRead = HavenReads(MPor, names[v]);
        ASSERT_EQ(psppRead.size(), Cases);
        ASSERT_EQ(havenRead.size(), Cases);
        std::size_t readAlike = 0;
        for (std::uint32_t i = 0; i < Cases; ++i) {
            const double value = MValues[v][i];
            if (!KVTstatExport::PortableNumberReadAlike(value))
                continue;
            ++readAlike;
            const std::string text = KVTstatExport::PortableNumber(value);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(psppRead[i]), std::bit_cast<std::uint64_t>(value))
                << "PSPP reads " << text << " as " << Shown(psppRead[i]) << ", not " << Shown(value);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(havenRead[i]), std::bit_cast<std::uint64_t>(value))
                << "haven reads " << text << " as " << Shown(havenRead[i]) << ", not " << Shown(value);
        }
        // Digits that both take back exist for every value of a few decimals,
        // and for some 97 in 100 weights.
        EXPECT_GE(readAlike, v < 2 ? Cases : Cases * 95 / 100);
    }
}

// Missing values and range ends beside the doubles next to them: a reader of
// the file counts as missing what the reader does, but beside the values the
// export's warning names (0.20371140667739523 has no digits near it that both
// ways of reading take back).
class PortableMissingPeers : public TPortableReadBack {
protected:
    PortableMissingPeers() : TPortableReadBack("m.Dravono") {}

    void SetUp() override {
        for (double missing : {57.7, 1e-05, 1.6138797048674136, Low, High})
            for (double value : {std::nextafter(missing, 0.0), missing, std::nextafter(missing, HUGE_VAL)})
                MValues.push_back(value);
        MValues.push_back(0.3);
        auto values = std::make_shared<TNumericVariable>(1, u"Values");
        values->SetValues(MValues);
        values->Missing[0] = {StudyWriter::MISSING_DISCRETE, 57.7};
        values->Missing[1] = {StudyWriter::MISSING_DISCRETE, 1e-05};
        values->Missing[2] = {StudyWriter::MISSING_DISCRETE, 1.6138797048674136};
        auto range = std::make_shared<TNumericVariable>(2, u"Range");
        range->SetValues(MValues);
        range->Missing[0] = {StudyWriter::MISSING_INTERVAL, Low};
        range->Missing[1] = {StudyWriter::MISSING_INTERVAL, High};
        WriteStudy(MValues.size(), {values, range});
        const TCommandRun run = RunTool(MFolder, "study-export", {"por", MFolder.Path("m.por"), Study()});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        MPor = MFolder.Path("m.por");
        MWarning = run.Err;
    }

    // "1" where the reader counts the case missing, else "0", a line each.
    std::string ReaderFlags(bool range) const {
        std::string flags;
        for (double value : MValues) {
            const bool missing =
                range ? value >= Low && value <= High : value == 57.7 || value == 1e-05 || value == 1.6138797048674136;
            flags += missing ? "1\n" : "0\n";
        }
        return flags;
    }

    static constexpr double Low = 0.20371140667739523, High = 1.0 / 3;
    std::vector<double> MValues;
    std::string MPor, MWarning;
};

TEST_F(PortableMissingPeers, ReadersCountAsMissingWhatTheReaderDoesButBesideTheNamedValues) {
    // The named range end is the only value without digits both take back.
    EXPECT_NE(MWarning.find("The export is complete, but the SPSS portable file holds these missing values in digits "
                            "that some programs read as the number "
                            "next to them, so that there a value beside them counts as missing or valid otherwise "
                            "than in the reader:\nRANGE: 0.20371140667739523\n"),
              std::string::npos)
        << MWarning;
    EXPECT_EQ(MWarning.find("\nVALUES:"), std::string::npos) << MWarning;

    const std::string flags = MFolder.Path("flags.txt");
    const std::string syntax = "IMPORT FILE='" + MPor +
                               "'.\nCOMPUTE a = MISSING(Values).\n"
                               "COMPUTE b = MISSING(Range).\nWRITE OUTFILE='" +
                               flags + "' /a b (2F1.0).\nEXECUTE.\n";
    const TCommandRun pspp = RunPeer("pspp -O box=ascii " + ShellQuoted(MFolder.Write("read.sps", syntax)));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    const TCommandRun haven = Run("Rscript",
                                  "suppressMessages(library(haven))\n"
                                  "d <- read_por(commandArgs(TRUE)[1], user_na = TRUE)\n"
                                  "cat(paste0(as.integer(is.na(d$VALUES)), as.integer(is.na(d$RANGE))), sep = '\\n')\n",
                                  MPor);
    ASSERT_EQ(haven.ExitCode, 0) << haven.Out;
    // Each line's flags of the two variables, as a line each.
    const auto split = [](const std::string& text, std::string& values, std::string& range) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            values += line.substr(0, 1) + "\n";
            range += line.substr(1, 1) + "\n";
        }
    };
    std::string psppValues, psppRange, havenValues, havenRange;
    split(TTempFolder::Read(flags), psppValues, psppRange);
    split(haven.Out, havenValues, havenRange);
    EXPECT_EQ(psppValues, ReaderFlags(false));
    EXPECT_EQ(havenValues, ReaderFlags(false));
    // Beside the named low end (cases 9 to 11) the readers may count
    // otherwise; elsewhere they count as the reader does.
    const auto besideLow = [](std::string flags) { return flags.replace(2 * 9, 6, "-\n-\n-\n"); };
    EXPECT_EQ(besideLow(psppRange), besideLow(ReaderFlags(true)));
    EXPECT_EQ(besideLow(havenRange), besideLow(ReaderFlags(true)));
}

} // namespace
