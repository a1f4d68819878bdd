// The leaderboard layer's texts: the entries JSON of a download, the escaping of user names, and
// the score details taken from a buffer.
#include "engine/steam/steam_leaderboards.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/consoles.h"

namespace {

// An entry without details has no "data" field at all. Details are written as the base64 of their
// little-endian bytes: the word 1 is 01 00 00 00, which gives AQAAAA==. A comma follows each entry
// except the last.
TEST(SteamLeaderboardText, EntriesWithAndWithoutDetails) {
    const int32_t one[] = {1};
    const LeaderboardEntryText entries[] = {{"A", 1200, 1, nullptr, 0}, {"B", 900, 2, one, 1}};
    EXPECT_EQ(leaderboard_entries_json(entries, 2),
              "{\n"
              "\"entries\": [\n"
              "{ \"name\":\"A\" , \"score\":1200 , \"rank\":1 },\n"
              "{ \"name\":\"B\" , \"score\":900 , \"rank\":2, \"data\":\"AQAAAA==\" }\n"
              "]}");
    EXPECT_EQ(leaderboard_entries_json(entries, 0), "{\n\"entries\": [\n]}");
    // Negative scores and ranks, and a name that needs escaping.
    const int32_t two[] = {-1, 0x64636261};
    // The words -1 and 0x64636261 become the bytes FF FF FF FF 61 62 63 64, which is /////2FiY2Q=
    // in base64.
    const LeaderboardEntryText odd[] = {{"say \"hi\"\\", -5, -1, two, 2}};
    EXPECT_EQ(leaderboard_entries_json(odd, 1),
              "{\n\"entries\": [\n"
              "{ \"name\":\"say \\\"hi\\\"\\\\\" , \"score\":-5 , \"rank\":-1, \"data\":\"/////2FiY2Q=\" }\n"
              "]}");
}

// Bytes from 0x80 up, as in the UTF-8 case, must pass unchanged. Where char is signed they are
// negative, so a plain "less than 0x20" test would wrongly escape them.
TEST(SteamLeaderboardText, EscapingMarksQuotesBackslashesAndControlCharacters) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\"", "\\\""},
        {"a\\b", "a\\\\b"},
        {"tab\tline\n\x1f", "tab\\u0009line\\u000a\\u001f"},  // control characters as \u escapes
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeJsonText(c.text), c.escaped) << c.text;
    EXPECT_EQ(EscapeJsonText(nullptr), "");
}

// Console output goes to log_ while a test runs. TearDown has to detach it before log_ is
// destroyed, and it empties the buffer table, since the tests never delete their buffers.
class SteamLeaderboardDetails : public ::testing::Test {
protected:
    void SetUp() override { DebugConsole.CaptureInto(&log_); }
    void TearDown() override {
        DebugConsole.CaptureInto(nullptr);
        buffer_table_reset();
    }
    // A grow buffer with that many bytes 1, 2, 3, ... written.
    static int32_t Written(int32_t count) {
        const int32_t handle = buffer_new(16, BUFFER_GROW, 1);
        IBuffer* buffer = buffer_get(handle);
        for (int32_t i = 0; i < count; ++i) {
            // The mask makes the values wrap: the 255th byte is 255, the 256th is 0 and the 257th
            // is 1.
            ScriptValue value(double((i + 1) & 0xFF));
            buffer->Write(BUFFER_U8, &value);
        }
        return handle;
    }
    std::string log_;
};

// The byte count is rounded up to whole words and the gap filled with zeros: 5 bytes give 2 words,
// the last being 0x05. For 256 bytes the last four are FD FE FF 00, read little-endian as
// 0x00FFFEFD.
TEST_F(SteamLeaderboardDetails, TheBytesWrittenSoFarBecomePaddedWords) {
    const struct {
        int32_t written;
        int32_t words;
        int32_t last_word;
    } cases[] = {
        {0, 0, 0}, {1, 1, 0x01}, {4, 1, 0x04030201}, {5, 2, 0x05}, {7, 2, 0x070605}, {256, 64, 0x00FFFEFD},
    };
    for (const auto& c : cases) {
        const LeaderboardDetails details = leaderboard_details_from_buffer(Written(c.written));
        ASSERT_EQ(details.count, c.words) << c.written;
        if (c.words > 0) {
            EXPECT_EQ(details.words[c.words - 1], c.last_word) << c.written;
        }
        // Words past the count must be zero as well, up to the full array.
        for (int32_t w = c.words; w < kLeaderboardDetailWords; ++w)
            EXPECT_EQ(details.words[w], 0) << c.written;
    }
    EXPECT_EQ(log_, "");
}

// Of 300 bytes the first 256 are kept, so the last word equals that of the 256-byte case. Handle
// -1 means no details and is silent, while any other unknown handle, such as 77, is reported.
TEST_F(SteamLeaderboardDetails, MoreThan256BytesAreCutAndMissingBuffersGiveNone) {
    LeaderboardDetails details = leaderboard_details_from_buffer(Written(300));
    EXPECT_EQ(details.count, 64);
    EXPECT_EQ(details.words[63], int32_t(0x00FFFEFD));
    EXPECT_EQ(log_,
              "steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of 256 bytes\n");
    log_.clear();
    details = leaderboard_details_from_buffer(-1);
    EXPECT_EQ(details.count, 0);
    EXPECT_EQ(log_, "");
    details = leaderboard_details_from_buffer(77);
    EXPECT_EQ(details.count, 0);
    EXPECT_EQ(log_, "buffer index 77 does not exist - no data will be uploaded\n");
}

}  // namespace
