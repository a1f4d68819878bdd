/*
 * Collects window events in g_io.input.pending and hands them to g_io.input.state when
 * latch_input_state runs. Held keys and buttons persist in the pending record from one latch to
 * the next, while presses, releases and wheel turns are handed over once and then cleared. After
 * pending_input_reset the first latch runs the other way first, filling the pending record from
 * the step state, so that keys already down there are not lost.
 */
#include "engine/io/pending_input.h"

#include <cstring>

#include "engine/io/io_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/touch_input.h"
#include "platform/input/cursor_position.h"

namespace {

int map_key(int virtualKey) {
    return IO_KeyboardGetMap(virtualKey);
}

bool pending_input_valid_button(int button) {
    return button >= 1 && button <= kMouseButtonCount;
}

// Overwrites the pending keys, buttons, text and wheel flags, so events of those kinds that
// arrived between a reset and the first latch are dropped. The pointer position is not copied and
// keeps what on_mouse_move last wrote. Device 0 alone is taken from the step state's mouse
// records.
void copy_step_into_pending() {
    PendingInput& p = g_io.input.pending;
    const InputState& s = g_io.input.state;
    std::memcpy(p.typed_text, s.typed_text, sizeof p.typed_text);
    p.last_char = s.last_char;
    p.last_key = s.last_key;
    p.current_key = s.current_key;
    std::memcpy(p.key_down, s.key_down, sizeof p.key_down);
    std::memcpy(p.key_pressed, s.key_pressed, sizeof p.key_pressed);
    std::memcpy(p.key_released, s.key_released, sizeof p.key_released);
    p.current_button = s.current_button[0];
    p.last_button = s.last_button[0];
    std::memcpy(p.mouse_down, s.button_down, kMouseButtonCount);
    std::memcpy(p.mouse_pressed, s.button_pressed, kMouseButtonCount);
    std::memcpy(p.mouse_released, s.button_released, kMouseButtonCount);
    p.wheel_up = s.wheel_up[0];
    p.wheel_down = s.wheel_down[0];
}

}  // namespace

void pending_input_reset() {
    g_io.input.pending = PendingInput{};
    g_io.input.pending.resynchronise = true;
    touch_reset();
}

void on_key_down(int virtualKey, int /*modifiers*/, bool repeat) {
    const int key = map_key(virtualKey);
    // The range is checked after mapping, because the mapped code is what indexes the key arrays.
    if (key < 0 || key >= kInputKeyCount) return;
    PendingInput& p = g_io.input.pending;
    p.previous_current_key = p.current_key;
    p.current_key = key;
    p.last_key = key;
    // Only a change from up to down counts as a press. A repeat for a key not yet known to be down
    // marks it down without reporting a press.
    if (p.key_down[key] == 0 && !repeat) p.key_pressed[key] = 1;
    p.key_down[key] = 1;
}

void on_key_up(int virtualKey, int /*modifiers*/) {
    const int key = map_key(virtualKey);
    if (key < 0 || key >= kInputKeyCount) return;
    PendingInput& p = g_io.input.pending;
    if (p.current_key == key) {
        const int previous = p.previous_current_key;
        const bool previousDown = previous >= 0 && previous < kInputKeyCount && p.key_down[previous] != 0;
        // Falls back to the key held before this one: with 65 held, pressing and releasing 66
        // makes 65 current again, or 0 if 65 went up meanwhile. The released key is still marked
        // down at this point, so previous != key is what keeps it from staying current.
        p.current_key = (previousDown && previous != key) ? previous : 0;
    }
    p.key_down[key] = 0;
    p.key_released[key] = 1;
}

void on_char_input(uint16_t codeUnit) {
    PendingInput& p = g_io.input.pending;
    int32_t& length = g_io.input.typed_text_length;
    p.last_char = codeUnit;
    // One unit is kept free for the terminating zero. The check comes before the new character is
    // handled, so that character follows the kept one, or erases it if it is a backspace.
    if (length >= kTypedTextMaxUnits - 1) {
        // The text restarts with only its last character.
        const uint16_t last = length > 0 ? p.typed_text[length - 1] : 0;
        std::memset(p.typed_text, 0, sizeof p.typed_text);
        p.typed_text[0] = last;
        length = 1;
    }
    if (codeUnit == 8 && length > 0) {
        --length;
        p.typed_text[length] = 0;
        return;
    }
    // Control codes below 32 update last_char but never enter the text. A backspace on an empty
    // text also ends up here and changes nothing but last_char.
    if (codeUnit >= 32) {
        p.typed_text[length] = codeUnit;
        ++length;
    }
    p.typed_text[length] = 0;
}

void on_mouse_button_down(int button, int x, int y) {
    if (!pending_input_valid_button(button)) return;
    PendingInput& p = g_io.input.pending;
    p.last_button = button;
    p.current_button = button;
    if (p.mouse_down[button - 1] == 0) p.mouse_pressed[button - 1] = 1;
    p.mouse_down[button - 1] = 1;
    // The left button also writes pointer record 0, which on_mouse_button_up updates with the
    // release position and a state of 0.
    if (button == 1) {
        PointerRecord& touch = g_io.input.message_pointers[0];
        touch.x = x;
        touch.y = y;
        touch.word4 = 0;
        touch.state = 0x80000003u;
    }
}

void on_mouse_button_up(int button, int x, int y) {
    if (!pending_input_valid_button(button)) return;
    PendingInput& p = g_io.input.pending;
    p.current_button = 0;
    // The pressed flag stays: a click within one step reports both its press and its release.
    p.mouse_down[button - 1] = 0;
    p.mouse_released[button - 1] = 1;
    if (button == 1) {
        PointerRecord& touch = g_io.input.message_pointers[0];
        touch.x = x;
        touch.y = y;
        touch.word4 = 0;
        touch.state = 0;
    }
}

bool on_mouse_wheel_up() {
    g_io.input.pending.wheel_up = 1;
    return true;
}

bool on_mouse_wheel_down() {
    g_io.input.pending.wheel_down = 1;
    return true;
}

void on_mouse_move(int x, int y) {
    g_io.input.pending.pointer_x = x;
    g_io.input.pending.pointer_y = y;
}

void latch_input_state() {
    PendingInput& p = g_io.input.pending;
    InputState& s = g_io.input.state;
    if (p.resynchronise) {
        copy_step_into_pending();
        p.resynchronise = false;
    }
    CursorPosition_Get(&s.cursor_x, &s.cursor_y);
    // The virtual keys read the step records and clear their state words after each step.
    IO_CopyPointerRecords();

    // These writes follow IO_CopyPointerRecords, so the position from on_mouse_move is the one
    // left in step record 0 here.
    s.raw_y[0] = p.pointer_y;
    s.mouse_y = p.pointer_y;
    g_io.input.step_pointers[0].y = p.pointer_y;
    s.last_char = p.last_char;
    std::memcpy(s.typed_text, p.typed_text, sizeof s.typed_text);
    s.raw_x[0] = p.pointer_x;
    s.mouse_x = p.pointer_x;
    g_io.input.step_pointers[0].x = p.pointer_x;
    s.current_key = p.current_key;
    std::memcpy(s.key_down, p.key_down, sizeof s.key_down);
    g_io.input.step_pointers[0].word4 = 0;
    s.last_key = p.last_key;

    // Written whole, so that the loop goes sixteen keys at a time.
    for (int k = 0; k < kInputKeyCount; ++k) {
        // Presses and releases are merged, not copied: a flag already 1 in the step state stays 1,
        // and nothing in this function clears it. The held keys above are overwritten instead, so
        // a key that went up reads as up at once.
        s.key_pressed[k] = p.key_pressed[k] != 0 ? uint8_t(1) : s.key_pressed[k];
        s.key_released[k] = p.key_released[k] != 0 ? uint8_t(1) : s.key_released[k];
    }

    s.current_button[0] = p.current_button;
    s.last_button[0] = p.last_button;
    std::memcpy(s.button_down, p.mouse_down, kMouseButtonCount);
    // Wheel flags are replaced at each latch, so one without a new wheel event sets them back to
    // 0.
    s.wheel_down[0] = p.wheel_down;
    s.wheel_up[0] = p.wheel_up;
    for (int b = 0; b < kMouseButtonCount; ++b) {
        s.button_pressed[b] |= p.mouse_pressed[b];
        s.button_released[b] |= p.mouse_released[b];
    }

    // Clears the one-time events after they are handed over; left set, they would be reported
    // again at the next latch. key_down and mouse_down stay, since a held key sends no event that
    // would restore them reliably.
    std::memset(p.key_pressed, 0, sizeof p.key_pressed);
    std::memset(p.key_released, 0, sizeof p.key_released);
    p.wheel_up = 0;
    p.wheel_down = 0;
    std::memset(p.mouse_pressed, 0, sizeof p.mouse_pressed);
    std::memset(p.mouse_released, 0, sizeof p.mouse_released);
    touch_latch_devices();
}
