#include "engine/code/builtin_call_state.h"

const char* g_current_builtin_name = nullptr;
