// The input controller: polls input outside play, opens the pause menu, and owns the hot keys
// (F9 screenshot, F4 full screen, F2 restart, Escape quit).

#include "game/common/game_code.h"

GAME_EVENT(obj_ctrl_input, Create, 0) {
    self[var::derp] = 0;
    script(pvl_Script_scr_detect_joys);
}

GAME_EVENT(obj_ctrl_input, Step, 0) {
    if (!instance_exists(obj_player)) script(pvl_Script_scr_input);
    const bool pause_held = global[var::button4] == 1 && !call(builtin_fn::keyboard_check, vk_alt);
    const bool unfocused = !call(builtin_fn::window_has_focus);
    if ((pause_held || unfocused) && global[var::pausable] == 1 && !instance_exists(obj_ctrl_pause))
        instance_create(0, 0, obj_ctrl_pause);
    if (global[var::steam_api] == 1 && call(builtin_fn::steam_is_screenshot_requested)) {
        // Saved into the save folder, where the engine lets it be written, and handed over from there.
        const ScriptValue name = global[var::main_dir] + "\\" + script(pvl_Script_scr_timestr) + ".png";
        call(builtin_fn::screen_save, name);
        call(builtin_fn::steam_send_screenshot, name, call(builtin_fn::window_get_width),
             call(builtin_fn::window_get_height));
    }
}

// Game end.
GAME_EVENT(obj_ctrl_input, Other, 3) {
    global[var::update] = 1;
}

// F9: a screenshot into the save folder (PNG data, so named .png), copied beside the executable
// when the file-access library is in use.
GAME_EVENT(obj_ctrl_input, KeyPress, 120) {
    const ScriptValue name = script(pvl_Script_scr_timestr) + ".png";
    const ScriptValue path = global[var::main_dir] + "\\" + name;
    call(builtin_fn::screen_save, path);
    if (global[var::USE_EXT] > 0.5) call(builtin_fn::file_copy_ns, path, program_directory() + "\\" + name);
}

// F4: window / full screen.
GAME_EVENT(obj_ctrl_input, KeyPress, 115) {
    global[var::fullscreen] = global[var::fullscreen] > 0.5 ? 0 : 1;
    script(pvl_Script_scr_fullscreen, global[var::fullscreen]);
}

// F2: restart the whole game.
GAME_EVENT(obj_ctrl_input, KeyPress, 113) {
    script(pvl_Script_scr_main_reset);
}

// Escape: the quit question.
GAME_EVENT(obj_ctrl_input, KeyPress, 27) {
    self[var::derp] = call(builtin_fn::show_question, "You sure you wanna quit?");
    if (self[var::derp] == 1) call(builtin_fn::game_end);
}
