#include "engine/steam/steam_binding.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/io/load_save.h"
#include "engine/steam/steam_layers.h"
#include "engine/steam/steam_state.h"

namespace {

// Entry points of the client library, in the order they are resolved.
constexpr const char* kEntryPointNames[] = {
    "SteamAPI_Init",
    "SteamAPI_InitSafe",
    "SteamClient",
    "SteamAPI_RunCallbacks",
    "SteamAPI_Shutdown",
    "SteamAPI_GetHSteamUser",
    "SteamAPI_GetHSteamPipe",
    "SteamAPI_RegisterCallback",
    "SteamAPI_UnregisterCallback",
    "SteamAPI_RegisterCallResult",
    "SteamAPI_UnregisterCallResult",
};
constexpr int kEntryPointCount = int(sizeof kEntryPointNames / sizeof kEntryPointNames[0]);
static_assert(kEntryPointCount == kSteamEntryPointCount);
enum EntryPoint {
    kInit,
    kInitSafe,
    kClient,
    kRunCallbacks,
    kShutdown,
    kGetUser,
    kGetPipe,
    kRegisterCallback,
    kUnregisterCallback,
    kRegisterCallResult,
    kUnregisterCallResult
};

// Interface version strings, in the order of the interface table.
constexpr const char* kInterfaceVersions[] = {
    "SteamUser018",
    "SteamFriends015",
    "SteamUtils007",
    "SteamMatchMaking009",
    "STEAMUSERSTATS_INTERFACE_VERSION011",
    "STEAMAPPS_INTERFACE_VERSION007",
    "SteamMatchMakingServers002",
    "SteamNetworking005",
    "STEAMREMOTESTORAGE_INTERFACE_VERSION013",
    "STEAMSCREENSHOTS_INTERFACE_VERSION002",
    "STEAMHTTP_INTERFACE_VERSION002",
    "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001",
    "SteamController003",
    "STEAMUGC_INTERFACE_VERSION007",
    "STEAMAPPLIST_INTERFACE_VERSION001",
    "STEAMMUSIC_INTERFACE_VERSION001",
    "STEAMMUSICREMOTE_INTERFACE_VERSION001",
    "STEAMHTMLSURFACE_INTERFACE_VERSION_003",
    "STEAMINVENTORY_INTERFACE_V001",
    "STEAMVIDEO_INTERFACE_V001",
};
static_assert(sizeof kInterfaceVersions / sizeof kInterfaceVersions[0] == kSteamInterfaceCount);

// The operations' symbol names and where each one is stored.
struct OperationSlot {
    const char* symbol;
    void** slot;
};

template <typename Function>
Function entry(EntryPoint which) {
    return reinterpret_cast<Function>(g_steam.binding.entry_points[which]);
}

// Only the executable's own folder is searched, never the save area or the system search path.
void* open_library() {
    const std::string folder = WorkingDirectory_Get();
    if (folder.empty()) return nullptr;
    for (const char* name : {"libsteam_api.so", "steam_api.so"}) {
        const std::string path = folder + name;
        if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
    }
    return nullptr;
}

void resolve(const char* name, void** slot) {
    *slot = dlsym(g_steam.binding.library, name);
    if (*slot == nullptr) {
        DebugConsole.Output("ERROR: Failed to find function %s error %d\n", name, errno);
        g_steam.binding.entry_point_missing = true;
    }
}

void resolve_operations() {
    SteamClientFunctions& f = g_steam.binding.client;
#define STEAM_CLIENT_SLOT(name, result, parameters) {"steamclient_" #name, reinterpret_cast<void**>(&f.name)},
    const OperationSlot slots[] = {STEAM_CLIENT_FUNCTIONS(STEAM_CLIENT_SLOT)};
#undef STEAM_CLIENT_SLOT
    for (const OperationSlot& s : slots) resolve(s.symbol, s.slot);
}

void write_client_warning(int32_t severity, const char* text) {
    DebugConsole.Output("%s", steam_client_text(text, 1024).c_str());
    (void)severity;
}

void start_sublayers() {
    DebugConsole.Output("Steam - Steam_UserStats_Init()\n");
    steam_userstats_start();
    DebugConsole.Output("Steam - Steam_RemoteStorage_Init()\n");
    steam_remotestorage_start();
    DebugConsole.Output("Steam - Steam_Screenshots_Init()\n");
    steam_screenshots_start();
    DebugConsole.Output("Steam - Steam_Friends_Init()\n");
    steam_friends_start();
    DebugConsole.Output("Steam - Steam_UGC_Init()\n");
    steam_ugc_start();
}

void stop_sublayers() {
    steam_userstats_stop();
    steam_remotestorage_stop();
    steam_screenshots_stop();
    steam_friends_stop();
    steam_ugc_stop();
}

}  // namespace

bool steam_api_load() {
    g_steam.binding.library = open_library();
    if (g_steam.binding.library == nullptr) {
        DebugConsole.Output("ERROR: Failed to load steam_api.dll error %d\n", errno);
        g_steam.binding.failure_reason = "Error loading steam_api.dll";
        return false;
    }
    g_steam.binding.entry_point_missing = false;
    for (int i = 0; i < kEntryPointCount; ++i) resolve(kEntryPointNames[i], &g_steam.binding.entry_points[i]);
    resolve_operations();
    if (g_steam.binding.entry_point_missing) {
        g_steam.binding.failure_reason = "Failed to find steam api functions";
        return false;
    }
    return true;
}

void steam_api_unload() {
    if (g_steam.binding.library != nullptr) dlclose(g_steam.binding.library);
    g_steam.binding.library = nullptr;
    std::memset(g_steam.binding.entry_points, 0, sizeof g_steam.binding.entry_points);
    g_steam.binding.client = SteamClientFunctions{};
    std::memset(g_steam.binding.interfaces, 0, sizeof g_steam.binding.interfaces);
}

const char* steam_failure_reason() {
    return g_steam.binding.failure_reason;
}

bool steam_interfaces_init() {
    void* client = entry<SteamApiClientFunction>(kClient) != nullptr
                       ? entry<SteamApiClientFunction>(kClient)()
                       : nullptr;
    if (client == nullptr) return false;
    const int32_t user = entry<SteamApiHandleFunction>(kGetUser)();
    const int32_t pipe = entry<SteamApiHandleFunction>(kGetPipe)();
    for (int i = 0; i < kSteamInterfaceCount; ++i) {
        // The utils interface is asked for without a user.
        void* found = g_steam.binding.client.interface(client, i == kSteamUtils ? 0 : user, pipe,
                                                       kInterfaceVersions[i]);
        if (found == nullptr) return false;
        g_steam.binding.interfaces[i] = found;
    }
    return true;
}

void Steam_Init(uint32_t steam_app_id) {
    if (g_steam.binding.initialised || g_steam.binding.start_failed) {
        DebugConsole.Output("Steam already initialised\n");
        return;
    }
    if (steam_app_id == 0) return;
    DebugConsole.Output("Steam_Init\n");
    g_steam.binding.failure_reason = nullptr;
    bool loaded = steam_api_load();
    bool started = false;
    if (!loaded) {
        DebugConsole.Output("Failed LoadSteamLib() call: %s\n", g_steam.binding.failure_reason);
    } else {
        started = entry<SteamApiInitFunction>(kInitSafe)() != 0;
        if (!started) DebugConsole.Output("SteamAPI_InitSafe() failed\n");
    }
    if (!started) {
        if (g_steam.binding.failure_reason != nullptr)
            DebugConsole.Output("SteamInit failed: %s\n", g_steam.binding.failure_reason);
        else
            DebugConsole.Output("SteamInit failed with no msg\n");
        g_steam.binding.start_failed = true;
        steam_api_unload();
        return;
    }
    std::memset(g_steam.binding.interfaces, 0, sizeof g_steam.binding.interfaces);
    steam_interfaces_init();
    if (void* client = entry<SteamApiClientFunction>(kClient)())
        g_steam.binding.client.set_warning_hook(client, write_client_warning);
    // The sub-layers ask the binding for their interfaces while they start.
    g_steam.binding.initialised = true;
    start_sublayers();
    DebugConsole.Output("g_bSteamInitialised being set to true");
    DebugConsole.Output("Steam_Init\n");
    DebugConsole.Output("LoadSteamLib and _steamInit both ok\n");
}

bool steam_is_ready() {
    return g_steam.binding.initialised;
}

bool steam_start_failed() {
    return g_steam.binding.start_failed;
}

void steam_tick() {
    if (!g_steam.binding.initialised) return;
    entry<SteamApiVoidFunction>(kRunCallbacks)();
    SteamSubLayerState& state = g_steam.binding.sub_layers;
    void* stats = g_steam.binding.interfaces[kSteamUserStats];
    if (state.stats_received && state.stats_changed && stats != nullptr) {
        DebugConsole.Output("StoreStats called\n");
        // A refused store keeps the mark, so it is tried again next frame.
        if (g_steam.binding.client.stats_store(stats) != 0) state.stats_changed = false;
    }
}

void Steam_Shutdown() {
    if (!g_steam.binding.initialised) return;
    DebugConsole.Output("Steam_Shutdown\n");
    stop_sublayers();
    steam_delete_waiting_handlers();
    g_steam.binding.sub_layers = SteamSubLayerState{};
    entry<SteamApiVoidFunction>(kShutdown)();
    g_steam.binding.initialised = false;
    steam_api_unload();
}

SteamSubLayerState& steam_sublayer_state() {
    return g_steam.binding.sub_layers;
}

void* steam_interface(SteamInterface which) {
    return g_steam.binding.initialised ? g_steam.binding.interfaces[which] : nullptr;
}

const SteamClientFunctions& steam_client() {
    return g_steam.binding.client;
}

bool steam_logged_on() {
    void* user = steam_interface(kSteamUser);
    return user != nullptr && g_steam.binding.client.user_logged_on(user) != 0;
}

uint64_t steam_user_id() {
    void* user = steam_interface(kSteamUser);
    return user != nullptr ? g_steam.binding.client.user_steam_id(user) : 0;
}

uint32_t steam_running_app_id() {
    void* utils = steam_interface(kSteamUtils);
    return utils != nullptr ? g_steam.binding.client.utils_app_id(utils) : 0;
}

std::string steam_client_text(const char* text, size_t cap) {
    if (text == nullptr) return std::string();
    return std::string(text, strnlen(text, cap));
}

// Handler records.

namespace {
// What a handler is given when the client's result has the wrong size.
alignas(16) const unsigned char kZeroResult[8192] = {};
static_assert(sizeof(SteamItemDetailsAnswer) <= sizeof kZeroResult);

}  // namespace

void steam_delete_waiting_handlers() {
    while (!g_steam.live_handlers.empty()) delete g_steam.live_handlers.back();
}

SteamHandler::SteamHandler(int32_t callback_id, uint32_t result_size) : result_size_(result_size) {
    record_.run = run;
    record_.owner = this;
    record_.callback_id = callback_id;
    g_steam.live_handlers.push_back(this);
}

SteamHandler::~SteamHandler() {
    std::vector<SteamHandler*>& handlers = g_steam.live_handlers;
    handlers.erase(std::find(handlers.begin(), handlers.end(), this));
    if ((record_.flags & 1) == 0 || g_steam.binding.library == nullptr) return;
    if (notification_)
        entry<SteamApiUnregisterCallbackFunction>(kUnregisterCallback)(&record_);
    else
        entry<SteamApiCallResultFunction>(kUnregisterCallResult)(&record_, call_);
    record_.flags &= uint8_t(~1u);
}

void SteamHandler::listen() {
    if (g_steam.binding.library == nullptr || (record_.flags & 1) != 0) return;
    notification_ = true;
    record_.flags |= 1;
    entry<SteamApiRegisterCallbackFunction>(kRegisterCallback)(&record_, record_.callback_id);
}

void SteamHandler::set_call(uint64_t call) {
    if (g_steam.binding.library == nullptr) return;
    if (call_ != 0 && (record_.flags & 1) != 0) {
        entry<SteamApiCallResultFunction>(kUnregisterCallResult)(&record_, call_);
        record_.flags &= uint8_t(~1u);
    }
    call_ = call;
    if (call == 0) return;
    record_.flags |= 1;
    entry<SteamApiCallResultFunction>(kRegisterCallResult)(&record_, call);
}

void SteamHandler::run(SteamClientHandler* record, const void* result, uint32_t size, uint8_t io_failure,
                       uint64_t call) {
    auto* handler = static_cast<SteamHandler*>(record->owner);
    if (handler == nullptr) return;
    if (!handler->notification_) {
        // A result for another call is not this handler's.
        if (call != handler->call_ || call == 0) return;
        handler->call_ = 0;
        handler->record_.flags &= uint8_t(~1u);
    }
    bool failed = io_failure != 0;
    if (result == nullptr || size != handler->result_size_) {
        if (size != handler->result_size_)
            DebugConsole.Output("Steam result %d of %u bytes ignored (expected %u)\n", record->callback_id,
                                size, handler->result_size_);
        // A notification of the wrong shape is dropped; a call result still ends its request.
        if (handler->notification_) return;
        result = kZeroResult;
        failed = true;
    }
    handler->on_result(result, failed);
}
