#pragma once
// Collects the built-ins an area registers, so that tests can call them by name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/code/builtin_registrar.h"

struct RegisteredBuiltin {
    std::string name;
    TRoutine routine;
    int32_t argumentCount;
    uint8_t flag;
};

inline std::vector<RegisteredBuiltin>& registered_builtins() {
    static std::vector<RegisteredBuiltin> list;
    return list;
}

inline int32_t record_builtin(const char* name, TRoutine routine, int32_t argument_count, uint8_t flag) {
    registered_builtins().push_back({name, routine, argument_count, flag});
    return int32_t(registered_builtins().size());
}

// Clears the list, then runs the area's registration into it.
inline void collect_builtins(void (*registerFunctions)(const BuiltinContext&), bool layer_mode = false) {
    registered_builtins().clear();
    registerFunctions({record_builtin, layer_mode});
}

inline const RegisteredBuiltin* find_builtin(const std::string& name) {
    for (const RegisteredBuiltin& entry : registered_builtins())
        if (entry.name == name) return &entry;
    return nullptr;
}

// Calls a registered built-in with the given arguments; the result starts undefined.
inline ScriptValue call_builtin(const std::string& name, std::vector<ScriptValue> args = {}) {
    ScriptValue result;
    const RegisteredBuiltin* entry = find_builtin(name);
    EXPECT_NE(entry, nullptr) << name;
    if (entry != nullptr) entry->routine(result, nullptr, nullptr, int(args.size()), args.data());
    return result;
}
