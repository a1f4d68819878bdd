#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Entries of the interface table, in field order.
enum SteamInterface {
    kSteamUser,
    kSteamFriends,
    kSteamUtils,
    kSteamMatchmaking,
    kSteamUserStats,
    kSteamApps,
    kSteamMatchmakingServers,
    kSteamNetworking,
    kSteamRemoteStorage,
    kSteamScreenshots,
    kSteamHttp,
    kSteamUnifiedMessages,
    kSteamController,
    kSteamUgc,
    kSteamAppList,
    kSteamMusic,
    kSteamMusicRemote,
    kSteamHtmlSurface,
    kSteamInventory,
    kSteamVideo,
    kSteamInterfaceCount
};

// Flags kept by the user-statistics, overlay and screenshot sub-layers.
struct SteamSubLayerState {
    bool stats_received = false;
    bool stats_changed = false;
    bool overlay_active = false;
    bool screenshot_requested = false;
};
