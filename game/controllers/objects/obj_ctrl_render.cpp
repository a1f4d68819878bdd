// The renderer: draws the 240 x 320 game image into the window itself, scaled, turned, over a
// wallpaper with its outline and under the scanlines; sizes the window from the size table.

#include <cmath>

#include "game/presentation/scripts/screen_filters.h"

namespace {

// Fits the game image into the window and composes the finished picture once the room has been
// drawn. Create copies the global settings, fills the size tables and sets the window through user
// event 0 (Other 10). Step compares the copies with the globals, then works out scale, centre and
// top-left corner, which Post-Draw (Draw 77) uses to place the image. User event 1 (Other 11)
// rebuilds the scanline surface when its mode or scale changes or the surface is gone. The
// countdown l_delay holds back Post-Draw after the window has been resized.
constexpr int kSizeCounts[4] = {3, 4, 9, 5};
// The first index is the aspect class, the second the size. Shorter rows are padded with zeros, so
// kSizeCounts must match the number of real entries.
constexpr double kSizes[4][9][2] = {
    {{240, 320}, {480, 640}, {720, 960}},
    {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}},
    {{640, 360},
     {720, 405},
     {848, 480},
     {960, 540},
     {1024, 576},
     {1280, 720},
     {1366, 768},
     {1600, 900},
     {1920, 1080}},
    {{1280, 800}, {1440, 900}, {1680, 1050}, {1920, 1200}, {2560, 1600}},
};
// The setting is one-based: 1 picks the first entry, 11 the last, and 0 means no wallpaper.
constexpr int32_t kWallpapers[11] = {bkg_newmakoto,  bkg_newaxel,    bkg_newarashi,      bkg_newkarin,
                                     bkg_newamelia,  bkg_wallpaper1, bkg_wallpaper2,     bkg_wallpaper3,
                                     bkg_wallpaper4, bkg_wallpaper5, bkg_wallpapersecret};
constexpr double kWhite = 16777215;

}  // namespace

GAME_EVENT(obj_ctrl_render, Create, 0) {
    self[var::m_base_w] = 240;
    self[var::m_base_h] = 320;
    call(builtin_fn::window_set_min_width, self[var::m_base_w]);
    call(builtin_fn::window_set_min_height, self[var::m_base_h]);
    // Turns off the engine's own drawing of the application surface, since Post-Draw places it by
    // hand.
    call(builtin_fn::application_surface_draw_enable, 0);
    // Before the first frame there is no application surface yet; the engine then makes it at the
    // game's own 240 x 320.
    if (surface_exists(application_surface()))
        call(builtin_fn::surface_resize, application_surface(), self[var::m_base_w], self[var::m_base_h]);
    self[var::m_aspect] = global[var::window_aspect];
    self[var::m_size] = global[var::window_size];
    self[var::m_angle] = global[var::rotation];
    self[var::m_clean] = global[var::scaling];
    self[var::m_wallpaper] = global[var::use_wallpaper];
    self[var::m_scanlines] = global[var::scanlines];
    self[var::m_filter_bi] = global[var::filter];
    self[var::l_scale] = 1;
    self[var::l_delay] = 11;
    self[var::l_res] = "";
    for (int k = 0; k < 11; ++k) self[var::l_wall_img][k] = kWallpapers[k];
    self[var::l_scan] = -1;
    // Equal to l_scale at the start, so at scale 1 Step sees no change and the first overlay is
    // built by Post-Draw, when it finds no surface.
    self[var::l_scan_scale] = 1;
    self[var::l_scan_a] = global[var::scanline_alpha] / 100.0;
    // Filled from the last entry backwards, so each array gets its full length with the first
    // write.
    for (int row = 3; row >= 0; --row)
        for (int column = kSizeCounts[row] - 1; column >= 0; --column) {
            // Row and column share one index, 32000 per row: row 2, column 6 is 64006 and holds
            // 1366 x 768.
            self[var::m_array_w][row * 32000 + column] = kSizes[row][column][0];
            self[var::m_array_h][row * 32000 + column] = kSizes[row][column][1];
        }
    // Needs the filled tables, because it looks the window size up in them.
    event_user(0);
    alarm(self)[0] = self[var::l_delay];
}

GAME_EVENT(obj_ctrl_render, Alarm, 0) {
    script(pvl_Script_scr_screen_init);
}

GAME_EVENT(obj_ctrl_render, Alarm, 1) {
    call(builtin_fn::texture_set_interpolation, global[var::filter]);
}

GAME_EVENT(obj_ctrl_render, Step, 0) {
    if (self[var::l_delay] > 0) self[var::l_delay] -= 1;
    // User event 0 refreshes both copies and clamps the global size, so this does not fire again
    // on the next step.
    if (self[var::m_size] != global[var::window_size] || self[var::m_aspect] != global[var::window_aspect])
        event_user(0);
    self[var::m_angle] = global[var::rotation];
    self[var::m_clean] = global[var::scaling];
    self[var::m_wallpaper] = global[var::use_wallpaper];
    if (self[var::m_filter_bi] != global[var::filter]) {
        self[var::m_filter_bi] = global[var::filter];
        alarm(self)[1] = 1;
    }
    const double w = game::real_of(call(builtin_fn::window_get_width));
    const double h = game::real_of(call(builtin_fn::window_get_height));
    const double base_w = self[var::m_base_w].real(), base_h = self[var::m_base_h].real();
    const bool turned = self[var::m_angle] == 90 || self[var::m_angle] == 270;
    // For a quarter turn the image's height lies along the window's width. A 1280 x 720 window
    // gives min(5.33, 2.25) = 2.25 upright and min(4, 3) = 3 turned.
    double scale = turned ? std::fmin(w / base_h, h / base_w) : std::fmin(w / base_w, h / base_h);
    // Whole multiples only, 2.25 becoming 2. The floor of 1 keeps a scale of 0.75 from dropping to
    // 0, at the price of an image larger than the window.
    if (self[var::m_clean] > 0.5) scale = std::fmax(1, std::floor(scale));
    self[var::l_scale] = scale;
    // Compared with the layer as scr_brightness leaves it, so it runs only after a change.
    if (!game::brightness_layer_current(self)) script(pvl_Script_scr_brightness);
    if (self[var::m_scanlines] != global[var::scanlines] || self[var::l_scan_scale] != self[var::l_scale])
        event_user(1);
    self[var::l_scan_a] = global[var::scanline_alpha] / 100.0;
    x(self) = call(builtin_fn::round, w / 2);
    y(self) = call(builtin_fn::round, h / 2);
    const ScriptValue angle = self[var::m_angle];
    const double a = base_w / 2 * scale, b = base_h / 2 * scale;
    // A surface turns about its top-left corner, so the corner is found by going back from the
    // centre by half the width and half the height along the turned axes. In a 1280 x 720 window,
    // scale 2.25 at angle 0 gives (370, 0), and scale 3 at angle 90 gives (160, 720).
    self[var::xx] = x(self) - lengthdir_x(a, angle) - lengthdir_x(b, angle + 270.0);
    self[var::yy] = y(self) - lengthdir_y(a, angle) - lengthdir_y(b, angle + 270.0);
}

// Game end: the scanline surface goes with the game, which a restart's renderer does not know.
GAME_EVENT(obj_ctrl_render, Other, 3) {
    if (surface_exists(self[var::l_scan])) call(builtin_fn::surface_free, self[var::l_scan]);
    self[var::l_scan] = -1;
}

GAME_EVENT(obj_ctrl_render, Other, 4) {
    alarm(self)[1] = 1;
    script(pvl_Script_scr_brightness);
}

// The window size of the chosen aspect class and size.
GAME_EVENT(obj_ctrl_render, Other, 10) {
    self[var::m_aspect] = global[var::window_aspect];
    self[var::l_max_size] =
        call(builtin_fn::array_length_2d, self[var::m_array_w], self[var::m_aspect]) - 1.0;
    // A size kept from a longer row is cut to the last one of this row: size 8 in class 0 becomes
    // 2, which is 720 x 960.
    self[var::m_size] = call(builtin_fn::min, global[var::window_size], self[var::l_max_size]);
    if (global[var::window_size] > self[var::l_max_size]) global[var::window_size] = self[var::l_max_size];
    const int row = int(self[var::m_aspect].real()), column = int(self[var::m_size].real());
    const ScriptValue w = self[var::m_array_w][row * 32000 + column];
    const ScriptValue h = self[var::m_array_h][row * 32000 + column];
    call(builtin_fn::window_set_size, w, h);
    self[var::l_res] = string(w) + "x" + string(h);
    self[var::l_delay] = 11;
}

// The scanline surface, drawn once at the final scale.
GAME_EVENT(obj_ctrl_render, Other, 11) {
    // Surfaces are not freed by themselves, so the old one goes before its id is overwritten.
    if (surface_exists(self[var::l_scan])) call(builtin_fn::surface_free, self[var::l_scan]);
    // The application surface is kept at the base size; read from the base so that a surface lost
    // with the device does not size the overlay.
    const ScriptValue sw = self[var::m_base_w] * self[var::l_scale];
    const ScriptValue sh = self[var::m_base_h] * self[var::l_scale];
    self[var::l_scan] = call(builtin_fn::surface_create, sw, sh);
    self[var::l_scan_scale] = self[var::l_scale];
    self[var::m_scanlines] = global[var::scanlines];
    call(builtin_fn::surface_set_target, self[var::l_scan]);
    // A new surface has undefined content; clearing it to zero alpha lets the image show between
    // the lines.
    call(builtin_fn::draw_clear_alpha, 0, 0);
    draw_set_colour(0);
    draw_set_alpha(1);
    // Mode 1 draws rows and mode 2 columns, on every second pixel of the already scaled surface,
    // so the lines stay one pixel thick. They turn with the image.
    if (self[var::m_scanlines] == 1)
        for (double i = 0; i < sh.real; i += 2) call(builtin_fn::draw_line, -1, i, sw, i);
    if (self[var::m_scanlines] == 2)
        for (double i = 0; i < sw.real; i += 2) call(builtin_fn::draw_line, i, -1, i, sh);
    call(builtin_fn::surface_reset_target);
}

GAME_EVENT(obj_ctrl_render, Draw, 76) {
    script(pvl_Script_scr_view_vars);
}

GAME_EVENT(obj_ctrl_render, Draw, 77) {
    if (self[var::l_delay] > 0) return;
    const ScriptValue w = call(builtin_fn::window_get_width);
    const ScriptValue h = call(builtin_fn::window_get_height);
    draw_set_alpha(1);
    if (self[var::m_wallpaper] > 0) {
        const int wallpaper = int(self[var::m_wallpaper].real()) - 1;
        call(builtin_fn::draw_background_stretched, self[var::l_wall_img][wallpaper], 0, 0, w, h);
        // Brightness 70 lays black over the wallpaper at 0.3. The cap of 0.9 keeps at least a
        // tenth of black even at 100.
        draw_set_alpha(1.0 - std::fmin(0.9, global[var::wallbrightness].real() / 100.0));
        call(builtin_fn::draw_background_stretched, bkg_black, 0, 0, w, h);
        draw_set_alpha(1);
        draw_sprite_ext(spr_outline, 0, x(self), y(self), self[var::l_scale], self[var::l_scale],
                        self[var::m_angle], kWhite, 1);
    }
    // Copies the image's pixels outright; with normal blending, any alpha below 1 in the
    // application surface would let the wallpaper through.
    call(builtin_fn::draw_set_blend_mode_ext, bm_one, bm_zero);
    call(builtin_fn::draw_surface_ext, application_surface(), self[var::xx], self[var::yy],
         self[var::l_scale], self[var::l_scale], self[var::m_angle], kWhite, 1);
    // The scanlines need normal blending again, or their clear gaps would overwrite the image.
    draw_set_blend_mode(bm_normal);
    if (self[var::m_scanlines] > 0) {
        // Surfaces are volatile. A lost one is rebuilt here, and the overlay is back on the next
        // frame.
        if (surface_exists(self[var::l_scan]))
            call(builtin_fn::draw_surface_ext, self[var::l_scan], self[var::xx], self[var::yy], 1, 1,
                 self[var::m_angle], kWhite, self[var::l_scan_a]);
        else
            event_user(1);
    }
}
