#include "engine/font/font_table.h"

#include "engine/runner/chunk_reader.h"
#include "engine/runner/game_data_format.h"
#include "engine/runner/resource_table.h"

namespace {
ResourceTable<CFontPV> g_fonts;
const uint8_t* g_codeTable = nullptr;
}  // namespace

void Font_Reset() {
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

void Font_InitTextures() {}

void Font_Finish() {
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
