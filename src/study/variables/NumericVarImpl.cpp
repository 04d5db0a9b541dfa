/*
 * Reads one numeric variable of a dataset. The constructor decodes and checks the variable's fixed
 * record (type, offset, measure, range, decimals, missing-value definitions, categories and
 * aggregation fields) and reports bad fields through InvalidFile. A case value is stored as an
 * unsigned pattern plus the record's offset, a 64-bit integer or a raw double, and a reserved
 * pattern stands for system-missing. Single cases are decoded on each call from a window of stored
 * bytes read around the requested case. Ranges are read chunk by chunk straight into the result
 * vector and decoded there, while virtual variables ask their evaluator instead and categories
 * load on first use.
 */
#include "study/variables/NumericVarImpl.h"

#include "foundation/BlockManager.h"
#include "foundation/DataBuffer.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "study/variables/Categories.h"
#include "study/DatasetImpl.h"
#include "study/Exceptions.h"
#include "study/StudyImpl.h"
#include "study/variables/VariableBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DravonoImpl {

using Dravono::TMissing;
using Dravono::TNumericVar;

namespace {

// A range read decodes at most this many bytes of values per file read.
constexpr std::int64_t RANGE_CHUNK_BYTES = std::int64_t(64) << 20;

// The stored pattern that means system-missing: all bits of the width set.
constexpr std::uint64_t MissingPattern(int bits) { return (std::uint64_t(1) << bits) - 1; }

std::string Number(std::int64_t value) { return std::to_string(value); }

// The file's codes differ from the enum's numbers (file 2 is LESS_OR_EQUAL, enum 2 is INTERVAL),
// so each code is mapped by hand. Any code above 4 goes to InvalidFile.
TMissing::TType MissingTypeOfCode(unsigned code) {
    switch (code) {
    case 0: return TMissing::NONE;
    case 1: return TMissing::DISCRETE;
    case 2: return TMissing::LESS_OR_EQUAL;
    case 3: return TMissing::GREATER_OR_EQUAL;
    case 4: return TMissing::INTERVAL;
    }
    Dravono::InvalidFile("Unsupported missing type(" + Number(code) + ").");
}

// Offset + S as the nearest double of the exact sum. OffsetSafe says that no
// stored value of the type can overflow a 64-bit sum.
inline double OffsetValue(std::uint64_t stored, std::int64_t offset, bool offsetSafe) {
    // When safe, the 64-bit sum is exact and only its conversion rounds. Otherwise the sum is
    // formed in 128 bits: with offset INT64_MAX - 10 and stored 200, a 64-bit sum would overflow,
    // while the 128-bit sum is exact and is then rounded to a double.
    if (offsetSafe) [[likely]]
        return static_cast<double>(offset + static_cast<std::int64_t>(stored));
    return static_cast<double>(static_cast<__int128>(offset) + static_cast<__int128>(stored));
}

template <int Bits>
inline double Unsigned(std::uint64_t stored, std::int64_t offset, bool offsetSafe) {
    // The all-ones pattern is tested before the offset is added. For UINT8, 255 is system-missing
    // whatever the offset, and 254 with offset -4 gives 250.
    if (stored == MissingPattern(Bits))
        return GetSysMissing();
    return OffsetValue(stored, offset, offsetSafe);
}

// The stored value of case Rel of the buffer (Rel 0 is its first case; for
// 4-bit values the buffer starts on a byte, with an even case).
template <TNumericVar::TDataType Type>
inline double DecodeCase(const FileUtils::TDataBuffer& buffer, std::int32_t rel, std::int64_t offset,
                         bool offsetSafe) {
    if constexpr (Type == TNumericVar::UINT4) {
        // Even cases are the high nibble and odd cases the low nibble of byte rel/2, so rel 5 is
        // the low nibble of byte 2.
        std::uint8_t byte = buffer.Read_uint8(rel / 2);
        return Unsigned<4>((rel & 1) ? (byte & 0x0F) : (byte >> 4), offset, offsetSafe);
    } else if constexpr (Type == TNumericVar::UINT8) {
        return Unsigned<8>(buffer.Read_uint8(rel), offset, offsetSafe);
    } else if constexpr (Type == TNumericVar::UINT16) {
        return Unsigned<16>(buffer.Read_uint16(rel * 2), offset, offsetSafe);
    } else if constexpr (Type == TNumericVar::UINT24) {
        return Unsigned<24>(buffer.Read_uint24(rel * 3), offset, offsetSafe);
    } else if constexpr (Type == TNumericVar::UINT32) {
        return Unsigned<32>(buffer.Read_uint32(rel * 4), offset, offsetSafe);
    } else if constexpr (Type == TNumericVar::UINT40) {
        return Unsigned<40>(static_cast<std::uint64_t>(buffer.Read_uint40(rel * 5)), offset, offsetSafe);
    } else if constexpr (Type == TNumericVar::UINT48) {
        return Unsigned<48>(static_cast<std::uint64_t>(buffer.Read_uint48(rel * 6)), offset, offsetSafe);
    } else if constexpr (Type == TNumericVar::INT64) {
        // INT64 values carry no offset, and the largest int64 is their missing pattern.
        std::int64_t stored = buffer.Read_int64(rel * 8);
        return stored == std::numeric_limits<std::int64_t>::max() ? GetSysMissing() : static_cast<double>(stored);
    } else if constexpr (Type == TNumericVar::DOUBLE) {
        return buffer.Read_float8(rel * 8);
    } else {
        return GetSysMissing();
    }
}

double Decode(TNumericVar::TDataType type, const FileUtils::TDataBuffer& buffer, std::int32_t rel,
              std::int64_t offset, bool offsetSafe) {
    // NODATA, COMPRESSED and any other value give system-missing.
    switch (type) {
    case TNumericVar::UINT4: return DecodeCase<TNumericVar::UINT4>(buffer, rel, offset, offsetSafe);
    case TNumericVar::UINT8: return DecodeCase<TNumericVar::UINT8>(buffer, rel, offset, offsetSafe);
    case TNumericVar::UINT16: return DecodeCase<TNumericVar::UINT16>(buffer, rel, offset, offsetSafe);
    case TNumericVar::UINT24: return DecodeCase<TNumericVar::UINT24>(buffer, rel, offset, offsetSafe);
    case TNumericVar::UINT32: return DecodeCase<TNumericVar::UINT32>(buffer, rel, offset, offsetSafe);
    case TNumericVar::UINT40: return DecodeCase<TNumericVar::UINT40>(buffer, rel, offset, offsetSafe);
    case TNumericVar::UINT48: return DecodeCase<TNumericVar::UINT48>(buffer, rel, offset, offsetSafe);
    case TNumericVar::INT64: return DecodeCase<TNumericVar::INT64>(buffer, rel, offset, offsetSafe);
    case TNumericVar::DOUBLE: return DecodeCase<TNumericVar::DOUBLE>(buffer, rel, offset, offsetSafe);
    default: return GetSysMissing();
    }
}

// A stored little-endian value of Width bytes at raw memory. Odd widths are
// put together from whole loads: a partial copy into a wider variable would
// stall on the store it has just made.
template <int Width>
inline std::uint64_t LoadStored(const unsigned char* at) {
    // On a big-endian host the bytes are put together one by one, with the last byte highest.
    if constexpr (std::endian::native != std::endian::little) {
        std::uint64_t value = 0;
        for (int i = Width - 1; i >= 0; --i)
            value = (value << 8) | at[i];
        return value;
    } else if constexpr (Width == 2 || Width == 4 || Width == 8) {
        using TWord = std::conditional_t<Width == 2, std::uint16_t, std::conditional_t<Width == 4, std::uint32_t, std::uint64_t>>;
        TWord word;
        std::memcpy(&word, at, Width);
        return word;
    } else if constexpr (Width == 3) {
        // Bytes 01 02 03 give 0x030201: the 16-bit load supplies the low two bytes, and the third
        // byte is shifted into bits 16 to 23.
        return LoadStored<2>(at) | (std::uint64_t(at[2]) << 16);
    } else if constexpr (Width == 5) {
        return LoadStored<4>(at) | (std::uint64_t(at[4]) << 32);
    } else {
        static_assert(Width == 6);
        return LoadStored<4>(at) | (LoadStored<2>(at + 4) << 32);
    }
}

// Decodes count cases whose stored bytes lie at the end of the memory of
// values[0..count): raw = values + count * 8 - stored bytes. Case k is read
// before values[k] is written, and values[k] never reaches the stored bytes
// of a later case, so the bytes can be decoded where they were read.
template <TNumericVar::TDataType Type, bool OffsetSafe>
void DecodeInPlace(const unsigned char* raw, std::int32_t firstRel, std::int64_t count, std::int64_t offset,
                   double* values) {
    // With Width bytes per case, case k's bytes start 8*count - Width*(count - k) bytes past
    // values, and values[k] ends at 8k + 8. That end does not pass the start of case k + 1,
    // because Width <= 8. Example: UINT16 with count 4 puts case 1 at byte 26, while values[0]
    // ends at byte 8.
    for (std::int64_t k = 0; k < count; ++k) {
        double value;
        if constexpr (Type == TNumericVar::UINT4) {
            std::int64_t rel = firstRel + k;
            // The nibble is chosen by the absolute parity firstRel + k, as in DecodeCase.
            unsigned char byte = raw[rel / 2];
            value = Unsigned<4>((rel & 1) ? (byte & 0x0F) : (byte >> 4), offset, OffsetSafe);
        } else if constexpr (Type == TNumericVar::UINT8) {
            value = Unsigned<8>(raw[k], offset, OffsetSafe);
        } else if constexpr (Type == TNumericVar::UINT16) {
            value = Unsigned<16>(LoadStored<2>(raw + 2 * k), offset, OffsetSafe);
        } else if constexpr (Type == TNumericVar::UINT24) {
            value = Unsigned<24>(LoadStored<3>(raw + 3 * k), offset, OffsetSafe);
        } else if constexpr (Type == TNumericVar::UINT32) {
            value = Unsigned<32>(LoadStored<4>(raw + 4 * k), offset, OffsetSafe);
        } else if constexpr (Type == TNumericVar::UINT40) {
            value = Unsigned<40>(LoadStored<5>(raw + 5 * k), offset, OffsetSafe);
        } else if constexpr (Type == TNumericVar::UINT48) {
            value = Unsigned<48>(LoadStored<6>(raw + 6 * k), offset, OffsetSafe);
        } else if constexpr (Type == TNumericVar::INT64) {
            auto stored = static_cast<std::int64_t>(LoadStored<8>(raw + 8 * k));
            value = stored == std::numeric_limits<std::int64_t>::max() ? GetSysMissing() : static_cast<double>(stored);
        } else {
            // DOUBLE bits are reinterpreted as they are, with no offset and no missing test.
            value = std::bit_cast<double>(LoadStored<8>(raw + 8 * k));
        }
        std::memcpy(values + k, &value, sizeof value);
    }
}

// 4-bit and 8-bit values through a table of the case value of every stored
// pattern: one load and one store per case. Table[p] is built by the exact
// rule above, so the values are those of the plain decoding.
template <TNumericVar::TDataType Type>
void DecodeByTable(const unsigned char* raw, std::int32_t firstRel, std::int64_t count, std::int64_t offset,
                   bool offsetSafe, double* values) {
    // The table has 16 or 256 entries, one per possible pattern. The all-ones entry comes out as
    // system-missing.
    constexpr int Bits = Type == TNumericVar::UINT4 ? 4 : 8;
    double table[1 << Bits];
    for (std::uint64_t p = 0; p < (std::uint64_t(1) << Bits); ++p)
        table[p] = Unsigned<Bits>(p, offset, offsetSafe);
    if constexpr (Type == TNumericVar::UINT8) {
        for (std::int64_t k = 0; k < count; ++k) {
            double value = table[raw[k]];
            std::memcpy(values + k, &value, sizeof value);
        }
    } else {
        // Two cases per byte, the high nibble first.
        double pairs[256][2];
        // Each of the 256 byte values maps to its two cases, high nibble then low, so an aligned
        // pair of cases costs one table load.
        for (int byte = 0; byte < 256; ++byte) {
            pairs[byte][0] = table[byte >> 4];
            pairs[byte][1] = table[byte & 0x0F];
        }
        std::int64_t k = 0;
        // An odd firstRel starts in the low nibble of raw[0], and after it firstRel + k is even.
        // Example, firstRel 1 and count 4: case 0 is the low nibble of raw[0], cases 1 and 2 are
        // the pair of raw[1], and case 3 is the high nibble of raw[2].
        if (firstRel & 1) {
            double value = table[raw[0] & 0x0F];
            std::memcpy(values, &value, sizeof value);
            k = 1;
        }
        // Case k (even firstRel + k) and k + 1 share the byte (firstRel + k) / 2.
        for (; k + 1 < count; k += 2) {
            double pair[2];
            // The byte is read as the table index before the two values are stored over memory
            // that may hold it.
            std::memcpy(pair, pairs[raw[(firstRel + k) / 2]], sizeof pair);
            std::memcpy(values + k, pair, sizeof pair);
        }
        // One case can remain after the pairs; it is the high nibble of its byte.
        if (k < count) {
            double value = table[raw[(firstRel + k) / 2] >> 4];
            std::memcpy(values + k, &value, sizeof value);
        }
    }
}

#if defined(__SSE2__)
// 4-, 8-, 16- and 32-bit values eight at a time (Width is the bytes per case,
// 0 for 4 bits, whose raw starts with an even case): the stored values are converted from
// 32-bit integers (32-bit ones moved into the signed range first) and the
// offset is added as a double. With |offset| <= 2^52 both terms and their sum
// are whole numbers the double holds exactly, so the value equals the nearest
// double of the exact 64-bit sum, as in the plain decoding. The eight stored
// values are loaded before their values are stored (see DecodeInPlace).
template <int Width>
void DecodeEightAtATime(const unsigned char* raw, std::int64_t count, std::int64_t offset, double* values) {
    // For 32-bit values the sign flip below subtracts 2^31, and this base adds it back. Stored 0
    // becomes -2^31 and then 0, and stored 0xFFFFFFFE becomes 2^31 - 2 and then 4294967294, each
    // plus the offset.
    const __m128d base = _mm_set1_pd(static_cast<double>(offset) + (Width == 4 ? 2147483648.0 : 0.0));
    const __m128i allOnes = _mm_set1_epi32(-1);
    const double sysMissing = GetSysMissing();
    std::int64_t k = 0;
    // Only whole groups of eight are handled here; the remaining 0 to 7 cases go to the plain
    // decoding after the loop.
    for (; k + 8 <= count; k += 8) {
        __m128i first, second;  // cases 0 to 3 and 4 to 7 as signed 32-bit integers
        int missing;            // bit i: case i holds the missing pattern
        if constexpr (Width <= 1) {
            __m128i stored;
            if constexpr (Width == 0) {
                // Four bytes, the high nibble of each first.
                std::uint32_t four;
                // Four bytes hold the eight 4-bit cases of the group, and because k is a multiple
                // of 8, k / 2 is their first byte.
                std::memcpy(&four, raw + k / 2, sizeof four);
                const __m128i nibble = _mm_set1_epi8(0x0F);
                __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));
                // The 16-bit shift pulls in bits of the neighbouring byte, but the mask keeps only
                // each byte's high nibble. Interleaving high nibbles with low nibbles then puts
                // the cases in order.
                stored = _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), nibble), _mm_and_si128(bytes, nibble));
                // A case is missing when its nibble is 15, and only the first eight byte lanes
                // count.
                missing = _mm_movemask_epi8(_mm_cmpeq_epi8(stored, nibble)) & 0xFF;
            } else {
                stored = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(raw + k));
                missing = _mm_movemask_epi8(_mm_cmpeq_epi8(stored, allOnes)) & 0xFF;
            }
            // Bytes are zero-extended to 16 and then to 32 bits, which puts four cases in each
            // register.
            __m128i words = _mm_unpacklo_epi8(stored, _mm_setzero_si128());
            first = _mm_unpacklo_epi16(words, _mm_setzero_si128());
            second = _mm_unpackhi_epi16(words, _mm_setzero_si128());
        } else if constexpr (Width == 2) {
            __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + 2 * k));
            // The 16-bit compare sets two mask bits per case, and the loop keeps every second bit.
            // Mask 0b1100 marks case 1: after one shift by two bits, bit 0 is set while i is 1.
            int bytes = _mm_movemask_epi8(_mm_cmpeq_epi16(stored, allOnes));
            missing = 0;
            for (int i = 0; bytes; ++i, bytes >>= 2)
                missing |= (bytes & 1) << i;
            first = _mm_unpacklo_epi16(stored, _mm_setzero_si128());
            second = _mm_unpackhi_epi16(stored, _mm_setzero_si128());
        } else {
            static_assert(Width == 4);
            __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + 4 * k));
            __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + 4 * k + 16));
            // This gives one mask bit per 32-bit lane, with the upper four cases shifted into bits
            // 4 to 7.
            missing = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(low, allOnes))) |
                      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(high, allOnes))) << 4;
            const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
            // Flipping the sign bit moves 0 to 2^32-1 into the signed range -2^31 to 2^31-1, which
            // _mm_cvtepi32_pd converts exactly.
            first = _mm_xor_si128(low, sign);
            second = _mm_xor_si128(high, sign);
        }
        // Each conversion takes the low two lanes, and shuffle 0xEE brings lanes 2 and 3 down for
        // the second pair.
        _mm_storeu_pd(values + k, _mm_add_pd(_mm_cvtepi32_pd(first), base));
        _mm_storeu_pd(values + k + 2, _mm_add_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(first, 0xEE)), base));
        _mm_storeu_pd(values + k + 4, _mm_add_pd(_mm_cvtepi32_pd(second), base));
        _mm_storeu_pd(values + k + 6, _mm_add_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(second, 0xEE)), base));
        // Lanes holding the missing pattern were converted like any other value and are
        // overwritten with system-missing here.
        if (missing) [[unlikely]]
            for (int i = 0; i < 8; ++i)
                if (missing & (1 << i))
                    values[k + i] = sysMissing;
    }
    constexpr TNumericVar::TDataType Type = Width == 0   ? TNumericVar::UINT4
                                            : Width == 1 ? TNumericVar::UINT8
                                            : Width == 2 ? TNumericVar::UINT16
                                                         : TNumericVar::UINT32;
    // For 4 bits the tail also starts with an even case, because k is a multiple of 8, so firstRel
    // is 0. Passing offsetSafe as true holds, since |offset| <= 2^52 and the stored value is below
    // 2^32.
    DecodeInPlace<Type, true>(Width ? raw + Width * k : raw + k / 2, 0, count - k, offset, values + k);
}
#endif

template <TNumericVar::TDataType Type>
void DecodeInPlace(const unsigned char* raw, std::int32_t firstRel, std::int64_t count, std::int64_t offset,
                   bool offsetSafe, double* values) {
#if defined(__SSE2__)
    if constexpr (Type == TNumericVar::UINT4 || Type == TNumericVar::UINT8 || Type == TNumericVar::UINT16 ||
                  Type == TNumericVar::UINT32) {
        // Offset + stored value and offset + 2^31 stay exact in doubles.
        constexpr std::int64_t ExactOffset = std::int64_t(1) << 52;
        // Beyond 2^52 the sums can stop being exact doubles, so larger offsets take the plain
        // decoding below, as every UINT24, UINT40 and UINT48 range does.
        if (offset >= -ExactOffset && offset <= ExactOffset) {
            if constexpr (Type == TNumericVar::UINT4) {
                // The vector path needs raw to start on a whole byte, so an odd first case is
                // decoded alone and the rest starts at raw + 1.
                if (firstRel & 1) {
                    // The first case is the low nibble of the first byte.
                    values[0] = Unsigned<4>(raw[0] & 0x0F, offset, true);
                    return DecodeEightAtATime<0>(raw + 1, count - 1, offset, values + 1);
                }
            }
            // firstRel comes from first % 2 in the range read, so here it is 0 and raw starts with
            // the first case.
            return DecodeEightAtATime<Type == TNumericVar::UINT4   ? 0
                                      : Type == TNumericVar::UINT8 ? 1
                                      : Type == TNumericVar::UINT16 ? 2
                                                                    : 4>(raw, count, offset, values);
        }
    }
#endif
    // Without SSE2, or with a large offset, 4- and 8-bit values use the pattern table.
    if constexpr (Type == TNumericVar::UINT4 || Type == TNumericVar::UINT8) {
        return DecodeByTable<Type>(raw, firstRel, count, offset, offsetSafe, values);
    }
    // The choice of template is made once per range, which fixes the width of the sum for every
    // case.
    if (offsetSafe) {
        DecodeInPlace<Type, true>(raw, firstRel, count, offset, values);
    } else {
        DecodeInPlace<Type, false>(raw, firstRel, count, offset, values);
    }
}

void DecodeRangeInPlace(TNumericVar::TDataType type, const unsigned char* raw, std::int32_t firstRel,
                        std::int64_t count, std::int64_t offset, bool offsetSafe, double* values) {
    switch (type) {
    case TNumericVar::UINT4:
        return DecodeInPlace<TNumericVar::UINT4>(raw, firstRel, count, offset, offsetSafe, values);
    case TNumericVar::UINT8:
        return DecodeInPlace<TNumericVar::UINT8>(raw, firstRel, count, offset, offsetSafe, values);
    case TNumericVar::UINT16:
        return DecodeInPlace<TNumericVar::UINT16>(raw, firstRel, count, offset, offsetSafe, values);
    case TNumericVar::UINT24:
        return DecodeInPlace<TNumericVar::UINT24>(raw, firstRel, count, offset, offsetSafe, values);
    case TNumericVar::UINT32:
        return DecodeInPlace<TNumericVar::UINT32>(raw, firstRel, count, offset, offsetSafe, values);
    case TNumericVar::UINT40:
        return DecodeInPlace<TNumericVar::UINT40>(raw, firstRel, count, offset, offsetSafe, values);
    case TNumericVar::UINT48:
        return DecodeInPlace<TNumericVar::UINT48>(raw, firstRel, count, offset, offsetSafe, values);
    case TNumericVar::INT64:
        // INT64 and DOUBLE ignore the offset, so the safety flag is not passed.
        return DecodeInPlace<TNumericVar::INT64, true>(raw, firstRel, count, offset, values);
    case TNumericVar::DOUBLE:
        return DecodeInPlace<TNumericVar::DOUBLE, true>(raw, firstRel, count, offset, values);
    // NODATA and COMPRESSED fill the range with system-missing.
    default: std::fill(values, values + count, GetSysMissing());
    }
}

// The width in bits of the unsigned types; 0 for the others.
int UnsignedBits(TNumericVar::TDataType type) {
    switch (type) {
    case TNumericVar::UINT4: return 4;
    case TNumericVar::UINT8: return 8;
    case TNumericVar::UINT16: return 16;
    case TNumericVar::UINT24: return 24;
    case TNumericVar::UINT32: return 32;
    case TNumericVar::UINT40: return 40;
    case TNumericVar::UINT48: return 48;
    default: return 0;
    }
}

} // namespace

TNumericVarImpl::TNumericVarImpl(TDatasetImpl* Owner, int ID) : MOwner(Owner), MID(ID) {
    TRACK_MSG("TNumericVarImpl::TNumericVarImpl", std::to_string(ID));
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TNumericVarImpl::TNumericVarImpl");
    Initialize();
}

TNumericVarImpl::~TNumericVarImpl() {
    // DropBuffer rejects virtual variables, so only stored variables release their window.
    if (!MIsVirtual)
        DropBuffer();
}

// Virtual variables have no index in the owner.
int TNumericVarImpl::GetIndex() const {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TNumericVarImpl::GetIndex");
    return MOwner->GetVarIndex(MID);
}

bool TNumericVarImpl::IsReadOnly() const { return MOwner->IsReadOnly(); }

void TNumericVarImpl::Initialize() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TNumericVarImpl::Initialize");
    // The index finds both the record read below and the case-data block.
    const int position = GetIndex();
    const TVarRecord record = MOwner->GetVarIndexRecord(position);
    // Built only for a message: variables are made at every step of a walk.
    const auto at = [position] { return " Variable index=" + Number(position) + "."; };

    unsigned type = record.Read_uint8(5);
    if (type > 10)
        Dravono::InvalidFile("Unsupported data type(" + Number(type) + ").");
    MDataType = static_cast<TNumericVar::TDataType>(type);
    // Types 0 to 10 are TDataType values, and the table gives bytes per case. The methods below
    // count 4-bit sizes in half bytes.
    static const int bytesPerCase[11] = {0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 8};
    MBytesPerCase = bytesPerCase[type];
    // COMPRESSED has no readable layout, so a file with it is rejected here.
    if (MDataType == TNumericVar::COMPRESSED)
        Dravono::InvalidFile("Numeric data type COMPRESSED(1) has no readable case data." + at());

    MValueOffset = record.Read_int64(6);
    // Only the unsigned types add the offset. The sum is safe when the offset plus the largest
    // non-missing pattern fits: for UINT8 that pattern is 254, so the offset must be <= INT64_MAX
    // - 254. Negative offsets always pass, because stored values are non-negative.
    if (int bits = UnsignedBits(MDataType))
        MOffsetSafe = MValueOffset <= std::numeric_limits<std::int64_t>::max() -
                                          static_cast<std::int64_t>(MissingPattern(bits) - 1);

    unsigned measure = record.Read_uint8(19);
    if (measure > 3)
        Dravono::InvalidFile("Unsupported measure level type(" + Number(measure) + ").");
    MMeasure = static_cast<Dravono::TVariable::TMeasure>(measure);

    MMin = record.Read_float8(20);
    MMax = record.Read_float8(28);
    // Min and Max are compared only when both are set, since either may be system-missing.
    if (!IsSysMissing(MMin) && !IsSysMissing(MMax) && MMin > MMax)
        Dravono::InvalidFile("Min<Max.");

    unsigned decimals = record.Read_uint8(139);
    // Byte 255 means not set and becomes the int-missing value. Values 0 to 16 are kept, and
    // anything else is rejected.
    MDecimals = decimals == 255 ? GetIntMissing() : static_cast<int>(decimals);
    if (!IsIntMissing(MDecimals) && MDecimals > 16)
        Dravono::InvalidFile("Decimals(" + Number(MDecimals) + ") out of bounds.");
    MImplicitDecimals = record.ReadBool(140);

    for (int k = 0; k < 3; ++k)
        MMissing[k].Value = record.Read_float8(36 + 8 * k);
    for (int k = 0; k < 3; ++k)
        MMissing[k].Type = MissingTypeOfCode(record.Read_uint8(60 + k));
    // An interval fills slots 0 and 1 together. One slot without the other, an interval in slot 2,
    // or set bounds in reverse order are rejected; a bound left system-missing is open and is not
    // compared.
    bool interval1 = MMissing[0].Type == TMissing::INTERVAL;
    bool interval2 = MMissing[1].Type == TMissing::INTERVAL;
    if (interval1 != interval2)
        Dravono::InvalidFile("Missing interval incomplete." + at());
    if (MMissing[2].Type == TMissing::INTERVAL)
        Dravono::InvalidFile("INTERVAL is not allowed for Missing3." + at());
    if (interval1 && !IsSysMissing(MMissing[0].Value) && !IsSysMissing(MMissing[1].Value) &&
        MMissing[0].Value > MMissing[1].Value)
        Dravono::InvalidFile("Missing interval: Missing1>Missing2.." + at());

    // Only the ID is kept here; the categories themselves load on first use.
    MCategoriesID = static_cast<std::int32_t>(record.Read_uint32(131));

    unsigned additivity = record.Read_uint8(154);
    if (additivity > 2)
        Dravono::InvalidFile("Unsupported additivity(" + Number(additivity) + ").");
    // Stored 0, 1 and 2 become 1, 2 and 0.
    MAdditivity = static_cast<int>((additivity + 1) % 3);
    unsigned aggregation = record.Read_uint8(153);
    if (aggregation > 4)
        Dravono::InvalidFile("Unsupported AggregationMethod(" + Number(aggregation) + ").");
    MAggregationMethod = static_cast<int>(aggregation);

    // Every case must lie inside the case-data block, so that no read can
    // reach the bytes of the next block.
    CheckCaseDataBlock(*MOwner, MID, GetCaseDataBlockID(), CaseDataBytes(MOwner->CaseCount()));
}

int TNumericVarImpl::GetCaseDataBlockID() const { return CaseDataBlockID(*MOwner, GetIndex()); }

std::int64_t TNumericVarImpl::CaseDataBytes(std::int64_t Cases) const {
    // 4-bit data rounds up to whole bytes, so 5 cases need 3 bytes. NODATA has 0 bytes per case
    // and needs none.
    if (MDataType == TNumericVar::UINT4)
        return (Cases + 1) / 2;
    return Cases * MBytesPerCase;
}

TMissing TNumericVarImpl::GetMissing(int Index) const {
    INVARIANT(Index>=0&&Index<=2, "Index(" + Number(Index) + ") out of bounds.", "TNumericVarImpl::GetMissing");
    return MMissing[Index];
}

bool TNumericVarImpl::IsMissing(double Value) const {
    if (IsSysMissing(Value))
        return true;
    auto matches = [Value](const TMissing& missing) {
        switch (missing.Type) {
        case TMissing::DISCRETE: return Value == missing.Value;
        case TMissing::GREATER_OR_EQUAL: return Value >= missing.Value;
        case TMissing::LESS_OR_EQUAL: return Value <= missing.Value;
        default: return false;
        }
    };
    // An interval in slots 0 and 1 has either bound open when it is system-missing, and with both
    // bounds open it matches nothing. Slot 2 is tested after either branch.
    if (MMissing[0].Type == TMissing::INTERVAL) {
        double low = MMissing[0].Value, high = MMissing[1].Value;
        bool lowSet = !IsSysMissing(low), highSet = !IsSysMissing(high);
        if (lowSet && highSet ? (low <= Value && Value <= high)
                              : lowSet ? Value >= low : highSet ? Value <= high : false)
            return true;
    } else {
        // A definition of type NONE ends the list.
        for (int k = 0; k < 2; ++k) {
            // Example, with DISCRETE 9, NONE, DISCRETE 99: the value 99 fails slot 0, slot 1 is
            // NONE, so false is returned and slot 2 is never tested.
            if (MMissing[k].Type == TMissing::NONE)
                return false;
            if (matches(MMissing[k]))
                return true;
        }
    }
    // NONE and INTERVAL match nothing here.
    return matches(MMissing[2]);
}

Dravono::TCategories& TNumericVarImpl::GetCategories() {
    // Categories load on the first call and stay loaded after it.
    if (!MCategories)
        LoadCategories();
    return *MCategories;
}

void TNumericVarImpl::LoadCategories() {
    TRACK("TNumericVarImpl::LoadCategories");
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TNumericVarImpl::LoadCategories");
    INVARIANT(MCategories==NULL, "Categories are already loaded.", "TNumericVarImpl::LoadCategories");
    MCategories = LoadVarCategories(*MOwner, this, MCategoriesID);
    // The categories have just been read from the file, so nothing counts as changed yet.
    MCategoriesChanged = false;
}

void TNumericVarImpl::CategoriesChanged() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TNumericVarImpl::CategoriesChanged");
    MCategoriesChanged = true;
    // The owner is told that its documentation changed as well.
    MOwner->DocumentationChanged();
}

void TNumericVarImpl::DropBuffer() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TNumericVarImpl::DropBuffer");
    MWindow.reset();
    // A dropped window holds no pending changes.
    MWindowModified = false;
}

void TNumericVarImpl::CreateBuffer(int First) {
    TRACK_MSG("TNumericVarImpl::CreateBuffer", std::to_string(First));
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TNumericVarImpl::CreateBuffer");
    DropBuffer();
    // The window holds up to WINDOW_SIZE cases from First, fewer near the last case.
    int count = std::min(WINDOW_SIZE, MOwner->CaseCount() - First);
    std::int64_t startByte, bytes;
    if (MDataType == TNumericVar::UINT4) {
        // A 4-bit window must start on a whole byte, so an odd First steps back one case. First 7
        // gives a window from case 6 with one more case, starting at byte 3; the extra case lies
        // before the requested one, so the window stays within the data.
        if (First % 2) {
            ++count;
            --First;
        }
        startByte = First / 2;
        bytes = (count + 1) / 2;
    } else {
        startByte = std::int64_t(First) * MBytesPerCase;
        bytes = std::int64_t(count) * MBytesPerCase;
    }
    // NODATA reads nothing and leaves the window empty, and GetData returns before decoding from
    // it.
    if (MDataType != TNumericVar::NODATA)
        MWindow = ReadCaseWindow(*MOwner, GetCaseDataBlockID(), startByte, static_cast<std::int32_t>(bytes));
    MWindowFirst = First;
    MWindowCount = count;
}

double TNumericVarImpl::GetData(int Index) {
    INVARIANT(Index>=0&&Index<MOwner->CaseCount(), "Index(" + Number(Index) + ") out of bounds.",
              "TNumericVarImpl::GetData");
    // Virtual values come from the evaluator on every call and are not cached.
    if (MIsVirtual)
        return MEvaluator->Evaluate(MOwner->GetHandle(), Index);
    if (MDataType == TNumericVar::NODATA)
        return GetSysMissing();
    // A case outside the window reloads the window starting at that case, so a forward walk reads
    // one window per WINDOW_SIZE cases.
    if (!MWindow || Index < MWindowFirst || Index >= MWindowFirst + MWindowCount)
        CreateBuffer(Index);
    // For 4-bit data the window starts on an even case, so rel has the case's parity and picks the
    // right nibble.
    return Decode(MDataType, *MWindow, Index - MWindowFirst, MValueOffset, MOffsetSafe);
}

void TNumericVarImpl::GetData(int From, int To, std::vector<double>& Values) {
    INVARIANT(From>=0&&From<MOwner->CaseCount(), "From(" + Number(From) + ") out of bounds.",
              "TNumericVarImpl::GetData");
    INVARIANT(To>=0&&To<MOwner->CaseCount(), "To(" + Number(To) + ") out of bounds.", "TNumericVarImpl::GetData");
    // Reversed bounds are swapped, and both ends are included, so From 3 and To 5 give three
    // values.
    if (To < From)
        std::swap(From, To);
    Values.resize(static_cast<std::size_t>(To - From) + 1);
    if (MIsVirtual) {
        for (int k = 0; From + k <= To; ++k)
            Values[k] = MEvaluator->Evaluate(MOwner->GetHandle(), From + k);
        return;
    }
    TRACK("TNumericVarImpl::GetData");
    // The single-case window is released, so the next single-case read loads a fresh one.
    DropBuffer();
    if (MDataType == TNumericVar::NODATA) {
        std::fill(Values.begin(), Values.end(), GetSysMissing());
        return;
    }
    TStudyImpl& study = MOwner->GetStudy();
    const std::int64_t blockPosition = study.GetBlockInfo(GetCaseDataBlockID()).GetPosition();
    // The stored bytes of a chunk are read straight into the end of the
    // chunk's values and decoded there: one read per chunk and no buffer.
    // Chunks hold an even number of cases, so that each 4-bit chunk after the
    // first starts on the same nibble as the first.
    const std::int64_t chunkCases = (RANGE_CHUNK_BYTES / static_cast<std::int64_t>(sizeof(double))) & ~std::int64_t(1);
    // Each chunk covers 64 MiB of doubles, which is 8388608 cases, an even number. first is
    // 64-bit, so stepping past the last int case does not overflow.
    for (std::int64_t first = From; first <= To; first += chunkCases) {
        std::int64_t count = std::min<std::int64_t>(chunkCases, std::int64_t(To) - first + 1);
        std::int64_t startByte, bytes;
        std::int32_t firstRel = 0;
        if (MDataType == TNumericVar::UINT4) {
            // For 4-bit data with From 3 and count 4: firstRel is 1, the start byte is 1, and (1 +
            // 4 + 1) / 2 = 3 bytes hold cases 3 to 6. Every later chunk starts an even number of
            // cases after From, so firstRel keeps the same value.
            firstRel = static_cast<std::int32_t>(first % 2);
            startByte = first / 2;
            bytes = (firstRel + count + 1) / 2;
        } else {
            startByte = first * MBytesPerCase;
            bytes = count * MBytesPerCase;
        }
        double* values = Values.data() + (first - From);
        // The stored bytes end exactly where the chunk's doubles end, which is the layout
        // DecodeInPlace relies on.
        unsigned char* raw = reinterpret_cast<unsigned char*>(values) + count * std::int64_t(sizeof(double)) - bytes;
        study.GetFile().ReadRun(blockPosition + startByte, raw, bytes);
        DecodeRangeInPlace(MDataType, raw, firstRel, count, MValueOffset, MOffsetSafe, values);
    }
}

void TNumericVarImpl::GetData(std::vector<double>& Values) {
    // Each range that ReadAllCases asks for is filled by the range read above.
    ReadAllCases(MOwner->CaseCount(), Values, [this](int From, int To, auto& Range) { GetData(From, To, Range); });
}

} // namespace DravonoImpl
