// The player's settings: globals while the game runs, "config.ini" between runs.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/boot/scripts/save_file.h"

namespace {

// One key of the file, in file order. Settings that pick from a table are held to their range
// when loaded, so that a hand-edited file cannot send the renderer or the HUD past a table.
struct Setting {
    const char* section;
    const char* key;
    int32_t variable;
    int32_t element;  // -1: the whole global; else the element of an array global
    double fallback;
    double low, high;  // the range a loaded value is held to (low > high: any value)
    bool whole;        // a choice: taken as a whole number
};

constexpr double kAny = 1, kNone = 0;  // low > high: no range

const Setting kSettings[] = {
    {"Joystick", "joy_pref", var::joy_pref, -1, 0, kAny, kNone, false},
    {"Joystick", "joy1", var::joy1, -1, 32769, kAny, kNone, false},
    {"Joystick", "joy2", var::joy2, -1, 32770, kAny, kNone, false},
    {"Joystick", "joy3", var::joy3, -1, 32771, kAny, kNone, false},
    {"Joystick", "joy4", var::joy4, -1, 32778, kAny, kNone, false},
    {"Joystick", "deadzone", var::deadzone, -1, 0.3, 0, 1, false},
    {"Joystick", "joytype", var::joytype, -1, 2, 0, 2, true},
    {"Keyboard", "up", var::keycode_up, -1, 38, 0, 255, true},
    {"Keyboard", "down", var::keycode_down, -1, 40, 0, 255, true},
    {"Keyboard", "left", var::keycode_left, -1, 37, 0, 255, true},
    {"Keyboard", "right", var::keycode_right, -1, 39, 0, 255, true},
    {"Keyboard", "button1", var::keycode_button1, -1, 90, 0, 255, true},
    {"Keyboard", "button2", var::keycode_button2, -1, 88, 0, 255, true},
    {"Keyboard", "button3", var::keycode_button3, -1, 16, 0, 255, true},
    {"Keyboard", "button4", var::keycode_button4, -1, 13, 0, 255, true},
    {"Video", "use_new_renderer", var::use_new_renderer, -1, 1, kAny, kNone, false},
    {"Video", "vertex_buffer_method", var::vertex_buffer_method, -1, 0, kAny, kNone, false},
    {"Video", "alternate_sync", var::alternate_sync, -1, 0, kAny, kNone, false},
    {"Video", "fullscreen", var::fullscreen, -1, 0, 0, 1, true},
    {"Video", "vsync", var::vsync, -1, 0, 0, 1, true},
    {"Video", "antialiasing", var::aa, -1, 0, 0, 3, true},
    {"Video_Display", "window_aspect", var::window_aspect, -1, 2, 0, 3, true},
    {"Video_Display", "window_size", var::window_size, -1, 5, 0, 8, true},
    {"Video_Display", "rotation", var::rotation, -1, 0, kAny, kNone, false},
    {"Video_Display", "scaling", var::scaling, -1, 1, 0, 1, true},
    {"Video_Display", "wallpaper", var::use_wallpaper, -1, 1, 0, 11, true},
    {"Video_Filters", "brightness", var::brightness, -1, 100, 15, 100, false},
    {"Video_Filters", "wallbrightness", var::wallbrightness, -1, 100, 15, 100, false},
    {"Video_Filters", "filter", var::filter, -1, 0, 0, 1, true},
    {"Video_Filters", "scanlines", var::scanlines, -1, 0, 0, 2, true},
    {"Video_Filters", "scanline_alpha", var::scanline_alpha, -1, 50, 10, 100, false},
    {"Gameplay", "hitboxvisible", var::hitbox_visible, -1, 1, 0, 1, true},
    {"Gameplay", "hitboxcolor", var::hitbox_color, -1, 0, 0, 5, true},
    {"Gameplay", "transmedals", var::transmedals, -1, 1, 0, 1, true},
    {"Gameplay", "skiponclear", var::skiponclear, -1, 0, 0, 1, true},
    {"Gameplay_Bullets", "bullet1_color", var::bullet_color, 0, 0, 0, 6, true},
    {"Gameplay_Bullets", "bullet2_color", var::bullet_color, 1, 0, 0, 6, true},
    {"Gameplay_Bullets", "bullet3_color", var::bullet_color, 2, 0, 0, 6, true},
    {"Gameplay_Bullets", "bullet4_color", var::bullet_color, 3, 0, 0, 6, true},
    {"Sound", "music_volume", var::music_volume, -1, 100, 0, 100, false},
    {"Sound", "sfx_volume", var::sfx_volume, -1, 100, 0, 100, false},
    {"Sound", "musicmodfile", var::music_ini, -1, 0, kAny, kNone, false},
    {"Misc", "debug", var::debug, -1, 0, 0, 1, true},
    {"Misc", "tutorial_nag", var::tutorial_nag, -1, 1, 0, 1, true},
};

// The number of window sizes of each aspect class, less one (the renderer's size table).
constexpr double kLastWindowSize[4] = {2, 3, 8, 4};

Var setting_var(const Setting& setting) {
    return setting.element < 0 ? global[setting.variable] : global[setting.variable][setting.element];
}

bool is_text_setting(const Setting& setting) {
    return setting.variable == var::music_ini;
}

double held_to_range(const Setting& setting, double value) {
    if (!std::isfinite(value)) return setting.fallback;
    if (setting.whole) value = std::floor(value);
    if (setting.low <= setting.high) value = std::fmin(std::fmax(value, setting.low), setting.high);
    return value;
}

// The value a setting is written with: volumes floored.
ScriptValue saved_value(const Setting& setting) {
    const ScriptValue value = setting_var(setting);
    if (setting.variable == var::music_volume || setting.variable == var::sfx_volume)
        return call(builtin_fn::floor, value);
    return value;
}

// The save folder's file as read back holds every setting just written (numbers as the INI text
// keeps them).
bool settings_read_back(const ScriptValue& name) {
    call(builtin_fn::ini_open, global[var::main_dir] + "\\" + name);
    bool same = true;
    for (const Setting& setting : kSettings) {
        if (setting.variable == var::joy_pref) continue;
        if (is_text_setting(setting)) {
            same = same && call(builtin_fn::ini_read_string, setting.section, setting.key, "") ==
                               call(builtin_fn::string, global[var::music_ini]);
            continue;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%f", game::real_of(saved_value(setting)));
        same = same && game::real_of(call(builtin_fn::ini_read_real, setting.section, setting.key,
                                          std::nan(""))) == std::strtod(text, nullptr);
    }
    call(builtin_fn::ini_close);
    return same;
}

// A copy of the settings file is whole when it holds every key a save writes.
bool settings_whole(const std::string& bytes, const game::SaveFileKind&) {
    call(builtin_fn::ini_open_from_string, bytes.c_str());
    bool whole = true;
    for (const Setting& setting : kSettings)
        whole = whole && (setting.variable == var::joy_pref ||
                          game::truth(call(builtin_fn::ini_key_exists, setting.section, setting.key)));
    call(builtin_fn::ini_close);
    return whole;
}

// The settings file has no check line and no fixed rows: its keys are its check.
constexpr game::SaveFileKind kSettingsFile{"", "", 0};

}  // namespace

// scr_config_load(name): the settings from the file, a default for each missing key.
GAME_SCRIPT(scr_config_load) {
    const ScriptValue name = argument[0];
    {
        const game::SaveFolderLock lock;
        game::save_file_bring_in(name, kSettingsFile, settings_whole);
    }
    call(builtin_fn::ini_open, name);
    for (const Setting& setting : kSettings) {
        if (is_text_setting(setting)) {
            global[var::music_ini] = ini_read_string(setting.section, setting.key, "music.ini");
            continue;
        }
        const ScriptValue value =
            call(builtin_fn::ini_read_real, setting.section, setting.key, setting.fallback);
        setting_var(setting) = held_to_range(setting, game::real_of(value));
    }
    call(builtin_fn::ini_close);
    // Rotation is a quarter turn; a window size is an index into its aspect class.
    const double quarter = std::fmod(std::round(global[var::rotation].real() / 90.0), 4.0);
    global[var::rotation] = (quarter < 0 ? quarter + 4 : quarter) * 90.0;
    const double last = kLastWindowSize[int(global[var::window_aspect].real())];
    if (global[var::window_size] > last) global[var::window_size] = last;
    return 0;
}

// scr_config_save(name): every setting but joy_pref, volumes floored; 0, or -1 when the file does
// not read back as written.
GAME_SCRIPT(scr_config_save) {
    const ScriptValue name = argument[0];
    const game::SaveFolderLock lock;
    lock.tell_if_without();
    call(builtin_fn::ini_open, name);
    for (const Setting& setting : kSettings) {
        if (setting.variable == var::joy_pref) continue;
        if (is_text_setting(setting)) {
            call(builtin_fn::ini_write_string, setting.section, setting.key, global[var::music_ini]);
            continue;
        }
        call(builtin_fn::ini_write_real, setting.section, setting.key, saved_value(setting));
    }
    call(builtin_fn::ini_close);
    if (global[var::USE_EXT] > 0.5) script(pvl_Script_scr_file_trans, name, 1);
    return settings_read_back(name) ? 0 : -1;
}

// scr_config_reset(name): deletes the file (and its copy beside the executable) and writes the
// defaults; -1 when the file-access library refused a delete or the defaults could not be saved.
GAME_SCRIPT(scr_config_reset) {
    const ScriptValue name = string(argument[0]);
    const ScriptValue saved = global[var::main_dir] + "\\" + name;
    if (global[var::USE_EXT] > 0.5) {
        const ScriptValue beside = program_directory() + "\\" + name;
        for (const ScriptValue& path : {saved, beside}) {
            if (call(builtin_fn::file_delete_ns, path) != 1) {
                show_message("Error deleting " + path + ": " + script(pvl_Script_nsfs_get_status2));
                return -1;
            }
        }
    } else if (call(builtin_fn::file_delete, saved) != 1) {
        show_message("Error deleting " + saved);
    }
    script(pvl_Script_scr_config_load, name);
    return script(pvl_Script_scr_config_save, name);
}
