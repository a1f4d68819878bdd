#pragma once
// The event being run: set around every handler run by the dispatcher and the time-line runner,
// read by the error report and the event_* built-in variables.

#include <cstdint>

constexpr int32_t EVENT_TYPE_TIMELINE = 100000;
constexpr int32_t EVENT_TYPE_SHADER = -1;

struct CurrentEvent {
    int32_t type = 0;
    int32_t number = 0;
    int32_t object = -1;
    int32_t action = 0;
    const char* shader_name = nullptr;
    bool shader_fragment = false;
};
extern CurrentEvent g_currentEvent;

// The ds_map describing the skeleton-animation or gesture event being dispatched; -1 otherwise.
extern int32_t g_eventDataMap;

// Sets the event for the life of the scope and restores the previous one afterwards.
class ScopedEvent {
public:
    ScopedEvent(int32_t type, int32_t number, int32_t object) : saved_(g_currentEvent) {
        set(type, number, object);
    }
    // Sets the event again inside the scope.
    static void set(int32_t type, int32_t number, int32_t object) {
        g_currentEvent.type = type;
        g_currentEvent.number = number;
        g_currentEvent.object = object;
    }
    ~ScopedEvent() { g_currentEvent = saved_; }
    ScopedEvent(const ScopedEvent&) = delete;
    ScopedEvent& operator=(const ScopedEvent&) = delete;

private:
    CurrentEvent saved_;
};
