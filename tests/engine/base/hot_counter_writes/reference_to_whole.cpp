// Refused: depth_
#include "engine/base/hot_counters.h"

void clear_depth() {
    // The reference names g_hot itself, so the write below would reach the global.
    HotCounters& counters = g_hot;
    counters.event.depth_ = 0;
}
