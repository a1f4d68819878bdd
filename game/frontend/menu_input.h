#pragma once
// What the front-end screens share: the input tests on the input globals, the click and the
// start of a run through the wipe.

#include <cmath>

#include "game/common/game_code.h"

namespace frontend {

// An input counts as pressed when its global, truncated, is above 0.
inline bool pressed(int32_t flag) {
    return std::trunc(global[flag].real()) > 0;
}
// A menu variable's whole part, as the screens count and switch on it.
inline int whole(const ScriptValue& value) {
    return int(std::trunc(game::real_of(value)));
}
inline bool set(const ScriptValue& value) {
    return value > 0.5;
}
// The five inputs every menu latches on.
inline bool any_latch_input_held() {
    for (const int32_t flag : {var::button1, var::jup, var::jdown, var::jleft, var::jright})
        if (global[flag] > 0.5) return true;
    return false;
}
inline void click(int restart) {
    script(pvl_Script_scr_playsnd, snd_click, restart);
}
// The wipe every run start and mode start uses.
inline void wipe_to(const ScriptValue& room) {
    script(pvl_Script_scr_trans, room, 1, spr_trans, 0.2, 0.25, 60);
}
// Gives the input back to every title menu, as the screens opened from it do when they close.
inline void enable_title_menu() {
    if (instance_exists(obj_ctrl_menu)) on(obj_ctrl_menu)[var::enabled] = 1;
}

}  // namespace frontend
