/*
 * Defines the shared chain head, which starts null with no record linked.
 */
#include "engine/runner/game_descriptor.h"

CompiledCallRecord* g_compiledCallStack = nullptr;
