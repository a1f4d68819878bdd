#pragma once
// The names of the slot maps, for records that hold one by pointer.

#include <cstdint>

struct SlotMapTextKey;
struct SlotMapIntegerKey;
template <class Key, class Value, class Traits>
class SlotMapOf;
// Text-keyed map to an int32 (name tables).
using SlotMap = SlotMapOf<const char*, int32_t, SlotMapTextKey>;
