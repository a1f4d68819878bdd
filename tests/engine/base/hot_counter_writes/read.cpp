// Compiles: every group is read from outside its area, and g_hot through a const reference.
#include <cstdint>

#include "engine/base/hot_counters.h"

bool motion_pass_runs() {
    return g_hot.object.may_move() && g_hot.base.code_execution() && !g_hot.data.spatial_collisions();
}

int32_t reported_event() {
    const HotCounters& counters = g_hot;
    return counters.code.current_event().type + counters.event.depth() +
           int32_t(counters.interpreter.record_place_count());
}
