#pragma once

#include "kvtstat/Codes.h"
#include "kvtstat/Module.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace FileUtils {
class TFile;
}

namespace KVTstat {

// Case values of a numeric variable as the dataset file stores them, for a
// reader that holds many cases of many variables and turns a value into a
// number only when it uses it: one byte a case where doubles take eight.
// Bytes holds the slots from case Start on (for UINT4 two to a byte, Start
// even, the first case in the high half).
struct TStoredRun {
    int DataType = NODATA;
    std::int32_t Base = 0;
    int Start = 0;
    std::vector<unsigned char> Bytes;

    // The bytes a slot takes once a UINT4 half is widened to a byte; 0 for NODATA.
    static int SlotBytes(int dataType) { return dataType == UINT4 ? 1 : GetDataTypeWidth(dataType); }

    // Copies the slots of Count cases from case First on to Out, one slot of
    // SlotBytes bytes every Stride bytes.
    void CopySlots(int first, int count, unsigned char* out, std::size_t stride) const {
        const unsigned char* in = Bytes.data();
        const int k = first - Start;
        switch (DataType) {
        case UINT4:
            for (int i = k; i < k + count; ++i, out += stride)
                *out = i % 2 == 0 ? in[i / 2] >> 4 : in[i / 2] & 0x0F;
            break;
        case UINT8: Copy<1>(in + k, count, out, stride); break;
        case UINT16: Copy<2>(in + std::size_t(k) * 2, count, out, stride); break;
        case INT32: Copy<4>(in + std::size_t(k) * 4, count, out, stride); break;
        case FLOAT64: Copy<8>(in + std::size_t(k) * 8, count, out, stride); break;
        default: break;
        }
    }

    // The value of a slot copied by CopySlot, as GetValues gives it: the
    // largest code of an integer slot is the system-missing value.
    static double Decode(int dataType, std::int32_t base, const unsigned char* slot) {
        switch (dataType) {
        case UINT4: return slot[0] == 15 ? SysMissValue : static_cast<double>(std::int64_t(slot[0]) + base);
        case UINT8: return slot[0] == 255 ? SysMissValue : static_cast<double>(std::int64_t(slot[0]) + base);
        case UINT16: {
            const int code = slot[0] | slot[1] << 8;
            return code == 65535 ? SysMissValue : static_cast<double>(std::int64_t(code) + base);
        }
        case INT32: {
            const auto code = static_cast<std::int32_t>(static_cast<std::uint32_t>(slot[0]) | slot[1] << 8 |
                                                        slot[2] << 16 | static_cast<std::uint32_t>(slot[3]) << 24);
            return code == 2147483647 ? SysMissValue : static_cast<double>(code);
        }
        case FLOAT64: {
            std::uint64_t bits;
            std::memcpy(&bits, slot, sizeof bits);
            if constexpr (std::endian::native == std::endian::big)
                bits = __builtin_bswap64(bits);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        default: return SysMissValue;
        }
    }

private:
    template <std::size_t Width>
    static void Copy(const unsigned char* in, int count, unsigned char* out, std::size_t stride) {
        for (int i = 0; i < count; ++i, in += Width, out += stride)
            std::memcpy(out, in, Width);
    }
};

// Where a numeric variable's case values lie in its dataset's file: enough to
// read runs of them as TNumericVariable::GetStoredRun does, also once the
// variable's handle is gone, while the dataset stays open and its values
// unchanged.
struct TStoredColumn {
    FileUtils::TFile* File = nullptr;
    std::int64_t Position = 0; // of the case-data block
    int DataType = NODATA;
    int Width = 0; // bytes of a slot in the file; UINT4 holds two slots a byte
    std::int32_t Base = 0;

    // The slots of the cases First to Last (First <= Last, both cases of the dataset).
    void Read(int first, int last, TStoredRun& run) const;
};

// The first byte of case Index in a case-data block of slots of Width bytes,
// and the bytes of Count cases from case First on.
inline std::int64_t SlotByteOffset(int dataType, int width, int index) {
    return dataType == UINT4 ? index / 2 : std::int64_t(index) * width;
}
inline std::int64_t SlotByteCount(int dataType, int width, int first, int count) {
    return dataType == UINT4 ? (std::int64_t(first % 2) + count + 1) / 2 : std::int64_t(count) * width;
}

} // namespace KVTstat
