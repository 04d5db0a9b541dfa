#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace Utils {

// Hashes keyed with a secret drawn once per process. A hash table keyed by
// values read from a file hashes through them (CONTRIBUTING.md, "Tables keyed
// by file values"): a file cannot know which of its values share a bucket, so
// crafted keys cost what plain ones do.
// Texts: SipHash-1-3 of the bytes.
std::uint64_t SeededHash(const void* Data, std::size_t Size);
// 64-bit values: two keyed multiply-and-fold rounds, cheap enough for a
// lookup per case of a dataset.
std::uint64_t SeededHash(std::uint64_t Value);

// The hasher for such tables: whole numbers, texts and doubles (0 and -0,
// equal as keys, hash alike).
struct TSeededHash {
    template <class TInt, std::enable_if_t<std::is_integral_v<TInt>, int> = 0>
    std::size_t operator()(TInt Value) const {
        return SeededHash(static_cast<std::uint64_t>(Value));
    }
    std::size_t operator()(double Value) const {
        const double key = Value == 0 ? 0.0 : Value;
        std::uint64_t bits;
        std::memcpy(&bits, &key, sizeof bits);
        return SeededHash(bits);
    }
    std::size_t operator()(std::string_view Text) const { return SeededHash(Text.data(), Text.size()); }
    std::size_t operator()(const std::string& Text) const { return SeededHash(Text.data(), Text.size()); }
};

template <class TKey, class TValue>
using THashMap = std::unordered_map<TKey, TValue, TSeededHash>;
template <class TKey>
using THashSet = std::unordered_set<TKey, TSeededHash>;

} // namespace Utils
