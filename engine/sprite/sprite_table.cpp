#include "engine/sprite/sprite_table.h"

#include "engine/base/slot_map.h"
#include "engine/runner/chunk_reader.h"
#include "engine/runner/resource_table.h"

namespace {

ResourceTable<CSprite> g_sprites;
SlotMap* g_spriteNames = nullptr;

SlotMap& Names() {
    if (g_spriteNames == nullptr) g_spriteNames = new SlotMap(128);
    return *g_spriteNames;
}

// The sprite learns its index and the table's name; the name map learns the name.
void Register(int32_t index) {
    CSprite* sprite = g_sprites.Get(index);
    const std::string* name = g_sprites.Name(index);
    if (sprite == nullptr || name == nullptr) return;
    sprite->index = index;
    sprite->name = name->c_str();
    Names().insert(name->c_str(), index);
}

}  // namespace

void Sprite_Reset() {
    delete g_spriteNames;
    g_spriteNames = nullptr;
    g_sprites.Clear();
}

bool Sprite_LoadChunk(ChunkReader& reader) {
    // Every SPRT entry must name a record.
    for (uint32_t entry : reader.PointerList(reader.Start()))
        if (entry == 0) reader.Fail("a sprite entry is empty");
    if (!reader.Ok() || !LoadTableChunk(g_sprites, reader, CSprite::Load)) return false;
    for (int32_t i = 0; i < g_sprites.Count(); ++i) Register(i);
    return true;
}

void Sprite_InitTextures() {
    for (int32_t i = 0; i < g_sprites.Count(); ++i) {
        if (CSprite* sprite = g_sprites.Get(i)) {
            sprite->create_textures();
            sprite->create_page_entries();
        }
    }
}

void Sprite_FreeAll() {
    for (int32_t i = 0; i < g_sprites.Count(); ++i)
        if (CSprite* sprite = g_sprites.Get(i)) sprite->free_textures();
    g_sprites.Clear();
}

void Sprite_Finish() {
    delete g_spriteNames;
    g_spriteNames = nullptr;
    Sprite_FreeAll();
}

int32_t Sprite_Count() {
    return g_sprites.Count();
}

bool Sprite_IsValid(int32_t index) {
    return g_sprites.IsValid(index);
}

const char* Sprite_GetName(int32_t index) {
    return g_sprites.GetName(index);
}

CSprite* Sprite_Get(int32_t index) {
    return g_sprites.Get(index);
}

int32_t Sprite_FindByName(const char* name) {
    if (name == nullptr) return -1;
    const int32_t* index = Names().find_value(name);
    return index != nullptr ? *index : -1;
}

bool sprite_delete_direct(int32_t sprite) {
    const std::string* name = g_sprites.Name(sprite);
    if (!g_sprites.IsValid(sprite) || name == nullptr) return false;
    Names().remove(name->c_str());
    return g_sprites.Delete(sprite);
}

int32_t Sprite_Append(std::unique_ptr<CSprite> sprite) {
    const int32_t index = g_sprites.Append(std::move(sprite), "__newsprite%d");
    Register(index);
    return index;
}
