// Skeleton sprites: loading from sprite entries and files, the lists of their names, and drawing
// through the vertex batch.
#include "engine/skeleton/skeleton_sprite.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/frame_timer.h"
#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/script_value.h"
#include "engine/data/game_header.h"
#include "engine/graphics/draw_shapes.h"
#include "engine/graphics/png_decode.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/io/load_save.h"
#include "engine/skeleton/skeleton_sprite_wiring.h"
#include "engine/skeleton/skeleton_state.h"
#include "engine/sprite/sprite_draw.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

constexpr int kTriangleList = 4;
// skeleton_scramble and skeleton_unscramble must start from this same seed and step it alike, or
// the texts do not come back.
constexpr uint8_t kScrambleSeed = 0x3B;

// Wraps at eight bits: 59 gives 312, kept as 56, the key for the second byte.
uint8_t NextKey(uint8_t key) {
    return uint8_t(key * 5 + 17);
}

// Null means the caller has to work with a temporary state or none: no instance, no hook set, or a
// hook that finds no skeleton.
CSkeletonInstance* StateOf(CInstance* instance) {
    const auto state_of = g_skeleton.hooks.state_of;
    return instance != nullptr && state_of != nullptr ? state_of(instance) : nullptr;
}

// A texture from PNG bytes; -1 when they do not decode.
int32_t texture_from_png(const uint8_t* bytes, size_t length, int32_t* width, int32_t* height) {
    int w = -1, h = -1;
    const uint32_t* pixels = png_read_from_memory(bytes, length, &w, &h, false);
    int32_t id = -1;
    if (pixels != nullptr && w > 0 && h > 0)
        id = GR_Texture_CreateFromData(w, h, pixels, size_t(w) * size_t(h) * 4);
    png_read_cleanup();
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return id;
}

// A game file read from the save area, else the bundle; empty when neither has it.
bool read_game_file(const std::string& name, std::vector<uint8_t>& out) {
    size_t size = 0;
    void* bytes = nullptr;
    // A file in the save area hides the bundled one of the same name; if it then fails to load,
    // the bundle is not tried.
    if (SaveFile_Exists(name.c_str()))
        bytes = SaveFile_Load(name.c_str(), &size);
    else if (BundleFile_Exists(name.c_str()))
        bytes = BundleFile_Load(name.c_str(), &size);
    if (bytes == nullptr) return false;
    out.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    MemFree(bytes);
    return true;
}

void list_names(int32_t list, const std::vector<std::string>& names) {
    CDS_List* l = ds_list_get(list);
    if (l == nullptr) return;
    for (const std::string& name : names) {
        const ScriptValue v(name.c_str());
        l->add(&v);
    }
}

// The animation (or the first), the skin (or the default) and the setup pose of the slots.
void prepare_temporary(CSkeletonInstance& state, const char* animation, const char* skin) {
    state.animation_set(animation);
    state.skin_set(skin);
    // Comes after skin_set, so the slots look up their attachments in the chosen skin.
    if (state.pose() != nullptr) state.pose()->set_slots_to_setup_pose();
}

// colour carries red in its lowest byte, the result alpha in its highest and then red, green,
// blue: colour 0x0000FF at full alpha gives 0xFFFF0000 when slot and pose are white and opaque.
uint32_t device_colour(const SkeletonPose& pose, const SkeletonSlot& slot, int32_t colour, float alpha) {
    const uint32_t k = uint32_t(colour);
    // Cuts to the low eight bits without clamping, so the factors have to stay between 0 and 1.
    const auto byte = [](float v) { return uint32_t(int32_t(v)) & 0xFF; };
    const uint32_t a = byte(slot.a * pose.a * alpha * 255.0f);
    const uint32_t r = byte(slot.r * pose.r * float(k & 0xFF) / 255.0f * 255.0f);
    const uint32_t g = byte(slot.g * pose.g * float((k >> 8) & 0xFF) / 255.0f * 255.0f);
    const uint32_t b = byte(slot.b * pose.b * float((k >> 16) & 0xFF) / 255.0f * 255.0f);
    return a << 24 | r << 16 | g << 8 | b;
}

void draw_region(const SkeletonPose& pose, const SkeletonSlot& slot, uint32_t colour) {
    const SkeletonAttachment& a = *slot.attachment;
    float p[8];
    pose.region_world_vertices(slot, p);
    auto* v = static_cast<VertexTextured*>(
        batch_alloc_vertices(kTriangleList, GR_Texture_GetDevice(a.texture), kVertexKindTextured, 6));
    if (v == nullptr) return;
    // Two triangles, 1-2-3 and 3-0-1, sharing the diagonal between corners 1 and 3.
    static constexpr int kOrder[6] = {1, 2, 3, 3, 0, 1};
    const float z = transforms_depth();
    for (int i = 0; i < 6; ++i) {
        const int c = kOrder[i];
        v[i] = VertexTextured{p[c * 2], p[c * 2 + 1], z, colour, a.uvs[c * 2], a.uvs[c * 2 + 1]};
    }
}

void draw_mesh(const SkeletonPose& pose, const SkeletonSlot& slot, uint32_t colour) {
    const SkeletonAttachment& a = *slot.attachment;
    const int n = int(a.triangles.size());
    // A mesh goes out in one allocation, so one with more indices than the batch can hold is left
    // out whole.
    if (n > batch_max_vertices()) return;
    // Each vertex is transformed once here and then copied out per triangle index: a quad has 4
    // vertices to transform and 6 to write.
    auto* world =
        static_cast<float*>(MemAlloc(size_t(a.vertex_count) * 2 * sizeof(float), __FILE__, __LINE__, false));
    if (world == nullptr) return;
    pose.vertices_world(slot, a, world);
    auto* v = static_cast<VertexTextured*>(
        batch_alloc_vertices(kTriangleList, GR_Texture_GetDevice(a.texture), kVertexKindTextured, n));
    if (v != nullptr) {
        const float z = transforms_depth();
        for (int i = 0; i < n; ++i) {
            const size_t at = size_t(a.triangles[size_t(i)]) * 2;
            v[i] = VertexTextured{world[at], world[at + 1], z, colour, a.mesh_uvs[at], a.mesh_uvs[at + 1]};
        }
    }
    MemFree(world);
}

}  // namespace

// Works in place with a key that depends on position alone: a first byte of 65 becomes 65 + 59 =
// 124, and the second gets 56 added.
void skeleton_scramble(uint8_t* text, size_t length) {
    uint8_t key = kScrambleSeed;
    for (size_t i = 0; i < length; ++i, key = NextKey(key)) text[i] = uint8_t(text[i] + key);
}

// Subtraction modulo 256 undoes the addition exactly, also where a byte wrapped around. The text
// has to be passed from its first byte, where the key starts.
void skeleton_unscramble(uint8_t* text, size_t length) {
    uint8_t key = kScrambleSeed;
    for (size_t i = 0; i < length; ++i, key = NextKey(key)) text[i] = uint8_t(text[i] - key);
}

// Keeps the former instance, so scopes can nest and each gives back what it found.
CurrentSkeletonScope::CurrentSkeletonScope(CInstance* instance) : saved_(g_skeleton.current_instance) {
    g_skeleton.current_instance = instance;
}

CurrentSkeletonScope::~CurrentSkeletonScope() {
    g_skeleton.current_instance = saved_;
}

double skeleton_fps() {
    if (GameHeader().layer_mode) return Timer_GetFps();
    const auto room_speed = g_skeleton.hooks.room_speed;
    return room_speed != nullptr ? room_speed() : 30.0;
}

CSkeletonSprite::~CSkeletonSprite() {
    destroy();
}

// May be called repeatedly: textures_ is emptied after the ids are freed, so none is freed twice.
// error_ is left alone, which lets a failed load clean up and still report its reason.
void CSkeletonSprite::destroy() {
    data_.reset();
    atlas_.pages.clear();
    atlas_.regions.clear();
    for (int32_t id : textures_) GR_Texture_Free(id);
    textures_.clear();
}

bool CSkeletonSprite::load_texts(const char* json, size_t json_length, const char* atlas, size_t atlas_length,
                                 const std::vector<uint8_t>* page_image, int32_t page_width,
                                 int32_t page_height, const std::string& folder) {
    destroy();
    error_.clear();
    // The order matters: pages must be known before textures are made, texture sizes before the
    // coordinates, and the coordinates before the JSON is read against the atlas.
    if (!atlas_.parse(atlas, atlas_length, &error_)) return false;
    if (atlas_.pages.empty()) {
        error_ = "atlas has no page";
        return false;
    }
    if (page_image != nullptr) {
        int32_t w = 0, h = 0;
        const int32_t id = texture_from_png(page_image->data(), page_image->size(), &w, &h);
        // All pages share this one texture, so its id is stored once and destroy frees it once.
        if (id >= 0) textures_.push_back(id);
        for (AtlasPage& p : atlas_.pages) {
            p.texture = id;
            p.width = page_width > 0 ? page_width : w;
            p.height = page_height > 0 ? page_height : h;
        }
    } else {
        for (AtlasPage& p : atlas_.pages) {
            std::vector<uint8_t> bytes;
            // A page that cannot be read or decoded does not fail the load; the remaining pages
            // are still tried.
            if (!read_game_file(folder + p.name, bytes)) continue;
            int32_t w = 0, h = 0;
            p.texture = texture_from_png(bytes.data(), bytes.size(), &w, &h);
            if (p.texture < 0) continue;
            textures_.push_back(p.texture);
            p.width = w, p.height = h;
        }
    }
    for (AtlasPage& p : atlas_.pages) {
        if (p.texture < 0) continue;
        // The scale comes from the texture itself, because the page's width and height may be the
        // caller's figures.
        p.u_scale = GR_Texture_GetWidth(p.texture);
        p.v_scale = GR_Texture_GetHeight(p.texture);
    }
    atlas_.refresh_uvs();
    data_ = SkeletonData::read(json, json_length, atlas_, &error_);
    if (data_ == nullptr) {
        destroy();
        return false;
    }
    return true;
}

bool CSkeletonSprite::load_from_data(const uint8_t* json, uint32_t json_length, uint32_t atlas_length,
                                     uint32_t image_length, uint32_t page_width, uint32_t page_height) {
    // Copies: the game data stays as it was loaded.
    std::vector<uint8_t> json_text(json, json + json_length);
    // Three blocks lie back to back: with a json_length of 100 and an atlas_length of 40 the atlas
    // starts at 100 and the image at 140. Each text is unscrambled from its own start with a fresh
    // key; the image is used as it is.
    std::vector<uint8_t> atlas_text(json + json_length, json + json_length + atlas_length);
    skeleton_unscramble(json_text.data(), json_text.size());
    skeleton_unscramble(atlas_text.data(), atlas_text.size());
    const uint8_t* image = json + size_t(json_length) + atlas_length;
    const std::vector<uint8_t> page(image, image + image_length);
    // The mask drops the top bit so that the sizes cannot turn negative; 0 makes load_texts use
    // the image's own size.
    return load_texts(reinterpret_cast<const char*>(json_text.data()), json_text.size(),
                      reinterpret_cast<const char*>(atlas_text.data()), atlas_text.size(), &page,
                      int32_t(page_width & 0x7FFFFFFF), int32_t(page_height & 0x7FFFFFFF), "");
}

// Whatever extension path has is ignored: the .atlas and .json of the same name are both read from
// its folder. The former contents are gone even when the load fails.
bool CSkeletonSprite::load_from_file(const char* path) {
    destroy();
    const std::string p = path != nullptr ? path : "";
    const size_t separator = p.find_last_of("\\/");
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = p.find_last_of('.');
    // A dot counts only within the file name: "art.v2/hero" has its dot at 3 and start at 7, so
    // the name is "hero" whole.
    const size_t end = dot != std::string::npos && dot >= start ? dot : p.size();
    const std::string folder = p.substr(0, start), name = p.substr(start, end - start);
    std::vector<uint8_t> atlas, json;
    if (!read_game_file(folder + name + ".atlas", atlas)) {
        error_ = "cannot read " + folder + name + ".atlas";
        DebugConsole.Output("Error: %s\n", error_.c_str());
        return false;
    }
    // Parsed only to print the first region and page; a failure here is ignored, since load_texts
    // parses the text again and sets the error.
    SkeletonAtlas probe;
    std::string ignored;
    if (probe.parse(reinterpret_cast<const char*>(atlas.data()), atlas.size(), &ignored) &&
        !probe.regions.empty()) {
        const AtlasRegion& r = probe.regions[0];
        DebugConsole.Output("First region name: %s, x: %d, y: %d\n", r.name.c_str(), r.x, r.y);
        const AtlasPage& page = probe.pages[0];
        DebugConsole.Output("First page name: %s, size: %d, %d\n", page.name.c_str(), page.width,
                            page.height);
    }
    if (!read_game_file(folder + name + ".json", json)) {
        error_ = "cannot read " + folder + name + ".json";
        DebugConsole.Output("Error: %s\n", error_.c_str());
        return false;
    }
    if (!load_texts(reinterpret_cast<const char*>(json.data()), json.size(),
                    reinterpret_cast<const char*>(atlas.data()), atlas.size(), nullptr, 0, 0, folder)) {
        DebugConsole.Output("Error: %s\n", error_.c_str());
        return false;
    }
    if (data_->default_skin != nullptr)
        DebugConsole.Output("Default skin name: %s\n", data_->default_skin->name.c_str());
    return true;
}

void CSkeletonSprite::animation_list(int32_t list) const {
    if (data_ == nullptr) return;
    std::vector<std::string> names;
    for (const SkeletonAnimation& a : data_->animations) names.push_back(a.name);
    list_names(list, names);
}

void CSkeletonSprite::skin_list(int32_t list) const {
    if (data_ == nullptr) return;
    std::vector<std::string> names;
    for (const auto& s : data_->skins) names.push_back(s->name);
    list_names(list, names);
}

void CSkeletonSprite::slot_data(int32_t list) const {
    CDS_List* l = ds_list_get(list);
    if (data_ == nullptr || l == nullptr) return;
    for (const SlotData& slot : data_->slots) {
        const DsPair pairs[3] = {
            {"name", 0, slot.name.c_str()},
            {"bone", 0, data_->bones[size_t(slot.bone)].name.c_str()},
            {"attachment", 0, slot.attachment.empty() ? "(none)" : slot.attachment.c_str()},
        };
        const ScriptValue index(double(ds_map_from_pairs(pairs, 3)));
        l->add(&index);
    }
}

void CSkeletonSprite::draw_attachments(const SkeletonPose& pose, int32_t colour, float alpha) {
    // Slot order is draw order, so later slots are submitted after earlier ones. Bounding boxes
    // match neither branch and stay unseen.
    for (const SkeletonSlot& slot : pose.slots) {
        if (slot.attachment == nullptr) continue;
        const uint32_t c = device_colour(pose, slot, colour, alpha);
        if (slot.attachment->kind == AttachmentKind::Region)
            draw_region(pose, slot, c);
        else if (slot.attachment->kind == AttachmentKind::Mesh)
            draw_mesh(pose, slot, c);
    }
}

void CSkeletonSprite::draw_bounds(const SkeletonBounds& bounds) {
    const float l = bounds.min_x, t = bounds.min_y, r = bounds.max_x, b = bounds.max_y;
    draw_line_direct(l, t, l, b);
    draw_line_direct(l, b, r, b);
    draw_line_direct(r, b, r, t);
    draw_line_direct(r, t, l, t);
    for (int32_t i = 0; i < bounds.count(); ++i) {
        const std::vector<float>& p = bounds.polygon(i).points;
        const size_t n = p.size();
        for (size_t j = 0; j < n; j += 2) {
            // Wraps to the first point to close the outline: with 4 points n is 8, and j = 6 gives
            // k = 0.
            const size_t k = (j + 2) % n;
            draw_line_direct(p[j], p[j + 1], p[k], p[k + 1]);
        }
    }
}

void CSkeletonSprite::draw(const char* animation, const char* skin, int32_t frame, float x, float y,
                           float xscale, float yscale, float angle, int32_t colour, float alpha,
                           CInstance* instance) const {
    CSkeletonInstance* state = StateOf(instance);
    std::unique_ptr<CSkeletonInstance> temporary;
    // An instance with a skeleton state is posed directly, so the animation, skin and pose set
    // here stay with it after the draw; a temporary state ends with this call.
    if (state == nullptr) {
        temporary = std::make_unique<CSkeletonInstance>(*this);
        state = temporary.get();
    }
    if (!state->has_skeleton()) return;
    if (animation != nullptr) {
        // A name already in play is not set again; a null name goes to animation_set at every
        // draw.
        if (state->animation_get(0) != animation) state->animation_set(animation);
    } else {
        state->animation_set(nullptr);
    }
    if (skin != nullptr) {
        if (state->skin_get() != skin) state->skin_set(skin);
    } else {
        state->skin_set(nullptr);
    }
    state->apply_pose(frame, x, y, xscale, yscale, angle, nullptr);
    draw_attachments(*state->pose(), colour, alpha);
}

void CSkeletonSprite::draw_time(const char* animation, const char* skin, float time, float x, float y,
                                float xscale, float yscale, float angle, int32_t colour, float alpha) const {
    CSkeletonInstance state(*this);
    if (!state.has_skeleton()) return;
    // The animation has to be set first, since the duration and frame count below are those of
    // track 0.
    prepare_temporary(state, animation, skin);
    const float duration = state.animation_get_duration(state.animation_get(0).c_str());
    const int32_t frames = state.get_track_frame_count(0);
    // Rounds to the nearest frame: time 0.51 of a duration of 2 with 60 frames gives 15.3 + 0.5,
    // so frame 15. An animation without length shows frame 0.
    const double f = duration > 0 ? double(time) / duration * frames + 0.5 : 0.0;
    // Converting an out-of-range double to int32_t is undefined, so such values become 0; NaN
    // fails both comparisons and does too.
    const int32_t frame = f > -2147483648.0 && f < 2147483647.0 ? int32_t(f) : 0;
    state.apply_pose(frame, x, y, xscale, yscale, angle, nullptr);
    draw_attachments(*state.pose(), colour, alpha);
}

void CSkeletonSprite::draw_instance(const CSkeletonInstance& source, const char* animation, const char* skin,
                                    int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                    int32_t colour, float alpha) const {
    // Works on a copy, so source keeps its own animation, skin and pose.
    std::unique_ptr<CSkeletonInstance> state = CSkeletonInstance::copy_pose(source);
    if (!state->has_skeleton() || source.pose() == nullptr) return;
    prepare_temporary(*state, animation, skin);
    state->apply_pose(frame, x, y, xscale, yscale, angle, nullptr);
    // Comes after the posing, so what source shows in each slot replaces what the setup pose and
    // animation chose; a null name stands for an empty slot.
    for (const SkeletonSlot& slot : source.pose()->slots)
        state->attachment_set(slot.data->name.c_str(),
                              slot.attachment != nullptr ? slot.attachment->name.c_str() : nullptr, true);
    draw_attachments(*state->pose(), colour, alpha);
}

void CSkeletonSprite::draw_collision(const char* animation, int32_t frame, float x, float y, float xscale,
                                     float yscale, float angle, int32_t) const {
    CSkeletonInstance state(*this);
    if (!state.has_skeleton()) return;
    state.animation_set(animation);
    state.apply_pose(frame, x, y, xscale, yscale, angle, nullptr);
    draw_bounds(state.bounds());
}

void CSkeletonSprite::draw_frame(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                 int32_t colour, float alpha) const {
    // An instance set by a CurrentSkeletonScope goes before the one the sprite code is drawing.
    CInstance* instance =
        g_skeleton.current_instance != nullptr ? g_skeleton.current_instance : sprite_drawing_instance();
    CSkeletonInstance* state = StateOf(instance);
    if (state == nullptr) {
        // A null instance makes draw build a temporary state, and the null names ask for the first
        // animation and the default skin.
        draw(nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
        return;
    }
    if (!state->has_skeleton()) return;
    CInstance* const saved = g_skeleton.current_instance;
    // Code reached from the posing and drawing finds this instance as the current one. A return
    // added before the last line would have to restore saved.
    g_skeleton.current_instance = instance;
    state->apply_pose(frame, x, y, xscale, yscale, angle, instance);
    draw_attachments(*state->pose(), colour, alpha);
    if (state->draw_collision) draw_bounds(state->bounds());
    g_skeleton.current_instance = saved;
}

void skeleton_sprite_hooks_install() {
    SpriteSkeletonHooks& hooks = sprite_skeleton_hooks();
    hooks.load_data = [](const uint8_t* json, uint32_t json_length, uint32_t atlas_length,
                         uint32_t image_length, uint32_t page_width, uint32_t page_height,
                         std::string* error) {
        // Held by its owner from the start; the error text is copied out before a failed skeleton
        // is dropped, so error must not be null.
        SkeletonSpriteOwner skeleton(new CSkeletonSprite);
        if (skeleton->load_from_data(json, json_length, atlas_length, image_length, page_width, page_height))
            return skeleton;
        *error = skeleton->error();
        return SkeletonSpriteOwner();
    };
    // No error goes back from here; load_from_file has already printed it to the debug console.
    hooks.load_file = [](const char* path) {
        SkeletonSpriteOwner skeleton(new CSkeletonSprite);
        return skeleton->load_from_file(path) ? std::move(skeleton) : SkeletonSpriteOwner();
    };
    hooks.release = [](CSkeletonSprite* skeleton) { delete skeleton; };
    hooks.draw_frame = [](const CSkeletonSprite& skeleton, int32_t frame, float x, float y, float xscale,
                          float yscale, float angle, int32_t colour, float alpha) {
        skeleton.draw_frame(frame, x, y, xscale, yscale, angle, colour, alpha);
    };
}
