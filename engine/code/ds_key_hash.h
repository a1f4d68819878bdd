#pragma once
// The data-structure precision (the tolerance every data structure passes to value_compare) and
// the hash that picks a map key's bucket.

#include <cstdint>

#include "engine/code/script_value.h"

// The precision starts at 1e-8; ds_set_precision stores an absolute
// value. Main thread writes, readers take it at each comparison.
void ds_precision_set(double precision);

// CRC-32 (no final inversion) over the double of a real, the text of a string, the payload of a
// reference kind, or the real conversion of the other number kinds; undefined and unset give 0.
uint32_t ds_key_hash(const ScriptValue* value);

// Compares with the data-structure precision.
int ds_compare(const ScriptValue* a, const ScriptValue* b);
