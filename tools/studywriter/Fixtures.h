#pragma once

// Ready-made studies for tests, benchmarks and the fuzz seed corpus.

#include "studywriter/StudyWriter.h"

namespace StudyWriter {

// One dataset (ID 1) of caseCount cases x varCount numeric variables of data
// type 3 (one byte per value, values 1 to 200), IDs 1 to varCount, named V1,
// V2, ... With columns each variable has 3 columns of its own, one after the
// other: the layout the fixed-column exports need.
TStudy LargeStudy(std::uint32_t caseCount, std::uint32_t varCount, bool columns = false);

// One dataset (ID 1) of caseCount cases x varCount fixed strings of width
// characters, IDs 1 to varCount, named S1, S2, ...: of every ten values one is
// a short answer ("answer 17"), one empty and eight a text of width blanks,
// as the open answers of a survey mostly are. With columns each variable has
// width columns of its own, one after the other.
TStudy LargeBlankStringStudy(std::uint32_t caseCount, std::uint32_t varCount, std::uint8_t width, bool columns);

// Gives every variable of the study one value label: 1 "Grüße – one".
void LabelEveryVariable(TStudy& study);

// Adds to every dataset a numeric variable "Weight" of fractional weights
// (0.5 to 2, doubles; with decimals, three-decimal weights from 0.1 to 3), the
// next ID after the dataset's variables, and makes it the weight variable of
// every other variable.
void WeightEveryVariable(TStudy& study, bool decimals = false);

// Makes every numeric variable of the study one of doubles with two decimals
// (0 to 199.99), as survey measurements and amounts are.
void UseDecimalValues(TStudy& study);

// Kinds of full-precision doubles, as weights and computed measures are.
enum class TNumberKind {
    Weights,    // 0.2 + 3 * U, U uniform in [0, 1)
    Uniform,    // uniform in [0.3, 2.5)
    Doubles,    // any finite double, each bit pattern alike
    BigWholes,  // whole numbers from 2^53 to 2^1014, each exponent alike
    Subnormals, // half subnormals of 1 to 52 bits, each count alike, half normals
                // from the lowest to below 2^-996 (1.5e-300); either sign
    // Bands of values whose texts take the writer long; each mantissa bit
    // pattern alike where not said otherwise, either sign where not said.
    Band966,       // [2^-966, 2^-962), about 2e-290
    TopSubnormals, // subnormals with the top bit (bit 51) set
    LowestNormals, // the smallest normals, biased exponents 1 to 3
    NearMax,       // biased exponent 2046, -DBL_MAX or the double below DBL_MAX one time in 64
    DecimalsUlps,  // two-decimal values 0.01 to 199.99 moved 1 to 3 ulps up or down
    OneUlps,       // 1 moved 1 to 1,000 ulps up or down
};

// The kind of a name: "weights", "uniform", "doubles", "big-wholes",
// "subnormals", "band-966", "top-subnormals", "lowest-normals", "near-max",
// "decimals-ulps" or "one-ulps"; false for any other.
bool NumberKindNamed(const std::string& name, TNumberKind& kind);

// The double of a kind that Seed draws: the same for the same seed in every
// run and build.
double NumberOfKind(TNumberKind kind, std::uint64_t seed);

// Makes every numeric variable of the study one of doubles of a kind, drawn
// from a fixed sequence of case and variable.
void UseNumbers(TStudy& study, TNumberKind kind);

// Lengthens every variable name shorter than Width characters to Width: the
// name, "_" and letters, so that names stay distinct in their first 8 characters
// as long as they were distinct in them before.
void WidenNames(TStudy& study, std::uint32_t width);

// Two datasets with numeric variables of several data types, labels,
// documentation blocks and both embedded templates documents.
TStudy SmallStudy();

// One dataset of 7 cases with a variable of every kind: 4-bit, double and
// 40-bit numbers with offsets and missing values, fixed strings, dynamic
// strings and dates, categories with a hierarchy and geographic maps, labels,
// documentation, extended information and statistics options.
TStudy VariableKindsStudy();

// One dataset of 6 cases with what users' studies hold and exports must carry
// as the reader shows it: missing-value intervals open below ("up to 0") and
// above, the slots DISCRETE 0, NONE, DISCRETE 1, two categories of the value 1
// ("01" first, then "1"), a category "5+" of a numeric variable, huge and tiny
// doubles without set decimals, dynamic texts of 40,000 bytes and a fixed
// string of 20 bytes with two missing values.
TStudy EdgeCaseStudy();

// Writes the small studies of the fuzz seed corpus into a folder.
void WriteSeedCorpus(const std::string& folder);

} // namespace StudyWriter
