/*
 * Gives the shared buffer record constant initialisation, before any dynamic initialiser runs.
 */
#include "engine/buffer/buffer_state.h"

constinit BufferState g_buffer;
