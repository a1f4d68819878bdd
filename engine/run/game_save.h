#pragma once
// Saving the state of the running game into a file of the save area or a buffer, and loading it
// back: a load is queued and applied when the next frame step begins.

#include <cstdint>

// False, with nothing written, when the game cannot be saved (a room with a physics world) or
// the file cannot be written.
bool game_save_file(const char* name);
void game_load_file(const char* name);
// False for an index that names no buffer or a game that cannot be saved (nothing written).
bool game_save_buffer(int32_t buffer);
void game_load_buffer(int32_t buffer);
// Applies a queued load (the frame step's first act); false when none was queued or the saved data
// was refused, in which case the running game is left exactly as it was.
bool game_load_apply_queued();
