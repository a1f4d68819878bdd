/*
 * Defines the one shared record, starting without constants and with variable_errors off.
 */
#include "engine/runner/game_options.h"

GameOptions g_GameOptions;
