/*
 * Holds g_start_options in static storage, so it lives for the whole run.
 */
#include "engine/runner/start_options.h"

StartOptions g_start_options;
