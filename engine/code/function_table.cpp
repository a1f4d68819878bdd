/*
 * Keeps the built-ins in a growing array, with a SlotMap from name to array index beside it.
 * Function_Add fills both, and the lookups go from a name through the map to an index and from
 * there to the entry. The map's keys point into the array, so the two must be rebuilt and freed
 * together.
 */
#include "engine/code/function_table.h"

#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/base/slot_map.h"
#include "engine/code/code_state.h"

namespace {
// Indexes the entries from the first, each name at its first entry.
void index_entries(int32_t from) {
    auto& table = g_code.functions;
    for (int32_t i = from; i < table.count; ++i)
        if (table.names->find(table.entries[i].name) < 0) table.names->insert(table.entries[i].name, i);
}
}  // namespace

// Returns the count, so the new entry's index is one less than the result.
int32_t Function_Add(const char* name, TRoutine routine, int32_t argument_count, uint8_t flag) {
    auto& table = g_code.functions;
    if (table.names == nullptr) table.names = new SlotMap(1024);
    if (table.count == table.capacity) {
        // Capacity goes 500, 1000, 2000 and so on.
        table.capacity = table.capacity == 0 ? 500 : table.capacity * 2;
        table.entries = static_cast<RFunction*>(
            MemRealloc(table.entries, sizeof(RFunction) * size_t(table.capacity), __FILE__, __LINE__));
        // The keys are the entries' names, which have moved.
        table.names->clear();
        // Covers only the existing entries, as count has not risen yet.
        index_entries(0);
    }
    RFunction& entry = table.entries[table.count];
    std::memset(entry.name, 0, sizeof(entry.name));
    // The zeroed last byte keeps a name cut at 63 characters terminated.
    std::strncpy(entry.name, name != nullptr ? name : "", sizeof(entry.name) - 1);
    entry.routine = routine;
    entry.argument_count = argument_count;
    entry.flag = flag;
    entry.spare = -1;
    ++table.count;
    // Runs after the count rises, because index_entries stops at count.
    index_entries(table.count - 1);
    return table.count;
}

int32_t Function_IndexOf(const char* name) {
    const auto& table = g_code.functions;
    if (table.names == nullptr || name == nullptr) return -1;
    const int p = table.names->find(name);
    // find gives a position in the map; the value stored there is the entry's index.
    return p < 0 ? -1 : table.names->at(p).value;
}

void Function_Replace(const char* name, TRoutine routine) {
    const int32_t index = Function_IndexOf(name);
    if (index >= 0) g_code.functions.entries[index].routine = routine;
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

// The pointer holds only until Function_Add next grows the array or Function_Free runs.
const RFunction* Function_Entry(int32_t index) {
    return index >= 0 && index < g_code.functions.count ? &g_code.functions.entries[index] : nullptr;
}

int32_t Function_Count() {
    return g_code.functions.count;
}

// Leaves the table in its empty state, so Function_Add can start again from nothing.
void Function_Free() {
    MemFree(g_code.functions.entries);
    g_code.functions.entries = nullptr;
    g_code.functions.count = g_code.functions.capacity = 0;
    delete g_code.functions.names;
    g_code.functions.names = nullptr;
}

bool function_table_compiled_mode() {
    return g_code.functions.compiled_mode;
}

void function_table_set_compiled_mode(bool on) {
    g_code.functions.compiled_mode = on;
}
