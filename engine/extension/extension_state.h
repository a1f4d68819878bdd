#pragma once
// Every mutable variable of the extension area in one record, constant-initialised.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/extension/external_call_types.h"

class CExtensionPackage;

// An extension function id's binding.
struct ExtensionBinding {
    int32_t kind = -1;  // 0 external library function, -1 unbound
    int32_t external_index = -1;
    std::string added_name;  // set for functions added outside the packages
};

// A defined external library function.
struct ExternalFunction {
    std::string library_path;
    void* handle = nullptr;
    std::string name;
    void* entry = nullptr;
    bool decorated = false;
    int32_t argument_count = 0;
    int32_t argument_types[DLL_MAX_ARGUMENTS] = {};
    int32_t result_type = DLL_TYPE_REAL;
};

struct ExtensionState {
    std::vector<std::unique_ptr<CExtensionPackage>> packages;
    std::vector<ExtensionBinding> bindings;
    std::vector<ExternalFunction> external_functions;
    DLLHostCallbacks host_callbacks;
    // Where the external libraries are looked for first; empty: beside the executable.
    std::string library_folder;
};
extern ExtensionState g_extension;
