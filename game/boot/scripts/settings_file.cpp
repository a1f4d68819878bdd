// The player's settings: globals while the game runs, "config.ini" between runs.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/boot/scripts/save_file.h"

namespace {

// How a loaded value is held to the values its setting can take.
enum class Hold {
    kRange,   // a real from low to high
    kChoice,  // a whole number from low to high
    kSwitch,  // 0 or 1: above 0.5 is on, as the game tests it
    kButton,  // a pad button: one of the pad's own (0 to 127) or gp_face1 to gp_padr; else the default
    kKey,     // a key code from low to high: below, no key (0) or any key (1), which a key check
              // finds held whenever no key or any key is, is the default
    kTurn,    // a quarter turn in degrees: 0, 90, 180 or 270
    kText,
};

// One key of the file, in file order. Every setting is held to the values it can take when loaded,
// so that a hand-edited file cannot send the renderer, the display or the HUD past a table; a
// value held so is said on standard error.
struct Setting {
    const char* section;
    const char* key;
    int32_t variable;
    int32_t element;  // -1: the whole global; else the element of an array global
    double fallback;
    Hold hold;
    double low = 0, high = 0;
};

constexpr double kPadButtons = 127, kFirstNamedButton = 32769, kLastNamedButton = 32784;
constexpr double kFirstKey = 2;

constexpr Setting kSettings[] = {
    {"Joystick", "joy_pref", var::joy_pref, -1, 0, Hold::kChoice, -1, 11},
    {"Joystick", "joy1", var::joy1, -1, 32769, Hold::kButton},
    {"Joystick", "joy2", var::joy2, -1, 32770, Hold::kButton},
    {"Joystick", "joy3", var::joy3, -1, 32771, Hold::kButton},
    {"Joystick", "joy4", var::joy4, -1, 32778, Hold::kButton},
    {"Joystick", "deadzone", var::deadzone, -1, 0.3, Hold::kRange, 0, 1},
    {"Joystick", "joytype", var::joytype, -1, 2, Hold::kChoice, 0, 2},
    {"Keyboard", "up", var::keycode_up, -1, 38, Hold::kKey, kFirstKey, 255},
    {"Keyboard", "down", var::keycode_down, -1, 40, Hold::kKey, kFirstKey, 255},
    {"Keyboard", "left", var::keycode_left, -1, 37, Hold::kKey, kFirstKey, 255},
    {"Keyboard", "right", var::keycode_right, -1, 39, Hold::kKey, kFirstKey, 255},
    {"Keyboard", "button1", var::keycode_button1, -1, 90, Hold::kKey, kFirstKey, 255},
    {"Keyboard", "button2", var::keycode_button2, -1, 88, Hold::kKey, kFirstKey, 255},
    {"Keyboard", "button3", var::keycode_button3, -1, 16, Hold::kKey, kFirstKey, 255},
    {"Keyboard", "button4", var::keycode_button4, -1, 13, Hold::kKey, kFirstKey, 255},
    {"Video", "use_new_renderer", var::use_new_renderer, -1, 1, Hold::kSwitch},
    {"Video", "vertex_buffer_method", var::vertex_buffer_method, -1, 0, Hold::kChoice, 0, 2},
    {"Video", "alternate_sync", var::alternate_sync, -1, 0, Hold::kSwitch},
    {"Video", "fullscreen", var::fullscreen, -1, 0, Hold::kChoice, 0, 1},
    {"Video", "vsync", var::vsync, -1, 0, Hold::kChoice, 0, 1},
    {"Video", "antialiasing", var::aa, -1, 0, Hold::kChoice, 0, 3},
    {"Video_Display", "window_aspect", var::window_aspect, -1, 2, Hold::kChoice, 0, 3},
    {"Video_Display", "window_size", var::window_size, -1, 5, Hold::kChoice, 0, 8},
    {"Video_Display", "rotation", var::rotation, -1, 0, Hold::kTurn},
    {"Video_Display", "scaling", var::scaling, -1, 1, Hold::kChoice, 0, 1},
    {"Video_Display", "wallpaper", var::use_wallpaper, -1, 1, Hold::kChoice, 0, 11},
    {"Video_Filters", "brightness", var::brightness, -1, 100, Hold::kRange, 15, 100},
    {"Video_Filters", "wallbrightness", var::wallbrightness, -1, 100, Hold::kRange, 15, 100},
    {"Video_Filters", "filter", var::filter, -1, 0, Hold::kChoice, 0, 1},
    {"Video_Filters", "scanlines", var::scanlines, -1, 0, Hold::kChoice, 0, 2},
    {"Video_Filters", "scanline_alpha", var::scanline_alpha, -1, 50, Hold::kRange, 10, 100},
    {"Gameplay", "hitboxvisible", var::hitbox_visible, -1, 1, Hold::kChoice, 0, 1},
    {"Gameplay", "hitboxcolor", var::hitbox_color, -1, 0, Hold::kChoice, 0, 5},
    {"Gameplay", "transmedals", var::transmedals, -1, 1, Hold::kChoice, 0, 1},
    {"Gameplay", "skiponclear", var::skiponclear, -1, 0, Hold::kChoice, 0, 1},
    {"Gameplay_Bullets", "bullet1_color", var::bullet_color, 0, 0, Hold::kChoice, 0, 6},
    {"Gameplay_Bullets", "bullet2_color", var::bullet_color, 1, 0, Hold::kChoice, 0, 6},
    {"Gameplay_Bullets", "bullet3_color", var::bullet_color, 2, 0, Hold::kChoice, 0, 6},
    {"Gameplay_Bullets", "bullet4_color", var::bullet_color, 3, 0, Hold::kChoice, 0, 6},
    {"Sound", "music_volume", var::music_volume, -1, 100, Hold::kRange, 0, 100},
    {"Sound", "sfx_volume", var::sfx_volume, -1, 100, Hold::kRange, 0, 100},
    {"Sound", "musicmodfile", var::music_ini, -1, 0, Hold::kText},
    {"Misc", "debug", var::debug, -1, 0, Hold::kChoice, 0, 1},
    {"Misc", "tutorial_nag", var::tutorial_nag, -1, 1, Hold::kChoice, 0, 1},
};

// The number of window sizes of each aspect class, less one (the renderer's size table).
constexpr double kLastWindowSize[4] = {2, 3, 8, 4};
constexpr size_t kWindowSize = 22;  // its place in the table
static_assert(kSettings[kWindowSize].variable == var::window_size);

Var setting_var(const Setting& setting) {
    return setting.element < 0 ? global[setting.variable] : global[setting.variable][setting.element];
}

bool is_text_setting(const Setting& setting) {
    return setting.hold == Hold::kText;
}

double held_to_range(const Setting& setting, double value) {
    if (!std::isfinite(value)) return setting.fallback;
    switch (setting.hold) {
        case Hold::kChoice:
            value = std::floor(value);
            [[fallthrough]];
        case Hold::kRange:
            return std::fmin(std::fmax(value, setting.low), setting.high);
        case Hold::kKey:
            value = std::fmin(std::floor(value), setting.high);
            return value < setting.low ? setting.fallback : value;
        case Hold::kSwitch:
            return value > 0.5 ? 1 : 0;
        case Hold::kButton:
            return value == std::floor(value) && ((value >= 0 && value <= kPadButtons) ||
                                                  (value >= kFirstNamedButton && value <= kLastNamedButton))
                       ? value
                       : setting.fallback;
        case Hold::kTurn: {
            const double quarter = std::fmod(std::round(value / 90.0), 4.0);
            return (quarter < 0 ? quarter + 4 : quarter) * 90.0;
        }
        case Hold::kText:
            break;
    }
    return value;
}

// The values a setting can take, as the line that says a value was held names them.
std::string values_taken(const Setting& setting) {
    char text[96];
    switch (setting.hold) {
        case Hold::kChoice:
            std::snprintf(text, sizeof text, "a whole number from %g to %g", setting.low, setting.high);
            return text;
        case Hold::kRange:
            std::snprintf(text, sizeof text, "a number from %g to %g", setting.low, setting.high);
            return text;
        case Hold::kSwitch:
            return "0 or 1";
        case Hold::kButton:
            return "a pad button (0 to 127, or 32769 to 32784)";
        case Hold::kKey:
            std::snprintf(text, sizeof text, "a key code from %g to %g", setting.low, setting.high);
            return text;
        case Hold::kTurn:
            return "0, 90, 180 or 270";
        case Hold::kText:
            break;
    }
    return "";
}

// The loaded value held to what the setting can take, said on standard error when it changed.
void hold_loaded(const ScriptValue& name, const Setting& setting, double value, double held,
                 const std::string& values) {
    if (held == value) return;
    std::fprintf(stderr, "%s: [%s] %s = %g is not %s; %g is used\n", game::native_path(name).c_str(),
                 setting.section, setting.key, value, values.c_str(), held);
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
                          call(builtin_fn::ini_key_exists, setting.section, setting.key));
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
        const double value =
            game::real_of(call(builtin_fn::ini_read_real, setting.section, setting.key, setting.fallback));
        const double held = held_to_range(setting, value);
        hold_loaded(name, setting, value, held, values_taken(setting));
        setting_var(setting) = held;
    }
    call(builtin_fn::ini_close);
    // A window size is an index into its aspect class.
    const double last = kLastWindowSize[int(global[var::window_aspect].real())];
    if (global[var::window_size] > last) {
        char values[96];
        std::snprintf(values, sizeof values, "a size of window aspect %g (0 to %g)",
                      global[var::window_aspect].real(), last);
        hold_loaded(name, kSettings[kWindowSize], global[var::window_size].real(), last, values);
        global[var::window_size] = last;
    }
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
