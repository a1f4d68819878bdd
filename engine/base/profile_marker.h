#pragma once
// Profiler markers: engine sections, compiled code and built-in calls open a marker for the life of
// a scope while a profiled frame runs. The profiler sets the recorder when it is set up; with no
// profiled frame a marker costs one test.

#include <cstdint>

#include "engine/base/hot_counters.h"

// Marker groups.
constexpr int32_t kProfileGroupBuiltin = 0;  // id: the function-table index
constexpr int32_t kProfileGroupCode = 1;     // id: the code index
constexpr int32_t kProfileGroupSection = 6;  // id: an engine section below

enum ProfileSection : int32_t {
    kProfileHandleCollision = 0,
    kProfileCollisionInstance = 1,
    kProfileComputeBoundingBox = 2,
    kProfilePreciseCollision = 3,
    kProfileHandleStep = 4,
    kProfileHandleInstanceMovement = 5,
    kProfilePhysicsWorldUpdate = 6,
    kProfileUpdateActiveLists = 7,
    kProfileHandleAlarm = 8,
    kProfileHandleMouse = 9,
    kProfileHandleOther = 10,
    kProfileParticleUpdateAll = 11,
    kProfileDrawRoom = 12,
    kProfileDrawTheRoom = 13,
    kProfileGraphicsFlush = 14,
    kProfileSpriteDraw = 15,
    kProfileSpriteDrawSimple = 16,
    kProfileSoundTick = 17,
    kProfileProcessMessages = 18,
    kProfileMainloopProcess = 19,
    kProfileRoomSpeedSync = 20,
    kProfileDoAStep = 21,
    kProfileRoundTrip = 22,
    kProfileProfileCode = 23,
    kProfileTickDebugger = 24,
    kProfileStartFrame = 25,
    kProfileEndFrame = 26,
    kProfileSectionCount = 27,
};

// Every marker site tests g_hot.base.profiled_frame(), true only while a profiled frame runs; markers go
// to the recorder the profiler set.
void profile_marker_push(int32_t group, int32_t id);
void profile_marker_pop();
// The profiler's recorder of markers.
void profile_marker_set_recorder(void (*push)(int32_t group, int32_t id), void (*pop)());

// A marker open for the life of the scope while profiling this frame.
class ProfileScope {
public:
    ProfileScope(int32_t group, int32_t id) : pushed_(g_hot.base.profiled_frame()) {
        if (pushed_) profile_marker_push(group, id);
    }
    ~ProfileScope() {
        if (pushed_ && g_hot.base.profiled_frame()) profile_marker_pop();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    bool pushed_;
};
