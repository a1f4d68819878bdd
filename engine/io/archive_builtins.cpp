/*
 * Implements the script calls that unpack an archive and load a CSV file, and registers them by
 * name. Both check or map their arguments, then leave the work to the unzip and CSV loaders.
 */
#include "engine/io/archive_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <string>

#include "engine/code/argument_getters.h"
#include "engine/io/csv_load.h"
#include "engine/io/file_builtins.h"
#include "engine/io/load_save.h"
#include "engine/io/unzip_archive.h"

// The readable location is tried first, and the save area's path is used only when that gives
// nothing.
BUILTIN_ROUTINE(zip_unzip) {
    const char* archive = arg_string(args, 0);
    const char* folder = arg_string(args, 1);
    std::string path = file_resolve_read(archive);
    if (path.empty()) path = file_resolve_save(archive);
    const std::string target = SavePath_Map(folder);
    // A folder the save area refuses receives nothing.
    result_set_real(result, target.empty() ? 0 : unzip_archive(path.c_str(), target.c_str()));
}

BUILTIN_ROUTINE(load_csv) {
    // A non-string argument reports an error and returns -1 without reaching the loader.
    if (args[0].kind_of() != VALUE_STRING) {
        builtin_error("load_csv - parameter should be a filename");
        result_set_real(result, -1);
        return;
    }
    result_set_real(result, load_csv_direct(value_get_text(&args[0])));
}

void register_archive_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"zip_unzip", F_zip_unzip, 2},
        {"load_csv", F_load_csv, 1, 1},
    };
    add_builtins(builtins, kEntries);
}
