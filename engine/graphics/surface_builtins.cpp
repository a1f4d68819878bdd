// Surface and screen built-ins over the surface table, render targets, pixel read-back and the
// PNG writer.
#include "engine/graphics/surface_builtins.h"

#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/graphics/application_surface.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/png_file.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_handle.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/window_views.h"
#include "platform/window/game_window.h"

namespace {

// Colour passed on by the built-ins that take no colour argument of their own; those built-ins
// take their alpha from the current draw alpha.
constexpr uint32_t kWhite = 0xFFFFFF;
// Inclusive limit for either side in surface_resize: 8192 passes, 8193 is refused.
constexpr int kMaxSurfaceSide = 8192;

// Shared by existing_surface and Copy. draw_surface_part_ext_direct carries its own copy of this
// text, so change both together.
void report_missing_surface() {
    ShowRuntimeError("Trying to use non-existing surface.", false);
}

// The surface id of an argument; the application surface's names it.
int surface_arg(ScriptValue* args, int i) {
    // surface_resize, surface_free, surface_exists and the two size queries read their id with
    // plain arg_int32 and skip this translation.
    return surface_from_code(arg_int32(args, i));
}

// The surface of the first argument, reported when missing.
bool existing_surface(ScriptValue* args, int* id) {
    *id = surface_arg(args, 0);
    // The id is written even when false is returned, so callers must test the result before using
    // it.
    if (surface_exists_direct(*id)) return true;
    report_missing_surface();
    return false;
}

// Goes from surface id to texture index to device texture on each call. Don't keep the pointer
// across a resize or re-creation, because the same id can then stand for another texture.
DeviceTexture* surface_device(int id) {
    return GR_Texture_GetDevice(surface_get_texture_direct(id));
}

// Writes a read-back block under the name in red-green-blue-alpha order and frees it.
void write_block(uint32_t* block, const char* name, int width, int height, bool opaque) {
    // A failed read arrives as null, and then no file is written and no error is raised.
    if (block == nullptr) return;
    swap_red_blue(block, width, height);
    // Only screen saves ask for this. Without it, whatever alpha the frame holds would end up as
    // transparency in the PNG; surface saves keep their alpha on purpose of the flag being false.
    if (opaque) pixels_set_opaque(block, width, height);
    write_png_file(name, reinterpret_cast<const uint8_t*>(block), width, height);
    // Ownership of the block passes to this function, so callers must not touch it after the call.
    MemFree(block);
}

// A missing surface is skipped silently here, unlike in the drawing and copying built-ins. The
// check also covers surface_save, which asks for the width and height before it knows that the
// surface exists.
void save_surface_rect(int id, const char* name, int x, int y, int width, int height) {
    if (!surface_exists_direct(id)) return;
    uint32_t* block = device_texture_read_pixels(surface_device(id), x, y, width, height);
    write_block(block, name, width, height, false);
}

void save_screen_rect(const char* name, int x, int y, int width, int height) {
    // Width and height go in by address, so the read can change them. write_block must therefore
    // come after it and use the updated values, or the image size would not match the block.
    uint32_t* block =
        screen_read_pixels(g_game_window.client_w, g_game_window.client_h, x, y, &width, &height);
    write_block(block, name, width, height, true);
}

// The colour with alpha of one surface pixel, red in the lowest byte; 0 when nothing is read.
double SurfacePixel(int id, int x, int y) {
    // Does not test the id itself; both callers run existing_surface first.
    uint32_t* block = device_texture_read_pixels(surface_device(id), x, y, 1, 1);
    if (block == nullptr) return 0;
    swap_red_blue(block, 1, 1);
    // The pixel is copied out before the block is freed.
    const uint32_t pixel = block[0];
    MemFree(block);
    // A double holds any 32-bit value exactly. Opaque pure red is 0xFF0000FF after the swap and
    // comes back as 4278190335.
    return double(pixel);
}

// The room point is mapped through the view being drawn.
double frame_pixel(ScriptValue* args) {
    int wx = 0, wy = 0;
    // The casts drop the fraction towards zero before the mapping, so 10.9 becomes 10 and -0.5
    // becomes 0.
    room_to_window_in_view(g_graphics.window_views.current, int(arg_float(args, 0)), int(arg_float(args, 1)),
                           &wx, &wy);
    return double(draw_getpixel_ext_direct(wx, wy));
}

// Common worker of surface_copy and surface_copy_part. Both surfaces are checked before anything
// is pushed, so the early return leaves the target and state stacks balanced.
void Copy(int destination, int x, int y, int source, int xs, int ys, int ws, int hs) {
    if (!surface_exists_direct(destination) || !surface_exists_direct(source)) {
        report_missing_surface();
        return;
    }
    // The destination is bound as target 0 and the render state saved before the copy. The two are
    // undone in reverse order, so the state is restored while the destination is still bound, and
    // the script's own target comes back last.
    surface_target_push(0, destination);
    RenderStateCache::push_state();
    surface_copy_region(surface_device(destination), x, y, surface_device(source), xs, ys, ws, hs);
    RenderStateCache::pop_state();
    surface_target_pop();
}

}  // namespace

bool surface_set_target_direct(int id) {
    return surface_target_push(0, id);
}

// Lifetime and state.

BUILTIN_ROUTINE(surface_create) {
    const int w = arg_int32(args, 0), h = arg_int32(args, 1);
    // The id -1 asks for a new surface. A failed creation also gives -1, which is both logged and
    // returned to the script.
    const int id = surface_create_direct(w, h, -1);
    debug_add_event_tag(4, "Create %ix%i surface (id %i)", w, h, id);
    result_set_real(result, id);
}

BUILTIN_ROUTINE(surface_create_special) {
    const int w = arg_int32(args, 0), h = arg_int32(args, 1);
    // The third argument is handed on as the format kind without a check here.
    const int id = surface_create_special_direct(w, h, -1, arg_int32(args, 2));
    debug_add_event_tag(4, "Create %ix%i surface (id %i)", w, h, id);
    result_set_real(result, id);
}

BUILTIN_ROUTINE(surface_create_ext) {
    // Registered with three arguments but reads none of them: each call reports the error and
    // returns -1.
    ShowRuntimeError("surface_create_ext() not supported", false);
    result_set_real(result, -1);
}

BUILTIN_ROUTINE(surface_resize) {
    const int id = arg_int32(args, 0), w = arg_int32(args, 1), h = arg_int32(args, 2);
    // Tested before the application surface is singled out, so the limits hold for its deferred
    // resize too.
    if (w < 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) {
        ShowRuntimeError("Invalid surface dimensions", false);
        return;
    }
    if (id == g_graphics.surfaces.application_surface) {
        // Applied by the next drawing pass.
        application_surface_request_resize(w, h);
        // The 1 means that the request was accepted, not that the surface already has the new
        // size. No debug tag is written on this path.
        result_set_real(result, 1);
        return;
    }
    if (!surface_exists_direct(id)) {
        ShowRuntimeError("Surface does not exist", false);
        return;
    }
    // A failed resize leaves without setting a result or logging a tag.
    if (!surface_resize_direct(id, w, h)) return;
    debug_add_event_tag(4, "Resize surface to %ix%i (id %i)", w, h, id);
    result_set_real(result, 1);
}

BUILTIN_ROUTINE(surface_free) {
    const int id = arg_int32(args, 0);
    // Unforced, so a script cannot free the application surface this way. The tag below is logged
    // whether or not anything was freed.
    surface_free_direct(id, false);
    debug_add_event_tag(4, "Free surface (id %i)", id);
}

BUILTIN_ROUTINE(surface_exists) {
    result_set_real(result, surface_exists_direct(arg_int32(args, 0)) ? 1 : 0);
}

BUILTIN_ROUTINE(surface_get_width) {
    result_set_real(result, surface_get_width_direct(arg_int32(args, 0)));
}

BUILTIN_ROUTINE(surface_get_height) {
    result_set_real(result, surface_get_height_direct(arg_int32(args, 0)));
}

BUILTIN_ROUTINE(surface_get_texture) {
    // Stored as a texture handle, not as a plain number; the texture built-ins read it back
    // through arg_texture_handle.
    value_set_texture_handle(&result, surface_get_texture_direct(surface_arg(args, 0)));
}

BUILTIN_ROUTINE(surface_set_target) {
    // This is a push, so each successful call needs a matching surface_reset_target. The result is
    // 0 when the push fails.
    result_set_real(result, surface_target_push(0, surface_arg(args, 0)) ? 1 : 0);
}

BUILTIN_ROUTINE(surface_set_target_ext) {
    // The slot comes first here, which moves the surface to argument 1.
    result_set_real(result, surface_target_push(arg_int32(args, 0), surface_arg(args, 1)) ? 1 : 0);
}

BUILTIN_ROUTINE(surface_reset_target) {
    // Undoes the latest push, whichever built-in made it, and gives 0 when the pop fails.
    result_set_real(result, surface_target_pop() ? 1 : 0);
}

// Drawing surfaces.

BUILTIN_ROUTINE(draw_surface) {
    int id;
    // existing_surface does the reporting, because draw_surface_direct merely returns false for a
    // missing id.
    if (existing_surface(args, &id)) draw_surface_direct(id, arg_float(args, 1), arg_float(args, 2));
}

BUILTIN_ROUTINE(draw_surface_ext) {
    int id;
    if (existing_surface(args, &id))
        draw_surface_ext_direct(id, arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                                arg_float(args, 4), arg_float(args, 5), uint32_t(arg_int32(args, 6)),
                                arg_float(args, 7));
}

BUILTIN_ROUTINE(draw_surface_stretched) {
    int id;
    // The worker draws nothing, without an error, when the requested width or height is zero or
    // negative.
    if (existing_surface(args, &id))
        draw_surface_stretched_ext_direct(id, arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                                          arg_float(args, 4), kWhite, draw_get_alpha_direct());
}

BUILTIN_ROUTINE(draw_surface_stretched_ext) {
    int id;
    if (existing_surface(args, &id))
        draw_surface_stretched_ext_direct(id, arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                                          arg_float(args, 4), uint32_t(arg_int32(args, 5)),
                                          arg_float(args, 6));
}

// The part worker judges the surface itself and reports a missing one (once).
BUILTIN_ROUTINE(draw_surface_part) {
    // Calling existing_surface here as well would report a missing surface twice. Both scales are
    // 1, so the part keeps its own size.
    draw_surface_part_ext_direct(surface_arg(args, 0), arg_float(args, 1), arg_float(args, 2),
                                 arg_float(args, 3), arg_float(args, 4), arg_float(args, 5),
                                 arg_float(args, 6), 1, 1, kWhite, draw_get_alpha_direct());
}

BUILTIN_ROUTINE(draw_surface_part_ext) {
    draw_surface_part_ext_direct(surface_arg(args, 0), arg_float(args, 1), arg_float(args, 2),
                                 arg_float(args, 3), arg_float(args, 4), arg_float(args, 5),
                                 arg_float(args, 6), arg_float(args, 7), arg_float(args, 8),
                                 uint32_t(arg_int32(args, 9)), arg_float(args, 10));
}

BUILTIN_ROUTINE(draw_surface_general) {
    int id;
    if (!existing_surface(args, &id)) return;
    float f[9];
    // Arguments 1 to 9 land in f[0] to f[8]: left, top, width, height, x, y, the two scales and
    // the angle in degrees.
    for (int i = 0; i < 9; ++i) f[i] = arg_float(args, i + 1);
    uint32_t c[4];
    // The four colours are arguments 10 to 13, which leaves 14 for the alpha and makes the 15 in
    // the table below.
    for (int i = 0; i < 4; ++i) c[i] = uint32_t(arg_int32(args, i + 10));
    draw_surface_general_direct(id, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c[0], c[1], c[2],
                                c[3], arg_float(args, 14));
}

namespace {

// Reads only the surface and position, which both tiled built-ins share; the callers supply the
// rest. Tiling runs in both directions, bounded by the display device's current view rectangle.
void surface_tiled(ScriptValue* args, float xscale, float yscale, uint32_t colour, float alpha) {
    int id;
    if (!existing_surface(args, &id)) return;
    const DisplayDevice& d = g_graphics.display_device;
    draw_surface_tiled_ext_direct(id, arg_float(args, 1), arg_float(args, 2), xscale, yscale, true, true,
                                  d.view_x, d.view_y, d.view_w, d.view_h, colour, alpha);
}

}  // namespace

BUILTIN_ROUTINE(draw_surface_tiled) {
    surface_tiled(args, 1, 1, kWhite, draw_get_alpha_direct());
}

BUILTIN_ROUTINE(draw_surface_tiled_ext) {
    surface_tiled(args, arg_float(args, 3), arg_float(args, 4), uint32_t(arg_int32(args, 5)),
                  arg_float(args, 6));
}

// Copies, saves and pixels.

BUILTIN_ROUTINE(surface_copy) {
    // Read first because its size fills the copied region. If the source is missing, the sizes
    // fetched for it go unused, since Copy reports the error and returns.
    const int source = surface_arg(args, 3);
    Copy(surface_arg(args, 0), arg_int32(args, 1), arg_int32(args, 2), source, 0, 0,
         surface_get_width_direct(source), surface_get_height_direct(source));
}

BUILTIN_ROUTINE(surface_copy_part) {
    Copy(surface_arg(args, 0), arg_int32(args, 1), arg_int32(args, 2), surface_arg(args, 3),
         arg_int32(args, 4), arg_int32(args, 5), arg_int32(args, 6), arg_int32(args, 7));
}

BUILTIN_ROUTINE(surface_save) {
    const int id = surface_arg(args, 0);
    const char* name = arg_string(args, 1);
    save_surface_rect(id, name, 0, 0, surface_get_width_direct(id), surface_get_height_direct(id));
}

BUILTIN_ROUTINE(surface_save_part) {
    const int id = surface_arg(args, 0);
    const char* name = arg_string(args, 1);
    save_surface_rect(id, name, arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4),
                      arg_int32(args, 5));
}

BUILTIN_ROUTINE(surface_getpixel_ext) {
    int id;
    // With a missing surface the error is reported and result is left unset.
    if (existing_surface(args, &id))
        result_set_real(result, SurfacePixel(id, arg_int32(args, 1), arg_int32(args, 2)));
}

BUILTIN_ROUTINE(surface_getpixel) {
    int id;
    // Masks off the alpha byte, so opaque pure red, 4278190335, becomes 255. The value always fits
    // in 32 bits, which makes the cast back from double exact.
    if (existing_surface(args, &id))
        result_set_real(
            result, double(uint32_t(SurfacePixel(id, arg_int32(args, 1), arg_int32(args, 2))) & 0xFFFFFF));
}

BUILTIN_ROUTINE(screen_save) {
    save_screen_rect(arg_string(args, 0), 0, 0, g_game_window.client_w, g_game_window.client_h);
}

BUILTIN_ROUTINE(screen_save_part) {
    const char* name = arg_string(args, 0);
    int x = arg_int32(args, 1), y = arg_int32(args, 2), w = arg_int32(args, 3), h = arg_int32(args, 4);
    // The width must shrink before x is zeroed: x = -10 and w = 50 give w = 40 at x = 0. In the
    // other order nothing would be taken off.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    // Uses the x and w already trimmed on the left. With a client width of 640, x = 600 and w =
    // 100 give w = 40.
    if (x + w > g_game_window.client_w) w = g_game_window.client_w - x;
    if (y + h > g_game_window.client_h) h = g_game_window.client_h - y;
    // A rectangle wholly outside the client area ends with no width or height, for example x = 700
    // in 640 gives -60, and no file is written.
    if (w <= 0 || h <= 0) return;
    save_screen_rect(name, x, y, w, h);
}

BUILTIN_ROUTINE(draw_getpixel_ext) {
    result_set_real(result, frame_pixel(args));
}

BUILTIN_ROUTINE(draw_getpixel) {
    result_set_real(result, double(uint32_t(frame_pixel(args)) & 0xFFFFFF));
}

void register_surface_functions(const BuiltinContext& builtins) {
    // Each row holds the script name, the routine and its argument count. The count must cover the
    // highest index that the routine reads.
    static constexpr BuiltinEntry kEntries[] = {
        {"surface_create", F_surface_create, 2},
        {"surface_create_special", F_surface_create_special, 3},
        {"surface_create_ext", F_surface_create_ext, 3},
        {"surface_resize", F_surface_resize, 3},
        {"surface_free", F_surface_free, 1},
        {"surface_exists", F_surface_exists, 1},
        {"surface_get_width", F_surface_get_width, 1},
        {"surface_get_height", F_surface_get_height, 1},
        {"surface_get_texture", F_surface_get_texture, 1},
        {"surface_set_target", F_surface_set_target, 1},
        {"surface_set_target_ext", F_surface_set_target_ext, 2},
        {"surface_reset_target", F_surface_reset_target, 0},
        {"draw_surface", F_draw_surface, 3},
        {"draw_surface_ext", F_draw_surface_ext, 8},
        {"draw_surface_stretched", F_draw_surface_stretched, 5},
        {"draw_surface_stretched_ext", F_draw_surface_stretched_ext, 7},
        {"draw_surface_part", F_draw_surface_part, 7},
        {"draw_surface_part_ext", F_draw_surface_part_ext, 11},
        {"draw_surface_general", F_draw_surface_general, 15},
        {"draw_surface_tiled", F_draw_surface_tiled, 3},
        {"draw_surface_tiled_ext", F_draw_surface_tiled_ext, 7},
        {"surface_copy", F_surface_copy, 4},
        {"surface_copy_part", F_surface_copy_part, 8},
        {"surface_save", F_surface_save, 2},
        {"surface_save_part", F_surface_save_part, 6},
        {"surface_getpixel_ext", F_surface_getpixel_ext, 3},
        {"surface_getpixel", F_surface_getpixel, 3},
        {"screen_save", F_screen_save, 1},
        {"screen_save_part", F_screen_save_part, 5},
        {"draw_getpixel_ext", F_draw_getpixel_ext, 2},
        {"draw_getpixel", F_draw_getpixel, 2},
    };
    add_builtins(builtins, kEntries);
}
