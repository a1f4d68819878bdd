/*
 * Defines a global options record that starts with the member defaults.
 */
#include "engine/data/game_options.h"

GameOptionSettings g_gameOptions;
