#include "engine/steam/steam_leaderboards.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/buffer/base64.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/consoles.h"

LeaderboardDetails leaderboard_details_from_buffer(int32_t buffer_index) {
    LeaderboardDetails details;
    if (buffer_index < 0) return details;
    const IBuffer* buffer = buffer_get(buffer_index);
    if (buffer == nullptr) {
        DebugConsole.Output("buffer index %d does not exist - no data will be uploaded\n", buffer_index);
        return details;
    }
    // Never more than the buffer holds.
    int32_t bytes = std::min(buffer->m_position, buffer->m_size);
    if (bytes < 1 || buffer->m_data == nullptr) return details;
    if (bytes > kLeaderboardDetailBytes) {
        DebugConsole.Output(
            "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 bytes\n",
            bytes);
        bytes = kLeaderboardDetailBytes;
    }
    std::memcpy(details.words, buffer->m_data, size_t(bytes));
    details.count = (bytes + 3) / 4;
    return details;
}

std::string EscapeJsonText(const char* text) {
    std::string escaped;
    if (text == nullptr) return escaped;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\') escaped += '\\';
        escaped += *c;
    }
    return escaped;
}

std::string leaderboard_entries_json(const LeaderboardEntryText* entries, int32_t count) {
    std::string text = "{\n\"entries\": [\n";
    std::vector<char> data;
    char numbers[64];
    for (int32_t i = 0; i < count; ++i) {
        const LeaderboardEntryText& e = entries[i];
        text += "{ \"name\":\"" + EscapeJsonText(e.name.c_str()) + "\" , \"score\":";
        std::snprintf(numbers, sizeof numbers, "%d , \"rank\":%d", e.score, e.rank);
        text += numbers;
        const int32_t words = std::clamp(e.detail_count, 0, kLeaderboardDetailWords);
        if (words >= 1 && e.details != nullptr) {
            const size_t bytes = size_t(words) * 4;
            data.resize(base64_encoded_size(bytes));
            base64_encode_bytes(reinterpret_cast<const uint8_t*>(e.details), bytes, data.data());
            text += ", \"data\":\"";
            text += data.data();
            text += "\" }";
        } else {
            text += " }";
        }
        text += i + 1 < count ? ",\n" : "\n";
    }
    text += "]}";
    return text;
}
