#pragma once
// Serialised form of a value: the whole kind word (s32), then by kind a double (real, bool), a
// NUL-terminated text (string), the rows of an array (s32 row count, per row an s32 length and
// the elements), 64 bits (pointer, int64) or an s32 (int32). Little-endian.

#include "engine/code/script_value.h"

class CVariableList;
class IBuffer;

void value_serialise(const ScriptValue* value, IBuffer* buffer);
// Reads into a value that holds nothing. Truncated or malformed data is refused: the value is
// left undefined and the result is false.
bool value_deserialise(ScriptValue* value, IBuffer* buffer);

// Save form of a variable list: s32 count, then per node its variable name (NUL-terminated) and
// serialised value.
void variable_list_serialise(const CVariableList* list, IBuffer* buffer);
// Replaces the contents with a saved list; names the game does not know are skipped with a warning.
// Truncated or malformed data is refused: the list is left empty and the result is false.
bool variable_list_deserialise(CVariableList* list, IBuffer* buffer);
