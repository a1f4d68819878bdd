#pragma once
// The sprite table: sprites by index, with a name map from name to index.

#include <cstdint>
#include <memory>

#include "engine/data/resource_table.h"
#include "engine/sprite/sprite.h"

class ChunkReader;

void Sprite_Reset();
bool Sprite_LoadChunk(ChunkReader& reader);
// Textures and page entries of every sprite (game-data sprites keep their texture pages).
void Sprite_InitTextures();
void Sprite_Finish();
void Sprite_FreeAll();

int32_t Sprite_Count();
bool Sprite_IsValid(int32_t index);
const char* Sprite_GetName(int32_t index);
// The table itself, read only, for code that looks sprites up inline: the passes over many
// instances and compiled code's reads of a sprite's size.
extern const ResourceTable<CSprite>& sprite_table_read_only;
inline const ResourceTable<CSprite>& Sprite_Table() {
    return sprite_table_read_only;
}
// The sprite of the index, null when none.
inline CSprite* Sprite_Get(int32_t index) {
    return Sprite_Table().Get(index);
}
// The index the name map holds for the name, -1 when absent.
int32_t Sprite_FindByName(const char* name);

bool sprite_delete_direct(int32_t sprite);
// Adds a run-time sprite named "__newsprite<index>"; returns its index.
int32_t Sprite_Append(std::unique_ptr<CSprite> sprite);

// Workers of the resource built-ins. Files are looked for in the save area, then in the bundle.
// A web address gives the sprite at once, empty, and fetches the image asynchronously: the sprite
// is filled when the data arrives, and the image-loaded asynchronous event reports the download.
int32_t Sprite_CreateEmpty();
int32_t sprite_add_direct(const char* file, int32_t frames, bool precise, bool transparent, bool smooth,
                          bool preload, int32_t xorigin, int32_t yorigin);
bool sprite_replace_direct(int32_t sprite, const char* file, int32_t frames, bool precise, bool transparent,
                           bool smooth, bool preload, int32_t xorigin, int32_t yorigin);
int32_t sprite_add_alpha_direct(const char* file, int32_t frames, bool precise, bool preload, int32_t xorigin,
                                int32_t yorigin);
bool sprite_replace_alpha_direct(int32_t sprite, const char* file, int32_t frames, bool precise, bool preload,
                                 int32_t xorigin, int32_t yorigin);
int32_t sprite_duplicate_direct(int32_t sprite);
bool sprite_assign_direct(int32_t target, int32_t source);
