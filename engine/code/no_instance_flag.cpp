/*
 * Defines one global byte flag that starts at zero.
 */
#include "engine/code/no_instance_flag.h"

uint8_t g_NoInstance = 0;
