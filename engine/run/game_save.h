#pragma once
// Saving and loading the state of the running game into a file of the save area or a buffer.
// Not available yet: each call says so on the debug output and changes nothing.

#include <cstdint>

void game_save_file(const char* name);
void game_load_file(const char* name);
void game_save_buffer(int32_t buffer);
void game_load_buffer(int32_t buffer);
