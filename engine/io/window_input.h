#pragma once
// Connects the game window's events to the input handlers: keys, characters and mouse into the
// pending input, focus changes clear all input, device changes rescan the gamepads.

union SDL_Event;

// The window's event listener (window_set_event_listener); context unused.
void IO_HandleWindowEvent(const SDL_Event& event, void* context);
void IO_ListenToWindow();
