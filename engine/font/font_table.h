#pragma once
// The font table and the character code table of the FONT chunk.

#include <cstdint>

#include "engine/font/font.h"

class ChunkReader;
typedef struct FT_LibraryRec_* FT_Library;

// The one FreeType library handle fonts use (made by Font_Reset); null when it failed.
FT_Library Font_FreeTypeLibrary();

void Font_Reset();
bool Font_LoadChunk(ChunkReader& reader);
void Font_InitTextures();
void Font_FreeAllTextures();
void Font_Finish();
// Lets FreeType go, with every face it opened (an engine reset).
void font_library_release();

int32_t Font_Count();
bool Font_IsValid(int32_t index);
const char* Font_GetName(int32_t index);
int32_t Font_FindByName(const char* name);
CFontPV* Font_Get(int32_t index);
// The 256 u16 character codes at the end of the FONT chunk (unaligned, little-endian); null
// before a FONT chunk was loaded.
const uint8_t* Font_CodeTable();
uint16_t Font_Code(int index);
// Side of the glyph cache page of TrueType fonts made from now on: a square texture's side, from 1
// to the largest square an image may be (8192). A size outside is held to the nearest end, with a
// message on the debug console.
constexpr int kFontPageSizeMin = 1;
constexpr int kFontPageSizeMax = 8192;
int font_texture_page_size();
void font_set_texture_page_size(int64_t size);

bool font_delete_direct(int32_t font);

// Workers of the resource built-ins; new fonts are named "__newfont<index>".
int32_t font_add_direct(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
// Frame i maps to the character code table's entry first + i; -1 without the sprite, without a
// loaded FONT chunk or when the frames run past entry 255.
int32_t font_add_sprite_direct(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t font_add_sprite_ext_direct(int32_t sprite, const char* characters, bool proportional,
                                   int32_t separation);
// Frame i maps to character first + i itself. False for a font index outside the table; an empty
// slot in it is filled.
bool font_replace_sprite_direct(int32_t font, int32_t sprite, int32_t first, bool proportional,
                                int32_t separation);
bool font_replace_sprite_ext_direct(int32_t font, int32_t sprite, const char* characters, bool proportional,
                                    int32_t separation);
