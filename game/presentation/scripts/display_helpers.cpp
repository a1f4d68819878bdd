// Small display and text helpers the controllers share.

#include <cmath>

#include "game/common/game_code.h"

// scr_fullscreen(on): full screen hides the pointer, a window shows the default one.
GAME_SCRIPT(scr_fullscreen) {
    call(builtin_fn::window_set_fullscreen, argument[0]);
    call(builtin_fn::window_set_cursor, argument[0] > 0.5 ? -1 /* cr_none */ : 0 /* cr_default */);
    return 0;
}

// scr_timestr(): day-month-year_hour-minute-second without leading zeros, for file names. The
// clock is read once, so the parts always belong to one moment.
GAME_SCRIPT(scr_timestr) {
    const ScriptValue now = call(builtin_fn::date_current_datetime);
    const auto part = [&now](int32_t getter) { return string(call(getter, now)); };
    return part(builtin_fn::date_get_day) + "-" + part(builtin_fn::date_get_month) + "-" +
           part(builtin_fn::date_get_year) + "_" + part(builtin_fn::date_get_hour) + "-" +
           part(builtin_fn::date_get_minute) + "-" + part(builtin_fn::date_get_second);
}

// scr_screen_init(): the video settings applied at once.
GAME_SCRIPT(scr_screen_init) {
    const double whole = std::trunc(global[var::vertex_buffer_method].real());
    const double method = whole == 1 ? 1 : whole == 0 ? 0 : 2;
    if (call(builtin_fn::display_get_windows_vertex_buffer_method) != method)
        call(builtin_fn::display_set_windows_vertex_buffer_method, method);
    if (call(builtin_fn::display_get_windows_alternate_sync) != global[var::alternate_sync])
        call(builtin_fn::display_set_windows_alternate_sync, global[var::alternate_sync]);
    // Through scr_fullscreen, so that full screen at start hides the pointer too.
    script(pvl_Script_scr_fullscreen, global[var::fullscreen]);
    script(pvl_Script_scr_setdisplay, global[var::aa], global[var::vsync]);
    script(pvl_Script_scr_brightness);
    return 0;
}

// scr_setdisplay(aa, vsync): resets the display with that anti-aliasing choice; -1 (and a
// message) when the card cannot.
GAME_SCRIPT(scr_setdisplay) {
    const int choice = int(std::trunc(game::real_of(argument[0])));
    const double level = choice == 1 ? 2 : choice == 2 ? 4 : choice == 3 ? 8 : 0;
    if (!(argument[0] <= script(pvl_Script_scr_max_aa))) {
        show_message(string(level) + "xAA unsupported by your card");
        return -1;
    }
    call(builtin_fn::display_reset, level, argument[1]);
    if (global[var::use_new_renderer] > 0.5) {
        WITH(obj_ctrl_render) {
            event_user(0);
            alarm(self)[1] = 2;
        }
    } else {
        WITH(obj_ctrl_render_old) {
            alarm(self)[1] = 2;
        }
    }
    return 0;
}

// scr_max_aa(): the highest anti-aliasing choice the display supports.
GAME_SCRIPT(scr_max_aa) {
    const int64_t mask = int64_t(game::real_of(self[builtin_var::display_aa]));
    if (mask & 8) return 3;
    if (mask & 4) return 2;
    if (mask & 2) return 1;
    return 0;
}
