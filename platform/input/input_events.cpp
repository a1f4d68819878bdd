/*
 * Sorts one SDL event by type, translates its codes with small helpers and calls the matching sink
 * methods before returning. Nothing is remembered between events, so tracking held keys, buttons
 * or fingers is left to the sink. A true result means the event was of an input kind, even when it
 * produced no call, as with a key without a code or a mouse event made from touch.
 */
#include "platform/input/input_events.h"

#include <SDL.h>

#include "platform/input/key_codes.h"

namespace {

int modifier_bits(Uint16 mod) {
    int bits = 0;
    if ((mod & KMOD_SHIFT) != 0) bits |= 1;
    if ((mod & KMOD_ALT) != 0) bits |= 2;
    if ((mod & KMOD_CTRL) != 0) bits |= 4;
    return bits;
}

// The four key codes equal their character codes. SDL's text input events do not carry these keys,
// so the key-down has to supply the characters.
uint16_t control_character(int virtualKey) {
    switch (virtualKey) {
        case 8:
        case 9:
        case 13:
        case 27:
            return static_cast<uint16_t>(virtualKey);
        default:
            return 0;
    }
}

// SDL numbers the middle button 2 and the right one 3, so the two change places here. 0 marks a
// button the dispatcher drops, such as a side button.
int button_number(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 3;
        default:
            return 0;
    }
}

// Repeats are excluded, so holding the keys down signals once.
bool is_alt_enter(const SDL_KeyboardEvent& key) {
    return key.repeat == 0 && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
           (key.keysym.mod & KMOD_ALT) != 0;
}

void send_finger(const SDL_TouchFingerEvent& e, InputEventSink& sink) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    const FingerPhase phase = e.type == SDL_FINGERDOWN     ? FingerPhase::Down
                              : e.type == SDL_FINGERMOTION ? FingerPhase::Move
                                                           : FingerPhase::Up;
    sink.Finger(phase, e.touchId, e.fingerId, e.x, e.y);
}

// Decodes UTF-8 one code point at a time. The lead byte tells how many continuation bytes follow,
// and each of those adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
void send_text(const char* text, InputEventSink& sink) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        uint32_t code = *p;
        int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (extra > 0) code &= 0x3F >> extra;
        ++p;
        // Stops at the first byte that is not a continuation byte, the closing zero included, so a
        // sequence cut short cannot carry the reading past the end of the text.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = (code << 6) | (*p & 0x3F);
        // Beyond 16 bits a code point becomes a surrogate pair, high half first: 0x1F600 leaves
        // 0xF600, sent as 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            sink.CharInput(static_cast<uint16_t>(0xD800 | (code >> 10)));
            sink.CharInput(static_cast<uint16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            sink.CharInput(static_cast<uint16_t>(code));
        }
    }
}

}  // namespace

bool InputEvents_Dispatch(const SDL_Event& event, InputEventSink& sink) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.type == SDL_KEYDOWN && is_alt_enter(event.key)) sink.AltEnter();
            const int key = virtual_key_from_scancode(event.key.keysym.scancode);
            if (key == 0) return true;
            const int modifiers = modifier_bits(event.key.keysym.mod);
            const int generic = generic_modifier_key(key);
            if (event.type == SDL_KEYDOWN) {
                const bool repeat = event.key.repeat != 0;
                if (generic != 0) sink.KeyDown(generic, modifiers, repeat);
                sink.KeyDown(key, modifiers, repeat);
                // Repeated key-downs get here too, so a held Backspace keeps sending its
                // character.
                if (const uint16_t c = control_character(key); c != 0) sink.CharInput(c);
            } else {
                if (generic != 0) sink.KeyUp(generic, modifiers);
                sink.KeyUp(key, modifiers);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            send_text(event.text.text, sink);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = button_number(event.button.button);
            if (button == 0) return true;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                sink.MouseButtonDown(button, event.button.x, event.button.y);
            else
                sink.MouseButtonUp(button, event.button.x, event.button.y);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            int delta = event.wheel.y;
            // A flipped wheel reports the opposite sign; undoing that keeps up the same for every
            // setting.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            // One call per event, whatever the distance; a purely sideways scroll has a y of 0 and
            // makes none.
            if (delta != 0) sink.MouseWheel(delta > 0);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            sink.MouseMove(event.motion.x, event.motion.y);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            send_finger(event.tfinger, sink);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                sink.FocusChanged();
                return true;
            }
            return false;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            sink.DevicesChanged();
            return true;
        default:
            return false;
    }
}
