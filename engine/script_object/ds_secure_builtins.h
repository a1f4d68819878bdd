#pragma once
// Machine-bound map files: an 80-digit tag derived from the machine identity, then the Base64 of
// the map's JSON text with its terminating zero byte. Only the machine that wrote a record reads it
// back; anything else (foreign tag, bad Base64 or JSON) loads as -1.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/code/script_value.h"

// The identity used for the tag (replaceable for tests; empty restores the machine's own).
void ds_secure_set_identity(const char* identity);
// The 80 lower-case hexadecimal digits of this machine.
std::string ds_secure_machine_tag();
// The record of a map ("{ }" for a handle that names no map).
std::string ds_map_secure_record(int32_t map);
// A new map from a record's bytes; -1 for a foreign tag or a text that does not parse.
int32_t ds_map_secure_parse(const uint8_t* bytes, size_t length);

void ds_map_secure_save(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void ds_map_secure_load(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void ds_map_secure_save_buffer(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                               ScriptValue* args);
void ds_map_secure_load_buffer(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                               ScriptValue* args);

struct BuiltinContext;
// Adds the machine-bound map built-ins, between the maps and the stacks of the "DS.." group.
void register_ds_secure_functions(const BuiltinContext& builtins);
