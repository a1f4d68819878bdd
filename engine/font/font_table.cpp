/*
 * Keeps the fonts, the character code table and the FreeType handle, all held in g_font.table.
 * Font_Reset prepares an empty table, Font_LoadChunk fills it, and Font_InitTextures then lets
 * each font make its texture. The font_..._direct workers build a complete CFontPV first and only
 * then append it or put it in a slot. On the way out fonts have to go before the FreeType library,
 * because releasing the library also frees the faces they opened.
 */
#include "engine/font/font_table.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/utf8_text.h"
#include "engine/code/consoles.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/data/resource_table.h"
#include "engine/font/font.h"
#include "engine/font/font_state.h"
#include "engine/graphics/image_limits.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"

namespace {

int32_t append_font(std::unique_ptr<CFontPV> font) {
    return g_font.table.fonts.Append(std::move(font), "__newfont%d");
}

// The font is built outside the table, so the table never holds a half-made one.
std::unique_ptr<CFontPV> font_from_sprite(int32_t sprite, const char* characters, bool proportional,
                                          int32_t separation) {
    auto font = std::make_unique<CFontPV>();
    font->create_from_sprite(sprite, characters, proportional, separation);
    return font;
}

// One character per frame: first + i, through the code table or as it is.
std::string frame_characters(int32_t sprite, int32_t first, bool through_code_table) {
    std::string text;
    const CSprite* s = Sprite_Get(sprite);
    // The order of characters is the order of frames: with first 65 and no code table, frames 0,
    // 1, 2 become "ABC". A missing sprite gives an empty string.
    for (int32_t i = 0; s != nullptr && i < s->frame_count; ++i)
        utf8_append(text, through_code_table ? Font_Code(first + i) : uint16_t(first + i));
    return text;
}

// Puts a new font in an existing slot under the slot's old name, so lookups by name still find it;
// a slot without a name gets "__newfont" and its index.
bool replace_font(int32_t font, std::unique_ptr<CFontPV> made) {
    if (font < 0 || font >= g_font.table.fonts.Count()) return false;
    const std::string* name = g_font.table.fonts.Name(font);
    // Copied before Set, because name points at a string belonging to the table that Set is about
    // to change.
    std::string text = name != nullptr ? *name : "__newfont" + std::to_string(font);
    g_font.table.fonts.Set(font, std::move(made), std::move(text));
    return true;
}
}  // namespace

FT_Library Font_FreeTypeLibrary() {
    return g_font.table.freetype;
}

// Empties the table but keeps a FreeType library that is already open. After a failed start the
// handle stays null, so the next reset tries again.
void Font_Reset() {
    if (g_font.table.freetype == nullptr) {
        const FT_Error error = FT_Init_FreeType(&g_font.table.freetype);
        if (error != 0) {
            DebugConsole.Output("Error while initialising FreeType %d\n", error);
            g_font.table.freetype = nullptr;
        }
    }
    g_font.table.fonts.Clear();
    g_font.table.code_table = nullptr;
}

bool Font_LoadChunk(ChunkReader& reader) {
    // Guarantees that the code table fits, with 4 bytes to spare, before its position is counted
    // back from the chunk's end.
    if (reader.Length() < gamedata::kFontCodeTableSize + 4) {
        reader.Fail("too short for the character code table");
        return false;
    }
    if (!LoadTableChunk(g_font.table.fonts, reader, CFontPV::Load)) return false;
    // Only a pointer is stored, not a copy, so the chunk's bytes must stay in memory as long as
    // Font_Code is used. Font_Reset drops the pointer.
    g_font.table.code_table =
        reader.At(reader.End() - gamedata::kFontCodeTableSize, gamedata::kFontCodeTableSize);
    return g_font.table.code_table != nullptr;
}

void Font_InitTextures() {
    // Slots can be empty, so each lookup is tested.
    for (int32_t i = 0; i < g_font.table.fonts.Count(); ++i)
        if (CFontPV* font = g_font.table.fonts.Get(i)) font->create_texture();
}

void Font_FreeAllTextures() {
    for (int32_t i = 0; i < g_font.table.fonts.Count(); ++i)
        if (CFontPV* font = g_font.table.fonts.Get(i)) font->free_texture();
}

void Font_Finish() {
    // Textures go first: Font_Reset clears the table, after which this loop over the fonts would
    // find none.
    Font_FreeAllTextures();
    Font_Reset();
}

// Call only once no font uses its face any more, as FT_Done_FreeType destroys the faces too. The
// null lets the next Font_Reset open a new library.
void font_library_release() {
    if (g_font.table.freetype != nullptr) FT_Done_FreeType(g_font.table.freetype);
    g_font.table.freetype = nullptr;
}

RESOURCE_TABLE_LOOKUPS(Font, CFontPV, g_font.table.fonts)

const uint8_t* Font_CodeTable() {
    return g_font.table.code_table;
}

uint16_t Font_Code(int index) {
    // 0 stands for no character, both for an index outside the table and before a table is loaded.
    if (g_font.table.code_table == nullptr || index < 0 || index > 255) return 0;
    // Put together byte by byte because the table may be unaligned: bytes AC 20 give 0x20AC.
    return uint16_t(g_font.table.code_table[2 * index] | g_font.table.code_table[2 * index + 1] << 8);
}

int font_texture_page_size() {
    return g_font.table.texture_page_size;
}

// The page is a square texture: the largest one an image may be.
static_assert(image_limits::size_acceptable(kFontPageSizeMax, kFontPageSizeMax) &&
              !image_limits::size_acceptable(kFontPageSizeMax + 1, kFontPageSizeMax + 1));

void font_set_texture_page_size(int64_t size) {
    // Clamped while still 64 bits wide, so the later cast to int cannot wrap: 0 becomes 1 and
    // 10000 becomes 8192. Fonts already made keep their page.
    const int64_t held = std::clamp<int64_t>(size, kFontPageSizeMin, kFontPageSizeMax);
    if (held != size)
        DebugConsole.Output(
            "font_texture_page_size: %lld is not a texture page's side (%d to %d); %d is used\n",
            (long long)size, kFontPageSizeMin, kFontPageSizeMax, int(held));
    g_font.table.texture_page_size = int(held);
}

bool font_delete_direct(int32_t font) {
    return g_font.table.fonts.Delete(font);
}

int32_t font_add_direct(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last) {
    auto font = std::make_unique<CFontPV>();
    font->create_from_file(file, size, bold, italic, first, last);
    // Appended whatever create_from_file came to, so a valid index does not prove that the file
    // was opened.
    return append_font(std::move(font));
}

int32_t font_add_sprite_direct(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    const CSprite* s = Sprite_Get(sprite);
    // The last frame must still have a table entry: from first 200, 56 frames end at entry 255 and
    // are accepted, 57 are refused.
    if (s == nullptr || g_font.table.code_table == nullptr || first < 0 || first + s->frame_count > 256)
        return -1;
    return append_font(
        font_from_sprite(sprite, frame_characters(sprite, first, true).c_str(), proportional, separation));
}

int32_t font_add_sprite_ext_direct(int32_t sprite, const char* characters, bool proportional,
                                   int32_t separation) {
    if (!Sprite_IsValid(sprite)) return -1;
    return append_font(font_from_sprite(sprite, characters, proportional, separation));
}

bool font_replace_sprite_direct(int32_t font, int32_t sprite, int32_t first, bool proportional,
                                int32_t separation) {
    // Tested here as well as in replace_font so that a bad index costs no glyph building.
    if (font < 0 || font >= g_font.table.fonts.Count()) return false;
    // Passes false, so characters are first + i directly and no loaded FONT chunk is needed,
    // unlike font_add_sprite_direct.
    return replace_font(font, font_from_sprite(sprite, frame_characters(sprite, first, false).c_str(),
                                               proportional, separation));
}

bool font_replace_sprite_ext_direct(int32_t font, int32_t sprite, const char* characters, bool proportional,
                                    int32_t separation) {
    if (font < 0 || font >= g_font.table.fonts.Count()) return false;
    return replace_font(font, font_from_sprite(sprite, characters, proportional, separation));
}
