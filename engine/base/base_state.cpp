#include "engine/base/base_state.h"

#include <utility>

constinit BaseState g_base;

void base_state_reset() {
    const MemoryManagerState memory = g_base.memory;
    g_base = BaseState{};
    g_base.memory = memory;
}
