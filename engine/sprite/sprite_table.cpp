/*
 * Keeps sprites in a table by index beside a map from name to index, both held in g_sprite.
 * Sprites that are loaded, added, replaced or copied go through Register, which ties the sprite,
 * its table name and the map together. A web address takes a longer path: the sprite exists at
 * once, and fill_from_web puts the image into it when the data arrives. The map does not follow
 * the table by itself, so deleting a sprite or taking back a registered one must also remove its
 * name.
 */
#include "engine/sprite/sprite_table.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/slot_map.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/resource_table.h"
#include "engine/graphics/resource_files.h"
#include "engine/graphics/texture_page.h"
#include "engine/sprite/sprite_state.h"

namespace {

// Made on demand, so registering and looking up also work after Sprite_Reset or Sprite_Finish has
// deleted the map.
SlotMap& Names() {
    if (g_sprite.names == nullptr) g_sprite.names = new SlotMap(128);
    return *g_sprite.names;
}

// The sprite learns its index and the table's name; the name map learns the name.
void Register(int32_t index) {
    CSprite* sprite = g_sprite.sprites.Get(index);
    const std::string* name = g_sprite.sprites.Name(index);
    // Empty slots are passed over, which lets Sprite_LoadChunk call this for every index.
    if (sprite == nullptr || name == nullptr) return;
    sprite->index = index;
    sprite->name = name->c_str();
    Names().insert(name->c_str(), index);
}

// An empty slot in range receives a fresh sprite, named as an appended one when it has no name.
CSprite* fill_slot(int32_t index) {
    // A sprite already in the slot is returned as it is, with its contents. The callers check the
    // range of the index beforehand.
    if (CSprite* sprite = g_sprite.sprites.Get(index)) return sprite;
    const std::string* name = g_sprite.sprites.Name(index);
    // Slot 7 without a name becomes "__newsprite7".
    std::string text = name != nullptr ? *name : "__newsprite" + std::to_string(index);
    g_sprite.sprites.Set(index, std::make_unique<CSprite>(), std::move(text));
    return g_sprite.sprites.Get(index);
}

bool has_vector_extension(const char* file) {
    // Only the last dot counts, and case is ignored, so "ship.v2.VQS" is a vector file.
    const char* dot = std::strrchr(file, '.');
    return dot != nullptr && strcasecmp(dot, ".vqs") == 0;
}

// Image loading with remove background on, smooth off and the image's own alpha kept.
bool load_alpha(CSprite* sprite, const char* file, int32_t frames, bool precise, bool preload,
                int32_t xorigin, int32_t yorigin) {
    return sprite->load_from_file(file, frames, precise, true, false, preload, xorigin, yorigin, 1);
}

// A downloaded image goes into the sprite's frames; the sprite receives its index and name again.
WebImageFill fill_from_web(const WebImageRequest& w, const uint8_t* data, size_t size) {
    // Looked up again by index, because the sprite may have been deleted while the download ran.
    CSprite* sprite = g_sprite.sprites.Get(w.index);
    if (sprite == nullptr) return WebImageFill::NoSlot;
    const bool decoded =
        data != nullptr && sprite->load_image_data(data, size, w.frames, w.precise, w.transparent, w.smooth,
                                                   w.xorigin, w.yorigin, w.transparent ? 0 : 1);
    // Done after a failed decode too, so the sprite stays reachable by name.
    Register(w.index);
    return decoded ? WebImageFill::Decoded : WebImageFill::Failed;
}

}  // namespace

// Drops the map and the sprites without calling free_textures, which Sprite_Finish does through
// Sprite_FreeAll.
void Sprite_Reset() {
    delete g_sprite.names;
    g_sprite.names = nullptr;
    g_sprite.sprites.Clear();
}

bool Sprite_LoadChunk(ChunkReader& reader) {
    // Every SPRT entry must name a record.
    for (uint32_t entry : reader.PointerList(reader.Start()))
        if (entry == 0) reader.Fail("a sprite entry is empty");
    // Names are registered only once the whole table has loaded; a failure returns before any of
    // them enters the map.
    if (!reader.Ok() || !LoadTableChunk(g_sprite.sprites, reader, CSprite::Load)) return false;
    for (int32_t i = 0; i < g_sprite.sprites.Count(); ++i) Register(i);
    return true;
}

void Sprite_InitTextures() {
    for (int32_t i = 0; i < g_sprite.sprites.Count(); ++i) {
        if (CSprite* sprite = g_sprite.sprites.Get(i)) {
            sprite->create_textures();
            sprite->create_page_entries();
        }
    }
}

// Textures are freed while the sprites still exist, and only then is the table cleared. The name
// map is left alone; Sprite_Finish deletes it first.
void Sprite_FreeAll() {
    for (int32_t i = 0; i < g_sprite.sprites.Count(); ++i)
        if (CSprite* sprite = g_sprite.sprites.Get(i)) sprite->free_textures();
    g_sprite.sprites.Clear();
}

void Sprite_Finish() {
    delete g_sprite.names;
    // Set to null so that a second call deletes nothing and Names can make a new map.
    g_sprite.names = nullptr;
    Sprite_FreeAll();
}

int32_t Sprite_Count() {
    return g_sprite.sprites.Count();
}

// Bound to the member inside g_sprite. It stays valid over sprite_state_reset, which assigns a new
// value to the same object.
const ResourceTable<CSprite>& sprite_table_read_only = g_sprite.sprites;

bool Sprite_IsValid(int32_t index) {
    return g_sprite.sprites.IsValid(index);
}

const char* Sprite_GetName(int32_t index) {
    return g_sprite.sprites.GetName(index);
}

int32_t Sprite_FindByName(const char* name) {
    if (name == nullptr) return -1;
    const int32_t* index = Names().find_value(name);
    return index != nullptr ? *index : -1;
}

bool sprite_delete_direct(int32_t sprite) {
    const std::string* name = g_sprite.sprites.Name(sprite);
    if (!g_sprite.sprites.IsValid(sprite) || name == nullptr) return false;
    // The name belongs to the table, so it is used for the map before Delete changes the slot.
    Names().remove(name->c_str());
    return g_sprite.sprites.Delete(sprite);
}

int32_t Sprite_Append(std::unique_ptr<CSprite> sprite) {
    const int32_t index = g_sprite.sprites.Append(std::move(sprite), "__newsprite%d");
    Register(index);
    return index;
}

int32_t Sprite_CreateEmpty() {
    return Sprite_Append(std::make_unique<CSprite>());
}

int32_t sprite_add_direct(const char* file, int32_t frames, bool precise, bool transparent, bool smooth,
                          bool preload, int32_t xorigin, int32_t yorigin) {
    if (file == nullptr) return -1;
    if (resource_name_is_web_address(file)) {
        // The caller gets a usable index before any image exists, so the index does not tell
        // whether the download will succeed.
        const int32_t index = Sprite_CreateEmpty();
        resource_request_web_image(
            file, {index, frames, precise, transparent, smooth, preload, xorigin, yorigin}, fill_from_web);
        return index;
    }
    if (!resource_file_found(file)) return -1;
    // Appended without registering, unlike Sprite_Append: if loading fails, the slot can be taken
    // back with no name to remove from the map.
    const int32_t index = g_sprite.sprites.Append(std::make_unique<CSprite>(), "__newsprite%d");
    CSprite* sprite = g_sprite.sprites.Get(index);
    const bool loaded = has_vector_extension(file)
                            ? sprite->load_vector_file(file, xorigin, yorigin)
                            : sprite->load_from_file(file, frames, precise, transparent, smooth, preload,
                                                     xorigin, yorigin, transparent ? 0 : 1);
    if (!loaded) {
        g_sprite.sprites.TakeBackLast();
        return -1;
    }
    Register(index);
    return index;
}

bool sprite_replace_direct(int32_t sprite, const char* file, int32_t frames, bool precise, bool transparent,
                           bool smooth, bool preload, int32_t xorigin, int32_t yorigin) {
    if (sprite < 0 || sprite >= g_sprite.sprites.Count() || file == nullptr) return false;
    if (resource_name_is_web_address(file)) {
        // The slot must hold a sprite before the request, because fill_from_web reports NoSlot for
        // an empty one.
        fill_slot(sprite);
        Register(sprite);
        resource_request_web_image(
            file, {sprite, frames, precise, transparent, smooth, preload, xorigin, yorigin}, fill_from_web);
        // False although the download has started: nothing is loaded yet, and the outcome comes
        // through fill_from_web.
        return false;
    }
    if (!resource_file_found(file)) return false;
    CSprite* target = fill_slot(sprite);
    const bool loaded = target->load_from_file(file, frames, precise, transparent, smooth, preload, xorigin,
                                               yorigin, transparent ? 0 : 1);
    // Needed even when loading failed, since fill_slot may just have made the sprite and it has no
    // index or name yet.
    Register(sprite);
    return loaded;
}

int32_t sprite_add_alpha_direct(const char* file, int32_t frames, bool precise, bool preload, int32_t xorigin,
                                int32_t yorigin) {
    if (!resource_file_found(file)) return -1;
    const int32_t index = Sprite_CreateEmpty();
    if (!load_alpha(g_sprite.sprites.Get(index), file, frames, precise, preload, xorigin, yorigin)) {
        // Sprite_CreateEmpty has already registered the name, so it leaves the map first, while
        // the table can still supply it.
        Names().remove(g_sprite.sprites.Name(index)->c_str());
        g_sprite.sprites.TakeBackLast();
        return -1;
    }
    Register(index);
    return index;
}

bool sprite_replace_alpha_direct(int32_t sprite, const char* file, int32_t frames, bool precise, bool preload,
                                 int32_t xorigin, int32_t yorigin) {
    if (sprite < 0 || sprite >= g_sprite.sprites.Count() || !resource_file_found(file)) return false;
    // The slot is filled only after the file was found, so a wrong file name does not create a
    // sprite.
    const bool loaded = load_alpha(fill_slot(sprite), file, frames, precise, preload, xorigin, yorigin);
    Register(sprite);
    return loaded;
}

int32_t sprite_duplicate_direct(int32_t sprite) {
    const CSprite* source = g_sprite.sprites.Get(sprite);
    if (source == nullptr) return -1;
    const int32_t index = Sprite_CreateEmpty();
    CSprite* copy = g_sprite.sprites.Get(index);
    copy->assign_from(*source);
    // Frames without bitmaps have their pixels on texture pages only. The copy then extracts
    // bitmaps and builds textures and page entries of its own.
    if (copy->bitmaps.empty() && copy->frame_count > 0) {
        // Entries are saved by value because the list is rebuilt below. A null entry is saved as a
        // default one so that positions still match frame numbers.
        std::vector<TexturePageEntry> saved;
        for (const TexturePageEntry* entry : copy->page_entries)
            saved.push_back(entry != nullptr ? *entry : TexturePageEntry{});
        if (copy->extract_bitmaps()) {
            // Entries the copy does not own are only dropped from its list, which makes room for
            // its own.
            if (!copy->owns_page_entries) copy->page_entries.clear();
            copy->create_textures();
            copy->create_page_entries();
            for (size_t i = 0; i < saved.size() && i < copy->page_entries.size(); ++i) {
                TexturePageEntry* entry = copy->page_entries[i];
                // Restores the scale at which the source was drawn: a saved target width of 64
                // over a source width of 32 gives 2, so a new 32 by 32 entry is drawn at 64 by 64.
                // The width ratio serves for the height too, and a zero source width counts as 1
                // to avoid dividing by zero.
                const int factor = saved[i].source_w != 0 ? saved[i].target_w / saved[i].source_w : 1;
                entry->target_w = int16_t(entry->target_w * factor);
                entry->target_h = int16_t(entry->target_h * factor);
                entry->bounding_w = entry->target_w;
                entry->bounding_h = entry->target_h;
            }
        }
    }
    Register(index);
    return index;
}

bool sprite_assign_direct(int32_t target, int32_t source) {
    const CSprite* from = g_sprite.sprites.Get(source);
    // The source is checked before the target slot is filled, so a missing source changes nothing.
    if (from == nullptr || target < 0 || target >= g_sprite.sprites.Count()) return false;
    CSprite* to = fill_slot(target);
    // Assigning a sprite to itself skips the copy but still succeeds.
    if (to != from) to->assign_from(*from);
    Register(target);
    return true;
}
