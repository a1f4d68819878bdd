// Refused: may_move_
#include "engine/base/hot_counters.h"

// A plain assignment from outside the group's own area must not compile.
void stop_motion() {
    g_hot.object.may_move_ = false;
}
