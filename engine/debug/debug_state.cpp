/*
 * Defines the single record of mutable state the debug area's functions share.
 */
#include "engine/debug/debug_state.h"

#include "engine/buffer/ibuffer.h"
#include "engine/networking/vq_socket.h"
#include "engine/object/instance.h"

DebugState g_debug;
