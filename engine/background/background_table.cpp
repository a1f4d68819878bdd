/*
 * Keeps the backgrounds in g_background.backgrounds and offers the operations that load, add,
 * replace, copy and delete them by index. Entries from the game data come in through
 * Background_LoadChunk, after which Background_InitTextures walks the table to make their textures
 * and page entries. Local files are loaded during the call. Web images take two steps: the slot is
 * made ready and the download requested, and fill_from_web later finds the background again by its
 * index.
 */
#include "engine/background/background_table.h"

#include <string>

#include "engine/background/background_state.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/resource_table.h"
#include "engine/graphics/resource_files.h"

namespace {

// An empty slot in range receives a fresh background, named as an appended one when it has no name.
CBackground* fill_slot(int32_t index) {
    // Callers check the range first. A background already there is returned with its old contents,
    // for the caller to overwrite. An unnamed slot 7 gets the name __newbackground7.
    if (CBackground* background = g_background.backgrounds.Get(index)) return background;
    const std::string* name = g_background.backgrounds.Name(index);
    std::string text = name != nullptr ? *name : "__newbackground" + std::to_string(index);
    g_background.backgrounds.Set(index, std::make_unique<CBackground>(), std::move(text));
    return g_background.backgrounds.Get(index);
}

// Appends a background loaded from the file; -1 (nothing appended) when it is not found or fails.
int32_t add_from_file(const char* file, bool transparent, bool smooth, bool preload, bool keep_alpha) {
    // Tested before anything is appended, so a missing file does not touch the table.
    if (!resource_file_found(file)) return -1;
    const int32_t index = Background_CreateEmpty();
    if (!g_background.backgrounds.Get(index)->load_from_file(file, transparent, smooth, preload,
                                                             keep_alpha)) {
        // Works because the new background is still the last one; nothing else may be appended
        // between Background_CreateEmpty and this line.
        g_background.backgrounds.TakeBackLast();
        return -1;
    }
    return index;
}

// A downloaded image goes into the background; its name stays.
WebImageFill fill_from_web(const WebImageRequest& w, const uint8_t* data, size_t size) {
    // Looked up afresh, since the slot may have been emptied while the download ran. The request
    // carries an index and no pointer for this reason.
    CBackground* background = g_background.backgrounds.Get(w.index);
    if (background == nullptr) return WebImageFill::NoSlot;
    // Alpha is kept exactly when transparent is off, the same rule the local file path follows.
    return background->decode_data(data, size, w.transparent, w.smooth, w.preload, !w.transparent)
               ? WebImageFill::Decoded
               : WebImageFill::Failed;
}

// Starts the download that fills the background later.
void request_from_web(int32_t index, const char* url, bool transparent, bool smooth, bool preload) {
    resource_request_web_image(url, {index, 1, false, transparent, smooth, preload, 0, 0}, fill_from_web);
}
}  // namespace

void Background_Reset() {
    g_background.backgrounds.Clear();
}

bool Background_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_background.backgrounds, reader, CBackground::Load);
}

void Background_InitTextures() {
    for (int32_t i = 0; i < g_background.backgrounds.Count(); ++i) {
        CBackground* background = g_background.backgrounds.Get(i);
        // Slots can be empty, for instance after a deletion, and are passed over.
        if (background == nullptr) continue;
        background->create_texture();
        background->create_page_entry();
    }
}

// Only the textures go; the backgrounds keep their slots and names, unlike after
// Background_FreeAll.
void Background_FreeTextures() {
    for (int32_t i = 0; i < g_background.backgrounds.Count(); ++i)
        if (CBackground* background = g_background.backgrounds.Get(i)) background->free_texture();
}

void Background_FreeAll() {
    g_background.backgrounds.Clear();
}

void Background_Finish() {
    Background_FreeAll();
}

// Supplies the Background_ lookups over this table that the header declares, such as
// Background_Get.
RESOURCE_TABLE_LOOKUPS(Background, CBackground, g_background.backgrounds)

bool background_delete_direct(int32_t background) {
    return g_background.backgrounds.Delete(background);
}

int32_t Background_CreateEmpty() {
    // The pattern takes the new index, so slot 12 becomes __newbackground12, matching the names
    // fill_slot makes.
    return g_background.backgrounds.Append(std::make_unique<CBackground>(), "__newbackground%d");
}

int32_t background_add_direct(const char* file, bool transparent, bool smooth, bool preload) {
    if (file == nullptr) return -1;
    if (resource_name_is_web_address(file)) {
        const int32_t index = Background_CreateEmpty();
        request_from_web(index, file, transparent, smooth, preload);
        return index;
    }
    return add_from_file(file, transparent, smooth, preload, !transparent);
}

bool background_replace_direct(int32_t background, const char* file, bool transparent, bool smooth,
                               bool preload) {
    // Only the range is tested, so an empty slot may be the target.
    if (background < 0 || background >= g_background.backgrounds.Count() || file == nullptr) return false;
    if (resource_name_is_web_address(file)) {
        // The slot must hold a background before the request, or fill_from_web would answer NoSlot
        // when the image arrives.
        fill_slot(background);
        request_from_web(background, file, transparent, smooth, preload);
        // True is kept for an image loaded during this call; here the download has only been
        // requested.
        return false;
    }
    // Tested before fill_slot, so a missing file leaves an empty slot empty and an existing image
    // as it was.
    if (!resource_file_found(file)) return false;
    return fill_slot(background)->load_from_file(file, transparent, smooth, preload, !transparent);
}

int32_t background_add_alpha_direct(const char* file, bool preload) {
    // Here transparent and keep_alpha are both on, where background_add_direct always passes them
    // as opposites. Web addresses get no special treatment.
    return add_from_file(file, true, false, preload, true);
}

bool background_replace_alpha_direct(int32_t background, const char* file, bool preload) {
    if (background < 0 || background >= g_background.backgrounds.Count() || !resource_file_found(file))
        return false;
    return fill_slot(background)->load_from_file(file, true, false, preload, true);
}

int32_t background_duplicate_direct(int32_t background) {
    // Fetched before the append and used after it, which relies on the table holding backgrounds
    // by pointer, so that growing does not move them.
    const CBackground* source = g_background.backgrounds.Get(background);
    if (source == nullptr) return -1;
    const int32_t index = Background_CreateEmpty();
    CBackground* copy = g_background.backgrounds.Get(index);
    copy->assign_from(*source);
    // The outcome is ignored: the index is returned even if no bitmap could be extracted.
    copy->extract_bitmap();
    return index;
}

bool background_assign_direct(int32_t target, int32_t source) {
    const CBackground* from = g_background.backgrounds.Get(source);
    // A missing source is refused before fill_slot runs, so a failed call never fills an empty
    // target.
    if (from == nullptr || target < 0 || target >= g_background.backgrounds.Count()) return false;
    fill_slot(target)->assign_from(*from);
    return true;
}
