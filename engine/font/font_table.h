#pragma once
// The font table and the character code table of the FONT chunk.

#include <cstdint>

#include "engine/font/font.h"

class ChunkReader;

void Font_Reset();
bool Font_LoadChunk(ChunkReader& reader);
void Font_InitTextures();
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
