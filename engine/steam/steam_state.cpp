/*
 * Defines the shared Steam record, constant-initialised so it is ready before dynamic initialisers
 * run.
 */
#include "engine/steam/steam_state.h"

constinit SteamState g_steam;
