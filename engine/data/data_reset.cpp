/*
 * Returns g_data and the hot counters' data group to their defaults together.
 */
#include "engine/data/data_reset.h"

#include "engine/base/hot_counters.h"
#include "engine/data/data_state.h"

constinit DataState g_data;

void data_state_reset() {
    g_data = DataState{};
    g_hot.data = {};
}
