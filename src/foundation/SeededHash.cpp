/*
 * Computes keyed 64-bit hashes from one key per process. The key is drawn lazily from
 * std::random_device, or, if that throws, from the clock and a stack address. The byte hash runs a
 * four-word add-rotate-xor state over 8-byte little-endian words, then a last word holding the
 * tail bytes and the length, then three finishing rounds. The integer hash folds two 128-bit
 * products with the key.
 */
#include "foundation/SeededHash.h"

#include <chrono>
#include <random>

namespace Utils {
namespace {

struct TKey {
    std::uint64_t K0;
    std::uint64_t K1;
};

TKey DrawKey() {
    try {
        std::random_device device;
        // Two draws fill the upper and lower halves of one 64-bit word.
        auto draw = [&device] { return (std::uint64_t(device()) << 32) ^ device(); };
        return {draw(), draw()};
    } catch (...) {
        // No entropy source: the clock and an address still differ from run to run.
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return {now * 0x9E3779B97F4A7C15ull, reinterpret_cast<std::uintptr_t>(&now) ^ (now >> 7)};
    }
}

// Drawn at the first hash, once for every thread.
const TKey& Key() {
    // A function-local static is initialised once even with concurrent first calls, so every
    // thread uses the same key.
    static const TKey key = DrawKey();
    return key;
}

// b must lie in 1..63, since a shift by 64 is undefined; the calls here use 13, 16, 17, 21 and 32.
constexpr std::uint64_t Rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct TState {
    std::uint64_t V0, V1, V2, V3;

    void Round() {
        V0 += V1;
        V1 = Rotl(V1, 13);
        V1 ^= V0;
        V0 = Rotl(V0, 32);
        V2 += V3;
        V3 = Rotl(V3, 16);
        V3 ^= V2;
        V0 += V3;
        V3 = Rotl(V3, 21);
        V3 ^= V0;
        V2 += V1;
        V1 = Rotl(V1, 17);
        V1 ^= V2;
        V2 = Rotl(V2, 32);
    }

    void Compress(std::uint64_t m) {
        V3 ^= m;
        Round();
        V0 ^= m;
    }
};

// The 128-bit product folded to 64 bits: every bit of either factor reaches
// every bit of the result.
std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Bytes are read least significant first, so the value does not depend on the host's byte order.
std::uint64_t LittleEndian(const unsigned char* p, std::size_t n) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value |= std::uint64_t(p[i]) << (8 * i);
    return value;
}

} // namespace

std::uint64_t SeededHash(const void* Data, std::size_t Size) {
    const TKey& key = Key();
    TState s{key.K0 ^ 0x736f6d6570736575ull, key.K1 ^ 0x646f72616e646f6dull, key.K0 ^ 0x6c7967656e657261ull,
             key.K1 ^ 0x7465646279746573ull};
    const auto* bytes = static_cast<const unsigned char*>(Data);
    // For 13 bytes, one whole word is compressed, and the 5 tail bytes go into the last word with
    // 13 in its top byte.
    const std::size_t whole = Size - Size % 8;
    for (std::size_t i = 0; i < whole; i += 8)
        s.Compress(LittleEndian(bytes + i, 8));
    // The tail holds at most 7 bytes, so it never reaches the top byte, which keeps the length
    // modulo 256.
    s.Compress((std::uint64_t(Size) << 56) | LittleEndian(bytes + whole, Size % 8));
    s.V2 ^= 0xff;
    s.Round();
    s.Round();
    s.Round();
    return s.V0 ^ s.V1 ^ s.V2 ^ s.V3;
}

std::uint64_t SeededHash(std::uint64_t Value) {
    const TKey& key = Key();
    return Fold(Fold(Value ^ key.K0, Value ^ key.K1 ^ 0xe7037ed1a0b428dbull), key.K0 ^ 0x8ebc6af09c88c6e3ull);
}

} // namespace Utils
