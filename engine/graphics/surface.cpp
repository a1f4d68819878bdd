/*
 * Manages off-screen surfaces, each a table record that ties an id to a texture and its size, and
 * the stack of states that lets drawing go to a surface and back. Pushing slot 0 saves the view,
 * the culling flag and the surface ids of all slots, then redirects drawing; popping restores
 * them. The saved states here run beside the render-target stack, and both must move together.
 * Freeing or resizing a surface that is still a target pops first. The application surface's id
 * and size are kept apart from the table and are updated whenever it is created or resized.
 */
#include "engine/graphics/surface.h"

#include <cstring>

#include "engine/base/hash.h"
#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/gui_drawing.h"
#include "engine/graphics/image_limits.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"

namespace {
constexpr const char* kSurfaceSource = "Files/Graphics_API/Win32/Graphics_FunctionsM";

Hash<SurfaceRecord>& Table() {
    // Never destroyed: the table's destructor would drop the records of surfaces still held at exit.
    static auto* table = new Hash<SurfaceRecord>(128);
    return *table;
}

// A negative id asks for a new surface; otherwise the record must exist and is given a new
// texture. Its old texture index is simply overwritten, so the caller releases that texture first,
// as surface_resize_direct does.
int CreateSurface(int width, int height, int id, bool depth, int format_kind) {
    SurfaceRecord* r = nullptr;
    const bool fresh = id < 0;
    if (fresh) {
        while (Table().find(g_graphics.surfaces.next_id) != nullptr) ++g_graphics.surfaces.next_id;
        // Ids already in the table have been stepped over, so a new surface cannot replace an
        // existing one.
        id = g_graphics.surfaces.next_id++;
        r = new SurfaceRecord{id, -1, 0, 0};
        Table().insert(id, r);
    } else {
        r = Table().find(id);
        if (r == nullptr) return -1;
    }
    const int texture = GR_Texture_Create(width, height, true, depth, format_kind);
    // On failure a new id is taken out of the table again, while an existing record stays with
    // texture -1: the id still exists but cannot be drawn to.
    if (GR_Texture_GetDevice(texture) == nullptr) {
        // The device refused the size: no surface stands for nothing.
        GR_Texture_Free(texture);
        if (GR_Texture_IsValid(texture)) GR_Texture_GetRecord(texture)->in_use = false;
        DebugConsole.Output("surface_create: cannot create a %d x %d surface\n", width, height);
        if (fresh)
            Table().remove(id, kHashDeleteValue);
        else
            r->texture = -1;
        return -1;
    }
    r->texture = texture;
    r->width = width;
    r->height = height;
    // The size queries answer from these fields for the application surface, so they have to
    // follow each successful creation.
    if (id == g_graphics.surfaces.application_surface) {
        g_graphics.surfaces.application_surface_w = width;
        g_graphics.surfaces.application_surface_h = height;
    }
    return id;
}
}  // namespace

int surface_create_direct(int width, int height, int id) {
    return CreateSurface(width, height, id, false, 0);
}

int surface_create_special_direct(int width, int height, int id, int format_kind) {
    return CreateSurface(width, height, id, true, format_kind);
}

SurfaceRecord* surface_find(int id) {
    return Table().find(id);
}

// Returns a copy of the ids, so the caller may free surfaces while walking through it.
std::vector<int> surface_ids() {
    std::vector<int> ids;
    for (Hash<SurfaceRecord>::Iterator it(Table()); !it.Done(); it.Next()) ids.push_back(it.Key());
    return ids;
}

bool surface_exists_direct(int id) {
    return surface_find(id) != nullptr;
}

// The application surface is answered without a table look-up; after a failed resize it therefore
// reports 1, not the 0 in its record.
int surface_get_width_direct(int id) {
    if (id == g_graphics.surfaces.application_surface) return g_graphics.surfaces.application_surface_w;
    const SurfaceRecord* r = surface_find(id);
    return r != nullptr ? r->width : -1;
}

int surface_get_height_direct(int id) {
    if (id == g_graphics.surfaces.application_surface) return g_graphics.surfaces.application_surface_h;
    const SurfaceRecord* r = surface_find(id);
    return r != nullptr ? r->height : -1;
}

int surface_get_texture_direct(int id) {
    const SurfaceRecord* r = surface_find(id);
    return r != nullptr ? r->texture : -1;
}

// Frees the texture but keeps the record, whose texture index is now stale: the caller must
// overwrite it or remove the record.
SurfaceRecord* surface_release_texture(int id) {
    SurfaceRecord* r = surface_find(id);
    if (r == nullptr) return nullptr;
    for (int slot : g_graphics.surfaces.slot_surface)
        if (slot == id) {
            // The pop rewrites the slot array being walked, so the loop has to stop here. One
            // state is popped at most.
            surface_target_pop();
            break;
        }
    GR_Texture_Free(r->texture);
    return r;
}

// The application surface is left alone unless force is set. Removing the entry also deletes the
// record, so pointers from surface_find are dead afterwards.
void surface_free_direct(int id, bool force) {
    if (id == g_graphics.surfaces.application_surface && !force) return;
    GraphicsFlush();
    if (surface_release_texture(id) == nullptr) return;
    Table().remove(id, kHashDeleteValue);
}

// The id survives the resize, as the same record is filled again. If creation fails, the record
// remains with size 0 and no texture, and false is returned.
bool surface_resize_direct(int id, int width, int height) {
    GraphicsFlush();
    SurfaceRecord* r = surface_release_texture(id);
    if (r == nullptr) return false;
    r->texture = -1;
    r->width = r->height = 0;
    if (id == g_graphics.surfaces.application_surface)
        g_graphics.surfaces.application_surface_w = g_graphics.surfaces.application_surface_h = 1;
    return surface_create_direct(width, height, id) >= 0;
}

void surface_release_all() {
    // The records are deleted after the loop, not in it, so that the iterator walks an unchanged
    // table.
    for (Hash<SurfaceRecord>::Iterator it(Table()); !it.Done(); it.Next()) surface_release_texture(it.Key());
    Table().clear(kHashDeleteValue);
    g_graphics.surfaces.application_surface = kApplicationSurfaceNone;
}

// Drops the records without releasing textures or popping targets, unlike surface_release_all.
void surface_table_delete_records() {
    Table().clear(kHashDeleteValue);
    g_graphics.surfaces.application_surface = kApplicationSurfaceNone;
}

int surface_saved_state_depth() {
    return g_graphics.surfaces.saved_count;
}

int surface_target_slot(int slot) {
    return slot >= 0 && slot < 4 ? g_graphics.surfaces.slot_surface[slot] : -1;
}

namespace {

// Saves the state a pop restores, then makes the texture (null: the back buffer) the target of
// slot 0, standing for the surface.
bool push_slot_zero(DeviceTexture* texture, int id, const SurfaceRecord& r) {
    // Comes first so that a full stack returns before anything has been saved or changed.
    if (!render_target_stack_push()) {
        ReportError(
            "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().",
            false);
        return false;
    }
    const DisplayDevice& d = g_graphics.display_device;
    // Room in the array is a precondition: both callers compare saved_count with
    // kSurfaceSavedStates beforehand.
    SavedSurfaceState& s = g_graphics.surfaces.saved[g_graphics.surfaces.saved_count++];
    s = SavedSurfaceState{d.viewport,
                          d.view_x,
                          d.view_y,
                          d.view_w,
                          d.view_h,
                          d.view_angle,
                          g_graphics.transforms.three_d.culling_off,
                          {}};
    // Must happen before slot 0 gets its new id, or the pop would restore the surface being left.
    std::memcpy(s.slots, g_graphics.surfaces.slot_surface, sizeof s.slots);
    if (!render_target_bind(0, texture)) return false;
    // Drawing now covers the whole surface, from its top-left corner and unrotated.
    set_viewport(0, 0, r.width, r.height);
    set_view_area(0, 0, float(r.width), float(r.height), 0);
    g_graphics.surfaces.slot_surface[0] = id;
    mark_view_bounds_dirty();
    return true;
}

}  // namespace

// Slots 1 to 3 save no state of their own. They return to their earlier ids with the next pop of
// slot 0: push 5 to slot 0, set slot 1 to 7, and one pop undoes both.
bool surface_target_push(int slot, int id) {
    if (slot < 0 || slot > 3 || !display_device_exists()) return false;
    GraphicsFlush();
    const SurfaceRecord* r = surface_find(id);
    DeviceTexture* texture = r != nullptr ? GR_Texture_GetDevice(r->texture) : nullptr;
    if (texture == nullptr || g_graphics.surfaces.saved_count >= kSurfaceSavedStates) return false;
    if (slot > 0) {
        g_graphics.surfaces.slot_surface[slot] = id;
        return render_target_bind(slot, texture);
    }
    return push_slot_zero(texture, id, *r);
}

// Drawing goes to the back buffer while slot 0 reports the surface's id and the view takes the
// surface's size. The surface needs a record but no texture.
bool surface_target_push_back_buffer(int id) {
    if (!display_device_exists()) return false;
    GraphicsFlush();
    const SurfaceRecord* r = surface_find(id);
    if (r == nullptr || g_graphics.surfaces.saved_count >= kSurfaceSavedStates) return false;
    return push_slot_zero(nullptr, id, *r);
}

bool surface_copy_from_back_buffer(int id) {
    if (!display_device_exists()) return false;
    GraphicsFlush();
    const SurfaceRecord* r = surface_find(id);
    DeviceTexture* texture = r != nullptr ? GR_Texture_GetDevice(r->texture) : nullptr;
    // Name 0 is never a texture object in OpenGL, so there would be nothing to copy into.
    if (texture == nullptr || texture->gpu.gl_name == 0) return false;
    return g_gpu_device.CopyBackBufferToTexture(texture->gpu, r->width, r->height);
}

bool surface_target_pop() {
    if (!display_device_exists()) return false;
    GraphicsFlush();
    // The render-target stack is popped first; if that fails, the saved states stay as they are.
    if (!render_target_stack_pop()) return false;
    // A target was popped with no saved state to match it: slot 0 is marked empty and the view is
    // not changed.
    if (g_graphics.surfaces.saved_count == 0) {
        g_graphics.surfaces.slot_surface[0] = -1;
        return false;
    }
    const SavedSurfaceState& s = g_graphics.surfaces.saved[--g_graphics.surfaces.saved_count];
    std::memcpy(g_graphics.surfaces.slot_surface, s.slots, sizeof s.slots);
    g_graphics.transforms.three_d.culling_off = s.culling_off;
    // While the GUI is being drawn its projection is set up anew, in place of the saved view.
    if (g_graphics.gui.drawing) {
        set_gui_projection();
    } else {
        set_viewport(s.viewport.x, s.viewport.y, s.viewport.w, s.viewport.h);
        set_view_area(s.view_x, s.view_y, s.view_w, s.view_h, s.view_angle);
    }
    mark_view_bounds_dirty();
    return true;
}

// Returns a new bitmap of exactly w × h that the caller owns, even if the area lies partly or
// wholly outside the texture. Null means a bad size, no texture or a failed read.
CBitmap32* surface_copy_to_bitmap(int id, int x, int y, int w, int h) {
    if (!display_device_exists() || w < 1 || h < 1) return nullptr;
    const SurfaceRecord* r = surface_find(id);
    DeviceTexture* texture = r != nullptr ? GR_Texture_GetDevice(r->texture) : nullptr;
    if (texture == nullptr) return nullptr;
    // Pending drawing has to reach the surface before its pixels are read.
    GraphicsFlush();
    uint32_t* pixels = nullptr;
    if (x >= 0 && y >= 0 && x + w <= texture->width && y + h <= texture->height) {
        pixels = device_texture_read_pixels(texture, x, y, w, h);
    } else {
        DebugConsole.Output(
            "Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x, y, w, h);
        // An area reaching outside is not limited by the texture's size, so w and h are checked
        // before the allocation.
        if (!image_limits::size_acceptable(w, h)) return nullptr;
        pixels = static_cast<uint32_t*>(MemAlloc(size_t(w) * size_t(h) * 4, kSurfaceSource, __LINE__, true));
        if (pixels == nullptr) return nullptr;
        // Clips the area to the texture. With x = -2, w = 10 and a texture 6 wide, cx is 0 and cw
        // is 6; the texels land in columns 2 to 7 of the result, as cx - x is 2.
        const int cx = x < 0 ? 0 : x, cy = y < 0 ? 0 : y;
        const int cw = (x + w < texture->width ? x + w : texture->width) - cx;
        const int ch = (y + h < texture->height ? y + h : texture->height) - cy;
        // An area wholly outside gives a width or height of 0 or less, and nothing is copied.
        if (cw > 0 && ch > 0) {
            uint32_t* part = device_texture_read_pixels(texture, cx, cy, cw, ch);
            if (part != nullptr)
                for (int row = 0; row < ch; ++row)
                    std::memcpy(pixels + size_t(cy - y + row) * size_t(w) + size_t(cx - x),
                                part + size_t(row) * cw, size_t(cw) * 4);
            MemFree(part);
        }
    }
    if (pixels == nullptr) return nullptr;
    auto* bitmap = new CBitmap32(w, h, 0);
    // The bitmap has its own storage, so the temporary pixels are freed in either case. One that
    // is not valid is still returned, without pixels copied in.
    if (bitmap->is_valid()) std::memcpy(bitmap->get_pixels().second, pixels, size_t(w) * size_t(h) * 4);
    MemFree(pixels);
    return bitmap;
}
