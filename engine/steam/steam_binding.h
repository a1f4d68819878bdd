#pragma once
// The binding to the Steam client library, looked for by name at run time ("steam_api.dll" is
// looked for as "libsteam_api.so", then "steam_api.so", in the executable's folder only). The layer
// starts only for a game whose data names a Steam application; without the library, or when the
// client cannot be initialised, it never becomes ready and every steam_* built-in gives its
// neutral result.

#include <cstdint>

#include "engine/code/builtin_registrar.h"

// Loads the library and resolves its entry points; false with the reason kept on failure.
bool steam_api_load();
void steam_api_unload();
// The reason of the last failed start-up, or null.
const char* steam_failure_reason();

// Fills the interface table; false at the first interface the client does not supply.
bool steam_interfaces_init();

// Start-up for the application id of the game data header (0: nothing is loaded or logged).
void Steam_Init(uint32_t steam_app_id);
bool steam_is_ready();
// True once a start-up attempt failed (no further attempt is made).
bool steam_start_failed();
void steam_tick();
void Steam_Shutdown();
// Forgets the start-up state (tests).
void steam_reset_for_tests();

// Flags kept by the user-statistics, overlay and screenshot sub-layers.
struct SteamSubLayerState {
    bool statsReceived = false;
    bool statsChanged = false;
    bool overlayActive = false;
    bool screenshotRequested = false;
};
SteamSubLayerState& steam_sublayer_state();

// Runs Steam_Init, then adds the steam_* built-ins whether or not Steam became ready.
void register_steam_functions(BuiltinRegistrar add, uint32_t steam_app_id);
