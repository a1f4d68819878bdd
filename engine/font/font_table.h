#pragma once
// The font table and the character code table of the FONT chunk.

#include <cstdint>

#include "engine/font/font.h"

class ChunkReader;
typedef struct FT_LibraryRec_* FT_Library;

// Size of the glyph cache page of TrueType fonts made from now on.
extern int font_texture_page_size;
// The one FreeType library handle fonts use (made by Font_Reset); null when it failed.
FT_Library Font_FreeTypeLibrary();

void Font_Reset();
bool Font_LoadChunk(ChunkReader& reader);
void Font_InitTextures();
void Font_FreeAllTextures();
void Font_Finish();

int32_t Font_Count();
bool Font_IsValid(int32_t index);
const char* Font_GetName(int32_t index);
int32_t Font_FindByName(const char* name);
CFontPV* Font_Get(int32_t index);
// The 256 u16 character codes at the end of the FONT chunk (unaligned, little-endian); null
// before a FONT chunk was loaded.
const uint8_t* Font_CodeTable();
uint16_t Font_Code(int index);

bool font_delete_direct(int32_t font);
