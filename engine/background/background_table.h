#pragma once
// The background table.

#include <cstdint>

#include "engine/background/background.h"

class ChunkReader;

void Background_Reset();
bool Background_LoadChunk(ChunkReader& reader);
// Makes each background's texture and page entry at graphics start; frees the textures at shut-down.
void Background_InitTextures();
void Background_FreeTextures();
void Background_Finish();
void Background_FreeAll();

int32_t Background_Count();
bool Background_IsValid(int32_t index);
const char* Background_GetName(int32_t index);
int32_t Background_FindByName(const char* name);
CBackground* Background_Get(int32_t index);

bool background_delete_direct(int32_t background);
