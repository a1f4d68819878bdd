/*
 * Storage for the shared record, ready before any dynamic initialiser runs.
 */
#include "engine/variable/variable_state.h"

constinit VariableState g_variable;
