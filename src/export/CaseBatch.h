#pragma once

#include "kvtstat/variables/StoredRun.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace KVTstat {
class TNumericVariable;
}

namespace KVTstatExport {

// The values of numeric columns for a run of consecutive cases, held case by
// case: a writer that goes through the dataset case by case reads the values
// of one case side by side. A run never holds more than RunBytes bytes,
// however many columns there are: when full runs of a few columns fit as
// numbers, they are held as numbers; a wide dataset holds its runs as the
// dataset file stores them (often a byte a value), a value becoming a number
// only when it is used, and reads fewer cases at a time: it then reads from
// where the values lie in the file, and the variables' handles may go.
class TCaseBatch {
public:
    static constexpr int MaxRunLength = 4096;
    static constexpr std::int64_t RunBytes = 8 * 1024 * 1024;

    TCaseBatch(std::vector<KVTstat::TNumericVariable*> columns, int caseCount);

    // False when the batch no longer reads through the handles of its columns.
    bool NeedsHandles() const { return MDecoded; }

    // Makes case Index current; the run that holds it is read when the case
    // is not in the current one.
    void MoveTo(int index) {
        if (index < MFirst || index >= MFirst + MCount)
            Load(index);
        const auto k = static_cast<std::size_t>(index - MFirst);
        if (MDecoded)
            MValuesOfCase = MValues.data() + k * MColumns.size();
        else
            MCase = MBytes.data() + k * MCaseBytes;
    }
    // The value of column Slot (in the order given) in the current case.
    double Value(std::size_t slot) const {
        if (MDecoded)
            return MValuesOfCase[slot];
        const TSlot& column = MSlots[slot];
        return KVTstat::TStoredRun::Decode(column.DataType, column.Base, MCase + column.Offset);
    }

    // Use(slot, value) for every column of the current case in slot order:
    // Value for each slot in one loop whose state stays in registers.
    template <class TUse>
    void ForEachValue(TUse use) const {
        const std::size_t count = MSlots.size();
        if (MDecoded) {
            const double* values = MValuesOfCase;
            for (std::size_t slot = 0; slot < count; ++slot)
                use(slot, values[slot]);
            return;
        }
        // Columns of one storage type side by side are decoded by a loop of
        // their own, their slots one after the other in the case's bytes: per
        // value only the case's bytes and the column's base are read, so that a
        // wide dataset's case stays in the processor's cache.
        const std::int32_t* bases = MBases.data();
        std::size_t slot = 0;
        for (const TTypeRun& run : MTypeRuns) {
            const unsigned char* at = MCase + run.Offset;
            auto decode = [&](auto type) {
                constexpr std::size_t width = type() == KVTstat::UINT4 || type() == KVTstat::UINT8 ? 1
                                              : type() == KVTstat::UINT16                         ? 2
                                              : type() == KVTstat::INT32                          ? 4
                                              : type() == KVTstat::FLOAT64                        ? 8
                                                                                                  : 0;
                for (; slot < run.End; ++slot, at += width)
                    use(slot, KVTstat::TStoredRun::Decode(type(), bases[slot], at));
            };
            switch (run.DataType) {
            case KVTstat::UINT4: decode(std::integral_constant<int, KVTstat::UINT4>()); break;
            case KVTstat::UINT8: decode(std::integral_constant<int, KVTstat::UINT8>()); break;
            case KVTstat::UINT16: decode(std::integral_constant<int, KVTstat::UINT16>()); break;
            case KVTstat::INT32: decode(std::integral_constant<int, KVTstat::INT32>()); break;
            case KVTstat::FLOAT64: decode(std::integral_constant<int, KVTstat::FLOAT64>()); break;
            default: decode(std::integral_constant<int, KVTstat::NODATA>()); break;
            }
        }
    }

private:
    struct TSlot {
        int DataType;
        std::int32_t Base;
        std::size_t Offset; // in a case's bytes
    };

    // Consecutive slots of one data type, up to slot End (excluded); the
    // first lies at Offset in a case's bytes.
    struct TTypeRun {
        std::size_t End;
        int DataType;
        std::size_t Offset;
    };

    void Load(int first);

    std::vector<KVTstat::TNumericVariable*> MColumns; // while decoded
    std::vector<TSlot> MSlots;
    std::vector<std::int32_t> MBases; // of the slots, while not decoded
    std::vector<KVTstat::TStoredColumn> MStored; // by slot, while not decoded
    std::vector<TTypeRun> MTypeRuns;
    std::size_t MCaseBytes = 0;
    int MCaseCount;
    int MRunLength;
    int MFirst = 0;
    int MCount = 0;
    bool MDecoded = false;
    std::vector<double> MValues; // case by case, when decoded
    const double* MValuesOfCase = nullptr;
    std::vector<double> MColumnValues; // one column's run as it is read
    std::vector<unsigned char> MBytes; // case by case, as stored
    const unsigned char* MCase = nullptr;
    KVTstat::TStoredRun MRun; // one column's run as it is read
};

} // namespace KVTstatExport
