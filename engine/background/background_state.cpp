/*
 * Defines the background area's global record; constinit rejects members needing run-time
 * construction.
 */
#include "engine/background/background_state.h"

constinit BackgroundState g_background;
