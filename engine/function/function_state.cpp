/*
 * Defines the shared record, which starts from its default member values.
 */
#include "engine/function/function_state.h"

FunctionState g_function;
