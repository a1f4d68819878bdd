#include "engine/code/builtin_variable_table.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/slot_map.h"
#include "engine/code/user_message.h"

namespace {
RVariableRoutine g_table[BUILTIN_VARIABLE_MAX];
int32_t g_count = 0;
SlotMap* g_names = nullptr;
int32_t g_globalFirstId = 0;
}  // namespace

void builtin_variable_add(const char* name, BuiltinGetter getter, BuiltinSetter setter) {
    if (g_count >= BUILTIN_VARIABLE_MAX) {
        ShowMessageBox("INTERNAL ERROR: Adding too many variables");
        return;
    }
    if (g_names == nullptr) g_names = new SlotMap(128);
    RVariableRoutine& entry = g_table[g_count];
    std::free(entry.name);
    entry.name = strdup(name != nullptr ? name : "");
    entry.getter = getter;
    entry.setter = setter;
    entry.settable = setter != nullptr;
    entry.named = false;
    g_names->insert(entry.name, g_count);
    ++g_count;
}

int32_t builtin_variable_find(const char* name) {
    if (g_names == nullptr || name == nullptr) return -1;
    const int p = g_names->find(name);
    if (p < 0) return -1;
    const int32_t index = g_names->at(p).value;
    g_table[index].named = true;
    return index;
}

bool builtin_variable_named(const char* name) {
    if (g_names == nullptr || name == nullptr) return false;
    const int p = g_names->find(name);
    return p >= 0 && g_table[g_names->at(p).value].named;
}

const char* builtin_variable_name(int32_t index) {
    return index >= 0 && index < g_count ? g_table[index].name : "<unknown built-in variable>";
}

int32_t builtin_variable_count() {
    return g_count;
}

const RVariableRoutine* builtin_variable_entry(int32_t index) {
    return index >= 0 && index < g_count ? &g_table[index] : nullptr;
}

void builtin_variable_table_clear() {
    for (RVariableRoutine& entry : g_table) {
        std::free(entry.name);
        entry = RVariableRoutine{};
    }
    g_count = 0;
    g_globalFirstId = 0;
    delete g_names;
    g_names = nullptr;
}

int32_t builtin_global_first_id() {
    return g_globalFirstId;
}

void builtin_global_first_id_mark() {
    g_globalFirstId = g_count;
}
