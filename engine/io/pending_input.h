#pragma once
// Message-time keyboard and mouse input: written by the window's key, character and mouse handlers
// as events arrive, moved into the step state once per step by latch_input_state. Main thread only.
// Their record is PendingInput (input_state.h).

#include <cstdint>

// Window handlers. Modifier bits: shift 1, alt 2, control 4 (passed, not used).
void on_key_down(int virtualKey, int modifiers, bool repeat);
void on_key_up(int virtualKey, int modifiers);
void on_char_input(uint16_t codeUnit);
// Buttons 1 left, 2 right, 3 middle; x, y in window pixels.
void on_mouse_button_down(int button, int x, int y);
void on_mouse_button_up(int button, int x, int y);
// Both report the event as handled.
bool on_mouse_wheel_up();
bool on_mouse_wheel_down();
void on_mouse_move(int x, int y);

// Moves the pending input, and the fingers on devices 1..9, into the step state (from IO_Step).
void latch_input_state();
// Back to the start-of-run record: zero, resynchronise set, no fingers.
void pending_input_reset();
