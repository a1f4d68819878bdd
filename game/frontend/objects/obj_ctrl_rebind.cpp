// The rebinding box: asks for the keys one by one, or finds a pad, lets the player pick one and
// asks for its buttons.

#include "game/frontend/menu_input.h"

namespace {

using frontend::whole;

constexpr const char* kKeyPrompts[8] = {
    "Press a key for UP",   "Press a key for DOWN", "Press a key for LEFT",  "Press a key for RIGHT",
    "Press a key for SHOT", "Press a key for BOMB", "Press a key for FOCUS", "Press a key for PAUSE"};
constexpr const char* kActions[8] = {"UP", "DOWN", "LEFT", "RIGHT", "SHOT", "BOMB", "FOCUS", "PAUSE"};
constexpr int32_t kKeyCodes[8] = {var::keycode_up,      var::keycode_down,    var::keycode_left,
                                  var::keycode_right,   var::keycode_button1, var::keycode_button2,
                                  var::keycode_button3, var::keycode_button4};
constexpr const char* kButtonPrompts[4] = {"Press a button for SHOT", "Press a button for BOMB",
                                           "Press a button for FOCUS", "Press a button for PAUSE"};
constexpr int32_t kButtons[4] = {var::joy1, var::joy2, var::joy3, var::joy4};
constexpr double kCtrlRebindWhite = 16777215;

constexpr double kEscape = 27;
// A prompt takes input once more than its first 30 steps at full rate (half a second) have passed.
constexpr double kGuardSteps = 30;
constexpr double kFullRateStepsPerMicrosecond = 60.0 / 1000000.0;
// The box's height with the prompt alone and with the refusal under it.
constexpr double kOneLine = 20, kTwoLines = 31;

// The earlier prompt of this pass that was given the key (-1 none): taking it again would leave
// two actions on one key.
int taken_earlier(int prompt, const ScriptValue& key) {
    for (int k = 0; k < prompt; ++k)
        if (global[kKeyCodes[k]] == key) return k;
    return -1;
}

// Counts the game's time of this step into the prompt's timer, in steps at full rate, so that a
// prompt waits as long at any frame rate; the whole steps it has waited.
double prompt_wait(code::Inst self) {
    self[var::timer] += game::real_of(self[builtin_var::delta_time]) * kFullRateStepsPerMicrosecond;
    return std::round(game::real_of(self[var::timer]));
}

// The key held in this step, or the one pressed and let go within it (a quick tap at a slow frame
// rate); 0 none.
ScriptValue key_given(code::Inst self) {
    const ScriptValue held = self[builtin_var::keyboard_key];
    if (held != 0) return held;
    const ScriptValue last = self[builtin_var::keyboard_lastkey];
    return call(builtin_fn::keyboard_check_pressed, last) ? last : ScriptValue(0);
}

// The pad's name broken into lines of 32 characters by the text helper, when the game has it.
ScriptValue wrapped(const ScriptValue& text) {
    const ScriptValue index = call(builtin_fn::asset_get_index, "scr_linebreak");
    if (index < 0) return text;
    return script(code::ScriptAt(int32_t(game::real_of(index))), text, 32, 99);
}

// The pad buttons of the flows through gamepad_* (buttons from 0) and joystick_* (from 1).
void pad_buttons(code::Inst self, bool gamepad) {
    if (!gamepad) self[var::system] = "joystick_*";
    const ScriptValue pad = global[var::joy_id];
    if (gamepad) {
        if (!call(builtin_fn::gamepad_is_connected, pad)) self[var::mode] = 6;
    } else if (self[var::mode] < 6 && !call(builtin_fn::joystick_exists, pad)) {
        self[var::mode] = 6;
    }
    const int mode = whole(self[var::mode]);
    if (mode >= 1 && mode <= 4) self[var::msg] = kButtonPrompts[mode - 1];
    if (mode == 5) {
        if (!gamepad) instance_activate_object(obj_ctrl_input);
        instance_destroy();
        return;
    }
    if (mode == 6) self[var::msg] = gamepad ? "Gamepad not found!" : "Joystick not found!";
    const double waited = prompt_wait(self);
    if (!(waited > kGuardSteps)) return;
    if (self[var::mode] < 6) {
        if (gamepad) {
            const double count = game::real_of(call(builtin_fn::gamepad_button_count, pad));
            for (double button = 0; button < count; ++button)
                if (call(builtin_fn::gamepad_button_check, pad, button)) self[var::joy_key] = button;
        } else {
            const double count = game::real_of(call(builtin_fn::joystick_buttons, pad));
            for (double button = 1; button <= count; ++button)
                if (call(builtin_fn::joystick_check_button, pad, button)) self[var::joy_key] = button;
        }
        if (self[var::joy_key] >= (gamepad ? 0 : 1) && mode >= 1 && mode <= 4) {
            global[kButtons[mode - 1]] = self[var::joy_key];
            self[var::mode] += 1;
            self[var::timer] = 0;
            self[var::joy_key] = -1;
        }
    } else if (waited >= 2 * kGuardSteps) {
        // The not-found text stays a second; a pad lost late, past that, closes at once.
        instance_destroy();
    }
}

}  // namespace

GAME_EVENT(obj_ctrl_rebind, Create, 0) {
    instance_deactivate_object(obj_ctrl_input);
    self[var::mode] = 1;
    self[var::timer] = 0;
    self[var::msg] = "";
    self[var::desc] = "";
    self[var::system] = "";
    self[var::joy_key] = -1;
    self[var::rect_h] = kOneLine;
    self[var::refused] = "";
    // The keys as they were, for a pass cancelled with Escape.
    for (int k = 0; k < 8; ++k) self[var::old_keys][k] = global[kKeyCodes[k]];
}

GAME_EVENT(obj_ctrl_rebind, Destroy, 0) {
    instance_activate_object(obj_ctrl_input);
}

GAME_EVENT(obj_ctrl_rebind, Step, 0) {
    event_user(self[var::control]);
}

// Keys. A prompt keeps the action's old key until a new one is taken: a free key held, or tapped,
// once the prompt's first half second has passed. A key another action of this pass has is
// refused, and the prompt says whose it is until a free one comes. Escape cancels the pass: every
// key is put back as it was.
GAME_EVENT(obj_ctrl_rebind, Other, 11) {
    const int mode = whole(self[var::mode]);
    if (mode == 9 || call(builtin_fn::keyboard_check_pressed, kEscape)) {
        if (mode != 9)
            for (int k = 0; k < 8; ++k) global[kKeyCodes[k]] = self[var::old_keys][k];
        instance_activate_object(obj_ctrl_input);
        instance_destroy();
        return;
    }
    if (mode >= 1 && mode <= 8) {
        self[var::msg] = kKeyPrompts[mode - 1];
        if (self[var::refused] != ScriptValue(""))
            self[var::msg] = self[var::msg] + "\r\nalready used by " + self[var::refused];
    }
    const double waited = prompt_wait(self);
    if (!(waited > kGuardSteps) || mode < 1 || mode > 8) return;
    const ScriptValue key = key_given(self);
    if (key == 0) return;
    const int owner = taken_earlier(mode - 1, key);
    if (owner >= 0) {
        self[var::refused] = kActions[owner];
        self[var::rect_h] = kTwoLines;
        return;
    }
    global[kKeyCodes[mode - 1]] = key;
    self[var::mode] += 1;
    self[builtin_var::keyboard_key] = 0;
    self[var::timer] = 0;
    self[var::refused] = "";
    self[var::rect_h] = kOneLine;
}

// Pad choice.
GAME_EVENT(obj_ctrl_rebind, Other, 12) {
    self[var::rect_h] = 60;
    if (self[var::mode] == 1) {
        self[var::old_id] = global[var::joy_id];
        self[var::old_pr] = global[var::joy_pref];
        self[var::old_sy] = global[var::joy_system];
        self[var::num_of_pads] = script(pvl_Script_scr_detect_joys);
        if (self[var::num_of_pads] == 0) {
            self[var::mode] = 6;
            self[var::system] = "gamepad_*";
            self[var::control] = 4;
        }
        if (self[var::num_of_pads] == 1) {
            global[var::joy_pref] = global[var::joy_id];
            if (global[var::joy_system] == 1) {
                self[var::system] = "joystick_*";
                self[var::desc] = wrapped(call(builtin_fn::joystick_name, global[var::joy_id]));
                self[var::control] = 3;
            } else {
                self[var::system] = "gamepad_*";
                self[var::desc] = wrapped(call(builtin_fn::gamepad_get_description, global[var::joy_id]));
                self[var::control] = 4;
            }
        }
        if (self[var::num_of_pads] > 1) {
            self[var::msg] = call(builtin_fn::chr, global[var::keycode_button1]) + " to pick ID, " +
                             call(builtin_fn::chr, global[var::keycode_button2]) + " aborts";
            if (global[var::joy_system] == 2) {
                self[var::system] = "gamepad_*";
                self[var::min_s] = 0;
                self[var::max_s] = self[var::num_of_pads] - 1.0;
            } else {
                self[var::system] = "joystick_*";
                self[var::min_s] = 1;
                self[var::max_s] = 2;
            }
            self[var::desc] = "";
            self[var::select] = self[var::min_s];
            self[var::mode] = 2;
        }
    }
    if (self[var::mode] != 2) return;
    if (call(builtin_fn::keyboard_check_pressed, global[var::keycode_left]) &&
        self[var::select] > self[var::min_s])
        self[var::select] -= 1;
    if (call(builtin_fn::keyboard_check_pressed, global[var::keycode_right]) &&
        self[var::select] < self[var::max_s])
        self[var::select] += 1;
    const ScriptValue select = self[var::select];
    if (global[var::joy_system] == 1)
        self[var::desc] = bool(call(builtin_fn::joystick_exists, select))
                              ? wrapped(call(builtin_fn::joystick_name, select))
                              : ScriptValue("N/A");
    else if (global[var::joy_system] == 2)
        self[var::desc] = bool(call(builtin_fn::gamepad_is_connected, select))
                              ? wrapped(call(builtin_fn::gamepad_get_description, select))
                              : ScriptValue("N/A");
    if (call(builtin_fn::keyboard_check_pressed, global[var::keycode_button1])) {
        global[var::joy_id] = select;
        global[var::joy_pref] = global[var::joy_id];
        self[var::mode] = 1;
        self[var::control] = global[var::joy_system] + 2.0;
    }
    if (call(builtin_fn::keyboard_check_pressed, global[var::keycode_button2])) {
        global[var::joy_id] = self[var::old_id];
        global[var::joy_pref] = self[var::old_pr];
        global[var::joy_system] = self[var::old_sy];
        instance_destroy();
    }
}

GAME_EVENT(obj_ctrl_rebind, Other, 13) {
    pad_buttons(self, false);
}

GAME_EVENT(obj_ctrl_rebind, Other, 14) {
    pad_buttons(self, true);
}

GAME_EVENT(obj_ctrl_rebind, Draw, 0) {
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    draw_set_alpha(0.75);
    draw_set_colour(0);
    draw_rectangle(xv + 20.0, yv + 235.0, xv + 220.0, yv + 235.0 + self[var::rect_h], 0);
    draw_set_font(global[var::fnt_default]);
    draw_set_halign(1);
    draw_set_colour(call(builtin_fn::make_colour_rgb, 170, 170, 255));
    draw_set_alpha(1);
    draw_text(xv + 120.0, yv + 240.0, self[var::msg]);
    if (!(self[var::control] > 1)) return;
    ScriptValue id;
    if (self[var::control] == 2 && self[var::mode] == 2) {
        id = string(self[var::select]);
        const ScriptValue frame = image_index(self);
        if (self[var::select] > self[var::min_s])
            draw_sprite_ext(spr_shipselect, frame, xv + 50.0, yv + 265.0, -1, 1, 0, kCtrlRebindWhite, 1);
        if (self[var::select] < self[var::max_s])
            draw_sprite_ext(spr_shipselect, frame, xv + 190.0, yv + 265.0, 1, 1, 0, kCtrlRebindWhite, 1);
    } else {
        id = string(global[var::joy_id]);
    }
    draw_text(xv + 120.0, yv + 260.0, "ID: " + id + " (" + self[var::system] + ")");
    draw_text(xv + 120.0, yv + 270.0, self[var::desc]);
}
