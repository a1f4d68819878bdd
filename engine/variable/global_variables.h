#pragma once
// Global variables: the slots of the global-variables object, their save and load, and the
// global-declaration flags.

#include <cstdint>
#include <vector>

#include "engine/code/global_object.h"
#include "engine/code/script_value.h"

class IBuffer;

// Makes the global object with the registry's global slot count (replacing an older one).
void global_object_create();
void global_object_free();

void global_variable_set(int32_t id, int32_t array_index, const ScriptValue* value);
bool global_variable_get(int32_t id, int32_t array_index, ScriptValue* result);

// Declaration flags, indexed by global slot.
bool global_flag_get(int32_t id);
void global_flags_reset();
void global_flags_free();

void globals_save(IBuffer* buffer);
// Refused (false, nothing changed, a non-fatal report) when the saved global count differs from
// the current one or the data is truncated or malformed.
bool globals_load(IBuffer* buffer);
// The two halves of globals_load: reading into values and flags (nothing changed), and putting
// them in place.
bool globals_read(IBuffer* buffer, std::vector<ScriptValue>* values, std::vector<uint8_t>* flags);
void globals_apply(std::vector<ScriptValue>* values, std::vector<uint8_t>* flags);

// Flags word of a property slot: the three attributes.
constexpr uint32_t SLOT_FLAGS_ALL = 7;
