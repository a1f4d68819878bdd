#pragma once
// Layout facts of the game data container that the packer and the loader share.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gamedata {

// A chunk tag is four characters read as a little-endian word.
constexpr uint32_t MakeTag(std::string_view text) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

inline std::string TagText(uint32_t tag) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        char c = char((tag >> (8 * i)) & 0xFF);
        text[i] = (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

constexpr uint32_t kFormTag = MakeTag("FORM");
constexpr uint32_t kContainerHeaderSize = 8;
constexpr uint32_t kChunkHeaderSize = 8;

// The chunks of this game's file, in file order.
constexpr std::array<std::string_view, 24> kChunkOrder = {
    "GEN8", "OPTN", "LANG", "EXTN", "SOND", "AGRP", "SPRT", "BGND", "PATH", "SCPT", "GLOB", "SHDR",
    "FONT", "TMLN", "OBJT", "ROOM", "DAFL", "TPAG", "CODE", "VARI", "FUNC", "STRG", "TXTR", "AUDO"};

// Game header (GEN8): word indices into the chunk data.
namespace header {
constexpr int kVersionWord = 0;  // bits 0-7 debugger-off byte, bits 8-15 version byte
constexpr int kFileName = 1;
constexpr int kConfigName = 2;
constexpr int kLastInstanceId = 3;
constexpr int kLastTileId = 4;
constexpr int kGameId = 5;
constexpr int kIdentifier = 6;  // 4 words
constexpr int kProjectName = 10;
constexpr int kMajorVersion = 11;
constexpr int kWindowWidth = 15;
constexpr int kWindowHeight = 16;
constexpr int kInfoFlags = 17;
constexpr int kDisplayName = 25;
constexpr int kFeatureMask = 28;  // 2 words

// Word that holds the room order's count, by version byte.
constexpr int RoomOrderWord(int version) {
    if (version < 8) return 9;
    if (version <= 9) return 25;
    if (version == 10) return 26;
    if (version == 11) return 28;
    if (version == 12) return 30;
    if (version == 13) return 31;
    return 32;
}
}  // namespace header

// Texture pages (TPAG, TXTR).
constexpr int kTexturePageSize = 2048;        // largest side of a texture page the packer makes
constexpr uint32_t kPageEntrySize = 22;       // TexturePageEntry: eleven 16-bit fields
constexpr uint32_t kPageEntryTextureAt = 20;  // byte of the entry's texture index

// Object and time-line action records: only the code index word is read.
constexpr uint32_t kActionRecordWords = 9;
constexpr uint32_t kActionCodeWord = 8;
constexpr int kObjectEventTypeCount = 15;  // event types 0 to 14

// Room records of the legacy room model.
constexpr uint32_t kRoomRecordWords = 22;
constexpr uint32_t kRoomBackgroundWords = 10;
constexpr uint32_t kRoomViewWords = 14;
constexpr uint32_t kRoomInstanceWords = 10;
constexpr uint32_t kRoomTileWords = 12;

// Sizes of fixed records.
constexpr uint32_t kSoundRecordSize = 36;
constexpr uint32_t kBackgroundRecordSize = 20;
constexpr uint32_t kFontCodeTableSize = 512;  // 256 u16 codes at the end of FONT

// Vector sprite data: coordinates in twips (1/20 pixel). A bound in pixels becomes a sprite box's
// integer by truncation; bounds beyond the integers are held at their ends and one that is not a
// number gives 0.
constexpr float kVectorTwipsToPixels = 0.05f;
constexpr int32_t VectorBoundToInt(float bound) {
    if (!(bound == bound)) return 0;
    if (bound <= -2147483648.0f) return INT32_MIN;
    if (bound >= 2147483648.0f) return INT32_MAX;
    return int32_t(bound);
}

}  // namespace gamedata
