#include "engine/code/builtin_call_state.h"

const char* g_current_builtin_name = nullptr;

namespace {
bool g_relative = false;
}  // namespace

bool action_relative() {
    return g_relative;
}

void action_set_relative_direct(bool relative) {
    g_relative = relative;
}
