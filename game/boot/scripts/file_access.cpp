// The scripts over the file-access library ("nsfs"): its initialiser, the mirror copy of a save
// file beside the executable, its status texts and the buffer helpers.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/code/crc32.h"
#include "engine/io/save_area_paths.h"
#include "game/boot/scripts/save_file.h"

namespace {

// The copy beside the executable is told apart by its bytes, never by file times (a clock set
// wrong, or files unpacked from another machine, would date it ahead of every later save). The
// save folder keeps a record, "<name>.mirror", of the copies it last left there, one a line: a copy
// that matches one of them is one a copy of the game wrote itself, never newer than the save folder's
// own file, which every later save merged into (another copy's copy-out may land after a newer save);
// a copy that matches none was put there since, and is the newer one.
ScriptValue record_path(const ScriptValue& name) {
    return global[var::main_dir] + "\\" + name + ".mirror";
}

// The copies a record keeps.
constexpr size_t kRecordedCopies = 16;

// Size and CRC-32 of the file's bytes, or "" when it is not a regular file of a save file's size.
std::string digest_of(const ScriptValue& path) {
    std::string bytes;
    if (!game::read_regular_file(path, &bytes)) return "";
    char text[48];
    std::snprintf(text, sizeof text, "%zu %08x", bytes.size(),
                  unsigned(crc32_bytes(bytes.data(), bytes.size())));
    return text;
}

// The digests the record holds, oldest first.
std::vector<std::string> recorded(const ScriptValue& name) {
    std::string bytes;
    std::vector<std::string> digests;
    if (!game::read_regular_file(record_path(name), &bytes)) return digests;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) digests.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return digests;
}

// Adds the digest to the record, which keeps the latest ones.
void record(const ScriptValue& name, const std::string& digest) {
    if (digest.empty()) return;
    std::vector<std::string> digests = recorded(name);
    digests.push_back(digest);
    const size_t from = digests.size() > kRecordedCopies ? digests.size() - kRecordedCopies : 0;
    const ScriptValue file = call(builtin_fn::file_text_open_write, record_path(name));
    if (game::real_of(file) < 0) return;
    for (size_t k = from; k < digests.size(); ++k) {
        call(builtin_fn::file_text_write_string, file, digests[k].c_str());
        call(builtin_fn::file_text_writeln, file);
    }
    call(builtin_fn::file_text_close, file);
}

// Bringing the copy in is worth it when this player's game wrote it (another account's copy beside
// a shared program folder is that player's progress, even at a first start) and the save folder has
// no file of the name or the copy is none this save folder left there. A save folder file with no
// record keeps its place.
bool bring_in_worth_it(const ScriptValue& beside, const ScriptValue& saved, const ScriptValue& name) {
    if (!save_path_is_regular_file(value_get_text(&beside))) return false;
    if (game::written_by_another_account(beside)) return false;
    if (!save_path_exists(value_get_text(&saved))) return true;
    const std::vector<std::string> left = recorded(name);
    return !left.empty() && std::find(left.begin(), left.end(), digest_of(beside)) == left.end();
}

constexpr const char* kStatusTexts[9] = {
    "ERROR_SUCCESS",        "ERROR_INVALID_FUNCTION",    "ERROR_FILE_NOT_FOUND",
    "ERROR_PATH_NOT_FOUND", "ERROR_TOO_MANY_OPEN_FILES", "ERROR_ACCESS_DENIED",
    "ERROR_INVALID_HANDLE", "ERROR_ARENA_TRASHED",       "ERROR_NOT_ENOUGH_MEMORY",
};

}  // namespace

// Run by the engine before the first room of every start.
GAME_SCRIPT(nsfs_init) {
    global[var::g_nsfs_is_available] = call(builtin_fn::nsfs_init_raw);
    return 0;
}

namespace {

// The copy beside the executable, whole, merged into the save folder's file of the name, whole too:
// false when either is not whole (the copy then replaces the file, which is kept aside) or when the
// merge was not saved.
bool merged_in(const ScriptValue& name, const ScriptValue& beside, const ScriptValue& saved,
               const game::SaveFileKind& kind, bool* tried) {
    std::string own, copy;
    *tried = kind.merge_in != nullptr && game::read_regular_file(saved, &own) &&
             game::read_regular_file(beside, &copy) && game::save_file_bytes_whole(own, kind) &&
             game::save_file_bytes_whole(copy, kind);
    if (!*tried) return false;
    const std::string digest = digest_of(beside);
    if (!kind.merge_in(name, copy)) return false;
    // The save copied the merged file out; should that copy have failed, the one merged is known too.
    record(name, digest);
    return true;
}

// The copy between the save folder and the executable's folder, either way (see scr_file_trans).
ScriptValue trans(const ScriptValue& name, bool inward, const game::SaveFileKind* kind) {
    ScriptValue result = -1;
    // Without a save folder nothing is copied: the copy would land outside any save folder.
    if (string_length(global[var::main_dir]) == 0) return result;
    const ScriptValue beside = program_directory() + "\\" + name;
    const ScriptValue saved = global[var::main_dir] + "\\" + name;
    const ScriptValue& from = inward ? beside : saved;
    const ScriptValue& to = inward ? saved : beside;
    if (!file_exists(from)) return result;
    // Out after every save: the file just written is the newest there is.
    const bool worth_it =
        inward ? bring_in_worth_it(beside, saved, name) : save_path_is_regular_file(value_get_text(&saved));
    if (!worth_it) return result;
    const bool replacing = inward && save_path_is_regular_file(value_get_text(&saved));
    if (replacing && kind != nullptr) {
        bool tried = false;
        if (merged_in(name, beside, saved, *kind, &tried)) {
            show_debug_message("The copy of " + name +
                               " beside the game was merged into the save folder's own");
            // Told to the player too: their save changed. Once, as the record then matches.
            show_message("Your " + name +
                         " was merged with a copy beside the game that this save folder had not written");
            return 1;
        }
        if (tried) {
            show_debug_message("The copy of " + name +
                               " beside the game could not be merged; the save folder's own is loaded");
            return result;
        }
    }
    // The save folder's file is kept aside before the copy replaces it.
    ScriptValue kept = "";
    if (replacing) {
        kept = game::save_file_keep_before_replacing(name);
        if (kept == ScriptValue("")) {
            show_debug_message(
                "The copy of " + name +
                " beside the game was not loaded: the save folder's own could not be kept aside");
            return result;
        }
    }
    // Recorded before it is copied out: a start between the two knows the copy for its own.
    if (!inward) record(name, digest_of(saved));
    result = call(builtin_fn::file_copy_ns, from, to);
    const bool copied = game::real_of(result) == 1;
    if (copied && inward) record(name, digest_of(beside));
    if (replacing && copied) {
        show_debug_message("The copy of " + name +
                           " beside the game was loaded; the save folder's own is kept as " + kept);
        // Told to the player too: their own save was replaced. Once, as the record then matches.
        show_message("Your " + name +
                     " was replaced by a newer copy beside the game; the old one is kept as " +
                     game::native_path(global[var::main_dir] + "\\" + kept).c_str());
    } else if (replacing) {
        show_debug_message("The copy of " + name +
                           " beside the game could not be loaded; the save folder's own is");
    }
    return result;
}

}  // namespace

ScriptValue game::save_file_trans_in(const ScriptValue& name, const SaveFileKind* kind) {
    return trans(name, true, kind);
}

// scr_file_trans(name, direction): direction 0 brings the copy beside the executable into the
// save folder, any other copies the save folder's file out; the copy's answer, or -1.
GAME_SCRIPT(scr_file_trans) {
    const ScriptValue& way = argument[1];
    return trans(string(argument[0]), game::is_number(way) && way == 0, nullptr);
}

// nsfs_get_status2(): the library's latest status as text.
GAME_SCRIPT(nsfs_get_status2) {
    const ScriptValue status = call(builtin_fn::nsfs_get_status);
    const double code = game::real_of(status);
    const int truncated = code > -1 && code < 9 ? int(code) : -1;
    if (truncated >= 0) return kStatusTexts[truncated];
    return "UNKNOWN_CODE: " + string(status);
}

// buffer_load_ns(path): a new buffer holding the file, or -1.
GAME_SCRIPT(buffer_load_ns) {
    const ScriptValue size = call(builtin_fn::buffer_load_ns_raw1, argument[0]);
    if (size < 0) return -1;
    ScriptValue buffer;
    if (size == 0) {
        buffer = call(builtin_fn::buffer_create, 1, 0, 1);
        call(builtin_fn::buffer_resize, buffer, 0);
    } else {
        buffer = call(builtin_fn::buffer_create, size, 0, 1);
    }
    call(builtin_fn::buffer_load_ns_raw2, call(builtin_fn::buffer_get_address, buffer), size);
    return buffer;
}

// buffer_save_ns(buffer, path): writes the whole buffer.
GAME_SCRIPT(buffer_save_ns) {
    return call(builtin_fn::buffer_save_ns_raw, call(builtin_fn::buffer_get_address, argument[0]),
                argument[1], call(builtin_fn::buffer_get_size, argument[0]));
}

// buffer_save_ext_ns(buffer, path, offset, size): writes the part of the buffer that the range
// covers, or answers -1 when it covers nothing.
GAME_SCRIPT(buffer_save_ext_ns) {
    const ScriptValue total = call(builtin_fn::buffer_get_size, argument[0]);
    const ScriptValue end = call(builtin_fn::clamp, argument[2] + argument[3], 0, total);
    const ScriptValue start = call(builtin_fn::clamp, argument[2], 0, total);
    const ScriptValue count = end - start;
    if (!(count > 0.0001)) return -1;
    const ScriptValue address = call(builtin_fn::buffer_get_address, argument[0]);
    if (address.kind_of() != VALUE_PTR) return -1;
    ScriptValue at = address;
    at.ptr = static_cast<char*>(address.ptr) + int64_t(game::real_of(start));
    return call(builtin_fn::buffer_save_ns_raw, at, argument[1], count);
}
