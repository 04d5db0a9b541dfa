// study-writer: writes study files for benchmarks, the fuzz seed corpus and
// manual checks.
//
//   study-writer large FILE [--cases N] [--vars M] [--columns] [--labels]
//                           [--weighted] [--decimals] [--name-width W]
//                           [--blank-strings W] [--numbers KIND]
//       one dataset of N cases (default 1000000) x M numeric variables
//       (default 100), one byte per value; with --columns each variable
//       has a fixed-column layout of width 3, one after the other; with
//       --labels each variable has one value label; with --weighted a
//       variable "Weight" of fractional weights follows and weighs every
//       other variable; with --decimals the values are doubles of two
//       decimals (0 to 199.99) and the weights of --weighted doubles of three
//       decimals (0.1 to 3); with --name-width the names V1, V2, ... are
//       lengthened to W characters; with --blank-strings the variables are
//       fixed strings of W characters (1 to 255), mostly texts of W blanks,
//       named S1, S2, ... (--labels, --weighted and --decimals do not apply);
//       with --numbers the values are full-precision doubles of a kind:
//       weights (0.2 + 3U), uniform (0.3 to 2.5), doubles (any finite double),
//       big-wholes (whole numbers from 2^53 to 2^1014), subnormals (half
//       subnormals, half normals below 1.5e-300, either sign), band-966
//       (2^-966 to below 2^-962), top-subnormals (subnormals with the top
//       bit set), lowest-normals (biased exponents 1 to 3), near-max (biased
//       exponent 2046 and DBL_MAX), decimals-ulps (two-decimal values moved 1
//       to 3 ulps) or one-ulps (1 moved 1 to 1,000 ulps)
//   study-writer seeds DIR
//       the small studies of the fuzz seed corpus
//   study-writer sample FILE
//       the demo study of the README
//   study-writer hostile KIND FILE [--scale X]
//       a damaged or hostile study of a kind (see HostileStudies.h), its
//       sizes scaled by X (0 < X <= 1, default 1)

#include "studywriter/Fixtures.h"
#include "studywriter/HostileStudies.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int Usage() {
    std::fputs("usage: study-writer large FILE [--cases N] [--vars M] [--columns] [--labels] [--weighted]\n"
               "                          [--decimals] [--name-width W] [--blank-strings W] [--numbers KIND]\n"
               "       study-writer seeds DIR\n"
               "       study-writer sample FILE\n"
               "       study-writer edge FILE\n"
               "       study-writer hostile KIND FILE [--scale X]\n",
               stderr);
    return 1;
}

bool ParseCount(const char* text, std::uint32_t& value) {
    char* end = nullptr;
    errno = 0;
    unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno || end == text || *end || parsed > 2147483647ull || text[0] == '-')
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    try {
        if (command == "large") {
            std::uint32_t cases = 1000000, vars = 100, nameWidth = 0, blankStrings = 0;
            bool columns = false, labels = false, weighted = false, decimals = false, numbers = false;
            StudyWriter::TNumberKind numberKind{};
            for (int i = 3; i < argc; ++i) {
                std::string option = argv[i];
                if (option == "--columns" || option == "--labels" || option == "--weighted" || option == "--decimals") {
                    (option == "--columns"  ? columns
                     : option == "--labels" ? labels
                     : option == "--weighted" ? weighted
                                              : decimals) = true;
                    continue;
                }
                if (i + 1 >= argc)
                    return Usage();
                if (option == "--cases" && ParseCount(argv[i + 1], cases))
                    ++i;
                else if (option == "--vars" && ParseCount(argv[i + 1], vars))
                    ++i;
                else if (option == "--name-width" && ParseCount(argv[i + 1], nameWidth))
                    ++i;
                else if (option == "--blank-strings" && ParseCount(argv[i + 1], blankStrings) && blankStrings >= 1 &&
                         blankStrings <= 255)
                    ++i;
                else if (option == "--numbers" && !numbers && StudyWriter::NumberKindNamed(argv[i + 1], numberKind)) {
                    numbers = true;
                    ++i;
                } else
                    return Usage();
            }
            if (blankStrings > 0) {
                if (labels || weighted || decimals || numbers)
                    return Usage();
                StudyWriter::TStudy study =
                    StudyWriter::LargeBlankStringStudy(cases, vars, static_cast<std::uint8_t>(blankStrings), columns);
                StudyWriter::WidenNames(study, nameWidth);
                StudyWriter::Write(study, argv[2]);
                return 0;
            }
            StudyWriter::TStudy study = StudyWriter::LargeStudy(cases, vars, columns);
            if (decimals && numbers)
                return Usage();
            if (decimals)
                StudyWriter::UseDecimalValues(study);
            if (numbers)
                StudyWriter::UseNumbers(study, numberKind);
            if (labels)
                StudyWriter::LabelEveryVariable(study);
            if (weighted)
                StudyWriter::WeightEveryVariable(study, decimals);
            StudyWriter::WidenNames(study, nameWidth);
            StudyWriter::Write(study, argv[2]);
            return 0;
        }
        if (command == "sample" && argc == 3) {
            StudyWriter::Write(StudyWriter::SampleStudy(), argv[2]);
            return 0;
        }
        if (command == "edge" && argc == 3) {
            StudyWriter::Write(StudyWriter::EdgeCaseStudy(), argv[2]);
            return 0;
        }
        if (command == "hostile" && (argc == 4 || (argc == 6 && std::string(argv[4]) == "--scale"))) {
            double scale = argc == 6 ? std::strtod(argv[5], nullptr) : 1.0;
            if (!(scale > 0 && scale <= 1))
                return Usage();
            StudyWriter::Write(StudyWriter::HostileStudy(argv[2], scale), argv[3]);
            return 0;
        }
        if (command == "seeds" && argc == 3) {
            StudyWriter::WriteSeedCorpus(argv[2]);
            return 0;
        }
        return Usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "study-writer: %s\n", error.what());
        return 2;
    }
}
