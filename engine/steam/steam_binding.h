#pragma once
// The binding to the Steam client library, looked for by name at run time ("steam_api.dll" is
// looked for as "libsteam_api.so", then "steam_api.so", in the executable's folder only). The layer
// starts only for a game whose data names a Steam application; without the library, with one that
// lacks an entry point or an operation (steam_client_api.h), or when the client cannot be
// initialised, it never becomes ready and every steam_* built-in gives its neutral result.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/code/builtin_registrar.h"
#include "engine/steam/steam_binding_types.h"
#include "engine/steam/steam_client_api.h"

// Loads the library and resolves its entry points and operations; false with the reason kept on
// failure.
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

// The entry, or null when the client did not supply it or the layer is off.
void* steam_interface(SteamInterface which);
// The operations of the loaded library (all set while the layer is ready).
const SteamClientFunctions& steam_client();

// ISteamUser BLoggedOn; false when the user entry is empty.
bool steam_logged_on();
// ISteamUser GetSteamID; 0 when the user entry is empty.
uint64_t steam_user_id();
// ISteamUtils GetAppID; 0 when the utils entry is empty.
uint32_t steam_running_app_id();
// A text handed over by the client, read up to `cap` bytes; null gives "".
std::string steam_client_text(const char* text, size_t cap);
// The same for a text field of a result record.
template <size_t N>
std::string steam_client_text(const char (&field)[N]) {
    return steam_client_text(field, N);
}

// A handler record registered with the client: a notification callback (listen) or the call result
// of one asynchronous call (set_call). The client runs `on_result` inside steam_tick; a result of
// another size than the awaited structure's arrives as a zero-filled structure with the I/O-failure
// flag. Destroying the handler unregisters it.
class SteamHandler {
public:
    SteamHandler(int32_t callback_id, uint32_t result_size);
    virtual ~SteamHandler();
    SteamHandler(const SteamHandler&) = delete;
    SteamHandler& operator=(const SteamHandler&) = delete;

    void listen();
    // Drops a call still held, then waits for this one (0: waits for nothing).
    void set_call(uint64_t call);
    uint64_t call() const { return call_; }
    int32_t callback_id() const { return record_.callback_id; }

protected:
    // Per-request handlers may delete themselves here.
    virtual void on_result(const void* result, bool io_failure) = 0;

private:
    static void run(SteamClientHandler* record, const void* result, uint32_t size, uint8_t io_failure,
                    uint64_t call);
    SteamClientHandler record_{};
    uint32_t result_size_;
    uint64_t call_ = 0;
    bool notification_ = false;
};

SteamSubLayerState& steam_sublayer_state();

// Adds the steam_* built-ins, which answer whether or not Steam became ready at Steam_Init.
void register_steam_functions(const BuiltinContext& builtins);
