#pragma once

// The running figures of one variable's summary during its passes over the
// cases.

#include "views/statistics/ExtendedSum.h"
#include "views/statistics/Statistics.h"

#include <vector>

namespace Statistics {

// The valid numbers of a run of cases, each with its weight in a weighted
// pass (0 for a case that weighs nothing), as the summary takes them.
struct TValueChunk {
    void Clear() {
        Values.clear();
        Weights.clear();
    }

    std::vector<double> Values;
    std::vector<double> Weights; // empty in an unweighted pass
};

// Counts the cases and sums values and weights as they come, and gives the
// summary at the end, each figure rounded once.
//
// Numbers take two passes. The first counts them and sums the values, and
// each value times its weight as an exact product, into compensated sums, so
// that the means come out exact but for their last rounding, whatever the
// magnitude of the values, their order and how much of their sum cancels.
// The second pass (SpreadPass, then AddSpread with every chunk of valid
// values again) sums the squared deviations from those means, which are
// small where the values are close together, so that nothing cancels. The
// sum of the deviations themselves, nought but for the rounding of the
// mean, takes out what that rounding adds to the squares: sum(w*d*d) -
// sum(w*d)^2 / n is the spread around the exact mean. A case that does not
// count (a weight of 0 or less) adds to no weighted sum, so it cannot move
// the weighted figures. Chunks of ordinary magnitudes are summed in double
// precision with exact errors, others in extended precision.
class TSummaryPass {
public:
    // Weighted: a weighted pass. HasMissingValues: the variable's kind has
    // missing values (numeric and fixed-string variables), so its weighted
    // invalid count starts at 0.
    TSummaryPass(bool Weighted, bool HasMissingValues) : MWeighted(Weighted), MHasMissingValues(HasMissingValues) {}

    // A case holding a missing value, with its weight (0 when it weighs nothing).
    void AddMissing(double W) {
        MSummary.Invalid += 1;
        if (W != 0)
            MWeightedInvalid.Add(W);
    }

    // A case holding a valid text.
    void AddValid(double W) {
        MSummary.Valid += 1;
        if (W != 0)
            MWeightedValid.Add(W);
    }

    // A case holding a valid date.
    void AddDate(const Utils::TDate& Date, double W);

    // Valid numbers, in the first pass.
    void AddValues(const TValueChunk& Chunk);

    // Ends the first pass: fixes the means. True when the spread needs the
    // valid numbers once more, in chunks through AddSpread: there are two of
    // them at least, and not all are equal.
    bool SpreadPass();

    void AddSpread(const TValueChunk& Chunk);

    TSummaryStatistics Finish() const;

private:
    // The valid numbers that count in the plain or in the weighted figures,
    // each with its weight (1 in the plain series).
    struct TSeries {
        bool HasValues = false;
        double Min = 0, Max = 0; // of the values that count
        TExtendedSum Sum;        // of weight times value
        TExtended Mean = 0;      // set by SpreadPass
        TExtendedSum Deviations; // of weight times (value - Mean), in the second pass
        TExtendedSum Squares;    // of weight times (value - Mean)^2

        void Note(double Value) {
            if (!HasValues) {
                HasValues = true;
                Min = Max = Value;
            } else {
                if (Min >= Value)
                    Min = Value;
                if (Value >= Max)
                    Max = Value;
            }
        }

        // The mean of a total weight of N, held within the values' range: the
        // last rounding of the quotient must not leave it, and equal values
        // have their value as their mean.
        void SetMean(TExtended N);

        // Sum, SumOfSquares, Mean and Deviations of a series of total weight N.
        void Finish(TExtended N, TExtended& SumField, TExtended& SumOfSquares, TExtended& MeanField,
                    TExtended& DeviationsField) const;
    };

    TSummaryStatistics MSummary;
    bool MWeighted;
    bool MHasMissingValues;
    TWeightTotal MWeightedValid;
    TWeightTotal MWeightedInvalid;
    TSeries MPlain;
    TSeries MWeightedSeries;
};

} // namespace Statistics
