// Small display and text helpers the controllers share.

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
    const auto part = [&now](int32_t getter) { return call(builtin_fn::string, call(getter, now)); };
    return part(builtin_fn::date_get_day) + "-" + part(builtin_fn::date_get_month) + "-" +
           part(builtin_fn::date_get_year) + "_" + part(builtin_fn::date_get_hour) + "-" +
           part(builtin_fn::date_get_minute) + "-" + part(builtin_fn::date_get_second);
}
