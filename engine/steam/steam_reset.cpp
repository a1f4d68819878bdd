/*
 * Shuts the client down, unloads its library and deletes the waiting handlers while the record
 * still lists them, then puts the record back to its defaults.
 */
#include "engine/steam/steam_reset.h"

#include "engine/steam/steam_binding.h"
#include "engine/steam/steam_layers.h"
#include "engine/steam/steam_state.h"

constinit SteamState g_steam;

void steam_state_reset() {
    Steam_Shutdown();
    steam_api_unload();
    steam_delete_waiting_handlers();
    g_steam = SteamState{};
}
