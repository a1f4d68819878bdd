#pragma once
// The game's structure for the debugger: its code, objects with their event handlers, scripts,
// the names of functions and variables, the string table, rooms with their creation codes and the
// time lines, as sections each introduced by a four-character code.

class IBuffer;

void debug_write_game_structure(IBuffer* buffer);
