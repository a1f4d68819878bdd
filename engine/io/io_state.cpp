/*
 * Defines the one shared record, constant-initialised before any dynamic initialiser runs.
 */
#include "engine/io/io_state.h"

#include <memory>

constinit IoState g_io;
