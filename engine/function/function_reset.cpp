/*
 * Frees the two raw-pointer locks before assigning a fresh record, which would lose them.
 */
#include "engine/function/function_reset.h"

#include "engine/base/mutex.h"
#include "engine/function/function_state.h"

FunctionState g_function;

void function_state_reset() {
    delete g_function.achievement_cache_lock;
    delete g_function.callback_lock;
    g_function = FunctionState{};
}
