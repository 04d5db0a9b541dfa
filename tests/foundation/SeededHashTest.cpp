// The seeded hash of tables keyed by values from files: keys that an
// unseeded table piles into a few buckets spread like any others.

#include "foundation/SeededHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

template <class TSet>
std::size_t LargestBucket(const TSet& set) {
    std::size_t largest = 0;
    for (std::size_t b = 0; b < set.bucket_count(); ++b)
        largest = std::max(largest, set.bucket_size(b));
    return largest;
}

TEST(SeededHash, KeysThatShareBucketsUnseededSpreadSeeded) {
    // 100,000 keys r + k x 107,897 (107,897 buckets: all of them in 6 when
    // the integer is its own hash), keys spaced by a power of two, and texts
    // that differ only past their first 8 bytes.
    std::vector<int> colliding, spaced;
    std::vector<std::string> texts;
    for (int i = 0; i < 100000; ++i) {
        colliding.push_back(1 + i % 6 + (i / 6) * 107897);
        spaced.push_back(i << 12);
        texts.push_back("VARIABLE" + std::to_string(i));
    }
    Utils::THashSet<int> a(colliding.begin(), colliding.end());
    Utils::THashSet<int> b(spaced.begin(), spaced.end());
    Utils::THashSet<std::string> c(texts.begin(), texts.end());
    ASSERT_EQ(a.size(), 100000u);
    ASSERT_EQ(b.size(), 100000u);
    ASSERT_EQ(c.size(), 100000u);
    // About one key a bucket: a random spread puts at most a dozen or so in any.
    EXPECT_LE(LargestBucket(a), 16u);
    EXPECT_LE(LargestBucket(b), 16u);
    EXPECT_LE(LargestBucket(c), 16u);
}

TEST(SeededHash, EqualKeysHashAlike) {
    const Utils::TSeededHash hash;
    // 0 and -0 are one key of a table of doubles.
    EXPECT_EQ(hash(0.0), hash(-0.0));
    Utils::THashSet<double> values{0.0, -0.0, 1.5};
    EXPECT_EQ(values.size(), 2u);
    // A text hashes by its bytes, whatever holds them; a whole number by its
    // value, whatever its type.
    const std::string name = "\xc3\xbc\xc3\xb8 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";
    EXPECT_EQ(hash(name), hash(std::string_view(name)));
    EXPECT_EQ(hash(std::int64_t(-7)), hash(-7));
    EXPECT_NE(hash(std::string("ab")), hash(std::string("ab", 3)));
}

} // namespace
