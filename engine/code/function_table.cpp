#include "engine/code/function_table.h"

#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/code_state.h"

int32_t Function_Add(const char* name, TRoutine routine, int32_t argument_count, uint8_t flag) {
    if (g_code.functions.count == g_code.functions.capacity) {
        g_code.functions.capacity += 500;
        g_code.functions.entries = static_cast<RFunction*>(
            MemRealloc(g_code.functions.entries, sizeof(RFunction) * size_t(g_code.functions.capacity),
                       __FILE__, __LINE__));
    }
    RFunction& entry = g_code.functions.entries[g_code.functions.count];
    std::memset(entry.name, 0, sizeof(entry.name));
    std::strncpy(entry.name, name != nullptr ? name : "", sizeof(entry.name) - 1);
    entry.routine = routine;
    entry.argument_count = argument_count;
    entry.flag = flag;
    entry.spare = -1;
    return ++g_code.functions.count;
}

void Function_Replace(const char* name, TRoutine routine) {
    if (name == nullptr) return;
    for (int32_t i = 0; i < g_code.functions.count; ++i)
        if (std::strcmp(g_code.functions.entries[i].name, name) == 0) {
            g_code.functions.entries[i].routine = routine;
            return;
        }
}

void Function_Get(int32_t index, const char** name, TRoutine* routine, int32_t* argument_count,
                  uint8_t* flag) {
    const RFunction* entry = Function_Entry(index);
    if (entry == nullptr) return;
    if (name != nullptr) *name = entry->name;
    if (routine != nullptr) *routine = entry->routine;
    if (argument_count != nullptr) *argument_count = entry->argument_count;
    if (flag != nullptr) *flag = entry->flag;
}

const RFunction* Function_Entry(int32_t index) {
    return index >= 0 && index < g_code.functions.count ? &g_code.functions.entries[index] : nullptr;
}

int32_t Function_Count() {
    return g_code.functions.count;
}

void Function_Free() {
    MemFree(g_code.functions.entries);
    g_code.functions.entries = nullptr;
    g_code.functions.count = g_code.functions.capacity = 0;
}

bool function_table_compiled_mode() {
    return g_code.functions.compiled_mode;
}

void function_table_set_compiled_mode(bool on) {
    g_code.functions.compiled_mode = on;
}
