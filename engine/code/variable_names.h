#pragma once
// Variable-name registries: names to ids (100000 + slot) and back. Data files with bytecode 15 and
// up use the global, instance and local name tables; older ones the dynamic list.

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t VARIABLE_ID_BASE = 100000;

// Scope codes for Variable_GetName.
constexpr int32_t SCOPE_INSTANCE = -1;
constexpr int32_t SCOPE_GLOBAL = -5;
constexpr int32_t SCOPE_BUILTIN = -6;
constexpr int32_t SCOPE_LOCAL = -7;

class VQObjectBase;

// Dynamic list.
int32_t Variable_FindName(const char* name);
int32_t Variable_Find(const char* name);
int32_t Variable_FindOrAddAny(const char* name);

// Name tables.
void Variable_NamesInit(int32_t global_count, int32_t instance_count);
// Leaves the name tables for the dynamic list (data files with bytecode of the older format).
void Variable_NamesUseDynamicList();
int32_t Variable_FindGlobal(const char* name);
int32_t Variable_FindInstance(const char* name);
int32_t Variable_SetName(const char* name, int32_t scope, int32_t slot);
// One local-name record per script: the script's name and its locals in slot order.
void Variable_AddLocals(const char* script_name, const char* const* names, int32_t count);
const char* Variable_GetName(const char* script_name, int32_t scope, int32_t id);
// The local-name records in the order they were added: how many, and record i's script name and
// locals (null past the end).
int32_t Variable_LocalsRecordCount();
const char* Variable_LocalsRecord(int32_t index, std::vector<std::string>* names);
int32_t Variable_IdFromName(const char* name);
int32_t Variable_FindObjectSlot(VQObjectBase* object, const char* name);
int32_t Variable_FindOrAddObjectSlot(VQObjectBase* object, const char* name);

// Slot counts that new instances and the global object are made with.
int32_t Variable_InstanceCount();
int32_t Variable_GlobalCount();

// The name of the script running in the interpreter, for local names; null when none.
const char* running_script_name();
void running_script_name_set(const char* name);

// Forgets every name (shut-down and tests).
void Variable_NamesFree();
