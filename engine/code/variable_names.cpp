/*
 * Keeps the variable names of the loaded game and converts between them and ids. The tables flag
 * decides which store answers name lookups by id and the slot counts: one dynamic list, or
 * separate global, instance and per-script local tables. Variable_NamesInit selects and sizes the
 * tables, after which Variable_SetName and Variable_AddLocals fill them. Instance names are also
 * indexed in a hash that has to change together with their table. Some functions return bare slots
 * and others ids, which are 100000 higher.
 */
#include "engine/code/variable_names.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/base/slot_map.h"
#include "engine/code/builtin_variable_table.h"
#include "engine/code/code_state.h"
#include "engine/code/global_object.h"

namespace {

VariableNameRegistry& registry() {
    return g_code.variable_names;
}

void free_names(std::vector<char*>& names) {
    for (char* n : names) std::free(n);
    // Drops the freed pointers, so a later resize fills the slots with null instead of keeping
    // stale ones.
    names.clear();
}

// Stores a copy at the slot; the old name (if any) is freed.
const char* set_at(std::vector<char*>& names, int32_t slot, const char* name) {
    // Slots skipped over by a high slot number become null, which find_in passes over.
    if (size_t(slot) >= names.size()) names.resize(size_t(slot) + 1, nullptr);
    std::free(names[size_t(slot)]);
    names[size_t(slot)] = strdup(name);
    return names[size_t(slot)];
}

int32_t find_in(const std::vector<char*>& names, const char* name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] != nullptr && std::strcmp(names[i], name) == 0) return int32_t(i);
    return -1;
}

}  // namespace

// Adds the name when it is missing, so the first name gets id 100000 and the third 100002. Entries
// keep their position until Variable_NamesFree, which keeps the ids stable.
int32_t Variable_FindName(const char* name) {
    VariableNameRegistry& r = registry();
    int32_t i = find_in(r.dynamic, name);
    if (i < 0) {
        i = int32_t(r.dynamic.size());
        r.dynamic.push_back(strdup(name));
    }
    return VARIABLE_ID_BASE + i;
}

// Looks up without adding; -1 means the name has no id yet.
int32_t Variable_Find(const char* name) {
    const int32_t i = find_in(registry().dynamic, name);
    return i < 0 ? -1 : VARIABLE_ID_BASE + i;
}

int32_t Variable_FindOrAddAny(const char* name) {
    // Built-in variables come first, so their names never enter the dynamic list through this
    // function.
    const int32_t builtin = builtin_variable_find(name);
    return builtin >= 0 ? builtin : Variable_FindName(name);
}

// Old global and instance names are dropped and the slots start unnamed; negative counts are taken
// as 0. Dynamic names and local records are kept.
void Variable_NamesInit(int32_t global_count, int32_t instance_count) {
    VariableNameRegistry& r = registry();
    r.tables = true;
    free_names(r.globals);
    free_names(r.instances);
    r.globals.resize(size_t(global_count < 0 ? 0 : global_count), nullptr);
    r.instances.resize(size_t(instance_count < 0 ? 0 : instance_count), nullptr);
    delete r.instance_hash;
    r.instance_hash = new SlotMap(128);
}

void Variable_NamesUseDynamicList() {
    registry().tables = false;
}

int32_t Variable_FindGlobal(const char* name) {
    return find_in(registry().globals, name);
}

// Returns a slot without the id base. The position found in the map is not the slot; the slot is
// the value stored there.
int32_t Variable_FindInstance(const char* name) {
    const SlotMap* hash = registry().instance_hash;
    if (hash == nullptr || name == nullptr) return -1;
    const int p = hash->find(name);
    return p < 0 ? -1 : hash->at(p).value;
}

// Returns an id, or for the built-in scope whatever the built-in lookup gives, ignoring slot.
// Scopes other than global and instance store nothing but still get slot + 100000 back.
int32_t Variable_SetName(const char* name, int32_t scope, int32_t slot) {
    VariableNameRegistry& r = registry();
    if (scope == SCOPE_BUILTIN) return builtin_variable_find(name);
    if (slot < 0) return -1;
    if (scope == SCOPE_GLOBAL) {
        set_at(r.globals, slot, name);
    } else if (scope == SCOPE_INSTANCE) {
        if (r.instance_hash == nullptr) r.instance_hash = new SlotMap(128);
        // The old name must leave the hash while its text still exists, because set_at frees it.
        if (size_t(slot) < r.instances.size() && r.instances[size_t(slot)] != nullptr)
            r.instance_hash->remove(r.instances[size_t(slot)]);
        r.instance_hash->insert(set_at(r.instances, slot, name), slot);
    }
    return slot + VARIABLE_ID_BASE;
}

void Variable_AddLocals(const char* script_name, const char* const* names, int32_t count) {
    VariableNameLocals record{script_name, {}};
    for (int32_t i = 0; i < count; ++i) record.names.emplace_back(names[i]);
    registry().locals.push_back(std::move(record));
}

int32_t Variable_LocalsRecordCount() {
    return int32_t(registry().locals.size());
}

// The returned pointer belongs to the record, so use it before the next Variable_AddLocals, which
// can move the records, or Variable_NamesFree.
const char* Variable_LocalsRecord(int32_t index, std::vector<std::string>* names) {
    const auto& locals = registry().locals;
    if (index < 0 || size_t(index) >= locals.size()) return nullptr;
    if (names != nullptr) *names = locals[size_t(index)].names;
    return locals[size_t(index)].script.c_str();
}

namespace {
const VariableNameLocals* locals_of(const char* script_name) {
    if (script_name == nullptr) return nullptr;
    // The first match wins, so a second record with the same script name is never reached from
    // here.
    for (const VariableNameLocals& l : registry().locals)
        if (l.script == script_name) return &l;
    return nullptr;
}
}  // namespace

// Local id 100002 gives the third local of the named script. Ids below 100000 go to the built-in
// table whatever the scope.
const char* Variable_GetName(const char* script_name, int32_t scope, int32_t id) {
    if (id < VARIABLE_ID_BASE) return builtin_variable_name(id);
    const VariableNameRegistry& r = registry();
    const size_t slot = size_t(id - VARIABLE_ID_BASE);
    if (!r.tables) return slot < r.dynamic.size() ? r.dynamic[slot] : "<unknown variable>";
    // Unlike the local and instance cases, a global slot that is out of range or unnamed gives
    // null, so callers must expect it.
    if (scope == SCOPE_GLOBAL) return slot < r.globals.size() ? r.globals[slot] : nullptr;
    if (scope == SCOPE_LOCAL || scope == -12) {
        const VariableNameLocals* l = locals_of(script_name);
        if (l != nullptr && slot < l->names.size()) return l->names[slot].c_str();
    } else if (scope == SCOPE_INSTANCE || scope == -9 || scope == -11 || scope > VARIABLE_ID_BASE) {
        if (slot < r.instances.size() && r.instances[slot] != nullptr) return r.instances[slot];
    }
    return "<unknown variable>";
}

// Tries built-in, instance and global names, then the running script's locals; the first hit wins.
// The id does not tell the scope: instance slot 2 and global slot 2 both give 100002.
int32_t Variable_IdFromName(const char* name) {
    int32_t id = builtin_variable_find(name);
    if (id >= 0) return id;
    id = Variable_FindInstance(name);
    if (id >= 0) return VARIABLE_ID_BASE + id;
    id = Variable_FindGlobal(name);
    if (id >= 0) return VARIABLE_ID_BASE + id;
    if (const VariableNameLocals* l = locals_of(g_code.running_script_name))
        for (size_t i = 0; i < l->names.size(); ++i)
            if (l->names[i] == name) return VARIABLE_ID_BASE + int32_t(i);
    return -1;
}

int32_t Variable_FindObjectSlot(VQObjectBase* object, const char* name) {
    // The null test keeps a null object from matching a global object that is itself null.
    if (object != nullptr && object == g_hot.code.global_object()) return Variable_FindGlobal(name);
    return Variable_FindInstance(name);
}

int32_t Variable_FindOrAddObjectSlot(VQObjectBase* object, const char* name) {
    int32_t slot = Variable_FindObjectSlot(object, name);
    if (slot >= 0) return slot;
    VariableNameRegistry& r = registry();
    if (object != nullptr && object == g_hot.code.global_object()) {
        // New names go one past the end; unnamed slots inside the table are not reused. With 4
        // globals the new slot is 4.
        slot = int32_t(r.globals.size());
        Variable_SetName(name, SCOPE_GLOBAL, slot);
    } else {
        slot = int32_t(r.instances.size());
        Variable_SetName(name, SCOPE_INSTANCE, slot);
    }
    return slot;
}

int32_t Variable_InstanceCount() {
    const VariableNameRegistry& r = registry();
    // Without tables one list serves both scopes, so both counts are its size.
    return int32_t(r.tables ? r.instances.size() : r.dynamic.size());
}

int32_t Variable_GlobalCount() {
    const VariableNameRegistry& r = registry();
    return int32_t(r.tables ? r.globals.size() : r.dynamic.size());
}

void Variable_NamesFree() {
    VariableNameRegistry& r = registry();
    free_names(r.dynamic);
    free_names(r.globals);
    free_names(r.instances);
    delete r.instance_hash;
    // Null makes instance lookups return -1 and lets Variable_SetName create a new map.
    r.instance_hash = nullptr;
    r.locals.clear();
    r.tables = false;
}

const char* running_script_name() {
    return g_code.running_script_name;
}

void running_script_name_set(const char* name) {
    // Keeps the pointer, not a copy, so the text must outlive its use here.
    g_code.running_script_name = name;
}
