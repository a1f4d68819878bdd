/*
 * Measures frame phases and draws the debug overlay: a timing bar, a frame rate line and an
 * information panel. The installed hooks start a frame, draw at its end and report the rates.
 * Between them, DebugTiming_Push and DebugTiming_Pop record nested markers in
 * g_debug.overlay.timing. Mouse releases in a set order of screen cells set bits in the shared
 * flag word, which decides what is drawn. Drawing must stand between DebugOverlay_Begin and
 * DebugOverlay_End, which swap the render state and put it back.
 */
#include "engine/debug/debug_overlay.h"

#include "engine/base/command_line.h"
#include "engine/base/steady_clock.h"
#include "engine/code/consoles.h"
#include "engine/data/game_header.h"
#include "engine/data/game_options.h"
#include "engine/debug/debug_state.h"
#include "engine/debug/debug_text.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/embedded_images.h"
#include "engine/graphics/frame_overlay_hooks.h"
#include "engine/graphics/frame_rate.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/object/object_table.h"
#include "platform/window/game_window.h"

// Cells of a 10 by 10 grid over the window, in release order: the four corners clockwise from the
// top left, the centre, then top left and bottom right. A tolerance of 1 lets {4, 4, 1} accept
// columns and rows 3 to 5.
const OverlayClickCell kOverlayPanelPattern[7] = {{0, 0, 1}, {9, 0, 1}, {9, 9, 1}, {0, 9, 1},
                                                  {4, 4, 1}, {0, 0, 1}, {9, 9, 1}};
const OverlayClickCell kOverlayMenuPattern[8] = {{0, 0, 1}, {9, 0, 1}, {0, 0, 1}, {9, 0, 1},
                                                 {0, 9, 1}, {9, 9, 1}, {0, 9, 1}, {9, 9, 1}};

namespace {

// Microseconds that span the full window width, so a quarter of the bar is about 16667, one frame
// at 60 per second.
constexpr float kTimeScale = 66666.664f;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Falls back to the back buffer while no windowed size is known; the result can still be 0 or
// less, which watch_pattern checks.
int WindowedW() {
    return g_game_window.windowed_w > 0 ? g_game_window.windowed_w : display_back_buffer_width();
}
int WindowedH() {
    return g_game_window.windowed_h > 0 ? g_game_window.windowed_h : display_back_buffer_height();
}

// Advances the shared progress through a pattern on a release at (mx, my); true when completed.
bool watch_pattern(const OverlayClickCell* pattern, int length, int mx, int my, bool released) {
    if (!released) return false;
    const int wc = WindowedW(), hc = WindowedH();
    if (wc <= 0 || hc <= 0) return false;
    // Maps the position to a grid cell: x 950 in a window 1000 wide gives column 9.
    const int gx = int(float(mx) / float(wc) * 10.0f), gy = int(float(my) / float(hc) * 10.0f);
    if (gx < 0 || gx > 9 || gy < 0 || gy > 9) return false;
    // Both patterns share the progress, so a 7 left by the eight-step pattern would index past the
    // end of the seven-step one.
    if (g_debug.overlay.click_progress >= length) g_debug.overlay.click_progress = 0;
    const OverlayClickCell& cell = pattern[g_debug.overlay.click_progress];
    const int dx = gx - cell.x, dy = gy - cell.y;
    if ((dx < 0 ? -dx : dx) <= cell.tolerance && (dy < 0 ? -dy : dy) <= cell.tolerance) {
        if (++g_debug.overlay.click_progress == length) {
            g_debug.overlay.click_progress = 0;
            return true;
        }
    } else {
        // A miss starts the pattern over, and the missed release does not count as a new first
        // step.
        g_debug.overlay.click_progress = 0;
    }
    return false;
}

void draw_timing_bar(int wc) {
    if (g_debug.link.paused) return;
    const TimingFrame& t = g_debug.overlay.timing;
    for (int i = 0; i < t.count; ++i) {
        // Time since the frame began becomes a share of the width: at the default scale, a marker
        // starting 16667 microseconds in lies at about x 200 of 800.
        const TimingMarker& m = t.markers[i];
        const float x0 = float(m.start - t.frame_start) / t.scale * float(wc);
        const float x1 = float(m.end - t.frame_start) / t.scale * float(wc);
        const uint32_t c = debug_vertex_colour(m.colour);
        auto* v = static_cast<VertexTextured*>(batch_alloc_vertices(4, nullptr, kVertexKindTextured, 6));
        if (v == nullptr) return;
        // Two triangles that share the diagonal from (x0, 10) to (x1, 20).
        v[0] = {x0, 10, 0.5f, c, 0, 0}, v[1] = {x1, 10, 0.5f, c, 0, 0}, v[2] = {x1, 20, 0.5f, c, 0, 0};
        v[3] = {x1, 20, 0.5f, c, 0, 0}, v[4] = {x0, 20, 0.5f, c, 0, 0}, v[5] = {x0, 10, 0.5f, c, 0, 0};
    }
    const int q = wc / 4;
    auto* v = static_cast<VertexTextured*>(batch_alloc_vertices(2, nullptr, kVertexKindTextured, 10));
    if (v == nullptr) return;
    // Five white ticks at the quarters of the bar, both ends included.
    for (int i = 0; i < 5; ++i) {
        v[2 * i] = {float(i * q), 8, 0.4f, kWhite, 0, 0};
        v[2 * i + 1] = {float(i * q), 20, 0.4f, kWhite, 0, 0};
    }
}

void draw_info_panel(int wc) {
    Draw_SolidRectangle(0, 0, float(wc), 100, 0xC0000000);
    DebugText_PrintfCentred(40, wc, kWhite, "Quoxa Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908",
                            Object_TableMark() ? '*' : ' ');
    const GameHeaderValues& header = GameHeader();
    // The game line is left out until a header has been loaded.
    if (header.header != nullptr) {
        const GameOptionSettings& options = GameOptions_Get();
        DebugText_PrintfCentred(54, wc, kWhite, "Game : %s v%d.%d", header.file_name.c_str(),
                                options.version_major, options.version_minor);
    }
    DebugText_Printf(float(wc - 80), 80, kWhite, "CLOSE");
    const uint32_t flags = DebugOverlay_Flags();
    // These labels stand over the click areas tested in DebugOverlay_Clicks; move both together.
    if (flags & kOverlayMenu) {
        DebugText_Printf(10, 10, kWhite, "%s", (flags & kOverlayTiming) ? "FPS : ON" : "FPS : OFF");
        DebugText_Printf(10, 30, kWhite, "%s", (flags & kOverlayAudioSources) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

}  // namespace

// Returns a reference into the command line options, so the overlay's clicks change the same word
// those options set.
uint32_t& DebugOverlay_Flags() {
    return CommandLine_Options().debug_flags;
}

void DebugOverlay_InstallHooks() {
    FrameOverlayHooks& hooks = frame_overlay_hooks();
    hooks.device_made = DebugOverlay_Init;
    hooks.frame_begin = DebugOverlay_FrameBegin;
    hooks.frame_end = DebugOverlay_Draw;
    hooks.report = DebugOverlay_ReportFps;
}

void DebugOverlay_Init() {
    g_debug.overlay.timing.scale = kTimeScale;
    g_debug.overlay.timing.depth = 0;
    embedded_image_texture(kEmbeddedImageDebugFont);
    g_debug.overlay.timing.begun = false;
}

void DebugOverlay_FrameBegin() {
    TimingFrame& t = g_debug.overlay.timing;
    t.depth = 0;
    // Must be set before the push below: DebugTiming_Push calls this function when no frame has
    // begun, and the two would otherwise recurse without end.
    t.begun = true;
    t.frame_start = steady_microseconds();
    t.count = 0;
    if (t.scale <= 0.0f) t.scale = kTimeScale;
    device_texture_reset_change_count();
    batch_reset_draw_calls();
    frame_rate_clear_statistics();
    // Takes marker 0, which DebugOverlay_Draw reads as the length of the frame.
    DebugTiming_Push(0xFF000080, "Total");
}

void DebugTiming_Push(uint32_t colour, const char* name) {
    TimingFrame& t = g_debug.overlay.timing;
    if (!t.begun) DebugOverlay_FrameBegin();
    if (t.count >= kTimingMarkerMax) return;
    TimingMarker& m = t.markers[t.count];
    // Start and end are equal until the pop, so a marker that is never closed has no width.
    m.start = m.end = steady_microseconds();
    m.colour = colour;
    m.name = name;
    // A stack already at its depth keeps the marker but does not track its end.
    if (t.depth < kTimingStackMax) t.stack[t.depth++] = t.count;
    ++t.count;
}

// Closes the innermost tracked marker; with an empty stack it does nothing.
void DebugTiming_Pop() {
    TimingFrame& t = g_debug.overlay.timing;
    if (t.depth <= 0) return;
    t.markers[t.stack[--t.depth]].end = steady_microseconds();
}

void DebugOverlay_RecordFrame(int64_t frame_us, int64_t present_us) {
    frame_rate_record(frame_us, present_us);
}

void DebugOverlay_Clicks(int mx, int my, bool released) {
    uint32_t& flags = DebugOverlay_Flags();
    const int wc = WindowedW();
    if (flags & kOverlayInfoPanel) {
        // The close area lies under the CLOSE label: x 721 to 783 and y 81 to 95 in a window 800
        // wide. Since the menu bit is cleared too, the same release goes on to the menu pattern
        // below.
        if (released && wc - 80 < mx && mx < wc - 16 && 81 <= my && my <= 95)
            flags &= ~(kOverlayInfoPanel | kOverlayMenu);
        if (flags & kOverlayMenu) {
            if (!released) return;
            // The two toggles cover x 11 to 73, with y 11 to 25 for timing and 31 to 45 for audio.
            if (11 <= mx && mx <= 73 && 11 <= my && my <= 25)
                flags ^= kOverlayTiming;
            else if (10 < mx && mx < 74 && 30 < my && my < 46)
                flags ^= kOverlayAudioSources;
            return;
        }
        // Only reached with the panel open and the menu hidden; the menu pattern has no effect
        // before the panel is shown.
        if (watch_pattern(kOverlayMenuPattern, 8, mx, my, released)) flags |= kOverlayMenu;
        return;
    }
    if (watch_pattern(kOverlayPanelPattern, 7, mx, my, released)) flags |= kOverlayInfoPanel;
}

void DebugOverlay_Draw() {
    TimingFrame& t = g_debug.overlay.timing;
    if (!t.begun) DebugOverlay_FrameBegin();
    // When each push had its pop, the marker still open here is "Total", and its end must be set
    // before the total is computed.
    if (t.depth > 0) DebugTiming_Pop();
    const int64_t total = t.markers[0].end - t.markers[0].start;
    DebugOverlay_RecordFrame(total, display_present_time());
    t.depth = 0;

    // Without a running room the mouse is scaled by the back buffer itself.
    const int w = display_back_buffer_width() > 0 ? display_back_buffer_width() : 1;
    const int h = display_back_buffer_height() > 0 ? display_back_buffer_height() : 1;
    const int mx = int(int64_t(w) * IO_MouseWindowX() / w), my = int(int64_t(h) * IO_MouseWindowY() / h);
    // Handled before the flags are read for drawing, so a toggle shows in the same frame.
    DebugOverlay_Clicks(mx, my, IO_MouseButtonReleased(1, 0));

    DebugOverlay_Begin();
    const uint32_t flags = DebugOverlay_Flags();
    const int wc = WindowedW();
    if (flags & kOverlayTiming) {
        draw_timing_bar(wc);
        DebugText_PrintfOutlined(0, 0, 0xFF000000, 0xFFFFFFFF, "%dfps\t\t(%d)(%d)", frame_rate_stats().last,
                                 device_texture_change_count(), batch_statistics().draw_calls);
    }
    if (flags & kOverlayInfoPanel) draw_info_panel(wc);
    DebugOverlay_End();
    // The next push or draw then starts a new frame if the frame hook has not done so.
    t.begun = false;
}

void DebugOverlay_ReportFps() {
    // Before the first measured frame the extremes still hold their starting values.
    const FrameRateStats& rate = frame_rate_stats();
    if (rate.minimum > rate.maximum) return;
    const char* dashes = "---------------------------------------------------------------";
    DebugConsole.Output("%s\n", dashes);
    DebugConsole.Output("minFPS, maxFPS, avgFPS\n");
    DebugConsole.Output("%d, %d, %d\n", rate.minimum, rate.maximum, rate.average);
    DebugConsole.Output("%s\n", dashes);
}

// Saves render states and matrices, then sets up drawing in back buffer pixels. There is one set
// of saved values, so calls cannot nest, and each needs its DebugOverlay_End.
void DebugOverlay_Begin() {
    RenderStateCache::push_state();
    g_debug.overlay.saved.depth_test = RenderStateCache::get_render_state(kRsDepthTest);
    g_debug.overlay.saved.cull = RenderStateCache::get_render_state(kRsCullMode);
    g_debug.overlay.saved.lighting = RenderStateCache::get_render_state(kRsLighting);
    g_debug.overlay.saved.fog = RenderStateCache::get_render_state(kRsFog);
    get_transform_matrix(kSlotProjection, g_debug.overlay.saved.projection);
    get_transform_matrix(kSlotView, g_debug.overlay.saved.view);
    const int w = display_back_buffer_width() > 0 ? display_back_buffer_width() : 1;
    const int h = display_back_buffer_height() > 0 ? display_back_buffer_height() : 1;
    float m[16];
    matrix_set_identity(m);
    // Moves the origin from the centre to the top left corner with a small correction: width 800
    // gives -400 - 0.00125. The depth offset of 16000 puts the overlay about midway between the
    // planes at 1 and 32000.
    m[12] = float(w / -2) - 1.0f / float(w);
    m[13] = float(h / -2) + 1.0f / float(h);
    m[14] = 16000.0f;
    set_transform_matrix(kSlotView, m);
    // The negative height flips the y axis so that it grows downwards.
    matrix_build_projection_ortho_direct(m, float(w), float(-h), 1.0f, 32000.0f);
    set_transform_matrix(kSlotProjection, m);
    RenderStateCache::set_render_state(kRsCullMode, 0);  // engine value 0: no culling
    RenderStateCache::set_render_state(kRsDepthTest, 0);
    RenderStateCache::set_render_state(kRsLighting, 0);
    RenderStateCache::set_render_state(kRsFog, 0);
    RenderStateCache::set_render_state(kRsAlphaBlend, 1);
    matrix_set_identity(m);
    set_transform_matrix(kSlotWorld, m);
    device_texture_bind_stage(0, embedded_image_texture(kEmbeddedImageDebugFont));
    // The batch binds its own texture again: untextured quads stay untextured.
    batch_forget_texture();
}

void DebugOverlay_End() {
    // Queued vertices must be drawn before anything is restored, or they would use the game's
    // matrices and states.
    GraphicsFlush();
    device_texture_bind_stage(0, nullptr);
    batch_forget_texture();
    RenderStateCache::set_render_state(kRsCullMode, g_debug.overlay.saved.cull);
    RenderStateCache::set_render_state(kRsDepthTest, g_debug.overlay.saved.depth_test);
    RenderStateCache::set_render_state(kRsLighting, g_debug.overlay.saved.lighting);
    RenderStateCache::set_render_state(kRsFog, g_debug.overlay.saved.fog);
    RenderStateCache::set_render_state(kRsAlphaBlend, 1);
    // The saved projection already carries the half-pixel shift: it is put back as it was.
    set_transform_matrix_uncorrected(kSlotProjection, g_debug.overlay.saved.projection);
    set_transform_matrix(kSlotView, g_debug.overlay.saved.view);
    RenderStateCache::pop_state();
}

int Platform_StubZero() {
    return 0;
}
