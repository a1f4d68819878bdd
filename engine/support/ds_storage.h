#pragma once
// Value slots of the data structures: memory-manager blocks of script values. New and grown slots
// are zero bytes, which read as the real 0.

#include <cstdint>

#include "engine/code/script_value.h"

// Makes the block hold at least `count` slots (never shrinks); false when memory runs out.
bool ds_slots_reserve(ScriptValue** slots, int32_t count);
// Releases `count` slots and frees the block.
void ds_slots_free(ScriptValue** slots, int32_t count);
// Releases a slot and leaves the real 0 in it.
void ds_slot_zero(ScriptValue* slot);
// A copy of a value with its nesting marks removed.
void ds_copy_unmarked(ScriptValue* target, const ScriptValue* source);
