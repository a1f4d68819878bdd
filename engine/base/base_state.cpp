/*
 * Defines the base's global record; constinit stops the build if a member needs run-time
 * construction.
 */
#include "engine/base/base_state.h"

constinit BaseState g_base;
