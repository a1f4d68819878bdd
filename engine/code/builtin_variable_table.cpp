/*
 * Keeps the built-in variables in a fixed array inside g_code, with a SlotMap from name to array
 * index beside it. Registration appends a row and enters its name in the map, so an id is simply
 * the order of registration and stays valid until the table is cleared. Lookups by name go through
 * the map, lookups by id straight to the array.
 */
#include "engine/code/builtin_variable_table.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/slot_map.h"
#include "engine/code/code_state.h"
#include "engine/code/user_message.h"

void builtin_variable_add(const char* name, BuiltinGetter getter, BuiltinSetter setter) {
    if (g_code.builtin_variables.count >= BUILTIN_VARIABLE_MAX) {
        ShowMessageBox("INTERNAL ERROR: Adding too many variables");
        return;
    }
    if (g_code.builtin_variables.names == nullptr) g_code.builtin_variables.names = new SlotMap(128);
    RVariableRoutine& entry = g_code.builtin_variables.table[g_code.builtin_variables.count];
    // The slot may hold a name from earlier use; free does nothing on null. A null name is
    // registered as an empty text.
    std::free(entry.name);
    entry.name = strdup(name != nullptr ? name : "");
    entry.getter = getter;
    entry.setter = setter;
    entry.settable = setter != nullptr;
    // The count is still the new row's index here, so it must be raised after the insert.
    g_code.builtin_variables.names->insert(entry.name, g_code.builtin_variables.count);
    ++g_code.builtin_variables.count;
}

int32_t builtin_variable_find(const char* name) {
    if (g_code.builtin_variables.names == nullptr || name == nullptr) return -1;
    // The map's find gives a position within the map, not a variable id; the id is the value
    // stored there.
    const int p = g_code.builtin_variables.names->find(name);
    return p < 0 ? -1 : g_code.builtin_variables.names->at(p).value;
}

const char* builtin_variable_name(int32_t index) {
    return index >= 0 && index < g_code.builtin_variables.count ? g_code.builtin_variables.table[index].name
                                                                : "<unknown built-in variable>";
}

int32_t builtin_variable_count() {
    return g_code.builtin_variables.count;
}

const RVariableRoutine* builtin_variable_entry(int32_t index) {
    return index >= 0 && index < g_code.builtin_variables.count ? &g_code.builtin_variables.table[index]
                                                                : nullptr;
}

void builtin_variable_table_clear() {
    for (RVariableRoutine& entry : g_code.builtin_variables.table) {
        std::free(entry.name);
        entry = RVariableRoutine{};
    }
    g_code.builtin_variables.count = 0;
    g_code.builtin_variables.global_first_id = 0;
    delete g_code.builtin_variables.names;
    g_code.builtin_variables.names = nullptr;
}

int32_t builtin_global_first_id() {
    return g_code.builtin_variables.global_first_id;
}

void builtin_global_first_id_mark() {
    // Call this just before adding the first global: after 150 registrations the mark is 150, the
    // id the next one receives.
    g_code.builtin_variables.global_first_id = g_code.builtin_variables.count;
}
