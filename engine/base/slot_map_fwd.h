#pragma once
// The name of the text-keyed slot map, for records that hold one by pointer.

#include <cstdint>

struct SlotMapTextKey;
template <class Key, class Value, class Traits>
class SlotMapOf;
// Text-keyed map to an int32 (name tables).
using SlotMap = SlotMapOf<const char*, int32_t, SlotMapTextKey>;
