#include "engine/background/background_table.h"

#include "engine/runner/chunk_reader.h"
#include "engine/runner/resource_table.h"

namespace {
ResourceTable<CBackground> g_backgrounds;
}

void Background_Reset() {
    g_backgrounds.Clear();
}

bool Background_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_backgrounds, reader, CBackground::Load);
}

void Background_InitTextures() {
    for (int32_t i = 0; i < g_backgrounds.Count(); ++i) {
        CBackground* background = g_backgrounds.Get(i);
        if (background == nullptr) continue;
        background->create_texture();
        background->create_page_entry();
    }
}

void Background_FreeTextures() {
    for (int32_t i = 0; i < g_backgrounds.Count(); ++i)
        if (CBackground* background = g_backgrounds.Get(i)) background->free_texture();
}

void Background_FreeAll() {
    g_backgrounds.Clear();
}

void Background_Finish() {
    Background_FreeAll();
}

int32_t Background_Count() {
    return g_backgrounds.Count();
}

bool Background_IsValid(int32_t index) {
    return g_backgrounds.IsValid(index);
}

const char* Background_GetName(int32_t index) {
    return g_backgrounds.GetName(index);
}

int32_t Background_FindByName(const char* name) {
    return g_backgrounds.FindByName(name);
}

CBackground* Background_Get(int32_t index) {
    return g_backgrounds.Get(index);
}

bool background_delete_direct(int32_t background) {
    return g_backgrounds.Delete(background);
}
