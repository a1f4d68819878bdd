/*
 * Checks MD5 and SHA-1 against known digests. Each helper runs a context through its whole
 * sequence of start, input, finish and conversion to hex text, and varies how the input is cut up,
 * since the digest must depend on the bytes and not on the calls that delivered them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/buffer/md5.h"
#include "engine/buffer/sha1.h"

namespace {
std::string md5_of(const std::string& text, size_t chunk = 0) {
    MD5Context context;
    md5_init(&context);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // Zero asks for the whole text in one update. The extra 1 keeps the step above zero for an
    // empty text too, where the loop then makes no update at all.
    if (chunk == 0) chunk = text.size() + 1;
    for (size_t i = 0; i < text.size(); i += chunk)
        md5_update(&context, bytes + i, std::min(chunk, text.size() - i));
    md5_final(&context);
    char hex[33];
    md5_digest_text(context, hex);
    return hex;
}

std::string sha1_of(const std::string& text, int repeat = 1) {
    SHA1Context context;
    sha1_reset(&context);
    for (int i = 0; i < repeat; ++i)
        sha1_input(&context, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The digest text is only valid after a successful result, so a failure returns a word that
    // can match no digest.
    if (!sha1_result(&context)) return "corrupted";
    char hex[41];
    sha1_digest_text(context, hex);
    return hex;
}
}  // namespace

TEST(Md5, MatchesRfc1321TestSuite) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(md5_of(text), digest) << text;
        // Seven does not divide the 64-byte block, so in the 80-byte case the tenth piece (bytes
        // 63 to 69) straddles two blocks and must be split inside the update.
        EXPECT_EQ(md5_of(text, 7), digest) << "in pieces: " << text;
    }
}

TEST(Md5, PaddingBoundaries) {
    // 55, 56 and 64 bytes straddle the length field's place in the last block.
    EXPECT_EQ(md5_of(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    // One marker byte and an 8-byte length follow the message. 55 + 1 + 8 fills a block exactly,
    // while 56 already needs a second one.
    EXPECT_EQ(md5_of(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(md5_of(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(Sha1, MatchesFips180TestStrings) {
    EXPECT_EQ(sha1_of(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1_of("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1_of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million one-byte inputs test the buffering of partial blocks; the case below feeds a full
    // 64-byte block each time.
    EXPECT_EQ(sha1_of("a", 1000000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(sha1_of("0123456701234567012345670123456701234567012345670123456701234567", 10),
              "dea356a2cddd90c7a7ecedc5ebb563934f460452");
}

TEST(Sha1, ResultIsStableAndLaterInputCorrupts) {
    SHA1Context context;
    sha1_reset(&context);
    sha1_input(&context, reinterpret_cast<const uint8_t*>("abc"), 3);
    ASSERT_TRUE(sha1_result(&context));
    char first[41], second[41];
    sha1_digest_text(context, first);
    ASSERT_TRUE(sha1_result(&context));
    sha1_digest_text(context, second);
    EXPECT_STREQ(first, second);
    EXPECT_STREQ(first, "a9993e364706816aba3e25717850c26c9cd0d89d");

    // Finishing twice must not pad twice, and an input of length 0 leaves the finished context
    // valid even with a null pointer. One real byte after the result spoils it.
    sha1_input(&context, nullptr, 0);  // nothing at all
    EXPECT_TRUE(sha1_result(&context));
    sha1_input(&context, reinterpret_cast<const uint8_t*>("d"), 1);
    EXPECT_FALSE(sha1_result(&context));
}
