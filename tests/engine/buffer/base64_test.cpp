#include "engine/buffer/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string encode(const std::string& bytes) {
    std::vector<char> out(base64_encoded_size(bytes.size()), 'x');
    base64_encode_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out.data());
    return out.data();
}

// Decodes into a block of `capacity` bytes filled with 0xEE so untouched bytes show.
std::vector<uint8_t> decode(const char* text, size_t capacity, bool nul) {
    std::vector<uint8_t> out(capacity, 0xEE);
    base64_decode_bytes(text, capacity, out.data(), nul);
    return out;
}

std::string decode_text(const char* text) {
    const auto out = decode(text, 64, true);
    return reinterpret_cast<const char*>(out.data());
}
}  // namespace

TEST(Base64, EncodesRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(encode(plain), text) << plain;
        EXPECT_EQ(decode_text(text.c_str()), plain) << text;
    }
}

TEST(Base64, EncodesAllByteValuesAndRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(char(i));
    const std::string text = encode(bytes);
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.substr(0, 8), "AAECAwQF");
    EXPECT_EQ(text.substr(text.size() - 4), "/w==");
    const auto out = decode(text.c_str(), 300, false);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 256), bytes);
}

TEST(Base64, DecodingStopsAtPaddingWhiteSpaceAndForeignCharacters) {
    // "QU A": a space after the second character: one byte, then stop.
    auto out = decode("QU Bq", 8, false);
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(out[1], 0xEE);
    // The first "=" ends decoding even when more follows.
    EXPECT_EQ(decode_text("Zg==Zm9v"), "f");
    EXPECT_EQ(decode_text("Zm9v\nYmFy"), "foo");
    EXPECT_EQ(decode_text("Zm9v*YmFy"), "foo");
    // A single leftover character gives nothing.
    EXPECT_EQ(decode_text("Zm9vY"), "foo");
}

TEST(Base64, DecodingRespectsCapacity) {
    // Capacity 1 writes nothing at all, not even the NUL.
    EXPECT_EQ(decode("Zm9v", 1, true), std::vector<uint8_t>{0xEE});
    EXPECT_EQ(decode("Zm9v", 0, true).size(), 0u);
    // At most capacity - 1 bytes in all; the NUL only where room is left.
    EXPECT_EQ(decode("Zm9vYmFy", 4, true), (std::vector<uint8_t>{'f', 'o', 'o', 0xEE}));
    EXPECT_EQ(decode("Zm9v", 5, true), (std::vector<uint8_t>{'f', 'o', 'o', 0, 0xEE}));
    EXPECT_EQ(decode("Zm9v", 5, false), (std::vector<uint8_t>{'f', 'o', 'o', 0xEE, 0xEE}));
}
