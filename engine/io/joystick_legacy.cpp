/*
 * Answers script queries about two joysticks and raises their events once per dispatch pass. Each
 * query reads the device afresh through the platform layer and returns a neutral value when that
 * read fails. The event side keeps its state in g_io.joystick: the hooks, a cached flag telling
 * whether some object listens, and a word of presence bits with a re-read mark.
 * dispatch_joystick_events settles the flag first, then presence, and then turns the current
 * position into events.
 */
#include "engine/io/joystick_legacy.h"

#include "engine/base/command_line.h"
#include "engine/code/argument_getters.h"
#include "engine/code/result_values.h"
#include "engine/io/io_state.h"
#include "platform/input/legacy_joysticks.h"

namespace {

constexpr int kMouseEventType = 6;

// Gives the zero-based id the platform calls take, which is also the joystick's bit number in the
// presence word.
int system_id(int joystick) {
    return joystick == 2 ? 1 : 0;
}

bool read_position(int joystick, LegacyJoystickPosition* position) {
    return LegacyJoystick_GetPosition(system_id(joystick), position);
}

// Maps 0 to -1.0 and 32767 to 0.0. A failed read gives 0.0, which a caller cannot tell from a
// centred axis.
double axis_position(int joystick, int axis) {
    LegacyJoystickPosition position;
    if (!read_position(joystick, &position)) return 0.0;
    return double(float(position.axes[axis])) / 32767.0 - 1.0;
}

// The skipped subtypes are the ones raise_for never produces: 20 and 35 are the button bases
// themselves (buttons start at base + 1), and 29 and 30 lie between the two joysticks' ranges.
bool any_joystick_event_objects() {
    if (g_io.joystick.hooks.has_event_objects == nullptr) return false;
    for (int subtype = 16; subtype <= 43; ++subtype) {
        if (subtype == 20 || subtype == 29 || subtype == 30 || subtype == 35) continue;
        if (g_io.joystick.hooks.has_event_objects(kMouseEventType, subtype)) return true;
    }
    return false;
}

void raise(int subtype) {
    if (g_io.joystick.hooks.raise_all != nullptr) g_io.joystick.hooks.raise_all(kMouseEventType, subtype);
}

// Subtypes: left, right, up, down at `first`, buttons 1..8 at `buttonBase` + n.
void raise_for(int joystick, int first, int buttonBase) {
    // Works on the level, not on changes: a held direction or button raises its event again at
    // each pass. With first = 16, x = 10000 and y = 50000 raise 16 (left) and 19 (down); values
    // from 20000 to 44000 raise nothing.
    LegacyJoystickPosition position;
    if (!read_position(joystick, &position)) return;
    const uint32_t x = position.axes[0], y = position.axes[1];
    if (x < 20000) raise(first);
    if (x > 44000) raise(first + 1);
    if (y < 20000) raise(first + 2);
    if (y > 44000) raise(first + 3);
    // Button 3 is bit 2, so it raises 23 for joystick 1 (base 20) and 38 for joystick 2 (base 35).
    for (int n = 1; n <= 8; ++n)
        if (position.buttons & (1u << (n - 1))) raise(buttonBase + n);
}

}  // namespace

double joystick_exists(int joystick) {
    LegacyJoystickPosition position;
    return read_position(joystick, &position) ? 1.0 : 0.0;
}

// The result is the numeric keypad key code lying in that direction, 97 to 105. Up and left gives
// column 0 and row 2, so 103 (keypad 7); the centre gives 97 + 1 + 3 = 101, which a failed read
// returns too.
double joystick_direction(int joystick) {
    LegacyJoystickPosition position;
    if (!read_position(joystick, &position)) return 101.0;
    const uint32_t x = position.axes[0], y = position.axes[1];
    const int row = y <= 19999 ? 2 : (y <= 44000 ? 1 : 0);
    const int column = x < 20000 ? 0 : (x <= 44000 ? 1 : 2);
    return 97.0 + column + 3 * row;
}

std::string joystick_name(int joystick) {
    LegacyJoystickCaps caps;
    return LegacyJoystick_GetCaps(system_id(joystick), &caps) ? caps.name : "";
}

double joystick_axes(int joystick) {
    LegacyJoystickCaps caps;
    return LegacyJoystick_GetCaps(system_id(joystick), &caps) ? caps.axes : 0.0;
}

double joystick_buttons(int joystick) {
    LegacyJoystickCaps caps;
    return LegacyJoystick_GetCaps(system_id(joystick), &caps) ? caps.buttons : 0.0;
}

double joystick_has_pov(int joystick) {
    LegacyJoystickCaps caps;
    return LegacyJoystick_GetCaps(system_id(joystick), &caps) && caps.extra_caps ? 1.0 : 0.0;
}

double joystick_check_button(int joystick, int button) {
    // Buttons count from 1. The range test comes before the shift, since shifting a 32-bit value
    // by a negative count or by 32 and more is undefined.
    if (button < 1 || button > 32) return 0.0;
    LegacyJoystickPosition position;
    if (!read_position(joystick, &position)) return 0.0;
    return (position.buttons >> (button - 1)) & 1u ? 1.0 : 0.0;
}

double joystick_xpos(int joystick) {
    return axis_position(joystick, 0);
}
double joystick_ypos(int joystick) {
    return axis_position(joystick, 1);
}
double joystick_zpos(int joystick) {
    return axis_position(joystick, 2);
}
double joystick_rpos(int joystick) {
    return axis_position(joystick, 3);
}
double joystick_upos(int joystick) {
    return axis_position(joystick, 4);
}
double joystick_vpos(int joystick) {
    return axis_position(joystick, 5);
}

// The device reports hundredths of a degree: 9000 gives 90.0. A value above 36000, such as the
// 65535 of a centred hat, gives -1.0, as does a failed read.
double joystick_pov(int joystick) {
    LegacyJoystickPosition position;
    if (!read_position(joystick, &position)) return -1.0;
    const double degrees = position.pov / 100.0;
    return degrees > 360.0 ? -1.0 : degrees;
}

// An events_flag already computed stays as it is; joystick_events_reset makes the new hooks be
// asked.
void joystick_events_set_hooks(const JoystickEventHooks& hooks) {
    g_io.joystick.hooks = hooks;
}

void joystick_events_reset() {
    // Assigned rather than or-ed in, so the old presence bits go as well. The hooks stay.
    g_io.joystick.presence = JoystickFields::kPresenceReread;
    g_io.joystick.events_flag = -1;
}

void joystick_legacy_refresh() {
    if (g_io.joystick.events_flag != 1) return;
    for (int id = 0; id < kLegacyJoystickCount; ++id) {
        LegacyJoystickPosition position;
        if (LegacyJoystick_GetPosition(id, &position))
            g_io.joystick.presence |= 1u << id;
        else
            g_io.joystick.presence &= ~(1u << id);
    }
}

// Only sets the mark; the presence bits keep their old values until dispatch_joystick_events
// re-reads them.
void joystick_legacy_devices_changed() {
    g_io.joystick.presence |= JoystickFields::kPresenceReread;
}

void dispatch_joystick_events() {
    if (CommandLine_Options().no_direct_input) return;
    // Asked once and cached, because the search makes up to 24 hook calls.
    if (g_io.joystick.events_flag < 0) g_io.joystick.events_flag = any_joystick_event_objects() ? 1 : 0;
    if (g_io.joystick.events_flag == 0) return;
    if (g_io.joystick.presence & JoystickFields::kPresenceReread) {
        // The flag is 1 by this point, so the refresh does not return early and the mark can be
        // dropped.
        g_io.joystick.presence &= ~JoystickFields::kPresenceReread;
        joystick_legacy_refresh();
    }
    if ((g_io.joystick.presence & 3u) == 0) return;
    // Bit 0 is joystick 1, with directions 16 to 19 and buttons 21 to 28; bit 1 is joystick 2,
    // with 31 to 34 and 36 to 43.
    if (g_io.joystick.presence & 1u) raise_for(1, 16, 20);
    if (g_io.joystick.presence & 2u) raise_for(2, 31, 35);
}

namespace {

// The worker is a template argument, so each instance is a plain function with the handler
// signature. It fits workers that take one int and return a double; the two handlers below differ
// in result type or argument count.
template <double (*Worker)(int)>
void joystick_routine(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, Worker(arg_int32(args, 0)));
}

void f_joystick_name(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_text(&result, joystick_name(arg_int32(args, 0)).c_str());
}

void f_joystick_check_button(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, joystick_check_button(arg_int32(args, 0), arg_int32(args, 1)));
}

}  // namespace

void register_joystick_functions(const BuiltinContext& builtins) {
    // The number after each handler matches how many arguments that handler reads.
    static constexpr BuiltinEntry kEntries[] = {
        {"joystick_exists", joystick_routine<joystick_exists>, 1, 0},
        {"joystick_direction", joystick_routine<joystick_direction>, 1, 0},
        {"joystick_name", f_joystick_name, 1, 0},
        {"joystick_axes", joystick_routine<joystick_axes>, 1, 0},
        {"joystick_buttons", joystick_routine<joystick_buttons>, 1, 0},
        {"joystick_has_pov", joystick_routine<joystick_has_pov>, 1, 0},
        {"joystick_check_button", f_joystick_check_button, 2, 0},
        {"joystick_xpos", joystick_routine<joystick_xpos>, 1, 0},
        {"joystick_ypos", joystick_routine<joystick_ypos>, 1, 0},
        {"joystick_zpos", joystick_routine<joystick_zpos>, 1, 0},
        {"joystick_rpos", joystick_routine<joystick_rpos>, 1, 0},
        {"joystick_upos", joystick_routine<joystick_upos>, 1, 0},
        {"joystick_vpos", joystick_routine<joystick_vpos>, 1, 0},
        {"joystick_pov", joystick_routine<joystick_pov>, 1, 0},
    };
    add_builtins(builtins, kEntries);
}
