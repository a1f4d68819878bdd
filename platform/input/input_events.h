#pragma once
// Turns the window's SDL events into the calls of the engine's input handlers: key codes from the
// scancode table (a sided modifier arrives as the generic code, then the sided one), typed text as
// UTF-16 units (Backspace, Tab, Enter and Escape also as their control characters), buttons 1 left,
// 2 right, 3 middle. Fingers arrive as themselves; the mouse events the system makes up from fingers
// and the finger events it makes up from the mouse are dropped.

#include <cstdint>

union SDL_Event;

enum class FingerPhase { Down, Move, Up };

class InputEventSink {
public:
    virtual ~InputEventSink() = default;
    // Modifier bits: shift 1, alt 2, control 4.
    virtual void KeyDown(int virtualKey, int modifiers, bool repeat) = 0;
    virtual void KeyUp(int virtualKey, int modifiers) = 0;
    virtual void CharInput(uint16_t codeUnit) = 0;
    virtual void MouseButtonDown(int button, int x, int y) = 0;
    virtual void MouseButtonUp(int button, int x, int y) = 0;
    virtual void MouseWheel(bool up) = 0;
    virtual void MouseMove(int x, int y) = 0;
    // The window gained or lost the keyboard focus.
    virtual void FocusChanged() = 0;
    // A joystick or game controller was attached or removed.
    virtual void DevicesChanged() = 0;
    // A first key-down of Enter (either one) with Alt held; its key calls follow.
    virtual void AltEnter() {}
    // A finger (touch device, finger id) at a point given as fractions of the window's size.
    virtual void Finger(FingerPhase, int64_t, int64_t, float, float) {}
};

// Returns true when the event was an input event.
bool InputEvents_Dispatch(const SDL_Event& event, InputEventSink& sink);
