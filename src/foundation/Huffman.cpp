#include "foundation/Huffman.h"

#include "foundation/Shell.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Compression {
namespace {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

std::uint32_t LoadLe32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void StoreLe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

std::uint64_t LoadLe64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

void StoreLe32Fast(unsigned char* p, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

// The code tree in flat arrays: node i is a leaf when Left[i] < 0. A tree of
// at most 256 leaves has at most 511 nodes.
struct THuffmanNode {
    std::int16_t Left = -1;
    std::int16_t Right = -1;
    std::uint8_t Value = 0;
};

struct THuffmanTree {
    std::vector<THuffmanNode> Nodes;
    int Root = -1;
    bool IsLeaf(int node) const { return Nodes[node].Left < 0; }
};

// Builds the tree from the 256 frequencies; values with a frequency of 0 or
// less take no part. The collection is ordered by frequency, and an entry goes
// behind every entry of the same frequency, so that equal frequencies tie by
// byte value among the leaves and by insertion order afterwards.
THuffmanTree BuildTree(const std::int64_t (&frequencies)[256]) {
    THuffmanTree tree;
    tree.Nodes.reserve(511);
    std::vector<std::pair<std::int64_t, int>> collection;
    collection.reserve(256);
    auto insert = [&](std::int64_t frequency, int node) {
        auto behind = std::upper_bound(collection.begin(), collection.end(), frequency,
                                       [](std::int64_t f, const auto& entry) { return f < entry.first; });
        collection.insert(behind, {frequency, node});
    };
    for (int value = 0; value < 256; ++value) {
        if (frequencies[value] > 0) {
            THuffmanNode leaf;
            leaf.Value = static_cast<std::uint8_t>(value);
            tree.Nodes.push_back(leaf);
            insert(frequencies[value], static_cast<int>(tree.Nodes.size() - 1));
        }
    }
    // Join the first two entries: the first becomes the left child.
    while (collection.size() > 1) {
        auto [fa, a] = collection[0];
        auto [fb, b] = collection[1];
        collection.erase(collection.begin(), collection.begin() + 2);
        THuffmanNode inner;
        inner.Left = static_cast<std::int16_t>(a);
        inner.Right = static_cast<std::int16_t>(b);
        tree.Nodes.push_back(inner);
        insert(fa + fb, static_cast<int>(tree.Nodes.size() - 1));
    }
    if (!collection.empty())
        tree.Root = collection.front().second;
    return tree;
}

// The code of one byte value: bit i is the branch taken at depth i + 1 (1 = right).
struct TTranslator {
    int Bits = 0;
    std::uint32_t Code = 0;
};

[[noreturn]] void TooManyBits() {
    throw Exceptions::EException(EXCEPTION_INFO("TTranslator::AddDirection", "To many bits."));
}

// Codes of every leaf; a root that is a leaf gets the one-bit code 0.
void AssignCodes(const THuffmanTree& tree, TTranslator (&codes)[256]) {
    if (tree.Root < 0)
        return;
    if (tree.IsLeaf(tree.Root)) {
        codes[tree.Nodes[tree.Root].Value] = {1, 0};
        return;
    }
    struct TVisit {
        int Node;
        int Depth;
        std::uint32_t Code;
    };
    std::vector<TVisit> stack{{tree.Root, 0, 0}};
    while (!stack.empty()) {
        TVisit visit = stack.back();
        stack.pop_back();
        const THuffmanNode& node = tree.Nodes[visit.Node];
        if (node.Left < 0) {
            codes[node.Value] = {visit.Depth, visit.Code};
            continue;
        }
        if (visit.Depth >= 32)
            TooManyBits();
        stack.push_back({node.Right, visit.Depth + 1, visit.Code | (std::uint32_t(1) << visit.Depth)});
        stack.push_back({node.Left, visit.Depth + 1, visit.Code});
    }
}

// Counts the byte values inside a level of their own, one step per byte.
void CountFrequencies(const unsigned char* data, int size, Progress::TProgress& progress,
                      std::int64_t (&frequencies)[256]) {
    std::uint32_t counts[256] = {};
    progress.BeginProgress(static_cast<std::uint32_t>(size));
    for (int i = 0; i < size; ++i) {
        ++counts[data[i]];
        progress.Step(1);
    }
    progress.EndProgress();
    for (int value = 0; value < 256; ++value)
        frequencies[value] = counts[value];
}

struct TLayout {
    int DistinctValues = 0;
    std::uint64_t CodeBits = 0;
    std::int64_t Length = 0;
};

TLayout Measure(const std::int64_t (&frequencies)[256], const TTranslator (&codes)[256]) {
    TLayout layout;
    for (int value = 0; value < 256; ++value) {
        if (frequencies[value] > 0) {
            ++layout.DistinctValues;
            layout.CodeBits += std::uint64_t(frequencies[value]) * std::uint64_t(codes[value].Bits);
        }
    }
    layout.Length = 6 + 5 * std::int64_t(layout.DistinctValues) + std::int64_t((layout.CodeBits + 7) / 8);
    return layout;
}

[[noreturn]] void TooLarge() {
    throw Exceptions::EException(EXCEPTION_INFO("THuffman::Compress", "The data is too large to compress."));
}

// Table decoding: the next K bits of the stream index an entry that either
// names the leaf and its code length, or (Length 0) the inner node reached
// after K bits, from which the walk goes on bit by bit.
struct TDecodeEntry {
    std::uint16_t Symbol = 0;
    std::uint8_t Length = 0;
};

constexpr int MaxTableBits = 12;

// Two codes per lookup: Count is 2 when the first code and the one behind it
// both end within the entry's bits, 1 when only the first does, 0 for a code
// longer than the table (the single-code table handles that one).
struct TPairEntry {
    std::uint8_t First = 0;
    std::uint8_t Second = 0;
    std::uint8_t Count = 0;
    std::uint8_t Length = 0;
};

// Below this many bytes of data, building the pair table costs more than it saves.
constexpr std::uint32_t PairTableMinLength = 8192;

int TreeDepth(const THuffmanTree& tree) {
    int depth = 0;
    std::vector<std::pair<int, int>> stack{{tree.Root, 0}};
    while (!stack.empty()) {
        auto [node, d] = stack.back();
        stack.pop_back();
        depth = std::max(depth, d);
        if (!tree.IsLeaf(node)) {
            stack.push_back({tree.Nodes[node].Left, d + 1});
            stack.push_back({tree.Nodes[node].Right, d + 1});
        }
    }
    return depth;
}

std::vector<TDecodeEntry> BuildDecodeTable(const THuffmanTree& tree, int tableBits) {
    std::vector<TDecodeEntry> table(std::size_t(1) << tableBits);
    struct TVisit {
        int Node;
        int Depth;
        std::uint32_t Prefix;
    };
    std::vector<TVisit> stack{{tree.Root, 0, 0}};
    while (!stack.empty()) {
        TVisit visit = stack.back();
        stack.pop_back();
        const THuffmanNode& node = tree.Nodes[visit.Node];
        if (node.Left < 0) {
            for (std::uint32_t fill = 0; fill < (std::uint32_t(1) << (tableBits - visit.Depth)); ++fill)
                table[visit.Prefix | (fill << visit.Depth)] = {node.Value, static_cast<std::uint8_t>(visit.Depth)};
        } else if (visit.Depth == tableBits) {
            table[visit.Prefix] = {static_cast<std::uint16_t>(visit.Node), 0};
        } else {
            stack.push_back({node.Left, visit.Depth + 1, visit.Prefix});
            stack.push_back({node.Right, visit.Depth + 1, visit.Prefix | (std::uint32_t(1) << visit.Depth)});
        }
    }
    return table;
}

std::vector<TPairEntry> BuildPairTable(const std::vector<TDecodeEntry>& single, int tableBits) {
    std::vector<TPairEntry> pairs(single.size());
    for (std::uint32_t index = 0; index < single.size(); ++index) {
        const TDecodeEntry& first = single[index];
        if (first.Length == 0)
            continue;
        TPairEntry& pair = pairs[index];
        pair.First = static_cast<std::uint8_t>(first.Symbol);
        pair.Count = 1;
        pair.Length = first.Length;
        // The bits above the first code; those beyond the entry are unknown
        // (zero here), so the second code counts only when it ends inside.
        const TDecodeEntry& second = single[index >> first.Length];
        if (second.Length != 0 && first.Length + second.Length <= tableBits) {
            pair.Second = static_cast<std::uint8_t>(second.Symbol);
            pair.Count = 2;
            pair.Length = static_cast<std::uint8_t>(first.Length + second.Length);
        }
    }
    return pairs;
}

} // namespace

void THuffman::CorruptData() const {
    throw ECorruptDataError(EXCEPTION_INFO("THuffman::CorruptData", "The compressed data was corrupt."));
}

std::unique_ptr<unsigned char[]> THuffman::Compress(const unsigned char* Data, int Size, int& OutSize,
                                                    Progress::TProgress& Progress) {
    OutSize = 0;
    if (Size <= 0)
        return nullptr;
    DRV_ASSERT(Data!=NULL);
    std::uint32_t level = Progress.BeginProgress(static_cast<std::uint32_t>(Size), 86);
    try {
        Progress.SetSubProgress(14);
        std::int64_t frequencies[256];
        CountFrequencies(Data, Size, Progress, frequencies);
        THuffmanTree tree = BuildTree(frequencies);
        TTranslator codes[256];
        AssignCodes(tree, codes);
        TLayout layout = Measure(frequencies, codes);
        if (layout.Length > INT_MAX)
            TooLarge();

        std::unique_ptr<unsigned char[]> buffer(new unsigned char[layout.Length]());
        unsigned char* out = buffer.get();
        out[0] = static_cast<unsigned char>(layout.DistinctValues);
        out[1] = static_cast<unsigned char>(layout.DistinctValues >> 8);
        out += 2;
        for (int value = 0; value < 256; ++value) {
            if (frequencies[value] > 0) {
                *out = static_cast<unsigned char>(value);
                StoreLe32(out + 1, static_cast<std::uint32_t>(frequencies[value]));
                out += 5;
            }
        }
        StoreLe32(out, static_cast<std::uint32_t>(Size));
        out += 4;

        // Codes are at most 32 bits, so the 64-bit accumulator never holds more
        // than 63 pending bits; every complete 32 bits go out at once.
        std::uint64_t pending = 0;
        int pendingBits = 0;
        for (int i = 0; i < Size; ++i) {
            const TTranslator& code = codes[Data[i]];
            pending |= std::uint64_t(code.Code) << pendingBits;
            pendingBits += code.Bits;
            if (pendingBits >= 32) {
                StoreLe32Fast(out, static_cast<std::uint32_t>(pending));
                out += 4;
                pending >>= 32;
                pendingBits -= 32;
            }
            Progress.Step(1);
        }
        for (; pendingBits > 0; pendingBits -= 8, pending >>= 8)
            *out++ = static_cast<unsigned char>(pending);

        Progress.EndLevel(level);
        OutSize = static_cast<int>(layout.Length);
        return buffer;
    } catch (...) {
        if (Progress.GetLevel() >= level) {
            try {
                Progress.EndLevel(level);
            } catch (...) {
            }
        }
        throw;
    }
}

int THuffman::CompressedSize(const unsigned char* Data, int Size, Progress::TProgress& Progress) {
    if (Size <= 0)
        return 0;
    DRV_ASSERT(Data!=NULL);
    std::int64_t frequencies[256];
    CountFrequencies(Data, Size, Progress, frequencies);
    THuffmanTree tree = BuildTree(frequencies);
    TTranslator codes[256];
    AssignCodes(tree, codes);
    TLayout layout = Measure(frequencies, codes);
    if (layout.Length > INT_MAX)
        TooLarge();
    return static_cast<int>(layout.Length);
}

std::unique_ptr<unsigned char[]> THuffman::Decompress(const unsigned char* Data, int Size, int& OutSize,
                                                      Progress::TProgress&) {
    OutSize = 0;
    const std::size_t size = Size > 0 ? static_cast<std::size_t>(Size) : 0;
    if (size < 2)
        CorruptData();
    const std::size_t distinct = std::size_t(Data[0]) | std::size_t(Data[1]) << 8;
    std::size_t pos = 2;
    std::int64_t frequencies[256] = {};
    for (std::size_t k = 0; k < distinct; ++k) {
        if (size - pos < 5)
            CorruptData();
        // A value listed twice keeps its later frequency.
        frequencies[Data[pos]] = static_cast<std::int32_t>(LoadLe32(Data + pos + 1));
        pos += 5;
    }
    if (size - pos < 4)
        CorruptData();
    const std::uint32_t length = LoadLe32(Data + pos);
    pos += 4;
    // Every byte of data costs at least one bit; and the length must fit the
    // signed size of the interface.
    if (length > INT_MAX || std::uint64_t(length) > 8 * std::uint64_t(size))
        CorruptData();
    // The encoder stores the count of every value, so the frequencies add up
    // to the length. Anything else cannot be decoded to the data it claims.
    std::int64_t total = 0;
    for (std::int64_t f : frequencies)
        if (f > 0)
            total += f;
    if (total != std::int64_t(length))
        CorruptData();

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[length]);
    if (length == 0)
        return buffer;
    unsigned char* out = buffer.get();
    const THuffmanTree tree = BuildTree(frequencies);
    const THuffmanNode* nodes = tree.Nodes.data();
    std::uint64_t bit = std::uint64_t(pos) * 8;
    std::uint32_t i = 0;

    if (tree.IsLeaf(tree.Root)) {
        std::memset(out, nodes[tree.Root].Value, length);
        OutSize = static_cast<int>(length);
        return buffer;
    }

    const int tableBits = std::min(MaxTableBits, TreeDepth(tree));
    const std::vector<TDecodeEntry> table = BuildDecodeTable(tree, tableBits);
    const std::uint64_t mask = (std::uint64_t(1) << tableBits) - 1;

    // Goes on bit by bit from an inner node, every bit checked against the end.
    auto walk = [&](int node) {
        while (nodes[node].Left >= 0) {
            std::size_t byte = bit >> 3;
            if (byte >= size)
                CorruptData();
            node = (Data[byte] >> (bit & 7)) & 1 ? nodes[node].Right : nodes[node].Left;
            ++bit;
        }
        return nodes[node].Value;
    };

    // While 8 whole bytes remain from the current one, a table entry's bits
    // (at most 12, behind at most 7 bits of offset) lie inside the buffer.
    if (size >= 8) {
        const std::size_t lastFastByte = size - 8;
        if (length >= PairTableMinLength) {
            const std::vector<TPairEntry> pairs = BuildPairTable(table, tableBits);
            // Stops before the last code: a pair must not decode the padding.
            while (i + 1 < length && (bit >> 3) <= lastFastByte) {
                std::uint64_t window = LoadLe64(Data + (bit >> 3)) >> (bit & 7);
                TPairEntry pair = pairs[window & mask];
                if (pair.Count != 0) {
                    out[i] = pair.First;
                    out[i + 1] = pair.Second; // overwritten next when Count is 1
                    i += pair.Count;
                    bit += pair.Length;
                } else {
                    bit += tableBits;
                    out[i++] = walk(table[window & mask].Symbol);
                }
            }
        }
        while (i < length && (bit >> 3) <= lastFastByte) {
            std::uint64_t window = LoadLe64(Data + (bit >> 3)) >> (bit & 7);
            TDecodeEntry entry = table[window & mask];
            if (entry.Length != 0) {
                out[i++] = static_cast<unsigned char>(entry.Symbol);
                bit += entry.Length;
            } else {
                // A code longer than the table.
                bit += tableBits;
                out[i++] = walk(entry.Symbol);
            }
        }
    }
    // The last bytes of the stream.
    for (; i < length; ++i)
        out[i] = walk(tree.Root);
    OutSize = static_cast<int>(length);
    return buffer;
}

std::unique_ptr<unsigned char[]> CompressString(ACompressor& Compressor, const std::string& Text, int& OutSize) {
    DRV_ASSERT(Text.size()<=INT_MAX);
    Progress::TProgress progress;
    return Compressor.Compress(reinterpret_cast<const unsigned char*>(Text.data()), static_cast<int>(Text.size()),
                               OutSize, progress);
}

std::int64_t HuffmanStoredLength(const std::string& Compressed) {
    const auto* data = reinterpret_cast<const unsigned char*>(Compressed.data());
    if (Compressed.size() < 2)
        return -1;
    const std::size_t pos = 2 + 5 * (std::size_t(data[0]) | std::size_t(data[1]) << 8);
    if (Compressed.size() < pos + 4)
        return -1;
    return LoadLe32(data + pos);
}

std::string DecompressToString(ACompressor& Compressor, const std::string& Compressed) {
    DRV_ASSERT(Compressed.size()<=INT_MAX);
    Progress::TProgress progress;
    int size = 0;
    std::unique_ptr<unsigned char[]> buffer =
        Compressor.Decompress(reinterpret_cast<const unsigned char*>(Compressed.data()),
                              static_cast<int>(Compressed.size()), size, progress);
    if (!buffer)
        return std::string();
    return std::string(reinterpret_cast<const char*>(buffer.get()), static_cast<std::size_t>(size));
}

} // namespace Compression
