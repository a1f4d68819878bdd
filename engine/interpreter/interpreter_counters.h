#pragma once
// The verbs that write the interpreter group of the hot counters; other areas read
// g_hot.interpreter directly.

#include <cstdint>

#include "engine/base/hot_counters.h"

// The compiled game's variable records by id, with their places, whenever they change (null and
// 0: none yet).
inline void interpreter_publish_record_places(const code::detail::RecordPlace* places, uint32_t count) {
    g_hot.interpreter.record_places_ = places;
    g_hot.interpreter.record_place_count_ = count;
}
