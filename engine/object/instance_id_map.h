#pragma once
// The id map's keys: instance ids, whose hash is found again from the id, so that an entry keeps
// the id and the place alone; an empty entry holds a place no slot has.

#include <cstdint>

#include "engine/base/slot_map.h"
#include "engine/object/instance_pool.h"
#include "engine/object/object_state.h"

struct InstanceIdKey : SlotMapIntegerKey {
    static constexpr uint32_t kEmptyValue = UINT32_MAX;
};
static_assert(instance_pool::kMaxSlots < InstanceIdKey::kEmptyValue);
static_assert(sizeof(InstanceIdMap::Entry) == 8);
