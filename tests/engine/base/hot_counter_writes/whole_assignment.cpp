// Refused: operator=
#include "engine/base/hot_counters.h"

void clear_all() {
    g_hot = {};
}
