/*
 * Gives scripts three kinds of file access: binary and text files in numbered slots, and a single
 * legacy file without a number. The open routines map a name to the save area or the bundle, open
 * it and record it in g_io.files; the others find that record again and check its state, so an
 * open must come first. Text slots and the legacy file share the states 0 closed, 1 reading and 2
 * writing. Text slot 0 only holds the legacy file's name, so script numbers start at 1.
 * Registration closes everything before adding the routines.
 */
#include "engine/io/file_builtins.h"

#include <cstdio>
#include <cstring>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/function_table.h"
#include "engine/io/file_handle.h"
#include "engine/io/ini_builtins.h"
#include "engine/io/io_state.h"
#include "engine/io/load_save.h"
#include "engine/io/save_area_paths.h"
#include "engine/support/runner_paths.h"
#include "engine/support/support_file.h"

namespace {

const char* text_or_empty(const char* text) {
    return text != nullptr ? text : "";
}

// Only finds a slot and does not reserve it. The caller marks it used after the open has
// succeeded, so a failed open leaves the slot free. When all are taken it reports the error itself
// and returns -1.
int free_slot(bool (*used)(int)) {
    for (int i = 1; i < kFileSlots; ++i)
        if (!used(i)) return i;
    builtin_error("Cannot open another file (maximum exceeded).");
    return -1;
}

bool binary_used(int i) {
    return g_io.files.binary_in_use[i];
}
bool text_used(int i) {
    return g_io.files.text_state[i] != 0;
}

// Checks the range before the number is used as an index. The slot it returns may have a null
// handle, since file_bin_rewrite keeps a slot in use when reopening fails; callers therefore test
// the handle themselves.
BinaryFileSlot* binary_slot(ScriptValue* args, const char* message) {
    const int32_t slot = arg_int32(args, 0);
    if (slot < 1 || slot >= kFileSlots || !g_io.files.binary_in_use[slot]) {
        // Passed as an argument and not as the format, so a percent sign in the message stays
        // plain text.
        builtin_error("%s", message);
        return nullptr;
    }
    return &g_io.files.binary[slot];
}

// The slot must be open in exactly the wanted state, so reading from a file opened for writing is
// an error. The handle is checked here as well, and callers need only test the returned pointer.
TextFileSlot* text_slot(ScriptValue* args, int state, const char* message) {
    const int32_t slot = arg_int32(args, 0);
    if (slot < 1 || slot >= kFileSlots || g_io.files.text_state[slot] != state ||
        g_io.files.text[slot].handle == nullptr) {
        builtin_error("%s", message);
        return nullptr;
    }
    return &g_io.files.text[slot];
}

// Leaves the path and the in-use flag alone, so that file_bin_rewrite can close the handle and
// open the same path again.
void binary_close(BinaryFileSlot& file) {
    file_handle_close(file.handle);
    file.handle = nullptr;
}

// Brings the legacy file to its closed state whether or not one was open. The open routines call
// it first, because there is room for one such file only.
void legacy_close() {
    if (g_io.files.legacy_file != nullptr) std::fclose(g_io.files.legacy_file);
    g_io.files.legacy_file = nullptr;
    g_io.files.legacy_state = 0;
    g_io.files.text[0].name.clear();
}

bool legacy_check(int state, const char* message) {
    if (g_io.files.legacy_state == state && g_io.files.legacy_file != nullptr) return true;
    builtin_error("%s", message);
    return false;
}

// Reads one character of the legacy file; CR LF counts as one LF.
int legacy_getc() {
    // The file is opened in binary mode, so line ends arrive raw. "a\r\nb" is returned as a, LF,
    // b. After a lone CR the character read ahead is pushed back and the CR itself is returned;
    // EOF is not a character and is not pushed back.
    int c = std::fgetc(g_io.files.legacy_file);
    if (c == '\r') {
        const int next = std::fgetc(g_io.files.legacy_file);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, g_io.files.legacy_file);
    }
    return c;
}

int text_open_for_writing(const std::string& path) {
    const int slot = free_slot(text_used);
    if (slot < 0) return -1;
    g_io.files.text[slot].name.clear();
    // Without a folder for saved files (said once at start) a file opens and is written nowhere,
    // as nothing is saved; a script that closes what it opened finds its file open.
    if (path.empty() && SavePrefix_Get()[0] == '\0') {
        g_io.files.text[slot] = {file_handle_open_memory(nullptr, 0), path};
        // Same state as a real file, so the write and close routines accept the slot.
        g_io.files.text_state[slot] = 2;
        return slot;
    }
    // Opening with "w" creates a file but no folders, so these have to exist first.
    create_parent_directory(path.c_str());
    FileHandle* handle = path.empty() ? nullptr : file_handle_open(path.c_str(), "w");
    if (handle == nullptr) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return -1;
    }
    g_io.files.text[slot] = {handle, path};
    g_io.files.text_state[slot] = 2;
    return slot;
}

}  // namespace

// The save area is tried first, so a file the game has saved hides the bundle's file of the same
// name. An empty result means that neither place has it.
std::string file_resolve_read(const char* name) {
    if (name == nullptr) return std::string();
    if (SaveFile_Exists(name)) return SavePath_Map(name);
    if (BundleFile_Exists(name)) return BundlePath_Map(name);
    return std::string();
}

// Only maps the name; the file need not exist. Callers take an empty result to mean there is
// nowhere to save.
std::string file_resolve_save(const char* name) {
    return SavePath_Map(name);
}

void file_io_shutdown() {
    for (int i = 0; i < kFileSlots; ++i) {
        binary_close(g_io.files.binary[i]);
        g_io.files.binary[i].path.clear();
        g_io.files.binary_in_use[i] = false;
        // Text slot 0 is left out because legacy_close below clears it.
        if (i > 0 && g_io.files.text_state[i] != 0) {
            file_handle_close(g_io.files.text[i].handle);
            g_io.files.text[i].handle = nullptr;
            g_io.files.text[i].name.clear();
            g_io.files.text_state[i] = 0;
        }
    }
    legacy_close();
    // An INI file left open keeps its changes too.
    ini_close_direct();
}

// --- Binary files -------------------------------------------------------------------------

BUILTIN_ROUTINE(file_bin_open) {
    const char* name = text_or_empty(arg_string(args, 0));
    const int32_t mode = arg_int32(args, 1);
    // Set first, so that each early return below reports failure.
    result_set_real(result, -1.0);
    const int slot = free_slot(binary_used);
    if (slot < 0) return;
    BinaryFileSlot& file = g_io.files.binary[slot];
    binary_close(file);
    std::string path = file_resolve_read(name);
    // A file found nowhere gets its save path, which is also kept in the slot for a later rewrite.
    if (path.empty()) path = file_resolve_save(name);
    file.path = path;
    FileHandle* handle = nullptr;
    if (mode == 0) {
        handle = path.empty() ? nullptr : file_handle_open(path.c_str(), "rb");
    } else {
        // Loaded from wherever it was found; stored into the save area.
        const std::string save = file_resolve_save(name);
        if (!save.empty()) {
            create_parent_directory(save.c_str());
            // Mode 1 starts a new file in the save area. Any other non-zero mode opens the file
            // where it was found: one that exists only in the bundle is read from there, while the
            // store path sends its changes to the save area.
            handle = file_handle_open(mode == 1 ? save.c_str() : path.c_str(), mode == 1 ? "wb" : "rw");
            if (handle != nullptr) file_handle_set_store_path(handle, save.c_str());
        }
    }
    if (handle == nullptr) {
        DebugConsole.Output("Error opening binary file %s\n", name);
        return;
    }
    file.handle = handle;
    file.mode = mode;
    // Marked only now, so the failed open above leaves the slot free for the next call.
    g_io.files.binary_in_use[slot] = true;
    result_set_real(result, slot);
}

BUILTIN_ROUTINE(file_bin_rewrite) {
    BinaryFileSlot* file = binary_slot(args, "Trying to rewrite unopened file.");
    if (file == nullptr) return;
    binary_close(*file);
    // Opens the slot's own path again with its contents dropped. If that fails the slot stays in
    // use without a handle, and still has to be closed by the script.
    file->handle = file->path.empty() ? nullptr : file_handle_open(file->path.c_str(), "wb+");
    if (file->handle != nullptr) {
        file_handle_set_store_path(file->handle, file_resolve_save(file->path.c_str()).c_str());
        file_handle_seek(file->handle, 0, 0);
    }
    // Mode 1 is write-only: from here on file_bin_read_byte reports an error for this slot.
    file->mode = 1;
}

BUILTIN_ROUTINE(file_bin_close) {
    // Read here as well because binary_slot returns only the record, while the in-use flag sits in
    // a separate array indexed by the number.
    const int32_t slot = arg_int32(args, 0);
    BinaryFileSlot* file = binary_slot(args, "Trying to close unopened file.");
    if (file == nullptr) return;
    binary_close(*file);
    file->path.clear();
    g_io.files.binary_in_use[slot] = false;
}

BUILTIN_ROUTINE(file_bin_position) {
    BinaryFileSlot* file = binary_slot(args, "File is not opened.");
    // A slot without a handle is passed over without an error, and the result is left as it was.
    if (file == nullptr || file->handle == nullptr) return;
    result_set_real(result, double(file_handle_tell(file->handle)));
}

BUILTIN_ROUTINE(file_bin_size) {
    BinaryFileSlot* file = binary_slot(args, "File is not opened.");
    if (file == nullptr || file->handle == nullptr) return;
    result_set_real(result, double(file_handle_size(file->handle)));
}

BUILTIN_ROUTINE(file_bin_seek) {
    BinaryFileSlot* file = binary_slot(args, "File is not opened.");
    if (file == nullptr || file->handle == nullptr) return;
    // The 0 makes the offset count from the start of the file.
    file_handle_seek(file->handle, arg_int32(args, 1), 0);
}

BUILTIN_ROUTINE(file_bin_read_byte) {
    BinaryFileSlot* file = binary_slot(args, "File is not opened.");
    if (file == nullptr) return;
    // Reading at the end is an error and not a quiet 0, so a script has to compare position and
    // size before it reads.
    if (file->handle == nullptr || file->mode == 1 || file_handle_eof(file->handle)) {
        builtin_error("Error reading byte.");
        result_set_real(result, 0.0);
        return;
    }
    result_set_real(result, file_handle_read_char(file->handle));
}

BUILTIN_ROUTINE(file_bin_write_byte) {
    BinaryFileSlot* file = binary_slot(args, "File is not opened.");
    // Writing to a file opened for reading (mode 0) is ignored without an error.
    if (file == nullptr || file->handle == nullptr || file->mode == 0) return;
    // Keeps the low eight bits: 256 is written as 0 and -1 as 255.
    const uint8_t byte = uint8_t(arg_int32(args, 1) & 0xFF);
    file_handle_write_bytes(file->handle, &byte, 1);
}

// --- Text files ---------------------------------------------------------------------------

BUILTIN_ROUTINE(file_text_open_from_string) {
    result_set_real(result, -1.0);
    const int slot = free_slot(text_used);
    if (slot < 0) return;
    g_io.files.text[slot].name.clear();
    // A number is refused, not converted to text; the result stays -1.
    if (args[0].kind != VALUE_STRING) {
        DebugConsole.Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    const char* text = text_or_empty(value_get_text(&args[0]));
    // The text ends at its first zero byte. The fixed name only labels the slot, as there is no
    // path behind it.
    g_io.files.text[slot] = {file_handle_open_memory(text, std::strlen(text)), "FileFromString"};
    g_io.files.text_state[slot] = 1;
    result_set_real(result, slot);
}

BUILTIN_ROUTINE(file_text_open_read) {
    const char* name = text_or_empty(arg_string(args, 0));
    result_set_real(result, -1.0);
    const int slot = free_slot(text_used);
    if (slot < 0) return;
    g_io.files.text[slot].name.clear();
    const std::string path = file_resolve_read(name);
    if (path.empty()) {
        // The resolved path is empty here, so the message is built from the name instead.
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", save_path_native(name).c_str());
        return;
    }
    FileHandle* handle = file_handle_open(path.c_str(), "rt");
    if (handle == nullptr) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    g_io.files.text[slot] = {handle, path};
    g_io.files.text_state[slot] = 1;
    result_set_real(result, slot);
}

BUILTIN_ROUTINE(file_text_open_write) {
    result_set_real(result, text_open_for_writing(file_resolve_save(text_or_empty(arg_string(args, 0)))));
}

BUILTIN_ROUTINE(file_text_open_append) {
    const char* name = text_or_empty(arg_string(args, 0));
    result_set_real(result, -1.0);
    const int slot = free_slot(text_used);
    if (slot < 0) return;
    g_io.files.text[slot].name.clear();
    const std::string path = file_resolve_save(name);
    // Applies only to the first append to a bundle file. Once the save area has its own copy that
    // one is extended, and copying again would lose what was appended before.
    if (!path.empty() && !SaveFile_Exists(name) && BundleFile_Exists(name)) {
        // The bundle copy becomes the save-area file that is appended to.
        FileHandle* copy = file_handle_open(BundlePath_Map(name).c_str(), "rb+");
        if (copy != nullptr) {
            create_parent_directory(path.c_str());
            file_handle_set_store_path(copy, path.c_str());
            // Has to be closed before the append open below, which continues from the copied
            // content.
            file_handle_close(copy);
        }
    }
    create_parent_directory(path.c_str());
    FileHandle* handle = path.empty() ? nullptr : file_handle_open(path.c_str(), "a+");
    if (handle == nullptr) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    g_io.files.text[slot] = {handle, path};
    g_io.files.text_state[slot] = 2;
    result_set_real(result, slot);
}

BUILTIN_ROUTINE(file_text_close) {
    const int32_t slot = arg_int32(args, 0);
    // A number out of range is an error, but closing a slot that is already closed does nothing.
    if (slot < 1 || slot >= kFileSlots) {
        builtin_error("Trying to close text file that has not been opened.");
        return;
    }
    if (g_io.files.text_state[slot] == 0) return;
    g_io.files.text[slot].name.clear();
    file_handle_close(g_io.files.text[slot].handle);
    g_io.files.text[slot].handle = nullptr;
    g_io.files.text_state[slot] = 0;
}

BUILTIN_ROUTINE(file_text_eof) {
    TextFileSlot* file = text_slot(args, 1, "File is not opened for reading.");
    if (file != nullptr) result_set_real(result, file_handle_eof(file->handle) ? 1.0 : 0.0);
}

BUILTIN_ROUTINE(file_text_eoln) {
    TextFileSlot* file = text_slot(args, 1, "File is not opened for reading.");
    if (file != nullptr) result_set_real(result, file_handle_eoln(file->handle) ? 1.0 : 0.0);
}

BUILTIN_ROUTINE(file_text_read_string) {
    TextFileSlot* file = text_slot(args, 1, "File is not opened for reading.");
    if (file == nullptr) return;
    std::string text;
    for (;;) {
        const int b = file_handle_read_char(file->handle);
        if (b == '\r' || b == '\n') {
            // Steps back so that the line end stays unread for file_text_eoln and
            // file_text_readln. For "ab\ncd" this returns "ab", and returns an empty text if
            // called again, until file_text_readln has taken the "\n".
            file_handle_seek(file->handle, -1, 1);
            break;
        }
        // The value 0xFF is left out of the text but does not end the loop; the end of the file is
        // found by the test that follows.
        if (b != 0xFF) text.push_back(char(b));
        if (file_handle_eof(file->handle)) break;
    }
    result_set_text(result, text);
}

BUILTIN_ROUTINE(file_text_readln) {
    TextFileSlot* file = text_slot(args, 1, "File is not opened for reading.");
    if (file == nullptr) return;
    std::string text;
    for (;;) {
        // Tested before the read, because the value read at the end is no part of the text. A file
        // already at its end gives an empty text.
        const bool at_end = file_handle_eof(file->handle);
        const int b = file_handle_read_char(file->handle);
        if (at_end) break;
        text.push_back(char(b));
        // The line feed is kept in the result, so after file_text_read_string has taken "ab" from
        // "ab\n" this returns just "\n".
        if (b == '\n' || file_handle_eof(file->handle)) break;
    }
    result_set_text(result, text);
}

BUILTIN_ROUTINE(file_text_read_real) {
    TextFileSlot* file = text_slot(args, 1, "File is not opened for reading.");
    if (file != nullptr) result_set_real(result, file_handle_read_real(file->handle));
}

BUILTIN_ROUTINE(file_text_write_string) {
    TextFileSlot* file = text_slot(args, 2, "File not opened for writing.");
    // Values that are not strings are ignored, not converted; numbers go through
    // file_text_write_real.
    if (file == nullptr || args[1].kind_of() != VALUE_STRING) return;
    file_handle_write_text(file->handle, value_get_text(&args[1]));
}

BUILTIN_ROUTINE(file_text_write_real) {
    TextFileSlot* file = text_slot(args, 2, "File not opened for writing.");
    if (file == nullptr) return;
    char text[64];
    // Six significant digits, and a space that separates the number from the next one: 3.14159265
    // becomes "3.14159 " and 1234567 becomes "1.23457e+06 ".
    std::snprintf(text, sizeof(text), "%g ", arg_real(args, 1));
    file_handle_write_text(file->handle, text);
}

BUILTIN_ROUTINE(file_text_writeln) {
    TextFileSlot* file = text_slot(args, 2, "File not opened for writing.");
    if (file != nullptr) file_handle_write_text(file->handle, "\n");
}

// --- The legacy file ----------------------------------------------------------------------
// Its names go through the same save-area and bundle mapping as every other file.

BUILTIN_ROUTINE(file_open_read) {
    const char* name = text_or_empty(arg_string(args, 0));
    // The previous legacy file is closed even if the new one turns out not to exist.
    legacy_close();
    const std::string path = file_resolve_read(name);
    // On some systems fopen succeeds on a folder, so only plain files are let through. A failure
    // here is silent; the next read reports that no file is open.
    if (path.empty() || !File_IsPlainFile(path.c_str())) return;
    g_io.files.legacy_file = std::fopen(path.c_str(), "rb");
    if (g_io.files.legacy_file == nullptr) return;
    g_io.files.text[0].name = path;
    g_io.files.legacy_state = 1;
}

namespace {

void legacy_open_for_writing(ScriptValue* args, const char* mode, const char* message) {
    const char* name = arg_string(args, 0);
    // Checked before the old file is closed, so a missing name leaves that file open. Only this
    // case reports the message; a failed open shows up at the next write.
    if (name == nullptr) {
        builtin_error("%s", message);
        return;
    }
    legacy_close();
    const std::string path = file_resolve_save(name);
    if (path.empty()) return;
    create_parent_directory(path.c_str());
    g_io.files.legacy_file = std::fopen(path.c_str(), mode);
    if (g_io.files.legacy_file == nullptr) return;
    g_io.files.text[0].name = path;
    g_io.files.legacy_state = 2;
}

}  // namespace

BUILTIN_ROUTINE(file_open_write) {
    legacy_open_for_writing(args, "wb+", "Error opening file for writing.");
}
// Keeps the existing content, where file_open_write empties the file.
BUILTIN_ROUTINE(file_open_append) {
    legacy_open_for_writing(args, "ab+", "Error opening file for appending.");
}
BUILTIN_ROUTINE(file_close) {
    legacy_close();
}

BUILTIN_ROUTINE(file_eof) {
    if (!legacy_check(1, "File is not opened for reading.")) return;
    // feof turns true only after a read has run into the end. Having read exactly the last
    // character, a script still gets 0 here.
    result_set_real(result, std::feof(g_io.files.legacy_file) ? 1.0 : 0.0);
}

BUILTIN_ROUTINE(file_read_string) {
    if (!legacy_check(1, "File not opened for reading.")) return;
    std::string text;
    // At most 1023 characters per call; the rest of a longer line comes with the next call.
    while (text.size() < 1023) {
        const int c = legacy_getc();
        // The line end is consumed and dropped, unlike in file_text_read_string, so the next call
        // starts on the following line. A lone CR ends the line as well.
        if (c == EOF || c == '\n' || c == '\r') break;
        text.push_back(char(c));
    }
    result_set_text(result, text);
}

BUILTIN_ROUTINE(file_read_real) {
    if (!legacy_check(1, "File not opened for reading.")) return;
    double x = 0;
    // Skips white space before the number. Text that is no number, or the end of the file, gives
    // 0.
    if (std::fscanf(g_io.files.legacy_file, "%lf", &x) != 1) x = 0;
    result_set_real(result, x);
}

BUILTIN_ROUTINE(file_readln) {
    if (!legacy_check(1, "File not opened for reading.")) return;
    std::string text;
    while (text.size() < 1023) {
        const int c = legacy_getc();
        if (c == EOF) break;
        text.push_back(char(c));
        // The line feed is part of the result, and CR LF has already become one LF. A lone CR does
        // not end the line here.
        if (c == '\n') break;
    }
    result_set_text(result, text);
}

BUILTIN_ROUTINE(file_write_string) {
    if (!legacy_check(2, "File not opened for writing.")) return;
    if (args[0].kind_of() != VALUE_STRING) return;
    std::fputs(text_or_empty(value_get_text(&args[0])), g_io.files.legacy_file);
}

BUILTIN_ROUTINE(file_write_real) {
    if (!legacy_check(2, "File not opened for writing.")) return;
    // Four decimals, padded on the left to ten characters: 3.14159 becomes "    3.1416". Longer
    // numbers are not cut: 1234567.5 takes twelve characters.
    std::fprintf(g_io.files.legacy_file, "%10.4f", arg_real(args, 0));
}

BUILTIN_ROUTINE(file_writeln) {
    if (!legacy_check(2, "File not opened for writing.")) return;
    // Written out in full because the file is in binary mode; legacy_getc reads the pair back as a
    // single LF.
    std::fputs("\r\n", g_io.files.legacy_file);
}

// --- Registration -------------------------------------------------------------------------

void register_file_functions(const BuiltinContext& builtins) {
    // Files left open by an earlier run are closed first, so no old slot number stays valid.
    file_io_shutdown();
    // Resets every text slot, including slot 0 and slots in state 0, which the loop in
    // file_io_shutdown passes over.
    for (int i = 0; i < kFileSlots; ++i) {
        file_handle_close(g_io.files.text[i].handle);
        g_io.files.text[i] = TextFileSlot();
        g_io.files.text_state[i] = 0;
    }
    // Each entry gives the script name, the routine and its argument count. The routines read args
    // by position, so a count has to match the highest index its routine uses.
    static constexpr BuiltinEntry kEntries[] = {
        {"file_bin_open", F_file_bin_open, 2},
        {"file_bin_rewrite", F_file_bin_rewrite, 1},
        {"file_bin_close", F_file_bin_close, 1},
        {"file_bin_position", F_file_bin_position, 1},
        {"file_bin_size", F_file_bin_size, 1},
        {"file_bin_seek", F_file_bin_seek, 2},
        {"file_bin_read_byte", F_file_bin_read_byte, 1},
        {"file_bin_write_byte", F_file_bin_write_byte, 2},
        {"file_text_open_from_string", F_file_text_open_from_string, 1},
        {"file_text_open_read", F_file_text_open_read, 1},
        {"file_text_open_write", F_file_text_open_write, 1},
        {"file_text_open_append", F_file_text_open_append, 1},
        {"file_text_close", F_file_text_close, 1},
        {"file_text_read_string", F_file_text_read_string, 1},
        {"file_text_read_real", F_file_text_read_real, 1},
        {"file_text_readln", F_file_text_readln, 1},
        {"file_text_eof", F_file_text_eof, 1},
        {"file_text_eoln", F_file_text_eoln, 1},
        {"file_text_write_string", F_file_text_write_string, 2},
        {"file_text_write_real", F_file_text_write_real, 2},
        {"file_text_writeln", F_file_text_writeln, 1},
        {"file_open_read", F_file_open_read, 1},
        {"file_open_write", F_file_open_write, 1},
        {"file_open_append", F_file_open_append, 1},
        {"file_close", F_file_close, 0},
        {"file_read_string", F_file_read_string, 0},
        {"file_read_real", F_file_read_real, 0},
        {"file_readln", F_file_readln, 0},
        {"file_eof", F_file_eof, 0},
        {"file_write_string", F_file_write_string, 1},
        {"file_write_real", F_file_write_real, 1},
        {"file_writeln", F_file_writeln, 0},
    };
    add_builtins(builtins, kEntries);
}
