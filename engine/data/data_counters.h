#pragma once
// The verbs that write the data group of the hot counters; other areas read g_hot.data directly.

#include "engine/base/hot_counters.h"

// The game's options keep the spatial index of collisions on, or off.
inline void data_set_spatial_collisions(bool on) {
    g_hot.data.spatial_collisions_ = on;
}
