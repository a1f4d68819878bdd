// Refused: may_move_
#include "engine/base/hot_counters.h"

// Fine by itself; the refusal comes where the flag is passed.
void clear(bool& flag) {
    flag = false;
}

// A bool& parameter would allow writes, so the flag cannot bind.
void stop_motion() {
    clear(g_hot.object.may_move_);
}
