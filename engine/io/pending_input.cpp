#include "engine/io/pending_input.h"

#include <cstring>

#include "engine/io/io_state.h"
#include "engine/io/touch_input.h"
#include "platform/input/cursor_position.h"

namespace {

int MapKey(int virtualKey) {
    return IO_KeyboardGetMap(virtualKey);
}

bool ValidButton(int button) {
    return button >= 1 && button <= kMouseButtonCount;
}

void CopyStepIntoPending() {
    PendingInput& p = g_io.input.pending;
    const InputState& s = g_io.input.state;
    std::memcpy(p.typedText, s.typedText, sizeof p.typedText);
    p.lastChar = s.lastChar;
    p.lastKey = s.lastKey;
    p.currentKey = s.currentKey;
    std::memcpy(p.keyDown, s.keyDown, sizeof p.keyDown);
    std::memcpy(p.keyPressed, s.keyPressed, sizeof p.keyPressed);
    std::memcpy(p.keyReleased, s.keyReleased, sizeof p.keyReleased);
    p.currentButton = s.currentButton[0];
    p.lastButton = s.lastButton[0];
    std::memcpy(p.mouseDown, s.buttonDown, kMouseButtonCount);
    std::memcpy(p.mousePressed, s.buttonPressed, kMouseButtonCount);
    std::memcpy(p.mouseReleased, s.buttonReleased, kMouseButtonCount);
    p.wheelUp = s.wheelUp[0];
    p.wheelDown = s.wheelDown[0];
}

}  // namespace

void pending_input_reset() {
    g_io.input.pending = PendingInput{};
    g_io.input.pending.resynchronise = true;
    touch_reset();
}

void on_key_down(int virtualKey, int /*modifiers*/, bool repeat) {
    const int key = MapKey(virtualKey);
    if (key < 0 || key >= kInputKeyCount) return;
    PendingInput& p = g_io.input.pending;
    p.previousCurrentKey = p.currentKey;
    p.currentKey = key;
    p.lastKey = key;
    if (p.keyDown[key] == 0 && !repeat) p.keyPressed[key] = 1;
    p.keyDown[key] = 1;
}

void on_key_up(int virtualKey, int /*modifiers*/) {
    const int key = MapKey(virtualKey);
    if (key < 0 || key >= kInputKeyCount) return;
    PendingInput& p = g_io.input.pending;
    if (p.currentKey == key) {
        const int previous = p.previousCurrentKey;
        const bool previousDown = previous >= 0 && previous < kInputKeyCount && p.keyDown[previous] != 0;
        p.currentKey = (previousDown && previous != key) ? previous : 0;
    }
    p.keyDown[key] = 0;
    p.keyReleased[key] = 1;
}

void on_char_input(uint16_t codeUnit) {
    PendingInput& p = g_io.input.pending;
    int32_t& length = g_io.input.typed_text_length;
    p.lastChar = codeUnit;
    if (length >= kTypedTextMaxUnits - 1) {
        // The text restarts with only its last character.
        const uint16_t last = length > 0 ? p.typedText[length - 1] : 0;
        std::memset(p.typedText, 0, sizeof p.typedText);
        p.typedText[0] = last;
        length = 1;
    }
    if (codeUnit == 8 && length > 0) {
        --length;
        p.typedText[length] = 0;
        return;
    }
    if (codeUnit >= 32) {
        p.typedText[length] = codeUnit;
        ++length;
    }
    p.typedText[length] = 0;
}

void on_mouse_button_down(int button, int x, int y) {
    if (!ValidButton(button)) return;
    PendingInput& p = g_io.input.pending;
    p.lastButton = button;
    p.currentButton = button;
    if (p.mouseDown[button - 1] == 0) p.mousePressed[button - 1] = 1;
    p.mouseDown[button - 1] = 1;
    if (button == 1) {
        PointerRecord& touch = g_io.input.message_pointers[0];
        touch.x = x;
        touch.y = y;
        touch.word4 = 0;
        touch.state = 0x80000003u;
    }
}

void on_mouse_button_up(int button, int x, int y) {
    if (!ValidButton(button)) return;
    PendingInput& p = g_io.input.pending;
    p.currentButton = 0;
    // The pressed flag stays: a click within one step reports both its press and its release.
    p.mouseDown[button - 1] = 0;
    p.mouseReleased[button - 1] = 1;
    if (button == 1) {
        PointerRecord& touch = g_io.input.message_pointers[0];
        touch.x = x;
        touch.y = y;
        touch.word4 = 0;
        touch.state = 0;
    }
}

bool on_mouse_wheel_up() {
    g_io.input.pending.wheelUp = 1;
    return true;
}

bool on_mouse_wheel_down() {
    g_io.input.pending.wheelDown = 1;
    return true;
}

void on_mouse_move(int x, int y) {
    g_io.input.pending.pointerX = x;
    g_io.input.pending.pointerY = y;
}

void latch_input_state() {
    PendingInput& p = g_io.input.pending;
    InputState& s = g_io.input.state;
    if (p.resynchronise) {
        CopyStepIntoPending();
        p.resynchronise = false;
    }
    CursorPosition_Get(&s.cursorX, &s.cursorY);
    // The virtual keys read the step records and clear their state words after each step.
    IO_CopyPointerRecords();

    s.rawY[0] = p.pointerY;
    s.mouseY = p.pointerY;
    g_io.input.step_pointers[0].y = p.pointerY;
    s.lastChar = p.lastChar;
    std::memcpy(s.typedText, p.typedText, sizeof s.typedText);
    s.rawX[0] = p.pointerX;
    s.mouseX = p.pointerX;
    g_io.input.step_pointers[0].x = p.pointerX;
    s.currentKey = p.currentKey;
    std::memcpy(s.keyDown, p.keyDown, sizeof s.keyDown);
    g_io.input.step_pointers[0].word4 = 0;
    s.lastKey = p.lastKey;

    for (int k = 0; k < kInputKeyCount; ++k) {
        if (p.keyPressed[k] != 0) s.keyPressed[k] = 1;
        if (p.keyReleased[k] != 0) s.keyReleased[k] = 1;
    }

    s.currentButton[0] = p.currentButton;
    s.lastButton[0] = p.lastButton;
    std::memcpy(s.buttonDown, p.mouseDown, kMouseButtonCount);
    s.wheelDown[0] = p.wheelDown;
    s.wheelUp[0] = p.wheelUp;
    for (int b = 0; b < kMouseButtonCount; ++b) {
        s.buttonPressed[b] |= p.mousePressed[b];
        s.buttonReleased[b] |= p.mouseReleased[b];
    }

    std::memset(p.keyPressed, 0, sizeof p.keyPressed);
    std::memset(p.keyReleased, 0, sizeof p.keyReleased);
    p.wheelUp = 0;
    p.wheelDown = 0;
    std::memset(p.mousePressed, 0, sizeof p.mousePressed);
    std::memset(p.mouseReleased, 0, sizeof p.mouseReleased);
    touch_latch_devices();
}
