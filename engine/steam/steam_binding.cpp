#include "engine/steam/steam_binding.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/code/consoles.h"
#include "engine/io/load_save.h"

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
enum EntryPoint { kInit, kInitSafe, kClient, kRunCallbacks, kShutdown };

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
constexpr int kInterfaceCount = int(sizeof kInterfaceVersions / sizeof kInterfaceVersions[0]);

struct SteamBinding {
    void* library = nullptr;
    void* entryPoints[kEntryPointCount] = {};
    bool entryPointMissing = false;
    const char* failureReason = nullptr;
    bool initialised = false;  // g_bSteamInitialised
    bool startFailed = false;
    void* interfaces[kInterfaceCount] = {};
    SteamSubLayerState subLayers;
};

SteamBinding g_steam;

template <typename Function>
Function entry(EntryPoint which) {
    return reinterpret_cast<Function>(g_steam.entryPoints[which]);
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

void start_sublayers() {
    DebugConsole.Output("Steam - Steam_UserStats_Init()\n");
    g_steam.subLayers.statsReceived = false;
    g_steam.subLayers.statsChanged = false;
    DebugConsole.Output("Steam - Steam_RemoteStorage_Init()\n");
    DebugConsole.Output("Steam - Steam_Screenshots_Init()\n");
    g_steam.subLayers.screenshotRequested = false;
    DebugConsole.Output("Steam - Steam_Friends_Init()\n");
    g_steam.subLayers.overlayActive = false;
    DebugConsole.Output("Steam - Steam_UGC_Init()\n");
}

}  // namespace

bool steam_api_load() {
    g_steam.library = open_library();
    if (g_steam.library == nullptr) {
        DebugConsole.Output("ERROR: Failed to load steam_api.dll error %d\n", errno);
        g_steam.failureReason = "Error loading steam_api.dll";
        return false;
    }
    g_steam.entryPointMissing = false;
    for (int i = 0; i < kEntryPointCount; ++i) {
        g_steam.entryPoints[i] = dlsym(g_steam.library, kEntryPointNames[i]);
        if (g_steam.entryPoints[i] == nullptr) {
            DebugConsole.Output("ERROR: Failed to find function %s error %d\n", kEntryPointNames[i], errno);
            g_steam.entryPointMissing = true;
        }
    }
    if (g_steam.entryPointMissing) {
        g_steam.failureReason = "Failed to find steam api functions";
        return false;
    }
    return true;
}

void steam_api_unload() {
    if (g_steam.library != nullptr) dlclose(g_steam.library);
    g_steam.library = nullptr;
    std::memset(g_steam.entryPoints, 0, sizeof g_steam.entryPoints);
}

const char* steam_failure_reason() {
    return g_steam.failureReason;
}

bool steam_interfaces_init() {
    using ClientFunction = void* (*)();
    void* client = entry<ClientFunction>(kClient) != nullptr ? entry<ClientFunction>(kClient)() : nullptr;
    if (client == nullptr) return false;
    // The client's interface getters are members of its C++ interface, whose layout this build does
    // not carry: every entry stays empty, and the built-ins answer as they do for an empty entry.
    std::memset(g_steam.interfaces, 0, sizeof g_steam.interfaces);
    (void)kInterfaceVersions;
    return false;
}

void Steam_Init(uint32_t steam_app_id) {
    if (g_steam.initialised || g_steam.startFailed) {
        DebugConsole.Output("Steam already initialised\n");
        return;
    }
    if (steam_app_id == 0) return;
    DebugConsole.Output("Steam_Init\n");
    g_steam.failureReason = nullptr;
    bool loaded = steam_api_load();
    bool started = false;
    if (!loaded) {
        DebugConsole.Output("Failed LoadSteamLib() call: %s\n", g_steam.failureReason);
    } else {
        using InitFunction = bool (*)();
        started = entry<InitFunction>(kInitSafe)();
        if (!started) DebugConsole.Output("SteamAPI_InitSafe() failed\n");
    }
    if (!started) {
        if (g_steam.failureReason != nullptr)
            DebugConsole.Output("SteamInit failed: %s\n", g_steam.failureReason);
        else
            DebugConsole.Output("SteamInit failed with no msg\n");
        g_steam.startFailed = true;
        steam_api_unload();
        return;
    }
    steam_interfaces_init();
    start_sublayers();
    g_steam.initialised = true;
    DebugConsole.Output("g_bSteamInitialised being set to true");
    DebugConsole.Output("Steam_Init\n");
    DebugConsole.Output("LoadSteamLib and _steamInit both ok\n");
}

bool steam_is_ready() {
    return g_steam.initialised;
}

bool steam_start_failed() {
    return g_steam.startFailed;
}

void steam_tick() {
    if (!g_steam.initialised) return;
    using RunFunction = void (*)();
    entry<RunFunction>(kRunCallbacks)();
    // Storing statistics needs the user-statistics interface, which stays empty in this build.
}

void Steam_Shutdown() {
    if (!g_steam.initialised) return;
    DebugConsole.Output("Steam_Shutdown\n");
    g_steam.subLayers = SteamSubLayerState{};
    using ShutdownFunction = void (*)();
    entry<ShutdownFunction>(kShutdown)();
    g_steam.initialised = false;
    steam_api_unload();
}

void steam_reset_for_tests() {
    Steam_Shutdown();
    steam_api_unload();
    g_steam = SteamBinding{};
}

SteamSubLayerState& steam_sublayer_state() {
    return g_steam.subLayers;
}
