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

// Workers of the resource built-ins. Files are looked for in the save area, then in the bundle.
// A web address appends an empty background (or keeps the slot) and starts its download; the image
// arrives later, with the image-loaded event.
int32_t Background_CreateEmpty();
int32_t background_add_direct(const char* file, bool transparent, bool smooth, bool preload);
bool background_replace_direct(int32_t background, const char* file, bool transparent, bool smooth,
                               bool preload);
int32_t background_add_alpha_direct(const char* file, bool preload);
bool background_replace_alpha_direct(int32_t background, const char* file, bool preload);
int32_t background_duplicate_direct(int32_t background);
bool background_assign_direct(int32_t target, int32_t source);
