#pragma once
// Named constants: the script language's built-in constants, registered at start-up, and the game's
// own constants defined from the game options during preparation. Names are never removed before
// shut-down; a name defined twice keeps both entries and every look-up takes the later one.

#include <cstdint>

#include "engine/code/asset_lookup.h"
#include "engine/code/script_value.h"

// Appends a copy of the name and of the value (strings and arrays shared as assignment shares them).
void constant_add(const char* name, const ScriptValue* value);
void constant_add_real(const char* name, double value);
// Case-insensitive (ASCII letters), last definition first; null when the name is unknown.
ScriptValue* constant_find(const char* name);
void asset_lookup_set(AssetLookupKind kind, AssetFindByName find);

// The value behind asset_get_index: the index of the first asset kind that has the name, else an
// exact, case-sensitive constant look-up. The result starts as the real -1.
bool asset_value_by_name(const char* name, ScriptValue* result);
// Defines one game constant (trimmed, validated as an identifier) with the real 0; an invalid name is
// shown in a message box and gives false.
bool constant_define(const char* name, const char* value_text);
// Defines every constant pair of the game options, in order; false at the first failure.
bool Code_Constant_Prepare();
// The built-in constants, then the platform's own.
void constants_register_builtin();
void constants_free();
int32_t constants_count();
// The name and value of the constant at an index, in definition order; false outside the table.
bool constant_entry(int32_t index, const char** name, const ScriptValue** value);

// Identifier: an ASCII letter or "_" first, then letters, digits or "_".
bool constant_name_is_valid(const char* name);
