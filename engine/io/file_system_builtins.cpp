/*
 * Gives scripts their file, folder, file-name, process and environment functions. A typical
 * routine reads its arguments, maps a name into the save area or the bundle and answers with a
 * number or a text; changes go through the save-side mapping, while lookups also consider the
 * bundle. The search routines share one name list and cursor in g_io: file_find_first fills the
 * list, file_find_next steps through it and file_find_close empties it, so a new search ends the
 * one before.
 */
#include "engine/io/file_system_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/io/file_builtins.h"
#include "engine/io/file_find.h"
#include "engine/io/io_state.h"
#include "engine/io/load_save.h"
#include "engine/support/support_file.h"

namespace {

// A memory-manager text from the file helpers as a string (freed here).
std::string take_text(char* text) {
    // The text is copied before it is freed, so callers hold no pointer into released memory.
    std::string out = text != nullptr ? text : "";
    MemFree(text);
    return out;
}

// The folder part of the name, else of the file's save-area or bundle path.
std::string folder_part(const char* name) {
    std::string folder = take_text(File_PathPart(name));
    // When the name has no folder part, the place where the file exists supplies one, the save
    // area being asked first. A name found in neither place leaves the result empty.
    if (folder.empty()) {
        if (SaveFile_Exists(name))
            folder = take_text(File_PathPart(SavePath_Map(name).c_str()));
        else if (BundleFile_Exists(name))
            folder = take_text(File_PathPart(BundlePath_Map(name).c_str()));
    }
    return folder;
}

}  // namespace

// Leaves the active flag to the callers. The cursor goes back to 0 together with the names,
// because file_find_next counts on from it.
void file_find_list_clear() {
    g_io.files.search.names.clear();
    g_io.files.search.cursor = 0;
}

BUILTIN_ROUTINE(file_exists) {
    const char* name = arg_string(args, 0);
    result_set_real(result, name != nullptr && (BundleFile_Exists(name) || SaveFile_Exists(name)) ? 1 : 0);
}

BUILTIN_ROUTINE(file_delete) {
    const char* name = arg_string(args, 0);
    // Only the save side is tried, so a file that exists just in the bundle gives 0.
    result_set_real(result, name != nullptr && SaveFile_Exists(name) && SaveFile_Delete(name) ? 1 : 0);
}

BUILTIN_ROUTINE(file_rename) {
    const char* name = arg_string(args, 0);
    const char* new_name = arg_string(args, 1);
    bool renamed = false;
    if (name != nullptr && new_name != nullptr && SaveFile_Exists(name)) {
        // An empty path means there is nothing to rename from or to. The destination is tested for
        // both a file and a folder because rename on POSIX systems silently replaces an existing
        // file.
        const std::string from = SavePath_Map(name), to = SavePath_Map(new_name);
        // An existing destination is never replaced.
        renamed = !from.empty() && !to.empty() && !File_IsPlainFile(to.c_str()) &&
                  !File_IsDirectory(to.c_str()) && std::rename(from.c_str(), to.c_str()) == 0;
    }
    result_set_real(result, renamed ? 1 : 0);
}

BUILTIN_ROUTINE(file_copy) {
    const char* name = arg_string(args, 0);
    const char* new_name = arg_string(args, 1);
    // Failure is the default, so the early returns below need not set a result.
    result_set_real(result, -1);
    const std::string source = file_resolve_read(name);
    const std::string destination = file_resolve_save(new_name);
    create_parent_directory(destination.c_str());
    FILE* in = source.empty() ? nullptr : File_OpenUtf8(source.c_str(), "rb");
    void* block = nullptr;
    size_t size = 0;
    // With no file to open, the content is loaded from the bundle as one memory block. Past this
    // step exactly one of in and block is set, which decides how the copy is made and what has to
    // be released.
    if (in == nullptr) {
        block = name != nullptr ? BundleFile_Load(name, &size) : nullptr;
        if (block == nullptr) {
            DebugConsole.Output("Unable to open source file %s\n", name != nullptr ? name : "");
            return;
        }
    }
    FILE* out = destination.empty() ? nullptr : File_OpenUtf8(destination.c_str(), "wb");
    if (out == nullptr) {
        DebugConsole.Output("Unable to open destination file %s\n", new_name != nullptr ? new_name : "");
        if (in != nullptr) std::fclose(in);
        MemFree(block);
        return;
    }
    bool ok = true;
    if (block != nullptr) {
        ok = std::fwrite(block, 1, size, out) == size;
        MemFree(block);
    } else {
        char piece[4096];
        size_t count;
        // A failed piece does not stop the loop; ok remembers it, so later pieces that succeed
        // cannot hide it.
        while ((count = std::fread(piece, 1, sizeof(piece), in)) > 0)
            if (std::fwrite(piece, 1, count, out) != count) ok = false;
        std::fclose(in);
    }
    // fclose flushes the bytes still buffered, so a write error may first show here.
    if (std::fclose(out) != 0) ok = false;
    // A copy cut short (full disk) is a failure, not a success.
    result_set_real(result, ok ? 0 : -1);
}

BUILTIN_ROUTINE(directory_exists) {
    const char* name = arg_string(args, 0);
    // Both places are tested, so a folder in the bundle counts even when the save area has none.
    const std::string save = SavePath_Map(name), bundle = BundlePath_Map(name);
    const bool exists = (!save.empty() && File_IsDirectory(save.c_str())) ||
                        (!bundle.empty() && File_IsDirectory(bundle.c_str()));
    result_set_real(result, exists ? 1 : 0);
}

BUILTIN_ROUTINE(directory_create) {
    const std::string path = SavePath_Map(arg_string(args, 0));
    result_set_real(result, !path.empty() && File_CreateDirectoryTree(path.c_str()) ? 1 : 0);
}

// No branch sets a result; a refused path is reported on the debug console only.
BUILTIN_ROUTINE(directory_destroy) {
    const char* name = arg_string(args, 0);
    if (name == nullptr) return;
    const std::string path = SavePath_Map(name);
    // Only a folder inside the save area goes: never the area itself (settings, saves) nor anything
    // reached through "..", a link or the allow-lists.
    if (!SavePath_IsBelowSaveArea(path)) {
        DebugConsole.Output("directory_destroy: refusing to delete '%s'\n", name);
        return;
    }
    if (File_IsDirectory(path.c_str())) File_DeleteDirectoryTree(path.c_str());
}

BUILTIN_ROUTINE(file_find_first) {
    const char* mask = arg_string(args, 0);
    const auto attributes = static_cast<int32_t>(arg_real(args, 1));
    result_set_text(result, "");
    // The old search is dropped before the new one is collected, so a search without matches
    // leaves no names for file_find_next.
    g_io.files.search.active = false;
    file_find_list_clear();
    const std::string save = SavePath_Map(mask), bundle = BundlePath_Map(mask);
    file_find_collect(g_io.files.search.names, save.c_str(), bundle.c_str(), attributes);
    if (!g_io.files.search.names.empty()) {
        g_io.files.search.active = true;
        result_set_text(result, g_io.files.search.names[0]);
    }
}

BUILTIN_ROUTINE(file_find_next) {
    // With names a and b, file_find_first gives a at cursor 0; the first call here moves to 1 and
    // gives b, the second moves to 2 and gives the empty text. Without an active search the cursor
    // is not moved.
    if (g_io.files.search.active && ++g_io.files.search.cursor < g_io.files.search.names.size())
        result_set_text(result, g_io.files.search.names[g_io.files.search.cursor]);
    else
        result_set_text(result, "");
}

BUILTIN_ROUTINE(file_find_close) {
    if (!g_io.files.search.active) return;
    file_find_list_clear();
    g_io.files.search.active = false;
}

BUILTIN_ROUTINE(file_attributes) {
    const char* name = arg_string(args, 0);
    result_set_real(result, name != nullptr ? file_attributes_direct(name) & FILE_ATTR_MASK : 0);
}

BUILTIN_ROUTINE(filename_name) {
    const char* name = arg_string(args, 0);
    result_set_text(result, name != nullptr ? take_text(File_NamePart(name)) : std::string());
}

BUILTIN_ROUTINE(filename_path) {
    const char* name = arg_string(args, 0);
    if (name == nullptr) {
        // A null name raises a runtime error here, while filename_name, filename_drive and
        // filename_ext answer it with an empty text.
        ShowRuntimeError("null string passed to filename_path", true);
        return;
    }
    const std::string folder = folder_part(name);
    result_set_text(result, folder.empty() ? folder : folder + "\\");
}

BUILTIN_ROUTINE(filename_dir) {
    const char* name = arg_string(args, 0);
    if (name == nullptr) {
        ShowRuntimeError("null string passed to filename_dir", true);
        return;
    }
    std::string folder = folder_part(name);
    // The size test keeps a lone separator, so the root "/" stays "/".
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    result_set_text(result, folder);
}

BUILTIN_ROUTINE(filename_drive) {
    const char* name = arg_string(args, 0);
    result_set_text(result, name != nullptr ? take_text(File_DrivePart(name)) : std::string());
}

BUILTIN_ROUTINE(filename_ext) {
    const char* name = arg_string(args, 0);
    result_set_text(result, name != nullptr ? take_text(File_ExtPart(name)) : std::string());
}

BUILTIN_ROUTINE(filename_change_ext) {
    const char* name = arg_string(args, 0);
    const char* ext = arg_string(args, 1);
    if (name == nullptr) {
        result_set_text(result, "");
        return;
    }
    const std::string text = name, extension = ext != nullptr ? ext : "";
    // "save.dat" with ".bak" gives "save.bak", and with an empty extension "save". Without a dot
    // in the name, "bak" and ".bak" both turn "save" into "save.bak".
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos)
        result_set_text(result, text.substr(0, dot) + extension);
    else if (!extension.empty() && extension[0] != '.')
        result_set_text(result, text + "." + extension);
    else
        result_set_text(result, text + extension);
}

BUILTIN_ROUTINE(execute_program) {
    const char* program = arg_string(args, 0);
    const char* parameters = arg_string(args, 1);
    const bool wait = arg_bool(args, 2);
    // The directory text is owned here and freed after the call, whether or not the program
    // started. A null program skips the start and ends as -1.
    char* folder = File_CurrentDirectory();
    const bool started = program != nullptr && File_ExecuteProcess(program, parameters, folder, wait);
    MemFree(folder);
    if (!started) DebugConsole.Output("Cannot execute %s\n", program != nullptr ? program : "");
    result_set_real(result, started ? 0 : -1);
}

BUILTIN_ROUTINE(execute_shell) {
    const char* file = arg_string(args, 0);
    const char* parameters = arg_string(args, 1);
    if (file == nullptr) {
        result_set_real(result, 0);
        return;
    }
    char* folder = File_CurrentDirectory();
    const bool started = File_ShellExecute(file, parameters, folder);
    MemFree(folder);
    if (!started) DebugConsole.Output("Cannot execute %s\n", file);
    result_set_real(result, started ? 0 : -1);
}

BUILTIN_ROUTINE(parameter_count) {
    result_set_real(result, double(CommandLine_TokenCount()));
}

BUILTIN_ROUTINE(parameter_string) {
    const int32_t n = arg_int32(args, 0);
    // The sign is tested before the cast, since -1 as size_t would become a huge index. A null
    // token becomes the empty text.
    const char* token = n >= 0 ? CommandLine_Token(size_t(n)) : nullptr;
    result_set_text(result, token != nullptr ? token : "");
}

BUILTIN_ROUTINE(environment_get_variable) {
    const char* name = arg_string(args, 0);
    // getenv gives null for an unset variable, so an unset and an empty one look the same to the
    // script.
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    result_set_text(result, value != nullptr ? value : "");
}

void register_file_system_functions(const BuiltinContext& builtins) {
    // Static storage keeps the table in place after this call returns. A new routine in this group
    // needs an entry here, or scripts cannot reach it through this registration.
    static constexpr BuiltinEntry kEntries[] = {
        {"file_exists", F_file_exists, 1},
        {"file_delete", F_file_delete, 1},
        {"file_rename", F_file_rename, 2},
        {"file_copy", F_file_copy, 2},
        {"directory_exists", F_directory_exists, 1},
        {"directory_create", F_directory_create, 1},
        {"directory_destroy", F_directory_destroy, 1},
        {"file_find_first", F_file_find_first, 2},
        {"file_find_next", F_file_find_next, 0},
        {"file_find_close", F_file_find_close, 0},
        {"file_attributes", F_file_attributes, 2},
        {"filename_name", F_filename_name, 1},
        {"filename_path", F_filename_path, 1},
        {"filename_dir", F_filename_dir, 1},
        {"filename_drive", F_filename_drive, 1},
        {"filename_ext", F_filename_ext, 1},
        {"filename_change_ext", F_filename_change_ext, 2},
        {"execute_program", F_execute_program, 3},
        {"execute_shell", F_execute_shell, 2},
        {"parameter_count", F_parameter_count, 0},
        {"parameter_string", F_parameter_string, 1},
        {"environment_get_variable", F_environment_get_variable, 1},
    };
    add_builtins(builtins, kEntries);
}
