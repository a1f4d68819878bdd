// Refused: pass_counter_
#include <cstdint>

#include "engine/base/hot_counters.h"

// The reference capture would let the lambda increment the counter itself.
uint64_t next_pass() {
    return [&counter = g_hot.object.pass_counter_] { return counter++; }();
}
