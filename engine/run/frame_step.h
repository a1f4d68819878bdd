#pragma once
// One game step of the current room: the engine's passes in their fixed order, the event passes
// that deliver alarms, steps, time lines and other events, and the list upkeep between passes.

#include <cstdint>

#include "engine/event/step_hooks.h"

class CInstance;

// A debug-timing marker open for the life of the scope; with a profiler section (0 or more) it is
// also that section's profiler marker while the frame is profiled.
class TimingMarkerScope {
public:
    TimingMarkerScope(uint32_t colour, const char* name, int32_t section = -1);
    ~TimingMarkerScope();
    TimingMarkerScope(const TimingMarkerScope&) = delete;
    TimingMarkerScope& operator=(const TimingMarkerScope&) = delete;

private:
    bool profiled_;
};

void DoAStep();
void UpdateActiveLists();
void HandleAlarm();
// kind: 0 step, 1 begin step, 2 end step.
void HandleStep(int32_t kind);
void HandleOther();
bool HandleInstanceMovement(bool any_path);
void run_timelines();
void perform_timeline_moment(CInstance* instance, CInstance* other, int32_t timeline, int32_t moment);
// Delivers an asynchronous event (subtypes 60 to 64, 67, 69 to 75) without the room-change filter.
void run_async_event_pass(int32_t subtype);
// The common pass: every live instance, made before the pass, of each object that has the
// handler performs (type, subtype).
void event_pass(int32_t type, int32_t subtype);
// The services every step calls: input state, keyboard and mouse events, physics, networking, Steam
// and the request pump.
void frame_step_install_services();
// The services, the motion, joystick and particle passes, and the dispatcher in the input and
// asynchronous-request pumps.
void frame_step_install_hooks();
