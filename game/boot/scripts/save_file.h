#pragma once
// The steps the hiscore and progress files share: finding the file (with its copy beside the
// executable), the check line, enciphered lines, and mirroring after a save.

#include "game/common/game_code.h"

namespace game {

// The key and check phrase of one save file.
struct SaveFileKind {
    const char* key;
    const char* check_phrase;
};

// True when the file exists; with mirroring on, the copy beside the executable is brought into the
// save folder first, and without one the save folder's own file still counts.
bool save_file_present(const ScriptValue& name);
// Opens the file and reads its check line: the handle, or -1 when the line is wrong (the player is
// told, and the file is moved aside to "broke_" + name).
double save_file_open_checked(const ScriptValue& name, const SaveFileKind& kind);
ScriptValue save_file_read_line(double handle, const SaveFileKind& kind);
// Opens the file for writing and writes the check line: the handle, or -1 when it cannot be opened.
double save_file_create(const ScriptValue& name, const SaveFileKind& kind);
void save_file_write_line(double handle, const ScriptValue& text, const SaveFileKind& kind);
// Closes the file and, with mirroring on, copies it beside the executable.
void save_file_finish(double handle, const ScriptValue& name);

}  // namespace game
