#pragma once
// Functions of outside shared libraries, defined at run time by library file and export name and
// called with script values through typed call shapes. A library "X.dll" is looked for only in
// the executable's folder, as "libX.so" and then "X.so".

#include <cstdint>
#include <string>

#include "engine/code/script_value.h"
#include "engine/extension/external_call_types.h"

// Returns the function's index, or -1 (the reason on the debug or output console).
int32_t DLL_Define(const char* library_file, const char* function_name, int32_t calling_convention,
                   int32_t argument_count, const int32_t* argument_types, int32_t result_type);
// The result is the real 0 unless the call can be made.
void DLL_Call(int32_t index, int32_t argument_count, ScriptValue* arguments, ScriptValue* result);
void DLL_SetHostCallbacks(const DLLHostCallbacks& callbacks);

// Frees the library of every function defined with this library name (or the file it resolves to).
void DLL_Free(const char* library_file);
int32_t DLL_Count();
// The decorated export name looked up when the plain one is absent: "_%s@%d" with the argument
// bytes (8 per real, 4 per text).
std::string DLL_DecoratedName(const char* function_name, int32_t argument_count,
                              const int32_t* argument_types);
// Forgets every definition (libraries stay loaded); shut-down and tests.
void DLL_Reset();

// The folder libraries are loaded from (with a trailing separator); defaults to the executable's.
void DLL_SetLibraryFolder(const char* folder);
// The file a library name resolves to in that folder, or "" when neither form exists.
std::string DLL_ResolveLibrary(const char* library_file);
