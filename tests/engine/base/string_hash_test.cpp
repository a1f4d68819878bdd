/*
 * Checks the text hash against known MurmurHash3 vectors, then the two key hashes, whose results
 * keep bit 31 clear. StringHash is the seed 0 hash with that bit masked off and treats null as the
 * empty text.
 */
#include "engine/base/string_hash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Vector {
    const char* text;
    uint32_t seed;
    uint32_t hash;
};

TEST(StringHashTest, MurmurHashMatchesKnownVectors) {
    const Vector vectors[] = {
        {"", 0, 0x00000000},      {"", 1, 0x514E28B7},
        {"a", 0, 0x3C2569B2},     {"abc", 0, 0xB3DD93FA},
        {"hello", 0, 0x248BFA47}, {"The quick brown fox jumps over the lazy dog", 0, 0x2E4FF723},
    };
    for (const Vector& v : vectors)
        EXPECT_EQ(MurmurHash3_x86_32(v.text, std::strlen(v.text), v.seed), v.hash) << '"' << v.text << '"';
}

TEST(StringHashTest, ClearsBitThirtyOne) {
    // "abc" hashes to 0xB3DD93FA: bit 31 set.
    EXPECT_EQ(StringHash("abc"), 0x33DD93FAu);
    EXPECT_EQ(StringHash("a"), 0x3C2569B2u);
    EXPECT_EQ(StringHash(""), 0u);
    EXPECT_EQ(StringHash(nullptr), 0u);
}

TEST(StringHashTest, IntegerKeys) {
    EXPECT_EQ(IntegerHash(0), 1u);
    EXPECT_EQ(IntegerHash(99), 100u);
    // The hash is the key plus one with bit 31 cleared: -1 gives 0, and 0x7FFFFFFF becomes
    // 0x80000000, which also ends as 0.
    EXPECT_EQ(IntegerHash(-1), 0u);
    EXPECT_EQ(IntegerHash(0x7FFFFFFF), 0u);
}

}  // namespace
