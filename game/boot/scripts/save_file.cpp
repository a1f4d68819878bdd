#include "game/boot/scripts/save_file.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/io/load_save.h"
#include "engine/io/save_area_lock.h"
#include "engine/io/save_area_paths.h"

namespace game {

namespace {

// A copy beside the executable longer than this is not one of the game's files.
constexpr size_t kLongestSaveFile = 1 << 20;
// The game writes three letters and short numbers: an enciphered field line longer than this is
// damage. Its Base64 holds three characters in every four.
constexpr double kLongestField = 64;
constexpr double kLongestPlainField = kLongestField / 4 * 3;
// How long a save waits for another copy of the game to finish its own (a few milliseconds, a
// second on a busy disk).
constexpr auto kLockPatience = std::chrono::seconds(5);

// Numbered names for the second and later damaged files: "broke_" + name, then "broke_2_" + name,
// "broke_3_" + name and so on.
ScriptValue broke_name(const ScriptValue& name, int number) {
    if (number == 1) return "broke_" + name;
    return "broke_" + call(builtin_fn::string, number) + "_" + name;
}

// The first "broke_" name of the save folder that no file has yet.
ScriptValue free_broke_name(const ScriptValue& name) {
    int number = 1;
    while (call(builtin_fn::file_exists, broke_name(name, number)) > 0.5) ++number;
    return broke_name(name, number);
}

// Reads the open text file through the check: the check line, then every field line present.
// Closes the file.
bool passes_check(double handle, const SaveFileKind& kind) {
    if (handle < 0) return false;
    const ScriptValue phrase = kind.check_phrase;
    const ScriptValue first = call(builtin_fn::file_text_read_string, handle);
    call(builtin_fn::file_text_readln, handle);
    // A cipher text deciphers to at least one character per four: a longer line cannot hold the
    // phrase, and is not deciphered.
    const double phrase_length = real_of(call(builtin_fn::string_length, phrase));
    bool passes = real_of(call(builtin_fn::string_length, first)) <= 4 * phrase_length + 4 &&
                  script(pvl_Script_scr_decrypt, first, kind.key) == phrase;
    for (int row = 0; passes && row < kind.rows; ++row) {
        passes = !call(builtin_fn::file_text_eof, handle) &&
                 real_of(call(builtin_fn::string_length, call(builtin_fn::file_text_read_string, handle))) <=
                     kLongestField;
        call(builtin_fn::file_text_readln, handle);
    }
    call(builtin_fn::file_text_close, handle);
    return passes;
}

bool regular_beside(const ScriptValue& path) {
    return save_path_is_regular_file(value_get_text(&path));
}

ScriptValue in_save_folder(const ScriptValue& name) {
    return global[var::main_dir] + "\\" + name;
}

// The "broke_" name of the save folder that already holds these bytes, or "".
ScriptValue kept_as(const ScriptValue& name, const std::string& bytes) {
    std::string kept;
    for (int number = 1; call(builtin_fn::file_exists, broke_name(name, number)) > 0.5; ++number)
        if (read_regular_file(in_save_folder(broke_name(name, number)), &kept) && kept == bytes)
            return broke_name(name, number);
    return "";
}

// Keeps a damaged file of the save folder aside under a "broke_" name; a damage already kept there
// is not kept twice.
void keep_aside(const ScriptValue& name) {
    std::string bytes;
    if (read_regular_file(in_save_folder(name), &bytes) && kept_as(name, bytes) != ScriptValue("")) {
        call(builtin_fn::file_delete, name);
        return;
    }
    call(builtin_fn::file_rename, name, free_broke_name(name));
}

}  // namespace

SaveFolderLock::SaveFolderLock() {
    // Without a save folder nothing is locked; the take still nests.
    const bool folder = call(builtin_fn::string_length, global[var::main_dir]) != 0;
    const SaveLockTake take =
        save_lock_take(folder ? native_path(in_save_folder("save.lock")) : "", kLockPatience);
    without_ = take.without;
    if (take.first_unlocked) {
        const std::string said = "The save folder cannot be locked (" +
                                 native_path(in_save_folder("save.lock")) + ": " +
                                 std::strerror(take.reason) + "); saving without a lock";
        std::fprintf(stderr, "%s\n", said.c_str());
        call(builtin_fn::show_debug_message, said.c_str());
    }
    if (take.first_without) {
        const char* said =
            "The save folder stayed locked by another copy of the game; saving without the lock";
        std::fprintf(stderr, "%s\n", said);
        call(builtin_fn::show_debug_message, said);
    }
}

void SaveFolderLock::tell_if_without() const {
    if (!without_ || !save_lock_first_loss_told()) return;
    call(builtin_fn::show_message,
         "Another copy of the game is holding the save folder: this save goes ahead without waiting for it");
}

SaveFolderLock::~SaveFolderLock() {
    save_lock_release();
}

bool save_file_bytes_whole(const std::string& bytes, const SaveFileKind& kind) {
    return passes_check(real_of(call(builtin_fn::file_text_open_from_string, bytes.c_str())), kind);
}

// A damaged copy is brought in only when the save folder has no file of the name (the load then
// keeps it aside and resets); else it is kept in the save folder under a "broke_" name, once, and
// the save folder's own file is loaded. Whether a whole copy is newer than the save folder's file
// is scr_file_trans's to decide.
void save_file_bring_in(const ScriptValue& name, const SaveFileKind& kind, WholeCheck whole_check) {
    if (!(global[var::USE_EXT] > 0.5)) return;
    const ScriptValue beside = self_var(builtin_var::working_directory) + name;
    if (!(call(builtin_fn::file_exists_ns, beside) > 0.5)) return;
    if (call(builtin_fn::string_length, global[var::main_dir]) == 0) return;  // no save folder
    if (written_by_another_account(beside)) {
        // Another player's progress, also at a first start with nothing of this player's to load.
        if (call(builtin_fn::file_exists, in_save_folder(name)) > 0.5)
            call(builtin_fn::show_debug_message, "The copy of " + name +
                                                     " beside the game was written by another account and "
                                                     "was not loaded; the save folder's own is");
        else
            call(
                builtin_fn::show_debug_message,
                "The copy of " + name + " beside the game was written by another account and was not loaded");
        return;
    }
    std::string bytes;
    const bool read = read_regular_file(beside, &bytes);
    const bool whole = read && whole_check(bytes, kind);
    if (!whole && !regular_beside(beside)) return;  // a FIFO or a folder: nothing to bring or keep
    if (whole || !(call(builtin_fn::file_exists, in_save_folder(name)) > 0.5)) {
        save_file_trans_in(name, &kind);
        return;
    }
    ScriptValue kept = read ? kept_as(name, bytes) : ScriptValue("");
    if (kept == ScriptValue("")) {
        kept = free_broke_name(name);
        call(builtin_fn::file_copy_ns, beside, in_save_folder(kept));
    }
    call(builtin_fn::show_debug_message,
         "The copy of " + name + " beside the game is damaged and was not loaded; it is kept as " + kept);
}

bool written_by_another_account(const ScriptValue& path) {
    return save_path_owned_by_another_account(value_get_text(&path));
}

ScriptValue save_file_keep_before_replacing(const ScriptValue& name) {
    std::string bytes;
    if (!read_regular_file(in_save_folder(name), &bytes)) return "";
    ScriptValue kept = kept_as(name, bytes);
    if (kept != ScriptValue("")) return kept;
    kept = free_broke_name(name);
    if (real_of(call(builtin_fn::file_copy_ns, in_save_folder(name), in_save_folder(kept))) != 1) return "";
    return kept;
}

std::string native_path(const ScriptValue& path) {
    return save_path_native(value_get_text(&path));
}

bool read_regular_file(const ScriptValue& path, std::string* bytes) {
    return save_path_read_regular(value_get_text(&path), kLongestSaveFile, bytes);
}

bool save_file_present(const ScriptValue& name, const SaveFileKind& kind) {
    SaveFolderLock lock;
    save_file_settle(name);
    save_file_bring_in(name, kind, save_file_bytes_whole);
    const ScriptValue beside = self_var(builtin_var::working_directory) + name;
    const bool theirs = call(builtin_fn::file_exists_ns, beside) > 0.5 && written_by_another_account(beside);
    if (global[var::USE_EXT] > 0.5 && call(builtin_fn::file_exists_ns, beside) > 0.5 && !theirs) return true;
    // Another account's copy beside the game is not this player's file, as a file of the game's own.
    if (theirs) return call(builtin_fn::file_exists, in_save_folder(name)) > 0.5;
    return call(builtin_fn::file_exists, name) > 0.5;
}

double save_file_open_checked(const ScriptValue& name, const SaveFileKind& kind) {
    if (passes_check(real_of(call(builtin_fn::file_text_open_read, name)), kind)) {
        const double handle = real_of(call(builtin_fn::file_text_open_read, name));
        if (handle >= 0) {
            call(builtin_fn::file_text_read_string, handle);
            call(builtin_fn::file_text_readln, handle);
            return handle;
        }
    }
    call(builtin_fn::show_message, "Error loading file, likely corrupted. Resetting " + name);
    keep_aside(name);
    return -1;
}

double save_file_open_saved(const ScriptValue& name) {
    return real_of(call(builtin_fn::file_text_open_read, global[var::main_dir] + "\\" + name));
}

double save_file_open_whole(const ScriptValue& name, const SaveFileKind& kind) {
    if (!passes_check(save_file_open_saved(name), kind)) return -1;
    const double handle = save_file_open_saved(name);
    if (handle >= 0) {
        call(builtin_fn::file_text_read_string, handle);
        call(builtin_fn::file_text_readln, handle);
    }
    return handle;
}

bool save_file_read_saved(const ScriptValue& name, std::string* bytes) {
    return read_regular_file(in_save_folder(name), bytes);
}

double save_file_open_bytes(const std::string& bytes, const SaveFileKind& kind) {
    if (!save_file_bytes_whole(bytes, kind)) return -1;
    const double handle = real_of(call(builtin_fn::file_text_open_from_string, bytes.c_str()));
    if (handle >= 0) {
        call(builtin_fn::file_text_read_string, handle);
        call(builtin_fn::file_text_readln, handle);
    }
    return handle;
}

void save_file_expect(const ScriptValue& name, bool none, const std::string& merged) {
    SaveFile_ExpectBefore(value_get_text(&name), none, merged);
}

void save_file_settle(const ScriptValue& name) {
    if (call(builtin_fn::string_length, global[var::main_dir]) == 0) return;
    SaveFile_SettleKilledWrites(value_get_text(&name));
}

void save_file_release_held(const ScriptValue& name) {
    SaveFile_ReleaseHeld(value_get_text(&name));
}

void save_file_forget_expectation() {
    std::string displaced, written;
    SaveFile_TakeDisplaced(&displaced, &written);
}

bool save_file_replaced_since(const ScriptValue& name) {
    return SaveFile_ReplacedSince(value_get_text(&name));
}

ScriptValue save_file_read_line(double handle, const SaveFileKind& kind) {
    const ScriptValue line =
        script(pvl_Script_scr_decrypt, call(builtin_fn::file_text_read_string, handle), kind.key);
    call(builtin_fn::file_text_readln, handle);
    return line;
}

double save_file_create(const ScriptValue& name, const SaveFileKind& kind) {
    const double handle = real_of(call(builtin_fn::file_text_open_write, name));
    if (handle >= 0) save_file_write_line(handle, kind.check_phrase, kind);
    return handle;
}

ScriptValue save_file_number_text(const ScriptValue& value) {
    const ScriptValue text = call(builtin_fn::string, value);
    if (!is_number(value)) return text;
    const double number = real_of(value);
    if (std::isnan(number) || (real_of(call(builtin_fn::string_length, text)) <= kLongestPlainField &&
                               real_of(call(builtin_fn::real, text)) == number))
        return text;
    char shortest[32];
    const std::to_chars_result written = std::to_chars(shortest, shortest + sizeof shortest - 1, number);
    *written.ptr = '\0';
    return shortest;
}

void save_file_write_line(double handle, const ScriptValue& text, const SaveFileKind& kind) {
    call(builtin_fn::file_text_write_string, handle, script(pvl_Script_scr_encrypt, text, kind.key));
    call(builtin_fn::file_text_writeln, handle);
}

SaveFinish save_file_finish(double handle, const ScriptValue& name, std::string* displaced,
                            std::string* in_place) {
    call(builtin_fn::file_text_close, handle);
    SaveOutcome outcome;
    SaveFinish end;
    end.displaced = SaveFile_TakeDisplaced(displaced, in_place, &outcome);
    end.stored = outcome.stored;
    end.error = outcome.error;
    // Renamed over whatever another copy may have put there since it was read: safe only while the
    // save folder is locked.
    if (outcome.renamed_plainly && !save_lock_held() && save_lock_first_bare_rename_told())
        call(builtin_fn::show_message,
             "The save folder's file system cannot swap files and the save folder is not locked: a save "
             "another copy of the game makes at the same time may be lost");
    if (end.stored && global[var::USE_EXT] > 0.5) script(pvl_Script_scr_file_trans, name, 1);
    return end;
}

void save_file_tell_failed(const ScriptValue& name, int error) {
    std::string said = "Could not save " + native_path(in_save_folder(name));
    if (error != 0) said += std::string(": ") + std::strerror(error);
    std::fprintf(stderr, "%s\n", said.c_str());
    call(builtin_fn::show_debug_message, said.c_str());
}

}  // namespace game
