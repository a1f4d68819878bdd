#pragma once
// Every mutable variable of the function families in one record.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/code/script_value.h"
#include "engine/function/achievement_queue_types.h"

class CInstance;
class CMutex;

// The achievements and leaderboard posts waiting to be sent, with the service's state.
struct AchievementQueue {
    std::list<AchievementCacheEntry> entries;
    bool available = false;
    int state = 0;
    bool in_flight = false;
    int32_t back_off = 0;
};

// The region of the region built-ins, the inside flag and the special lists.
struct InstanceRegion {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool inside = false;
    ScriptValue keep, deactivate;
};

struct FunctionState {
    AchievementQueue achievements;
    // Made on first use and never freed: the achievement cache's and the platform callbacks' locks.
    CMutex* achievement_cache_lock = nullptr;
    CMutex* callback_lock = nullptr;
    // The scratch lists of the instance collectors and of instance_deactivate_object.
    std::vector<CInstance*> collected;
    std::vector<CInstance*> chosen;
    InstanceRegion region;
    // The caption of the message dialogs; empty: the engine's own.
    std::string dialog_caption;
};
// Dynamically initialised (std::list has no constant constructor); no other file's static
// initialisation reads it.
extern FunctionState g_function;
