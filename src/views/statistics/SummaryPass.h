#pragma once

// The running figures of one variable's summary during its pass over the
// cases.

#include "views/statistics/ExtendedSum.h"
#include "views/statistics/Statistics.h"

namespace Statistics {

// Counts the cases and sums values and weights as they come, and gives the
// summary at the end, each figure rounded once. Weight totals and the sums of
// the values, from which the counts and the means come, are compensated.
//
// The spread is summed around the first valid value, a value of the data:
// the deviations from it stay small whatever the magnitude of the data (1e18
// + 128, 256 and 384 deviate by 0, 128 and 256), so sum(d*d) - sum(d)^2 / n
// keeps the digits that the same formula over the values themselves cancels.
// What cancellation is left is at most a factor of the case count, since the
// first value's own deviation is part of the sum, and extended precision
// holds 19 digits: these two sums need no compensation.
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

    // A case holding a valid number.
    void AddValue(double Value, double W) {
        if (!MHasValues) {
            MHasValues = true;
            MShift = Value;
            MSummary.Min = MSummary.Max = Value;
        } else {
            if (MSummary.Min >= Value)
                MSummary.Min = Value;
            if (Value >= MSummary.Max)
                MSummary.Max = Value;
        }
        const TExtended deviation = Value - MShift;
        MPlain.Add(Value, deviation, 1);
        if (W != 0)
            MWeightedSeries.Add(Value, deviation, W);
        AddValid(W);
    }

    TSummaryStatistics Finish() const;

private:
    // The sums of the valid values, each value times its weight (1 in the
    // plain series), and of their deviations from the shift.
    struct TSeries {
        TExtendedSum Sum;
        TExtended Shifted = 0;
        TExtended ShiftedSquares = 0;

        void Add(TExtended Value, TExtended Deviation, TExtended W) {
            Sum.Add(W * Value);
            Shifted += W * Deviation;
            ShiftedSquares += W * Deviation * Deviation;
        }
    };

    // Writes the sums of a series of total weight N into the summary's fields.
    void FinishSeries(const TSeries& Series, TExtended N, TExtended& Sum, TExtended& SumOfSquares,
                      TExtended& Deviations) const;

    TSummaryStatistics MSummary;
    bool MWeighted;
    bool MHasMissingValues;
    TWeightTotal MWeightedValid;
    TWeightTotal MWeightedInvalid;
    bool MHasValues = false; // a valid number was added
    TExtended MShift = 0;    // the first valid number
    TSeries MPlain;
    TSeries MWeightedSeries;
};

} // namespace Statistics
