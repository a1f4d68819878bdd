// Refused: Object
#include "engine/base/hot_counters.h"

void clear_object_group() {
    g_hot.object = {};
}
