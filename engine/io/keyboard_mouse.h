#pragma once
// The operations of the keyboard and mouse built-ins on the step state, the once-per-step update
// (IO_Step) and the recording and playback of that state to a file. The virtual keys are in
// virtual_keys.h.

#include "engine/io/input_limits.h"

// Before every loop pass: the message-time pointer records become the step records.
void IO_CopyPointerRecords();

// Keyboard. Keys outside 0..255 read as false and are ignored by setters.
int IO_GetLastChar();
void IO_SetLastChar(int c);
// UTF-8 form of the typed text, in one buffer reused by every call.
const char* IO_GetKeyboardString();
void IO_SetKeyboardString(const char* text);
int IO_GetLastKey();
void IO_SetLastKey(int k);
int IO_GetCurrentKey();
void IO_SetCurrentKey(int k);
bool IO_KeyDown(int k);
bool IO_KeyPressed(int k);
bool IO_KeyReleased(int k);
void IO_KeyClear(int k);
int IO_KeyboardGetMap(int k);
void IO_KeyboardSetMap(int k, int v);

// Mouse: devices 0..9, buttons 1..3; outside these getters give 0 and setters do nothing.
int IO_MouseLastButton(int d);
void IO_SetMouseLastButton(int b, int d);
int IO_MouseCurrentButton(int d);
void IO_SetMouseCurrentButton(int b, int d);
bool IO_MouseButtonDown(int b, int d);
bool IO_MouseButtonPressed(int b, int d);
bool IO_MouseButtonReleased(int b, int d);
bool IO_MouseWheelUp(int d);
bool IO_MouseWheelDown(int d);
void IO_MouseClear(int b, int d);
// Device 0's position in window pixels, and each device's (0 outside devices 0..9).
int IO_MouseWindowX();
int IO_MouseWindowY();
int IO_MouseRawX(int d);
int IO_MouseRawY(int d);

// State as a whole.
void IO_Init();
void IO_ClearState();
void IO_KeyboardClearAll();
void IO_Step();
void IO_End();

// Recording and playback (flags and file name from the command line, opened by IO_Init).
bool IO_IsRecording();
bool IO_IsPlayingBack();
void Input_RecordFrame();
void Input_PlaybackFrame();
// The playback file ran out or ended in a short step: no further step is read.
bool IO_PlaybackEnded();
