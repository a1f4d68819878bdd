#pragma once
// Connects the game window's events to the input handlers: keys, characters and mouse into the
// pending input, fingers onto the pointer devices (the mouse events the system makes up from them are
// dropped), focus changes clear all input, device changes rescan the gamepads, Alt+Enter
// switches full screen.

union SDL_Event;

// The window's event listener (window_set_event_listener); context unused.
void IO_HandleWindowEvent(const SDL_Event& event, void* context);
void IO_ListenToWindow();
