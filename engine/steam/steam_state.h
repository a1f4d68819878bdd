#pragma once
// Every mutable value of the Steam layer in one record: the client library's binding, the live
// handler records and what each sub-layer keeps while it runs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/steam/steam_binding_types.h"
#include "engine/steam/steam_client_api.h"

class SteamHandler;

struct LeaderboardLayer;
class PublishAnswer;
struct UserStatCallbacks;
class OverlayCallback;
class ScreenshotCallback;
struct UgcCallbacks;

// The client library's entry points resolved at load.
constexpr int kSteamEntryPointCount = 11;

struct SteamBinding {
    void* library = nullptr;
    void* entry_points[kSteamEntryPointCount] = {};
    SteamClientFunctions client;
    bool entry_point_missing = false;
    const char* failure_reason = nullptr;
    bool initialised = false;
    bool start_failed = false;
    void* interfaces[kSteamInterfaceCount] = {};
    SteamSubLayerState sub_layers;
};

// The two-stage publish of a workshop file: its shares first, then the publish itself.
struct PublishState {
    bool in_progress = false;
    int32_t pending_shares = 0;
    bool share_failed = false;
    std::string file;
    std::string preview;
    std::string title;
    std::string description;
    // Owned; made when the sub-layer starts.
    PublishAnswer* answer = nullptr;
};

struct SteamState {
    SteamBinding binding;
    // Every live handler; those still waiting at shut-down are deleted there.
    std::vector<SteamHandler*> live_handlers;
    // The sub-layers' records, owned: made when a sub-layer starts, deleted when it stops.
    LeaderboardLayer* boards = nullptr;
    PublishState publish;
    UserStatCallbacks* user_stats = nullptr;
    OverlayCallback* friends = nullptr;
    ScreenshotCallback* screenshots = nullptr;
    UgcCallbacks* ugc_callbacks = nullptr;
};

extern SteamState g_steam;
