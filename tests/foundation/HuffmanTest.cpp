/*
 * Tests the Huffman codec through two helpers: one compresses into a std::string and the other
 * decompresses from one, and each call uses a fresh THuffman. Hand-worked buffers pin the exact
 * format and how ties are broken. The other tests check several things: round trips, that
 * CompressedSize predicts the output length exactly, and that damaged or inconsistent buffers
 * raise ECorruptDataError from THuffman::CorruptData. They also check that codes deeper than 32
 * bits are refused and how Compress reports progress, with counting on a second level under its
 * own first level.
 */
#include "foundation/Huffman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Compression::ECorruptDataError;

// Narrows each int to a char, so buffers holding zero bytes and values above 127 can be written
// out literally.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// A null buffer is how CompressString answers empty input, and it must then have set size to 0;
// starting at -1 shows that the call really wrote it. Otherwise exactly size bytes are copied out.
std::string Compress(const std::string& data) {
    Compression::THuffman huffman;
    int size = -1;
    auto buffer = Compression::CompressString(huffman, data, size);
    if (!buffer) {
        EXPECT_EQ(size, 0);
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(buffer.get()), static_cast<std::size_t>(size));
}

std::string Decompress(const std::string& compressed) {
    Compression::THuffman huffman;
    return Compression::DecompressToString(huffman, compressed);
}

// Buffers worked out by hand from the tree-building rules.
struct THandCase {
    const char* Name;
    std::string Data;
    std::string Compressed;
};

// The buffers read as a two-byte little-endian entry count, then that many entries of a value byte
// and a four-byte frequency, then a four-byte length in bytes, then the code bits packed from the
// lowest bit up. For example, in "abab" with a=0 and b=1 the bits 0,1,0,1 give 0x0A.
std::vector<THandCase> HandCases() {
    return {
        // One distinct byte: the root is a leaf with the code 0, one bit per byte.
        {"aaaa", "aaaa", Bytes({0x01, 0x00, 0x61, 0x04, 0, 0, 0, 0x04, 0, 0, 0, 0x00})},
        // a and b join first (a left); c (1) goes left of that node (2): a=10 b=11 c=0.
        {"abc", "abc",
         Bytes({0x03, 0x00, 0x61, 1, 0, 0, 0, 0x62, 1, 0, 0, 0, 0x63, 1, 0, 0, 0, 0x03, 0, 0, 0, 0x0D})},
        // Two values of equal frequency tie by value: a=0, b=1.
        {"abab", "abab", Bytes({0x02, 0x00, 0x61, 2, 0, 0, 0, 0x62, 2, 0, 0, 0, 0x04, 0, 0, 0, 0x0A})},
        {"baab", "baab", Bytes({0x02, 0x00, 0x61, 2, 0, 0, 0, 0x62, 2, 0, 0, 0, 0x04, 0, 0, 0, 0x09})},
        // c+d make a node of 2 that goes behind the leaves a(2) and b(2), so a
        // and b join next: c=00 d=01 a=10 b=11.
        {"aabbcd", "aabbcd",
         Bytes({0x04, 0x00, 0x61, 2, 0, 0, 0, 0x62, 2, 0, 0, 0, 0x63, 1, 0, 0, 0, 0x64, 1, 0, 0, 0, 0x06, 0, 0, 0,
                0xF5, 0x08})},
        // Ties among six single bytes and between merged nodes and the leaf o(2):
        // e=000 h=001 r=010 w=011 l=10 o=110 ' '=1110 d=1111, 32 bits in all.
        {"hello world", "hello world",
         Bytes({0x08, 0x00, 0x20, 1, 0, 0, 0, 0x64, 1, 0, 0, 0, 0x65, 1, 0, 0, 0, 0x68, 1, 0, 0, 0, 0x6C, 3, 0, 0, 0,
                0x6F, 2, 0, 0, 0, 0x72, 1, 0, 0, 0, 0x77, 1, 0, 0, 0, 0x0B, 0, 0, 0, 0x44, 0xED, 0x3C, 0xF5})},
    };
}

// Each case is checked both ways, so the encoder's tree and the tree the decoder rebuilds from the
// table must follow the same tie rules.
TEST(Huffman, HandWorkedBuffers) {
    for (const auto& c : HandCases()) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Compress(c.Data), c.Compressed);
        EXPECT_EQ(Decompress(c.Compressed), c.Data);
    }
}

// Input of size 0 or less yields a null buffer and size 0 without leaving a progress level open.
// Six zero bytes are an empty table with a length of 0, which decodes to an empty string.
TEST(Huffman, EmptyInputs) {
    Compression::THuffman huffman;
    Progress::TProgress progress;
    int size = -1;
    EXPECT_EQ(huffman.Compress(reinterpret_cast<const unsigned char*>("x"), 0, size, progress), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(huffman.Compress(nullptr, -5, size, progress), nullptr);
    EXPECT_EQ(huffman.CompressedSize(nullptr, 0, progress), 0);
    EXPECT_FALSE(progress.InProgress());
    EXPECT_EQ(Compress(""), "");
    EXPECT_EQ(Decompress(Bytes({0, 0, 0, 0, 0, 0})), "");
    // Values listed with no count take no part.
    EXPECT_EQ(Decompress(Bytes({1, 0, 0x61, 0, 0, 0, 0, 0, 0, 0, 0})), "");
}

// The table lists a twice, first with 5 and then with 1. With a length of 3 and the bits 0x0D of
// the "abc" case, the decode gives "abc" only if the later count of 1 replaces the 5 and the tree
// is rebuilt from frequencies 1, 1, 1.
TEST(Huffman, ValueListedTwiceKeepsTheLaterFrequency) {
    std::string buffer = Bytes({0x04, 0x00, 0x61, 5, 0, 0, 0, 0x62, 1, 0, 0, 0, 0x63, 1, 0, 0, 0, 0x61, 1, 0, 0, 0,
                                0x03, 0, 0, 0, 0x0D});
    EXPECT_EQ(Decompress(buffer), "abc");
}

TEST(Huffman, CorruptBuffersAreRefused) {
    const std::string hello = HandCases().back().Compressed;
    const std::string abc = HandCases()[1].Compressed;
    std::string abcLongerLength = abc;
    // Offset 17 is the low byte of the length: two count bytes plus three entries of five bytes
    // each.
    abcLongerLength[17] = 4; // frequencies add up to 3
    std::string abcHeavierA = abc;
    // Offset 3 is the low byte of a's frequency, so the frequencies now add up to 4 against a
    // length of 3.
    abcHeavierA[3] = 2;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty buffer", ""},
        {"one byte", Bytes({0x01})},
        {"table cut inside an entry", Bytes({0x02, 0x00, 0x61, 1, 0, 0, 0, 0x62, 1, 0})},
        {"n larger than the table", Bytes({0xFF, 0xFF, 0x61, 1, 0, 0, 0, 1, 0, 0, 0, 0})},
        {"missing length", Bytes({0x01, 0x00, 0x61, 4, 0, 0, 0})},
        {"length cut short", Bytes({0x01, 0x00, 0x61, 4, 0, 0, 0, 4, 0, 0})},
        {"length above 8 x size", Bytes({0x01, 0x00, 0x61, 100, 0, 0, 0, 100, 0, 0, 0})},
        {"length of 2^31", Bytes({0x01, 0x00, 0x61, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0})},
        {"bits run out", hello.substr(0, hello.size() - 1)},
        {"bits run out in the fast path", Bytes({0x02, 0x00, 0x61, 20, 0, 0, 0, 0x62, 20, 0, 0, 0, 40, 0, 0, 0,
                                                 0, 0, 0, 0})},
        {"no table but a length", Bytes({0x00, 0x00, 0x05, 0, 0, 0, 0xAA})},
        {"only zero frequencies", Bytes({0x01, 0x00, 0x61, 0, 0, 0, 0, 0x04, 0, 0, 0, 0})},
        {"only negative frequencies", Bytes({0x01, 0x00, 0x61, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0, 0, 0, 0})},
        {"frequencies short of the length", abcLongerLength},
        {"frequencies beyond the length", abcHeavierA},
        {"frequencies that overflow 32 bits",
         Bytes({0x02, 0x00, 0x61, 0xFF, 0xFF, 0xFF, 0x7F, 0x62, 0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0, 0, 0, 0})},
    };
    // Every case must throw ECorruptDataError with the fixed message and function. A normal return
    // is reported as a failure, and any other exception escapes and fails the test.
    for (const auto& [name, buffer] : cases) {
        SCOPED_TRACE(name);
        try {
            Decompress(buffer);
            ADD_FAILURE() << "accepted";
        } catch (const ECorruptDataError& e) {
            EXPECT_STREQ(e.what(), "The compressed data was corrupt.");
            EXPECT_EQ(e.GetExceptionInfo().GetFunction(), "THuffman::CorruptData");
        }
    }
}

// Text with the letter statistics of the documents the codec stores.
std::string XmlLikeText(std::size_t size, unsigned seed) {
    // The fixed seed makes the text the same on every run. Whole words are appended until the size
    // is reached, then the text is cut to exactly that size.
    std::mt19937 random(seed);
    const char* words[] = {"<Variable", " name=\"", "v", "\">", "</Variable>", "<Label>", "</Label>", "survey ",
                           "question ", "answer ", "1998 ", "\n  ", "&amp;", "Germany ", "income "};
    std::string text;
    while (text.size() < size)
        text += words[random() % (sizeof(words) / sizeof(words[0]))];
    text.resize(size);
    return text;
}

// Byte frequencies that follow the Fibonacci numbers give the deepest trees.
std::string FibonacciText(int symbols) {
    std::string text;
    // Byte s appears as often as the (s+1)th Fibonacci number, so 25 symbols give 1+1+2+...+75025
    // = 196417 bytes.
    std::uint64_t a = 1, b = 1;
    for (int s = 0; s < symbols; ++s) {
        text.append(a, static_cast<char>(s));
        std::uint64_t next = a + b;
        a = b;
        b = next;
    }
    // The shuffle uses a fixed seed and changes only the order of the bytes, so the counts and
    // therefore the tree stay the same.
    std::shuffle(text.begin(), text.end(), std::mt19937(7));
    return text;
}

// The inputs cover a single byte, one value repeated, long text, a deep tree, 768 random bytes and
// small skewed inputs. Each must compress to the same bytes twice, have its size predicted by
// CompressedSize, and decode back unchanged.
TEST(Huffman, RoundTripsAndMeasuresExactly) {
    std::mt19937 random(1);
    std::vector<std::string> inputs = {"x", std::string(1000, '\0'), XmlLikeText(100000, 2), FibonacciText(25)};
    std::string all;
    for (int i = 0; i < 256 * 3; ++i)
        all.push_back(static_cast<char>(random()));
    inputs.push_back(all);
    for (std::size_t size : {2u, 7u, 9u, 15u, 17u, 64u, 333u}) {
        std::string skewed;
        // A geometric distribution with p 0.3 makes small values most likely, so a few bytes
        // dominate. The % 256 folds rare large draws back into byte range.
        std::geometric_distribution<int> geometric(0.3);
        for (std::size_t i = 0; i < size; ++i)
            skewed.push_back(static_cast<char>(geometric(random) % 256));
        inputs.push_back(skewed);
    }
    for (const auto& data : inputs) {
        SCOPED_TRACE(data.size());
        std::string compressed = Compress(data);
        EXPECT_EQ(Compress(data), compressed);
        Compression::THuffman huffman;
        Progress::TProgress progress;
        EXPECT_EQ(huffman.CompressedSize(reinterpret_cast<const unsigned char*>(data.data()),
                                         static_cast<int>(data.size()), progress),
                  static_cast<int>(compressed.size()));
        EXPECT_EQ(Decompress(compressed), data);
    }
}

// Each round damages a good buffer in one of three ways: it overwrites a random byte, cuts the
// buffer to a shorter length (possibly zero), or flips one bit among the first 20 bytes, where the
// count and the first table entries lie. The test passes if every decode either returns or throws
// ECorruptDataError. The 9000-byte text gets 600 rounds instead of 3000.
TEST(Huffman, RandomDamageNeverReadsOutsideTheBuffer) {
    std::mt19937 random(3);
    for (const std::string& data :
         {XmlLikeText(300, 4), FibonacciText(16), std::string("aaaa"), XmlLikeText(9000, 6), FibonacciText(20)}) {
        const std::string good = Compress(data);
        for (int round = 0; round < (data.size() > 5000 ? 600 : 3000); ++round) {
            std::string bad = good;
            switch (round % 3) {
            case 0:
                bad[random() % bad.size()] = static_cast<char>(random());
                break;
            case 1:
                bad.resize(random() % bad.size());
                break;
            default:
                bad[random() % std::min<std::size_t>(bad.size(), 20)] ^= static_cast<char>(1 << (random() % 8));
                break;
            }
            try {
                Decompress(bad);
            } catch (const ECorruptDataError&) {
            }
        }
    }
}

TEST(Huffman, CodesBeyondThirtyTwoBitsAreRefused) {
    // 34 values with Fibonacci counts chain into a tree 33 levels deep.
    const std::string data = FibonacciText(34);
    // Compress must fail in the tree code with its own message, and the progress level it opened
    // must be closed again, as the InProgress check below shows.
    Compression::THuffman huffman;
    Progress::TProgress progress;
    int size = 0;
    try {
        huffman.Compress(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()), size,
                         progress);
        FAIL() << "no exception";
    } catch (const Exceptions::EException& e) {
        EXPECT_STREQ(e.what(), "To many bits.");
        EXPECT_EQ(e.GetExceptionInfo().GetFunction(), "TTranslator::AddDirection");
    }
    EXPECT_FALSE(progress.InProgress());
    // CompressedSize builds the same tree, so it refuses the input as well.
    EXPECT_THROW(huffman.CompressedSize(reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()), progress),
                 Exceptions::EException);
    // One value fewer makes 32-bit codes, which still work.
    const std::string deepest = FibonacciText(33);
    // With 33 symbols the deepest code is exactly 32 bits, the largest length that is accepted.
    EXPECT_EQ(Decompress(Compress(deepest)), deepest);
}

// For each change it records the level that changed, how many levels are open at that moment, and
// that level's percent.
class TPercentRecorder : public Progress::ALevelChangedEvent {
public:
    void LevelChanged(Progress::TProgress* progress, std::uint32_t level) override {
        Seen.push_back({level, progress->GetLevel(), progress->GetPercent(level)});
    }
    struct TSeen {
        std::uint32_t Level, Open;
        int Percent;
    };
    std::vector<TSeen> Seen;
};

// Compress opens level 1 and counts byte frequencies on level 2 under a 14 percent share. Level-1
// changes seen while two levels are open therefore belong to counting, and the rest belong to
// encoding.
TEST(Huffman, CompressionReportsCountingAsFourteenPercent) {
    const std::string data = XmlLikeText(5000, 5);
    Compression::THuffman huffman;
    Progress::TProgress progress;
    TPercentRecorder changed;
    progress.OnProgressChanged.AddEvent(&changed);
    int size = 0;
    huffman.Compress(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()), size,
                     progress);
    EXPECT_FALSE(progress.InProgress());

    std::vector<int> whileCounting, whileEncoding;
    for (const auto& seen : changed.Seen) {
        if (seen.Level == 1)
            (seen.Open == 2 ? whileCounting : whileEncoding).push_back(seen.Percent);
    }
    ASSERT_FALSE(whileCounting.empty());
    EXPECT_EQ(whileCounting.back(), 14);
    ASSERT_FALSE(whileEncoding.empty());
    // Own steps restart from Done / Total and climb without repeats. Here the
    // level stands at 85 with one percent of its own part left, so the last
    // interval takes every remaining byte and ends at Done = Total, 100.
    EXPECT_EQ(whileEncoding.front(), 1);
    EXPECT_TRUE(std::adjacent_find(whileEncoding.begin(), whileEncoding.end(), std::greater_equal<int>()) ==
                whileEncoding.end());
    EXPECT_EQ(whileEncoding.back(), 100);
    EXPECT_EQ(whileEncoding[whileEncoding.size() - 2], 85);
}

// Compress is called inside a level the caller opened. It must close only its own level, so the
// caller can still step and end level 1.
TEST(Huffman, CompressionLeavesTheCallersLevelOpen) {
    const std::string data = "some text";
    Compression::THuffman huffman;
    Progress::TProgress progress;
    progress.BeginProgress(2);
    int size = 0;
    huffman.Compress(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()), size,
                     progress);
    EXPECT_EQ(progress.GetLevel(), 1u);
    progress.Step(1);
    progress.EndProgress();
}

} // namespace
