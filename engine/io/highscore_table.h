#pragma once
// The engine's table of the ten best scores, kept in "hiscore.dat" in the save area. Positions run
// 1 to 10; a position outside that range reads as an empty entry and writes nothing.

#include <cstdint>
#include <string>

void highscore_init();
void highscore_clear();
void highscore_set_entry(int position, const char* name, int32_t score);
int32_t highscore_value(int position);
// The name, or null for an entry without one.
const char* highscore_name(int position);
void highscore_add(const char* name, int32_t score);
// The name that empty entries get ("<nobody>" until replaced).
void highscore_set_default_name(const char* name);
bool highscore_changed();

void highscore_write_file(const char* path);
void highscore_read_file(const char* path);
void highscore_load();
void highscore_save_if_changed();
// The highscore window: nothing is shown.
void highscore_form_show();
