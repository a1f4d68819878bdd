#pragma once
// Text form of a value, built into a growing text buffer of three caller-owned cells: the write
// cursor, the start of the block and its capacity. The block always ends with a NUL; the caller
// frees it with MemFree.

#include "engine/code/script_value.h"

void text_buffer_append(char** cursor, char** start, int* capacity, const char* text);
void value_to_text(char** cursor, char** start, int* capacity, const ScriptValue* value);
// The text form of a value as a new memory-manager text; the caller frees it with MemFree.
char* math_value_to_new_text(const ScriptValue* value);
