// The case batch that the run loop reads numeric values through: narrow
// datasets held as numbers, wide ones as the file stores them, and both
// giving every case the values the variables hold.
#include "export/CaseBatch.h"
#include "ExportFixture.h"
#include "kvtstat/Codes.h"

#include <cmath>

using namespace KVTstat;

namespace {

const double Miss = SysMissValue;

// Variable V's storage, in runs of a few variables of one type: UINT4,
// UINT8, UINT16, INT32 and FLOAT64.
TNewVarInfo Storage(int v) {
    static const int ranges[][2] = {{10, 24}, {-100, 100}, {0, 60000}, {-2000000, 2000000}};
    const int kind = (v / 7 + v / 11) % 5;
    if (kind == 4)
        return {TNewVarInfo::FloatNumeric, "f" + std::to_string(v)};
    TNewVarInfo info(TNewVarInfo::IntegerNumeric, "i" + std::to_string(v));
    info.Min = ranges[kind][0];
    info.Max = ranges[kind][1];
    return info;
}

double Value(const TNewVarInfo& info, int v, int i) {
    if ((i + v) % 13 == 0)
        return Miss;
    if (info.Kind == TNewVarInfo::FloatNumeric)
        return (i - v) / 4.0;
    return info.Min + (i * 7 + v) % static_cast<int>(info.Max - info.Min + 1);
}

} // namespace

TEST(CaseBatch, EveryCaseGetsItsValuesInEveryStorageTypeHeldAsNumbersOrAsStored) {
    // 3 columns fit as numbers; 300 columns are held as stored and read in
    // runs shorter than the 10,000 cases.
    for (int columns : {3, 300}) {
        SCOPED_TRACE(columns);
        constexpr int Cases = 10000;
        TNewVarInfoList list;
        for (int v = 0; v < columns; ++v)
            list.push_back(Storage(v));
        TDatasetFile file(Cases, list);
        std::vector<TNumericVariable*> variables;
        for (int v = 0; v < columns; ++v) {
            std::vector<double> values;
            for (int i = 0; i < Cases; ++i)
                values.push_back(Value(list[v], v, i));
            variables.push_back(file->GetNumericVariable(v));
            variables.back()->SetValues(values);
        }
        KVTstatExport::TCaseBatch batch(variables, Cases);
        int wrong = 0;
        for (int i = 0; i < Cases; ++i) {
            batch.MoveTo(i);
            std::size_t seen = 0;
            batch.ForEachValue([&](std::size_t slot, double value) {
                const double expected = Value(list[slot], static_cast<int>(slot), i);
                wrong += slot != seen++ || value != expected || batch.Value(slot) != expected;
            });
            wrong += seen != variables.size();
        }
        EXPECT_EQ(wrong, 0);
    }
}
