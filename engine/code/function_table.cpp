#include "engine/code/function_table.h"

#include <cstring>

#include "engine/base/memory_manager.h"

bool g_compiledMode = true;

namespace {
RFunction* g_functions = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;
}  // namespace

int32_t Function_Add(const char* name, TRoutine routine, int32_t argument_count, uint8_t flag) {
    if (g_count == g_capacity) {
        g_capacity += 500;
        g_functions = static_cast<RFunction*>(
            MemRealloc(g_functions, sizeof(RFunction) * size_t(g_capacity), __FILE__, __LINE__));
    }
    RFunction& entry = g_functions[g_count];
    std::memset(entry.name, 0, sizeof(entry.name));
    std::strncpy(entry.name, name != nullptr ? name : "", sizeof(entry.name) - 1);
    entry.routine = routine;
    entry.argument_count = argument_count;
    entry.flag = flag;
    entry.spare = -1;
    return ++g_count;
}

void Function_Replace(const char* name, TRoutine routine) {
    if (name == nullptr) return;
    for (int32_t i = 0; i < g_count; ++i)
        if (std::strcmp(g_functions[i].name, name) == 0) {
            g_functions[i].routine = routine;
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
    return index >= 0 && index < g_count ? &g_functions[index] : nullptr;
}

int32_t Function_Count() {
    return g_count;
}

void Function_Free() {
    MemFree(g_functions);
    g_functions = nullptr;
    g_count = g_capacity = 0;
}
