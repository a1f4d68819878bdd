#pragma once
// The numbers that name a target of variable access, with-blocks and instance queries: -1 self,
// -2 other, -3 all, -4 no one, -5 global, -7 local, 0 to 99999 an object (with its descendants),
// 100000 and up an instance id.

#include <cstdint>

constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_ALL = -3;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t TARGET_GLOBAL = -5;
constexpr int32_t TARGET_LOCAL = -7;
constexpr int32_t INSTANCE_ID_BASE = 100000;
