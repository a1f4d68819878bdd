// Refused: Code
#include <utility>

#include "engine/base/hot_counters.h"

// Replacing the whole group would overwrite its counters in one go.
void clear_code() {
    std::exchange(g_hot.code, {});
}
