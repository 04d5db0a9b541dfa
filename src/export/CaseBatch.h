#pragma once

#include <cstdint>
#include <vector>

namespace KVTstat {
class TNumericVariable;
}

namespace KVTstatExport {

// The values of numeric columns for a run of consecutive cases, held case by
// case: a writer that goes through the dataset case by case reads the values
// of one case side by side instead of one value from each column's buffer.
// A wide dataset reads fewer cases at a time, so that a run never holds more
// than RunValues values, however many columns there are.
class TCaseBatch {
public:
    static constexpr int MaxRunLength = 4096;
    static constexpr std::int64_t RunValues = 2 * 1024 * 1024;

    TCaseBatch(std::vector<KVTstat::TNumericVariable*> columns, int caseCount);

    // The values of case Index, one per column in the order given; the run
    // that holds the case is read when the case is not in the current one.
    const double* Case(int index) {
        if (index < MFirst || index >= MFirst + MCount)
            Load(index);
        return MValues.data() + static_cast<std::size_t>(index - MFirst) * MColumns.size();
    }

private:
    void Load(int first);

    std::vector<KVTstat::TNumericVariable*> MColumns;
    int MCaseCount;
    int MRunLength;
    int MFirst = 0;
    int MCount = 0;
    std::vector<double> MValues;    // case by case
    std::vector<double> MColumnRun; // one column's values as they are read
};

} // namespace KVTstatExport
