#pragma once
// The steps the hiscore and progress files share: finding the file (with its copy beside the
// executable), the check, enciphered lines, and mirroring after a save.

#include <string>

#include "game/common/game_code.h"

namespace game {

// Merges a whole copy of the file of the name, one the save folder never wrote, into the save
// folder's own (whole too) and saves the result; false when it could not be saved.
using MergeIn = bool (*)(const ScriptValue& name, const std::string& copy);

// The key, check phrase and number of field lines (after the check line) of one save file, and
// how a copy beside the executable that the save folder never wrote joins its file (none: it
// replaces it).
struct SaveFileKind {
    const char* key;
    const char* check_phrase;
    int rows;
    MergeIn merge_in = nullptr;
};

// A path the game built (joined with "\") as the file system takes it.
std::string native_path(const ScriptValue& path);
// The bytes of a regular file no longer than a save file can be; false for anything else.
bool read_regular_file(const ScriptValue& path, std::string* bytes);

// Held while a save file is read back, merged and written and its copy beside the executable
// made, and while a load brings that copy in: two copies of the game running at once take turns.
// The lock is the save area's lock on a file in the save folder, released by the system however
// its holder ends; a holder nested in another (a load that saves) takes nothing more. A lock not had within a
// few seconds is gone without, said on standard error and the console; that happens once a run: a copy
// stopped while it holds the lock (suspended, or held in a debugger) holds it for as long as it likes, so
// every later take of the run tries once and goes on without.
class SaveFolderLock {
public:
    SaveFolderLock();
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    // A save calls it once it has the lock: a save that goes without it, held by another copy, is
    // told to the player (a message box, standard error when headless), once a run.
    void tell_if_without() const;

private:
    bool without_ = false;
};

// True when the file at the path (one the game built) belongs to another account than the one the
// game runs as: a copy beside a shared program folder that another player's game wrote, which is
// not this player's progress.
bool written_by_another_account(const ScriptValue& path);
// Keeps the save folder's file of the name aside before something replaces it, as a damaged file
// is kept: copied to the first free "broke_" name, unless a "broke_" file holds these bytes
// already. The name it is kept under, or "" when it could not be kept.
ScriptValue save_file_keep_before_replacing(const ScriptValue& name);

// A copy of a file that passes its own check (the bytes whole).
using WholeCheck = bool (*)(const std::string& bytes, const SaveFileKind& kind);
bool save_file_bytes_whole(const std::string& bytes, const SaveFileKind& kind);

// With mirroring on, brings the copy beside the executable into the save folder when it is there.
// A copy that fails the check replaces nothing the save folder has: it is kept there under a
// "broke_" name instead, once for the same bytes however many starts find it. A copy that another
// account wrote is never brought in, even when the save folder has no file of the name.
void save_file_bring_in(const ScriptValue& name, const SaveFileKind& kind, WholeCheck whole);
// Brings the copy beside the executable in when it is worth it (scr_file_trans with direction 0):
// a copy the save folder never wrote replaces its file, or is merged into it when the kind merges
// and both are whole. The copy's answer (1 when brought in or merged), or -1.
ScriptValue save_file_trans_in(const ScriptValue& name, const SaveFileKind* kind);

// True when the file exists; with mirroring on, the copy beside the executable is brought into the
// save folder first, and without one the save folder's own file still counts. A copy beside the
// executable that fails the file's check never replaces a save-folder file that passes it: it is
// kept in the save folder under a "broke_" name instead.
bool save_file_present(const ScriptValue& name, const SaveFileKind& kind);
// Opens the file, checks it and reads past its check line: the handle, or -1 when the file is
// damaged (the player is told, and the file is moved aside to a "broke_" name).
//
// A damaged file: it cannot be read, its first line does not decipher to the check phrase, or it
// ends before its field lines are all there.
double save_file_open_checked(const ScriptValue& name, const SaveFileKind& kind);
ScriptValue save_file_read_line(double handle, const SaveFileKind& kind);
// Opens the save folder's own file of the name for reading (never a copy beside the executable):
// the handle, or -1.
double save_file_open_saved(const ScriptValue& name);
// The save folder's own file, opened past its check line when it passes the check, as a save
// reads it back before merging: the handle, or -1. Nothing is moved or told.
double save_file_open_whole(const ScriptValue& name, const SaveFileKind& kind);
// Opens the file for writing and writes the check line: the handle, or -1 when it cannot be opened.
double save_file_create(const ScriptValue& name, const SaveFileKind& kind);
void save_file_write_line(double handle, const ScriptValue& text, const SaveFileKind& kind);
// The text a number field is written as, which a load takes back as the same number: the engine's
// own text of the number where that fits a field and reads back as it, else the shortest text that
// reads back exactly ("1e+46" for a number whose own text has 50 digits). A value that is not a
// number: its text.
ScriptValue save_file_number_text(const ScriptValue& value);
// The save folder's own file of the name, whole; false when there is none that can be read.
bool save_file_read_saved(const ScriptValue& name, std::string* bytes);
// The bytes of a file opened past their check line when they pass it, as a save reads them to
// merge: the handle, or -1.
double save_file_open_bytes(const std::string& bytes, const SaveFileKind& kind);
// A save writes the file of the name over the one it merged (its bytes, or none): should another
// copy of the game have written the file since, the next save_file_finish hands that one back
// instead of losing it, and the save merges it and writes again.
void save_file_expect(const ScriptValue& name, bool none, const std::string& merged);
// How many times a save merges a file another copy wrote meanwhile and writes again.
inline constexpr int kSaveMergeRounds = 8;
// A copy of the game killed inside its save of the file of the name may have left another copy's
// file displaced and not yet merged: put back in place before the file is read (save_file_present
// does it too).
void save_file_settle(const ScriptValue& name);
// Gives up the file the last write displaced, which the disk keeps until a write merged it.
void save_file_release_held(const ScriptValue& name);
// After a write that could not be made: ends the expectation.
void save_file_forget_expectation();
// True when another copy has put its own file of the name in place of the one just written (it
// merged this one's, as every save does).
bool save_file_replaced_since(const ScriptValue& name);

// How the write of save_file_finish ended: its file in place, and another copy's file handed back to
// merge (the one it replaced, or the one it left in place where the file system cannot swap files).
struct SaveFinish {
    bool stored = false;
    bool displaced = false;
    // The error of a write that failed, or 0.
    int error = 0;
};
// Closes the file and ends the expectation: the file another copy wrote, when there is one to merge,
// and the bytes now in place. With mirroring on, a file put in place is copied beside the executable.
SaveFinish save_file_finish(double handle, const ScriptValue& name, std::string* displaced,
                            std::string* in_place);
// A save of the file of the name that failed (with the error, or 0), told on standard error and the
// console; the caller tells it on the game's screen.
void save_file_tell_failed(const ScriptValue& name, int error);

// A save of the file of the name: the file as saved now is read and handed to merge(bytes, false),
// then write(handle) writes the file. Should another copy have written the file since it was read
// (one that went without the lock), that file is handed to merge(bytes, true) and the file written
// again, up to kSaveMergeRounds times. False, told, when the file could not be put in place.
template <class Write, class Merge>
bool save_file_write_merging(const ScriptValue& name, const SaveFileKind& kind, Write write, Merge merge) {
    save_file_settle(name);
    std::string merged;
    bool none = !save_file_read_saved(name, &merged);
    merge(merged, false);
    for (int round = 0;; ++round) {
        save_file_expect(name, none, merged);
        const double file = save_file_create(name, kind);
        if (file < 0) {
            save_file_forget_expectation();
            save_file_tell_failed(name, 0);
            return false;
        }
        write(file);
        std::string displaced;
        const SaveFinish end = save_file_finish(file, name, &displaced, &merged);
        if (end.stored && !end.displaced) return true;
        if (end.stored && round == kSaveMergeRounds) {
            save_file_release_held(name);  // merged no more
            return true;
        }
        if (!end.displaced || round == kSaveMergeRounds) {
            save_file_tell_failed(name, end.error);
            return false;
        }
        none = false;
        merge(displaced, true);
    }
}

}  // namespace game
