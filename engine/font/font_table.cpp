#include "engine/font/font_table.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/code/consoles.h"
#include "engine/runner/chunk_reader.h"
#include "engine/runner/game_data_format.h"
#include "engine/runner/resource_table.h"

namespace {
ResourceTable<CFontPV> g_fonts;
const uint8_t* g_codeTable = nullptr;
FT_Library g_freetype = nullptr;
}  // namespace

int font_texture_page_size = 1024;

FT_Library Font_FreeTypeLibrary() {
    return g_freetype;
}

void Font_Reset() {
    if (g_freetype == nullptr) {
        const FT_Error error = FT_Init_FreeType(&g_freetype);
        if (error != 0) {
            DebugConsole.Output("Error while initialising FreeType %d\n", error);
            g_freetype = nullptr;
        }
    }
    g_fonts.Clear();
    g_codeTable = nullptr;
}

bool Font_LoadChunk(ChunkReader& reader) {
    if (reader.Length() < gamedata::kFontCodeTableSize + 4) {
        reader.Fail("too short for the character code table");
        return false;
    }
    if (!LoadTableChunk(g_fonts, reader, CFontPV::Load)) return false;
    g_codeTable = reader.At(reader.End() - gamedata::kFontCodeTableSize, gamedata::kFontCodeTableSize);
    return g_codeTable != nullptr;
}

void Font_InitTextures() {
    for (int32_t i = 0; i < g_fonts.Count(); ++i)
        if (CFontPV* font = g_fonts.Get(i)) font->create_texture();
}

void Font_FreeAllTextures() {
    for (int32_t i = 0; i < g_fonts.Count(); ++i)
        if (CFontPV* font = g_fonts.Get(i)) font->free_texture();
}

void Font_Finish() {
    Font_FreeAllTextures();
    Font_Reset();
}

int32_t Font_Count() {
    return g_fonts.Count();
}

bool Font_IsValid(int32_t index) {
    return g_fonts.IsValid(index);
}

const char* Font_GetName(int32_t index) {
    return g_fonts.GetName(index);
}

int32_t Font_FindByName(const char* name) {
    return g_fonts.FindByName(name);
}

CFontPV* Font_Get(int32_t index) {
    return g_fonts.Get(index);
}

const uint8_t* Font_CodeTable() {
    return g_codeTable;
}

uint16_t Font_Code(int index) {
    if (g_codeTable == nullptr || index < 0 || index > 255) return 0;
    return uint16_t(g_codeTable[2 * index] | g_codeTable[2 * index + 1] << 8);
}

bool font_delete_direct(int32_t font) {
    return g_fonts.Delete(font);
}
