/*
 * Runs the drawing device from creation to shutdown, along with the frames drawn on it and the
 * view area used for culling. GR_D3D_Init calls device_create and then sets up matrices, render
 * states, viewport and view area. Start_Frame and End_Frame bracket a frame through scene_depth,
 * and device_reset applies the sizes and settings that other code has left in
 * g_graphics.display_device and g_game_window. View changes go from a float area to an integer
 * rectangle and then, through a dirty flag, to the bounds that culling tests against.
 */
#include "engine/graphics/display_device.h"

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/profile_marker.h"
#include "engine/base/steady_clock.h"
#include "engine/code/consoles.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/frame_overlay_hooks.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/model_3d.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/start_options.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/window_setup.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/game_window.h"

namespace {

// Free heap kept at the top before it goes back to the system, and the block size from which
// blocks are mapped on their own (the largest the allocator takes).
constexpr int kHeapKeptBytes = 128 * 1024 * 1024;
constexpr int kHeapMapThresholdBytes = 32 * 1024 * 1024;

// The desktop compositor interface never exists here: the plain device is used and the
// alternate synchronisation method stays off, as on a system without it.
void apply_swap_interval() {
    // Called from device_create and device_reset, so a change to the vsync flag has no effect
    // until the next reset.
    g_gpu_device.SetSwapInterval(g_graphics.display_device.vsync ? 1 : 0);
}

// Turns on manual clears when the first adapter's description contains the searched word in any
// letter case. It has to run after device_create has written the renderer's name into the
// descriptions and before batch_set_manual_clear reads the option. The vanilla_gfx option skips
// the check.
void adapter_intel_check() {
    if (g_graphics.start_options.vanilla_gfx || g_graphics.display_device.adapter_count < 1) return;
    char lower[512];
    const char* description = g_graphics.display_device.adapters[0].description;
    size_t i = 0;
    // Copies at most 511 characters so that the terminator still fits; a match beyond that point
    // in a longer description is not seen.
    for (; description[i] != '\0' && i + 1 < sizeof lower; ++i)
        lower[i] =
            char(description[i] >= 'A' && description[i] <= 'Z' ? description[i] + 32 : description[i]);
    lower[i] = '\0';
    if (std::strstr(lower, "intel") != nullptr) {
        g_graphics.start_options.manual_clears = true;
        VerboseConsole.Output("Switching to manual clears\n");
    }
}

}  // namespace

// The hooks live in a function-local static, made on the first call, so code running during static
// initialisation can fill them in. Each pointer may be null and is tested before it is called.
FrameOverlayHooks& frame_overlay_hooks() {
    static FrameOverlayHooks hooks;
    return hooks;
}

bool display_device_exists() {
    return g_graphics.display_device.device_created;
}

// Returns true or not at all: when the device cannot be created the process exits. In full screen
// the requested size gives way to the first adapter's desktop size, provided an adapter was found.
bool device_create(int width, int height, uint32_t info_flags) {
    DisplayDevice& d = g_graphics.display_device;
    d.alternate_sync = false;
    d.vsync = (info_flags & kInfoVsync) != 0;
    d.interpolation = (info_flags & kInfoInterpolate) != 0;
    d.keep_aspect = (info_flags & kInfoKeepAspect) != 0;
    // Only the wording of the log line below depends on this.
    const bool software =
        (info_flags & kInfoSoftwareVertices) != 0 || g_graphics.start_options.software_vertices;
    VerboseConsole.Output("Create D3D9 interface\n");
    VerboseConsole.Output("Enumerate Adapters\n");
    g_graphics.display_device.adapter_count = adapters_enumerate(d.adapters, g_gpu_device.RendererName());
    const bool full_screen = (info_flags & kInfoFullScreen) != 0;
    if (full_screen && d.adapter_count > 0) {
        width = d.adapters[0].desktop_w;
        height = d.adapters[0].desktop_h;
    }
    VerboseConsole.Output("Selected Resolution: %dx%d\n", width, height);
    VerboseConsole.Output("Prepare to create device\n");
    VerboseConsole.Output("Creating D3D device - ARGB=32bit, D24S8, SwapEffect=Copy, %s\n",
                          software ? "Software vertex processing" : "Hardware vertex processing");
    if (!g_gpu_device.Create(g_game_window.handle)) {
        OutputConsole.Output(
            "Failed to create Direct3D Device. Please check that your drivers are up-to-date. Alternatively "
            "try "
            "switching your computer to a lower resolution to reduce graphics memory requirements.\n");
        std::exit(-1);
    }
    if (!g_gpu_device.DriverNote().empty()) DebugConsole.Output("%s\n", g_gpu_device.DriverNote().c_str());
    // The renderer's name is known only once the context is in use.
    for (int i = 0; i < d.adapter_count; ++i)
        std::strncpy(d.adapters[i].description, g_gpu_device.RendererName(),
                     sizeof d.adapters[i].description - 1);
    // Placed between the descriptions and batch_set_manual_clear because it reads the former and
    // may change the option passed to the latter.
    adapter_intel_check();
    // The driver takes and gives back the same large work areas every frame: the heap keeps what is
    // freed instead of handing it back to the system and faulting it in again the next frame.
    mallopt(M_TRIM_THRESHOLD, kHeapKeptBytes);
    // With glibc, setting these thresholds by hand also stops the allocator from adjusting the
    // mapping threshold by itself, so both stay at the values given here.
    mallopt(M_MMAP_THRESHOLD, kHeapMapThresholdBytes);
    batch_set_manual_clear(g_graphics.start_options.manual_clears);
    vertex_buffer_method_set(g_graphics.settings.vertex_buffer_method);
    d.device_created = true;
    g_game_window.full_screen = full_screen;
    d.multisample_type = 0;
    apply_swap_interval();
    VerboseConsole.Output("Creating screen render target\n");
    d.back_buffer_w = width;
    d.back_buffer_h = height;
    VerboseConsole.Output("Get Device Caps\n");
    // Bit n set: n samples are supported by the back buffer.
    d.supported_antialiasing = 0;
    // A maximum of 8 samples sets bits 2, 4 and 8, giving the mask 0x114. device_reset tests a
    // requested level against this mask.
    for (int samples = 2; samples <= 16; samples *= 2)
        if (samples <= g_gpu_device.Caps().max_samples) d.supported_antialiasing |= 1u << samples;
    d.render_target_slots = g_gpu_device.Caps().simultaneous_render_targets < 4
                                ? g_gpu_device.Caps().simultaneous_render_targets
                                : 4;
    // -1 stands for no size waiting; device_reset acts on a pending size only when both values
    // differ from it.
    g_game_window.pending_w = g_game_window.pending_h = -1;
    VerboseConsole.Output("Graphics initialisation end...\n");
    return true;
}

// Brings up the device and everything a first frame relies on. It returns false before touching
// the device when the colour depth is neither 16 nor 32.
bool GR_D3D_Init(int width, int height, uint32_t info_flags) {
    GameWindow& w = g_game_window;
    // The display size is the smaller of the request and the client area, per axis: 1920 asked for
    // in a client 1280 wide gives 1280.
    w.display_w = width < w.client_w ? width : w.client_w;
    w.display_h = height < w.client_h ? height : w.client_h;
    const int depth = display_get_colordepth_direct();
    if (depth != 16 && depth != 32) {
        OutputConsole.Output(
            "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in "
            "your "
            "display properties and run again.\n");
        return false;
    }
    const bool result = device_create(w.display_w, w.display_h, info_flags);
    float identity[16];
    matrix_set_identity(identity);
    set_transform_matrix(kSlotWorld, identity);
    // The texture table is kept: a texture made before the device keeps its id (its owner frees it
    // by that id later) and reaches the device when first drawn.
    RenderStateCache::reset();
    // The defaults go in after the cache has been reset, so that they are set against a fresh
    // cache and not against states remembered from before the device existed.
    render_state_defaults_apply();
    g_gpu_device.Clear(kGpuClearTarget | kGpuClearZBuffer | kGpuClearStencil, 0, 1.0f, 0);
    if (display_device_exists()) {
        GraphicsFlush();
        set_viewport(0, 0, g_graphics.display_device.back_buffer_w, g_graphics.display_device.back_buffer_h);
    }
    // The view starts as the whole back buffer at angle 0, so one view unit matches one pixel
    // until a caller sets another area.
    set_view_area(0, 0, float(g_graphics.display_device.back_buffer_w),
                  float(g_graphics.display_device.back_buffer_h), 0);
    graphics_frame_init();
    if (display_device_exists()) {
        blank_texture_create();
        if (frame_overlay_hooks().device_made != nullptr) frame_overlay_hooks().device_made();
    }
    return result;
}

// Settles window size, back buffer and sample count from the state left by others: full_screen,
// the pending size, the saved windowed size and the device settings. Without a device it returns
// false with the pending size still waiting for a later call.
bool device_reset() {
    DisplayDevice& d = g_graphics.display_device;
    GameWindow& w = g_game_window;
    bool restoring = false;
    // A saved windowed size while full_screen is off means the window is coming back from full
    // screen. It becomes the pending size unless a newer one is already waiting, and is then
    // cleared so that it is used once.
    if (!w.full_screen && w.saved_windowed_w != -1) {
        restoring = true;
        if (w.pending_w == -1) {
            w.pending_w = w.saved_windowed_w;
            w.pending_h = w.saved_windowed_h;
        }
        w.saved_windowed_w = w.saved_windowed_h = -1;
    }
    render_target_stack_reset();
    if (!display_device_exists()) return false;
    // An unsupported level drops to 0, not to the next lower one: 8 against a mask of 0x14 gives
    // no antialiasing.
    if ((d.supported_antialiasing & (1u << d.multisample_type)) == 0) d.multisample_type = 0;
    apply_swap_interval();
    // Read only after the restore step above, which may have just filled in the pending size.
    const bool pending = w.pending_w != -1 && w.pending_h != -1;
    if (!w.full_screen) {
        if (restoring) window_set_full_screen_style(false);
    } else {
        window_set_full_screen_style(true);
        // In full screen the back buffer follows the desktop, whatever size is pending.
        if (d.adapter_count > 0) {
            d.back_buffer_w = d.adapters[0].desktop_w;
            d.back_buffer_h = d.adapters[0].desktop_h;
        }
    }
    if (pending) {
        if (!w.full_screen) {
            d.back_buffer_w = w.pending_w;
            d.back_buffer_h = w.pending_h;
        }
        window_set_client_size(d.back_buffer_w, d.back_buffer_h);
    }
    if (!w.full_screen) {
        if (pending) {
            w.windowed_w = w.pending_w;
            w.windowed_h = w.pending_h;
        }
        // With nothing pending, windowed_w and windowed_h keep their earlier values, and client
        // area and back buffer are brought back in line with them.
        w.client_w = d.back_buffer_w = w.windowed_w;
        w.client_h = d.back_buffer_h = w.windowed_h;
        int screen_w = 0, screen_h = 0;
        window_get_screen_size(screen_w, screen_h);
        // Centres the window: a 1280 by 720 client on a 1920 by 1080 screen goes to (320, 180).
        window_move_resize_client((screen_w - w.windowed_w) / 2, (screen_h - w.windowed_h) / 2, w.windowed_w,
                                  w.windowed_h, w.resized);
        if (!w.resized) window_set_client_size(w.windowed_w, w.windowed_h);
    } else if (pending) {
        // A size asked for during full screen is kept as the windowed size, for a later reset with
        // full_screen off.
        w.windowed_w = w.pending_w;
        w.windowed_h = w.pending_h;
    }
    // Comes after the window has its final size, so the device's target is matched to that and not
    // to the old size.
    g_gpu_device.SyncWindowTarget();
    // The sample count is set only when it differs, so a reset that leaves antialiasing alone does
    // not set it again.
    if (g_gpu_device.BackBufferSamples() != d.multisample_type)
        g_gpu_device.SetBackBufferSamples(d.multisample_type);
    w.resized = false;
    g_gpu_device.Clear(kGpuClearTarget | kGpuClearZBuffer | kGpuClearStencil, 0, 1.0f, 0);
    // The request is used up here; left in place, it would resize and recentre the window on the
    // next reset too.
    w.pending_w = w.pending_h = -1;
    render_state_defaults_apply();
    return true;
}

// The full reset asked for by mode changes: surfaces are released before the device is reset, and
// this happens even if the reset then fails. On failure resize_countdown keeps its value.
bool display_reset_device() {
    surface_release_all();
    if (!device_reset()) return false;
    g_gpu_device.Clear(kGpuClearTarget | kGpuClearZBuffer | kGpuClearStencil, 0, 1.0f, 0);
    // In layer mode the cached render states are sent to the device again; otherwise the defaults
    // are applied.
    if (g_graphics.transforms.three_d.layer_mode)
        RenderStateCache::apply_all();
    else
        render_state_defaults_apply();
    g_game_window.resize_countdown = 0;
    return true;
}

// Opens a scene if none is open. A second call before End_Frame changes nothing and still returns
// true; false means there is no device.
bool Start_Frame() {
    ProfileScope profile(kProfileGroupSection, kProfileStartFrame);
    if (!display_device_exists()) return false;
    DisplayDevice& d = g_graphics.display_device;
    if (d.scene_depth == 0) {
        g_gpu_device.BeginScene();
        render_target_stack_reset();
        // The client size is read anew for each scene, so a window resized between frames is
        // noticed here.
        window_read_client_size(g_game_window.client_w, g_game_window.client_h);
        // Set before the hook runs, so a Start_Frame call made from within the hook does not open
        // a second scene.
        d.scene_depth = 1;
        if (frame_overlay_hooks().frame_begin != nullptr) frame_overlay_hooks().frame_begin();
    }
    return true;
}

// Closes the open scene, if there is one, and presents on request. Presenting does not depend on a
// scene: End_Frame(true) without one still shows the back buffer.
bool End_Frame(bool present) {
    ProfileScope profile(kProfileGroupSection, kProfileEndFrame);
    if (!display_device_exists()) return false;
    DisplayDevice& d = g_graphics.display_device;
    if (d.scene_depth == 1) {
        // Draws the game's batched geometry before the overlay hook adds its own, which keeps the
        // overlay on top.
        GraphicsFlush();
        if (frame_overlay_hooks().frame_end != nullptr) frame_overlay_hooks().frame_end();
        d.scene_depth = 0;
        // Sends out what the hook batched while the render target is still the frame's own, before
        // the stack is unwound.
        GraphicsFlush();
        if (render_target_stack_depth() == 1)
            render_target_stack_pop();
        else
            render_target_stack_discard();
        GraphicsFlush();
        batch_end_frame();
        g_gpu_device.EndScene();
        render_target_stack_reset();
    }
    const int64_t start = steady_microseconds();
    // A device that rasterises nothing (headless) has nothing to show.
    if (present && !g_gpu_device.RasterOff()) {
        window_show_first_time();
        g_gpu_device.Present();
    }
    // Written even when nothing was presented, in which case it is close to 0.
    d.present_time = steady_microseconds() - start;
    return true;
}

// Accepts 2, 4, 8 and 16 and turns the rest, such as 3, into 0. Whether the device supports the
// level is checked later, in device_reset.
void display_set_antialias_level(int level) {
    g_graphics.display_device.multisample_type =
        level == 2 || level == 4 || level == 8 || level == 16 ? level : 0;
}

void display_set_vsync_flag(bool on) {
    g_graphics.display_device.vsync = on;
}

// Shows the window and, if it is full screen, goes back to windowed mode. An open scene is closed
// without presenting, because device_reset resets the render target stack, and is reopened
// afterwards so that the caller's own End_Frame still has a scene to close.
void display_leave_fullscreen_for_dialog() {
    window_show_first_time();
    if (!g_game_window.full_screen) return;
    g_game_window.full_screen = false;
    const bool scene_open = g_graphics.display_device.scene_depth == 1;
    if (scene_open) End_Frame(false);
    device_reset();
    if (scene_open) Start_Frame();
}

// The flush comes first because geometry already batched belongs to the old viewport. Without a
// device nothing is recorded either.
void set_viewport(int x, int y, int w, int h) {
    if (!display_device_exists()) return;
    GraphicsFlush();
    g_graphics.display_device.viewport = {x, y, w, h};
    g_gpu_device.SetViewport(x, y, w, h, 0.0f, 1.0f);
}

// Sets the camera for a view of w by h at (x, y), turned by angle degrees about its centre. It
// updates the stored area, the integer rectangle and both matrices, and leaves the bounds to be
// recomputed on demand.
void set_view_area(float x, float y, float w, float h, float angle) {
    DisplayDevice& d = g_graphics.display_device;
    d.view_x = x, d.view_y = y, d.view_w = w, d.view_h = h, d.view_angle = angle;
    build_view_rotation(x, y, w, h, angle);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    // The constant converts degrees to radians. Angle 0 gives an up vector of (0, 1, 0), and 90
    // gives about (-1, 0, 0).
    const float a = -angle * 0.017453292f;
    const Vec3 up{std::sin(a), std::cos(a), 0.0f};
    float view[16], projection[16];
    g_graphics.transforms.three_d.depth_near = 1.0f;
    g_graphics.transforms.three_d.depth_far = 32000.0f;
    if (g_graphics.transforms.three_d.mode_3d && g_graphics.draw_state.perspective) {
        // The eye stands w in front of the z = 0 plane. A near plane of 1 by h / w at distance 1
        // grows to w by h at distance w, so 640 by 480 covers the same area at z = 0 as the flat
        // view does.
        matrix_build_lookat_direct(view, {cx, cy, -w}, {cx, cy, 0.0f}, up);
        g_graphics.transforms.three_d.orthographic = false;
        matrix_build_projection_perspective_direct(projection, w / w, h / w, 1.0f, 32000.0f);
    } else {
        // From an eye at z = -16000, the near and far distances of 1 and 32000 take in depths from
        // -15999 to 16000.
        matrix_build_lookat_direct(view, {cx, cy, -16000.0f}, {cx, cy, 0.0f}, up);
        g_graphics.transforms.three_d.orthographic = true;
        // The height is negated outside 3-D mode, which flips the vertical axis.
        matrix_build_projection_ortho_direct(projection, w, g_graphics.transforms.three_d.mode_3d ? h : -h,
                                             1.0f, 32000.0f);
    }
    set_transform_matrix(kSlotView, view);
    set_transform_matrix(kSlotProjection, projection);
    mark_view_bounds_dirty();
}

// Computes the integer rectangle that encloses the view area. It does not mark the bounds dirty,
// so callers have to do that themselves.
void build_view_rotation(float x, float y, float w, float h, float angle) {
    DisplayDevice& d = g_graphics.display_device;
    // For an angle near 0 the edges are widened before the cast: x = 10.5 with w = 100 gives 9 to
    // 111, so partly covered pixels stay inside.
    if (std::fabs(angle) < 0.001f) {
        d.view_left = int(x - 0.999f);
        d.view_top = int(y - 0.999f);
        d.view_right = int(x + w + 0.999f);
        d.view_bottom = int(y + h + 0.999f);
        return;
    }
    const float rad = angle * 0.017453292f;
    const float a = std::fabs(std::sin(rad)), b = std::fabs(std::cos(rad));
    // Size of the upright box around the turned rectangle. At 90 degrees a 640 by 480 view at the
    // origin gives about 480 by 640, spanning roughly 80 to 560 across and -80 to 560 down.
    const float w2 = b * w + a * h, h2 = a * w + b * h;
    d.view_left = int(x + (w - w2) * 0.5f);
    d.view_right = int(x + (w2 + w) * 0.5f);
    d.view_top = int(y + (h - h2) * 0.5f);
    d.view_bottom = int(y + (h2 + h) * 0.5f);
}

void mark_view_bounds_dirty() {
    g_graphics.display_device.bounds_dirty = true;
}

// Carries the four corners of the view rectangle through the inverse world matrix, so that culling
// can compare positions as they are before the world transform. With a world shift of 100 in x, a
// rectangle from 0 to 640 becomes -100 to 540.
void view_bounds_update() {
    DisplayDevice& d = g_graphics.display_device;
    if (!d.bounds_dirty) return;
    float m[16];
    get_transform_matrix(kSlotWorld, m);
    matrix_invert(m);
    const float cx[4] = {float(d.view_left), float(d.view_right), float(d.view_right), float(d.view_left)};
    const float cy[4] = {float(d.view_top), float(d.view_top), float(d.view_bottom), float(d.view_bottom)};
    for (int i = 0; i < 4; ++i) {
        const int x = int(cx[i] * m[0] + cy[i] * m[4] + m[12]);
        const int y = int(cx[i] * m[1] + cy[i] * m[5] + m[13]);
        // The first corner overwrites the old bounds and the others extend them. All four are
        // needed because a rotated world matrix can make any corner the outermost.
        if (i == 0 || x < d.bounds_min_x) d.bounds_min_x = x;
        if (i == 0 || x > d.bounds_max_x) d.bounds_max_x = x;
        if (i == 0 || y < d.bounds_min_y) d.bounds_min_y = y;
        if (i == 0 || y > d.bounds_max_y) d.bounds_max_y = y;
    }
    d.bounds_dirty = false;
}

// Textures, surfaces, buffers and models are dropped while the device still exists, and the device
// itself goes after them.
void graphics_shutdown() {
    blank_texture_free();
    surface_release_all();
    vertex_buffer_pool_free();
    vertex_buffers_release_device();
    model_table_reset();
    device_release();
    adapters_free(g_graphics.display_device.adapters, g_graphics.display_device.adapter_count);
}

void graphics_platform_init_hook() {}

void print_fps_summary() {
    if (frame_overlay_hooks().report != nullptr) frame_overlay_hooks().report();
}

bool shaders_are_supported_direct() {
    const GpuCaps& caps = g_gpu_device.Caps();
    // The mask drops the high word that Direct3D version tokens carry, leaving major and minor:
    // 0xFFFE0300 becomes 0x0300. Both shader kinds must reach 2.0.
    return (caps.vertex_shader_version & 0xFFFF) >= 0x0200 && (caps.pixel_shader_version & 0xFFFF) >= 0x0200;
}

uint32_t draw_getpixel_ext_direct(int x, int y) {
    GraphicsFlush();  // what is still batched belongs to the frame being read
    int w = 0, h = 0;
    window_get_display_size(w, h);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    uint32_t pixel = 0;
    if (!g_gpu_device.ReadPixels(x, y, 1, 1, &pixel)) return 0;
    // Swaps the lowest and third bytes and keeps the other two: 0xFF112233 becomes 0xFF332211.
    return (pixel & 0xFF00FF00) | (pixel & 0xFF) << 16 | ((pixel >> 16) & 0xFF);
}

// Leaves the dirty flag alone, so culling keeps using the earlier bounds until
// mark_view_bounds_dirty is called.
void set_view_area_bounds(float x, float y, float w, float h, float angle) {
    DisplayDevice& d = g_graphics.display_device;
    d.view_x = x, d.view_y = y, d.view_w = w, d.view_h = h, d.view_angle = angle;
    build_view_rotation(x, y, w, h, angle);
}

void view_area_get(float* x, float* y, float* w, float* h) {
    const DisplayDevice& d = g_graphics.display_device;
    *x = d.view_x, *y = d.view_y, *w = d.view_w, *h = d.view_h;
}

// Replaces the integer rectangle only. view_area_get still returns the float area from the last
// set_view_area or set_view_area_bounds.
void view_rect_set(int left, int top, int right, int bottom) {
    DisplayDevice& d = g_graphics.display_device;
    d.view_left = left;
    d.view_top = top;
    d.view_right = right;
    d.view_bottom = bottom;
    mark_view_bounds_dirty();
}

void view_rect_get(int* left, int* top, int* right, int* bottom) {
    const DisplayDevice& d = g_graphics.display_device;
    *left = d.view_left, *top = d.view_top, *right = d.view_right, *bottom = d.view_bottom;
}

namespace {

// Tests the square around the circle, so it may accept a near miss at a corner but never rejects a
// circle that touches. With bounds 0 to 100, a radius of 6 about (-5, -5) passes although the
// corner is about 7.07 away.
[[gnu::always_inline]] inline bool reaches_bounds(double x, double y, double m) {
    const DisplayDevice& d = g_graphics.display_device;
    return m >= double(d.bounds_min_y) - y && m >= y - double(d.bounds_max_y) &&
           m >= double(d.bounds_min_x) - x && m >= x - double(d.bounds_max_x);
}

}  // namespace

bool view_bounds_reach(double x, double y, double m) {
    return reaches_bounds(x, y, m);
}

bool view_culls_circle(double x, double y, double m, bool in_3d_too) {
    if (g_graphics.display_device.bounds_dirty) view_bounds_update();
    const ThreeDState& t = g_graphics.transforms.three_d;
    return !t.culling_off && (in_3d_too || !t.mode_3d) && !reaches_bounds(x, y, m);
}

int display_back_buffer_width() {
    return g_graphics.display_device.back_buffer_w;
}

int display_back_buffer_height() {
    return g_graphics.display_device.back_buffer_h;
}

int64_t display_present_time() {
    return g_graphics.display_device.present_time;
}

bool display_interpolation() {
    return g_graphics.display_device.interpolation;
}

bool display_keep_aspect() {
    return g_graphics.display_device.keep_aspect;
}

uint32_t display_supported_antialiasing() {
    return g_graphics.display_device.supported_antialiasing;
}

// Replaces the whole mask. The current level is not rechecked until the next device_reset.
void display_set_supported_antialiasing(uint32_t mask) {
    g_graphics.display_device.supported_antialiasing = mask;
}

// Refers to the live record, so a reference kept by the caller changes with the next set_viewport.
const ViewportRect& display_viewport() {
    return g_graphics.display_device.viewport;
}

int display_adapter_count() {
    return g_graphics.display_device.adapter_count;
}

// Also null for a negative index or when there is no adapter table. The pointer leads into the
// table that graphics_shutdown frees, so it must not be kept beyond that.
const AdapterRecord* display_adapter(int index) {
    const DisplayDevice& d = g_graphics.display_device;
    return d.adapters != nullptr && index >= 0 && index < d.adapter_count ? &d.adapters[index] : nullptr;
}

// Gives the bounds as last computed; call view_bounds_update first when the view may have changed.
void view_bounds_get(int* min_x, int* min_y, int* max_x, int* max_y) {
    const DisplayDevice& d = g_graphics.display_device;
    *min_x = d.bounds_min_x, *min_y = d.bounds_min_y, *max_x = d.bounds_max_x, *max_y = d.bounds_max_y;
}
