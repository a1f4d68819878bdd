/*
 * Resolves a library name to a file, looks up one of its functions and later calls it with script
 * values. Definitions sit in the table of g_extension, and the index DLL_Define returns is a
 * position in it, so entries are only appended and keep their place until DLL_Reset. The host
 * callbacks and the library folder live in the same record and have to be set before the
 * definitions that use them.
 */
#include "engine/extension/external_call.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/value_text.h"
#include "engine/extension/extension_state.h"

namespace {

std::vector<ExternalFunction>& table() {
    return g_extension.external_functions;
}

DLLHostCallbacks& host_callbacks() {
    return g_extension.host_callbacks;
}

std::string& library_folder() {
    return g_extension.library_folder;
}

// Keeps everything up to and including the last slash: "/opt/game/run" gives "/opt/game/".
// readlink writes no terminator, so the text is built from the returned length.
std::string executable_folder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return "";
    std::string text(path, size_t(n));
    return text.substr(0, text.rfind('/') + 1);
}

bool file_exists(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

// ---- typed call shapes ----
using Text = const char*;

// Turns the run-time type list into a C signature, fixing one argument per recursion level as a
// double or a text pointer. The two may travel in different registers, so the cast has to name the
// exact types. Each level doubles the instances: four arguments give 16 signatures per result
// type.
template <class R, int N, class... Done>
R call_mixed(void* fn, const int32_t* types, const double* reals, const Text* texts, Done... done) {
    if constexpr (sizeof...(Done) == N) {
        return reinterpret_cast<R (*)(Done...)>(fn)(done...);
    } else {
        constexpr int i = sizeof...(Done);
        if (types[i] == DLL_TYPE_TEXT) return call_mixed<R, N>(fn, types, reals, texts, done..., texts[i]);
        return call_mixed<R, N>(fn, types, reals, texts, done..., reals[i]);
    }
}

template <size_t>
using Real = double;

template <class R, size_t... I>
R call_reals(void* fn, const double* reals, std::index_sequence<I...>) {
    return reinterpret_cast<R (*)(Real<I>...)>(fn)(reals[I]...);
}

// From five arguments on, types is not read, which relies on DLL_Define refusing texts there. The
// default stands for 16, the largest count it lets through.
template <class R>
R call_shape(void* fn, int32_t count, const int32_t* types, const double* reals, const Text* texts) {
    switch (count) {
        case 0:
            return call_mixed<R, 0>(fn, types, reals, texts);
        case 1:
            return call_mixed<R, 1>(fn, types, reals, texts);
        case 2:
            return call_mixed<R, 2>(fn, types, reals, texts);
        case 3:
            return call_mixed<R, 3>(fn, types, reals, texts);
        case 4:
            return call_mixed<R, 4>(fn, types, reals, texts);
        case 5:
            return call_reals<R>(fn, reals, std::make_index_sequence<5>());
        case 6:
            return call_reals<R>(fn, reals, std::make_index_sequence<6>());
        case 7:
            return call_reals<R>(fn, reals, std::make_index_sequence<7>());
        case 8:
            return call_reals<R>(fn, reals, std::make_index_sequence<8>());
        case 9:
            return call_reals<R>(fn, reals, std::make_index_sequence<9>());
        case 10:
            return call_reals<R>(fn, reals, std::make_index_sequence<10>());
        case 11:
            return call_reals<R>(fn, reals, std::make_index_sequence<11>());
        case 12:
            return call_reals<R>(fn, reals, std::make_index_sequence<12>());
        case 13:
            return call_reals<R>(fn, reals, std::make_index_sequence<13>());
        case 14:
            return call_reals<R>(fn, reals, std::make_index_sequence<14>());
        case 15:
            return call_reals<R>(fn, reals, std::make_index_sequence<15>());
        default:
            return call_reals<R>(fn, reals, std::make_index_sequence<16>());
    }
}

double real_of(ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_OBJECT:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL:
            return arg_real(value, 0);
        default:
            return 0.0;
    }
}

}  // namespace

void DLL_SetHostCallbacks(const DLLHostCallbacks& callbacks) {
    host_callbacks() = callbacks;
}

void DLL_SetLibraryFolder(const char* folder) {
    library_folder() = folder != nullptr ? folder : "";
}

std::string DLL_ResolveLibrary(const char* library_file) {
    if (library_file == nullptr || *library_file == '\0') return "";
    std::string name = library_file;
    // Only a bare name inside the folder: no separators, no way out of it.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
        name == "..")
        return "";
    const size_t dot = name.rfind('.');
    // Only the exact endings ".dll" and ".DLL" are cut: "sound.dll" looks for "libsound.so", then
    // "sound.so", while "sound.Dll" looks for "libsound.Dll.so" first.
    if (dot != std::string::npos && (name.compare(dot, std::string::npos, ".dll") == 0 ||
                                     name.compare(dot, std::string::npos, ".DLL") == 0))
        name.erase(dot);
    std::string folder = library_folder().empty() ? executable_folder() : library_folder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    for (const std::string& candidate : {folder + "lib" + name + ".so", folder + name + ".so"})
        if (file_exists(candidate)) return candidate;
    return "";
}

// Appends an entry even when the same function is already defined, so a repeated definition gets
// its own index; a failed one adds nothing. The calling convention is accepted but not used.
int32_t DLL_Define(const char* library_file, const char* function_name, int32_t, int32_t argument_count,
                   const int32_t* argument_types, int32_t result_type) {
    const char* fname = function_name != nullptr ? function_name : "";
    if (argument_count > DLL_MAX_ARGUMENTS) {
        DebugConsole.Output(
            "ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", fname,
            argument_count);
        return -1;
    }
    if (argument_count < 0) return -1;
    // call_shape has only all-real signatures from five arguments on, so a text there could not be
    // passed.
    if (argument_count > 4)
        for (int32_t i = 0; i < argument_count; ++i)
            if (argument_types[i] != DLL_TYPE_REAL) {
                DebugConsole.Output(
                    "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all "
                    "numbers\n",
                    fname);
                return -1;
            }
    const std::string path = DLL_ResolveLibrary(library_file);
    void* handle = nullptr;
    // A library still open from an earlier definition is reused, so one dlopen serves all its
    // entries. Entries that DLL_Free has closed hold null and lead to a new dlopen.
    for (const ExternalFunction& f : table())
        if (f.library_path == path && !path.empty()) handle = f.handle;
    if (handle == nullptr) {
        // RTLD_NOW: an unresolved symbol fails here, not in the middle of a call.
        handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // 126 is printed when no file was found for the name, 193 when dlopen refused the
            // file.
            OutputConsole.Output("LoadLibraryA failed with error code %d\n", path.empty() ? 126 : 193);
            return -1;
        }
    }
    ExternalFunction record;
    record.entry = dlsym(handle, fname);
    if (record.entry == nullptr) {
        record.entry = dlsym(handle, DLL_DecoratedName(fname, argument_count, argument_types).c_str());
        record.decorated = true;
        if (record.entry == nullptr) return -1;
    }
    record.library_path = path;
    record.handle = handle;
    record.name = fname;
    record.argument_count = argument_count;
    // A type other than text is stored as real, so the call code needs only one comparison.
    for (int32_t i = 0; i < argument_count; ++i)
        record.argument_types[i] = argument_types[i] == DLL_TYPE_TEXT ? DLL_TYPE_TEXT : DLL_TYPE_REAL;
    record.result_type = result_type == DLL_TYPE_TEXT ? DLL_TYPE_TEXT : DLL_TYPE_REAL;
    table().push_back(record);
    // Matches the word anywhere in the name. The export is called at once with the pointers held
    // at this moment, so DLL_SetHostCallbacks has to come first.
    if (std::strstr(fname, "RegisterCallbacks") != nullptr) {
        const DLLHostCallbacks& h = host_callbacks();
        using Register = double (*)(void*, void*, void*, void*);
        reinterpret_cast<Register>(record.entry)(h.post_async_result, h.ds_map_from_pairs, h.ds_map_add_real,
                                                 h.ds_map_add_string);
    }
    return int32_t(table().size()) - 1;
}

void DLL_Call(int32_t index, int32_t argument_count, ScriptValue* arguments, ScriptValue* result) {
    // Set before the checks, so every early return, and a null text from the library, leaves the
    // real 0.
    value_set_real(result, 0.0);
    if (index < 0 || size_t(index) >= table().size()) return;
    const ExternalFunction& f = table()[size_t(index)];
    // The count must match exactly, since it selects the signature the entry is called through. A
    // null handle means DLL_Free closed the library, and entry must not be used any more.
    if (argument_count != f.argument_count || f.handle == nullptr || f.entry == nullptr) return;
    if (CommandLine_Options().extension_calls_off) return;
    double reals[DLL_MAX_ARGUMENTS] = {};
    Text texts[DLL_MAX_ARGUMENTS] = {};
    // Text forms made for values that are not texts; freed after the call.
    char* made[DLL_MAX_ARGUMENTS] = {};
    for (int32_t i = 0; i < argument_count; ++i) {
        ScriptValue* a = &arguments[i];
        reals[i] = real_of(a);
        if (f.argument_types[i] != DLL_TYPE_TEXT) continue;
        if (const char* t = value_get_text(a)) {
            texts[i] = t;
        } else {
            char* cursor = nullptr;
            char* start = nullptr;
            int capacity = 0;
            value_to_text(&cursor, &start, &capacity, a);
            made[i] = start;
            texts[i] = start != nullptr ? start : "";
        }
    }
    if (f.result_type == DLL_TYPE_TEXT) {
        const char* text = call_shape<Text>(f.entry, argument_count, f.argument_types, reals, texts);
        // The library may return one of the texts it was given, so the result is taken before the
        // made buffers are freed.
        if (text != nullptr) text_set(result, text);
    } else {
        value_set_real(result, call_shape<double>(f.entry, argument_count, f.argument_types, reals, texts));
    }
    for (char* m : made) MemFree(m);
}

void DLL_Free(const char* library_file) {
    if (library_file == nullptr) return;
    // By the name the functions were defined with, or by the file it resolved to.
    const std::string resolved = DLL_ResolveLibrary(library_file);
    void* freed = nullptr;
    for (ExternalFunction& f : table()) {
        const bool named =
            f.library_path == library_file || (!resolved.empty() && f.library_path == resolved);
        if (!named || f.handle == nullptr) continue;
        // Matching entries share one handle, so it is closed at the first and only cleared in the
        // rest. The entries themselves stay, which keeps the other indices valid, and the null
        // handle makes DLL_Call refuse them.
        if (freed == nullptr) {
            freed = f.handle;
            dlclose(f.handle);
        }
        f.handle = nullptr;
    }
}

// A real and a text give 8 + 4 bytes, so "f" becomes "_f@12". A result longer than 511 characters
// is cut short by snprintf.
std::string DLL_DecoratedName(const char* function_name, int32_t argument_count,
                              const int32_t* argument_types) {
    int32_t bytes = 0;
    for (int32_t i = 0; i < argument_count; ++i) bytes += argument_types[i] == DLL_TYPE_REAL ? 8 : 4;
    char decorated[512];
    std::snprintf(decorated, sizeof(decorated), "_%s@%d", function_name, bytes);
    return decorated;
}

int32_t DLL_Count() {
    return int32_t(table().size());
}

// Indices handed out before become invalid, and new definitions start again from 0. The host
// callbacks and the library folder are kept.
void DLL_Reset() {
    table().clear();
}
