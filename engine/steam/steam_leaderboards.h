#pragma once
// The texts and details of the leaderboard layer: score details taken from a buffer, and the
// "entries" JSON text of a downloaded range of entries.

#include <cstdint>
#include <string>

constexpr int32_t kLeaderboardDetailWords = 64;
constexpr int32_t kLeaderboardDetailBytes = kLeaderboardDetailWords * 4;

// Up to 256 bytes of score details as 32-bit words, the last one padded with zero bytes.
struct LeaderboardDetails {
    int32_t words[kLeaderboardDetailWords] = {};
    int32_t count = 0;
};

// The details of an upload from a buffer: the bytes written so far (its position), at most 256
// (a longer run is cut with a message). A missing buffer gives none, with a message; a negative
// index gives none.
LeaderboardDetails leaderboard_details_from_buffer(int32_t buffer_index);

// A copy of the text fit for a JSON string: a backslash before every double quote and every
// backslash, control characters as \u escapes.
std::string EscapeJsonText(const char* text);

// One downloaded entry as the entries text shows it.
struct LeaderboardEntryText {
    std::string name;  // the user's name, unescaped
    int32_t score = 0;
    int32_t rank = 0;
    const int32_t* details = nullptr;
    int32_t detail_count = 0;  // 0: no "data" field
};

// The entries text: one entry a line, with the details as the Base64 text of their words in
// memory order.
std::string leaderboard_entries_json(const LeaderboardEntryText* entries, int32_t count);
