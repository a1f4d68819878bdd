/*
 * Holds the interpreter's one shared record, constant-initialised so no start-up order matters.
 */
#include "engine/interpreter/interpreter_state.h"

constinit InterpreterState g_interpreter;
