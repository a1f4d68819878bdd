// Input polling: the keyboard and at most one controller folded into eight flags (four
// directions, SHOT, BOMB, FOCUS, PAUSE), held or not in this step.

#include "game/common/game_code.h"

namespace {

// The tables run in parallel: up, down, left, right here, then the four buttons, and the first
// half of kKeys follows kDirections while the second half follows kButtons. The loops pair entries
// by index alone, so reordering one table means reordering the others.
constexpr int32_t kDirections[4] = {var::jup, var::jdown, var::jleft, var::jright};
constexpr int32_t kButtons[4] = {var::button1, var::button2, var::button3, var::button4};
constexpr int32_t kButtonBindings[4] = {var::joy1, var::joy2, var::joy3, var::joy4};
constexpr int32_t kKeys[8] = {var::keycode_up,      var::keycode_down,    var::keycode_left,
                              var::keycode_right,   var::keycode_button1, var::keycode_button2,
                              var::keycode_button3, var::keycode_button4};

// Only raises a flag and never lowers it, so several devices can feed the same flag and a released
// key cannot cancel a held button.
void set_if(int32_t flag, bool held) {
    if (held) global[flag] = 1;
}

// A stick: up/down from the vertical value, left/right from the horizontal one.
void read_stick(const ScriptValue& vertical_up, const ScriptValue& vertical_down, const ScriptValue& left,
                const ScriptValue& right) {
    // The deadzone bounds are strict: with 0.3, a vertical value of -0.3 gives nothing and -0.31
    // gives up. Negative is up or left.
    const ScriptValue deadzone = global[var::deadzone];
    set_if(var::jup, vertical_up < -game::real_of(deadzone));
    set_if(var::jdown, vertical_down > deadzone);
    set_if(var::jleft, left < -game::real_of(deadzone));
    set_if(var::jright, right > deadzone);
}

// The hat's sectors overlap by 30 degrees at each diagonal; every bound is strict.
void read_hat(const ScriptValue& angle) {
    // -1 is the centred hat. Without this return it would pass the angle < 60 test below and read
    // as up.
    if (angle == -1) return;
    // Up straddles 0 degrees, so its two bounds are joined by "or" where the other sectors use
    // "and". An angle of 45 gives up and right, 315 gives up and left, and exactly 60 gives right
    // alone.
    set_if(var::jup, angle > 300 || angle < 60);
    set_if(var::jdown, angle > 120 && angle < 240);
    set_if(var::jleft, angle > 210 && angle < 330);
    set_if(var::jright, angle > 30 && angle < 150);
}

}  // namespace

// scr_input(): rewrites the eight flags from the devices.
GAME_SCRIPT(scr_input) {
    // The flags must be cleared before any device is read, because set_if cannot undo the previous
    // step's presses.
    for (const int32_t flag : kDirections) global[flag] = 0;
    for (const int32_t flag : kButtons) global[flag] = 0;
    const ScriptValue joy = global[var::joy_id];
    // A negative id means no controller was picked; the keyboard below is still read.
    if (joy >= 0) {
        // joy_id is a number within one family of functions only, so joy_system, which
        // scr_detect_joys sets along with it, decides which family may be asked.
        if (global[var::joy_system] == 1) {
            // A joytype of 1 leaves the stick out, 0 leaves the hat or pad out, and 2 reads both.
            // The gamepad branch follows the same rule.
            if (call(builtin_fn::joystick_axes, joy) >= 2 && global[var::joytype] != 1)
                read_stick(call(builtin_fn::joystick_ypos, joy), call(builtin_fn::joystick_ypos, joy),
                           call(builtin_fn::joystick_xpos, joy), call(builtin_fn::joystick_xpos, joy));
            if (call(builtin_fn::joystick_has_pov, joy) && global[var::joytype] > 0)
                read_hat(call(builtin_fn::joystick_pov, joy));
            for (int b = 0; b < 4; ++b)
                set_if(kButtons[b],
                       bool(call(builtin_fn::joystick_check_button, joy, global[kButtonBindings[b]])));
        } else {
            if (call(builtin_fn::gamepad_axis_count, joy) >= 2 && global[var::joytype] != 1)
                read_stick(call(builtin_fn::gamepad_axis_value, joy, gp_axislv),
                           call(builtin_fn::gamepad_axis_value, joy, gp_axislv),
                           call(builtin_fn::gamepad_axis_value, joy, gp_axislh),
                           call(builtin_fn::gamepad_axis_value, joy, gp_axislh));
            if (global[var::joytype] > 0) {
                // Same order as kDirections, since the loop matches them by index.
                const double pad[4] = {gp_padu, gp_padd, gp_padl, gp_padr};
                for (int d = 0; d < 4; ++d)
                    set_if(kDirections[d], bool(call(builtin_fn::gamepad_button_check, joy, pad[d])));
            }
            for (int b = 0; b < 4; ++b)
                set_if(kButtons[b],
                       bool(call(builtin_fn::gamepad_button_check, joy, global[kButtonBindings[b]])));
        }
    }
    // The first four keys land on the directions and the rest on the buttons: k = 5 reads
    // keycode_button2 into button2. Opposite directions are not cancelled, so left on the keyboard
    // and right on the stick leave both flags at 1.
    for (int k = 0; k < 8; ++k)
        set_if(k < 4 ? kDirections[k] : kButtons[k - 4],
               bool(call(builtin_fn::keyboard_check, global[kKeys[k]])));
    return 0;
}

// scr_detect_joys(): picks the lowest connected pad, else legacy joystick 1 or 2; the count found.
GAME_SCRIPT(scr_detect_joys) {
    // Both are reset ahead of the early return, so a pad picked by an earlier call does not
    // linger.
    global[var::joy_id] = -1;
    global[var::joy_system] = 2;
    double found = 0;
    if (!call(builtin_fn::gamepad_is_supported)) {
        show_debug_message("scr_detect_joys: gamepad_is_supported() returned 0!");
        return 0;
    }
    const double slots = game::real_of(call(builtin_fn::gamepad_get_device_count));
    for (double slot = 0; slot < slots; ++slot) {
        if (!call(builtin_fn::gamepad_is_connected, slot)) continue;
        ++found;
        // Only the first hit is kept while the count goes on: pads in slots 1 and 3 give id 1 and
        // a result of 2.
        if (global[var::joy_id] == -1) global[var::joy_id] = slot;
    }
    if (global[var::joy_id] == -1) {
        show_debug_message("scr_detect_joys(): gamepad_* functions found nothing, trying joystick_*");
        global[var::joy_system] = 1;
        // Legacy ids start at 1, not 0. The search stops at the first one present, so this path
        // adds at most 1 to the count.
        for (const double joystick : {1.0, 2.0}) {
            if (call(builtin_fn::joystick_exists, joystick)) {
                global[var::joy_id] = joystick;
                ++found;
                break;
            }
        }
    }
    if (global[var::joy_id] > -1)
        show_debug_message("scr_detect_joys(): " + string(found) + " pad(s) found, picking id " +
                           string(global[var::joy_id]));
    else
        show_debug_message("scr_detect_joys(): found nothing!");
    return found;
}

// scr_draw_input(): the eight lines of the input display (flags and stage time), for diagnosis.
GAME_SCRIPT(scr_draw_input) {
    script(pvl_Script_scr_draw_vars, global[var::fnt_default], 0, 16777215);
    script(pvl_Script_scr_view_vars);
    // Each flag is a key into global, which lets one loop print the input flags and the step
    // counter alike.
    struct Line {
        const char* label;
        int32_t flag;
    };
    static constexpr Line kLines[8] = {
        {"Up: ", var::jup},     {"Down: ", var::jdown}, {"Left: ", var::jleft}, {"Right: ", var::jright},
        {"B1: ", var::button1}, {"B2: ", var::button2}, {"B3: ", var::button3}, {"Step: ", var::step}};
    // Lines are 8 apart, from yview + 40 for the first to yview + 96 for the last.
    for (int line = 0; line < 8; ++line)
        draw_text(global[var::xview], global[var::yview] + 40 + 8 * line,
                  kLines[line].label + string(global[kLines[line].flag]));
    return 0;
}
