// Refused: may_move_
#include <utility>

#include "engine/base/hot_counters.h"

// Reading the old value does not help, as exchange also writes.
bool take_may_move() {
    return std::exchange(g_hot.object.may_move_, false);
}
