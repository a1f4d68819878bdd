/*
 * Reads the extension packages from a data chunk, binds their functions and runs the files'
 * initialisation and finalisation functions. Extension_LoadChunk() fills the package table,
 * Extension_Prepare() sizes the bindings and defines the external functions, and only then can the
 * initialisation functions reach a package function through Extension_Call(). Packages keep their
 * index in the chunk, so the table may hold null entries, which each walk over it skips.
 */
#include "engine/extension/extension_package.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/random_generator.h"
#include "engine/code/code_object.h"
#include "engine/code/error_channel.h"
#include "engine/data/chunk_reader.h"
#include "engine/extension/extension_state.h"
#include "engine/extension/external_call.h"
#include "engine/object/instance.h"
#include "engine/script/script_table.h"

namespace {

// The package whose functions are the engine maker's own: never bound or run.
constexpr const char* kReservedTag = "QuoxaGames";
// The largest id accepted is 65535, which also keeps the largest id plus one from overflowing in
// Extension_Prepare().
constexpr int32_t kMaxExtensionFunctionId = 65536;

bool read_function(ChunkReader& reader, uint32_t at, CExtensionFunction& function) {
    // Six 4-byte fields, offsets 0 to 20; the argument types follow at 24.
    if (!reader.Record(at, 24)) return false;
    function.name = reader.Text(at);
    function.id = reader.I32(at + 4);
    // The bindings table is as long as the largest id: an id is a small table index.
    if (function.id >= kMaxExtensionFunctionId) {
        reader.Fail("extension function id " + std::to_string(function.id) + " is beyond " +
                    std::to_string(kMaxExtensionFunctionId - 1));
        return false;
    }
    function.convention = reader.I32(at + 8);
    function.result_type = reader.I32(at + 12);
    function.external_name = reader.Text(at + 16);
    function.argument_count = reader.I32(at + 20);
    // Taken as unsigned, so a negative count turns into a huge one: -1 asks the check below for
    // 4294967295 types.
    const uint32_t count = uint32_t(function.argument_count);
    if (!reader.Array(at + 24, count, 4)) return false;
    // The whole array is checked, but only the first 16 types are stored: with a count of 20, the
    // last four are passed over.
    for (uint32_t a = 0; a < count && a < 16; ++a) function.argument_types[a] = reader.I32(at + 24 + 4 * a);
    // Text and number reads are not checked one by one; a failure the reader has noted shows here.
    return reader.Ok();
}

bool ReadFile(ChunkReader& reader, uint32_t at, CExtensionFile& file) {
    // Four 4-byte fields, then the function list's start at offset 16.
    if (!reader.Record(at, 20)) return false;
    file.file_name = reader.Text(at);
    file.final_function = reader.Text(at + 4);
    file.init_function = reader.Text(at + 8);
    file.kind = reader.I32(at + 12);
    for (uint32_t functionAt : reader.PointerList(at + 16)) {
        CExtensionFunction function;
        // One unreadable function fails the whole file, and with it the chunk.
        if (!read_function(reader, functionAt, function)) return false;
        file.functions.push_back(std::move(function));
    }
    return reader.Ok();
}

// The package's function of that name, or null.
const CExtensionFunction* find_package_function(const CExtensionPackage& package, const std::string& name) {
    for (const CExtensionFile& file : package.files)
        for (const CExtensionFunction& function : file.functions)
            if (function.name == name) return &function;
    return nullptr;
}

// Runs one initialisation or finalisation function with a temporary instance as self and other:
// a script of that name, else the package's function. False when there is neither or the script
// ended in a fatal error (already reported).
bool run_file_function(const CExtensionPackage& package, const std::string& name, const char* missing) {
    // Owned here, so the instance is freed on every way out, a rethrown abort included.
    const auto scratch = std::make_unique<CInstance>(0, 0, 0, 0, false);
    ScriptValue result;
    // A script hides a package function of the same name.
    const int32_t script = Script_FindByName(name.c_str());
    if (script >= 0) {
        // Made outside the try block, because the handler has to ask it whether another code run
        // encloses this one.
        CodeRunScope scope;
        try {
            Script_Run(script, scratch.get(), scratch.get(), 0, &result, nullptr);
        } catch (const ScriptAbort&) {
            // Inside another code run the abort must keep unwinding to that run; only the
            // outermost one turns it into a plain failure.
            if (!scope.outermost()) throw;
            return false;
        }
    } else if (const CExtensionFunction* function = find_package_function(package, name)) {
        Extension_Call(function->id, 0, nullptr, &result);
    } else {
        char text[512];
        // The message passed in is a format with one %s for the name; the result is cut to 511
        // characters.
        std::snprintf(text, sizeof text, missing, name.c_str());
        ReportError(text, true);
        return false;
    }
    value_release(&result);
    return true;
}

// The member pointer picks which of a file's two names is run, so initialisation and finalisation
// share one walk in package and file order. An empty name is skipped, and the first failure leaves
// the remaining files unrun.
bool run_file_functions(std::string CExtensionFile::*which, const char* missing) {
    for (const auto& package : g_extension.packages) {
        if (package == nullptr) continue;
        for (const CExtensionFile& file : package->files) {
            const std::string& name = file.*which;
            if (!name.empty() && !run_file_function(*package, name, missing)) return false;
        }
    }
    return true;
}

}  // namespace

// A placeholder tag; Extension_LoadChunk() replaces it with the one from the data.
CExtensionPackage::CExtensionPackage() : tag("temp" + std::to_string(Random_Int(999))) {}

void Extension_Reset() {
    g_extension.packages.clear();
    // The bindings go with the packages, since their ids would otherwise outlive the functions
    // they were made for.
    Extension_BindingsReset(0);
}

// Replaces whatever was loaded before. On failure the packages already read stay in the table,
// while the one being read is dropped.
bool Extension_LoadChunk(ChunkReader& reader) {
    Extension_Reset();
    const std::vector<uint32_t> entries = reader.PointerList(reader.Start());
    g_extension.packages.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // A zero offset leaves a null package at this index, so later packages keep their numbers.
        if (entries[i] == 0) continue;
        if (!reader.Record(entries[i], 16)) return false;
        auto package = std::make_unique<CExtensionPackage>();
        package->tag = reader.Text(entries[i]);
        package->name = reader.Text(entries[i] + 4);
        package->third = reader.Text(entries[i] + 8);
        for (uint32_t fileAt : reader.PointerList(entries[i] + 12)) {
            CExtensionFile file;
            // A zero offset still adds an empty file, which holds its position in the package;
            // with no names and no functions, later walks find nothing to do in it.
            if (fileAt != 0 && !ReadFile(reader, fileAt, file)) return false;
            package->files.push_back(std::move(file));
        }
        // Stored only once it is complete, so the table never holds a half-read package.
        g_extension.packages[i] = std::move(package);
    }
    return reader.Ok();
}

// Two passes: the first finds the largest id, the second binds, because Extension_Bind() ignores
// an id beyond the table. Functions added by code before this call are dropped with the old table.
bool Extension_Prepare() {
    int32_t largest = -1;
    for (auto& package : g_extension.packages) {
        if (package == nullptr) continue;
        // The slot is emptied rather than erased, so the indexes of other packages do not move.
        if (package->tag == kReservedTag) {
            package.reset();
            continue;
        }
        // Named constants of the files are defined by the constants module when it exists.
        for (const CExtensionFile& file : package->files)
            for (const CExtensionFunction& function : file.functions)
                if (function.id > largest) largest = function.id;
    }
    // With ids 3 and 7 the table gets 8 slots; with no functions, -1 + 1 gives an empty one.
    Extension_BindingsReset(largest + 1);
    for (const auto& package : g_extension.packages) {
        if (package == nullptr) continue;
        for (const CExtensionFile& file : package->files)
            for (const CExtensionFunction& function : file.functions) {
                // Negative ids pass the reader's limit but have no slot in the table.
                if (function.id < 0) continue;
                // Every entry is filled, also those beyond the function's own argument count; a
                // declared type of 1 is text and any other is a real.
                int32_t types[DLL_MAX_ARGUMENTS];
                const int32_t count = function.argument_count < 0 ? 0 : function.argument_count;
                for (int a = 0; a < DLL_MAX_ARGUMENTS; ++a)
                    types[a] = function.ArgumentType(a) == 1 ? DLL_TYPE_TEXT : DLL_TYPE_REAL;
                // The library is looked for in the game's folder, the executable's: by its bare name.
                Extension_Bind(function.id,
                               DLL_Define(file.file_name.c_str(), function.external_name.c_str(),
                                          function.convention == 12 ? 0 : 1, count, types,
                                          function.result_type == 1 ? DLL_TYPE_TEXT : DLL_TYPE_REAL));
            }
    }
    return true;
}

// Counts the null entries too, so callers must test what Extension_Package() returns.
int32_t Extension_PackageCount() {
    return int32_t(g_extension.packages.size());
}

// Null both for an index out of range and for an empty slot. The table keeps ownership: the
// pointer is valid until the packages are reset or loaded again, or Extension_Prepare() empties
// the slot.
const CExtensionPackage* Extension_Package(int32_t index) {
    return index >= 0 && size_t(index) < g_extension.packages.size()
               ? g_extension.packages[size_t(index)].get()
               : nullptr;
}

// Needs Extension_Prepare() first, as a package function is called through its binding.
bool Extension_RunInitFunctions() {
    return run_file_functions(&CExtensionFile::init_function, "Could not locate initialization function %s");
}

bool Extension_RunFinalFunctions() {
    return run_file_functions(&CExtensionFile::final_function, "Could not locate finalization function %s");
}
