/*
 * One queued record, as the cache file stores it: kind, name, value.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AchievementCacheEntry {
    int32_t kind;
    std::string name;
    uint32_t value;
};
