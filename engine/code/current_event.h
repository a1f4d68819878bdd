#pragma once
// The event being run: set around every handler run by the dispatcher and the time-line runner,
// read by the error report and the event_* built-in variables.

#include <cstdint>

#include "engine/base/hot_counters.h"

// The ds_map describing the skeleton-animation or gesture event being dispatched; -1 otherwise.
int32_t event_data_map();
void event_data_map_set(int32_t map);

// The event being run is the one given.
inline void code_set_current_event(const CurrentEvent& event) {
    g_hot.code.current_event_ = event;
}

// Sets the event for the life of the scope and restores the previous one afterwards.
class ScopedEvent {
public:
    ScopedEvent(int32_t type, int32_t number, int32_t object) : saved_(g_hot.code.current_event()) {
        set(type, number, object);
    }
    // Sets the event again inside the scope.
    static void set(int32_t type, int32_t number, int32_t object) {
        g_hot.code.current_event_.type = type;
        g_hot.code.current_event_.number = number;
        g_hot.code.current_event_.object = object;
    }
    // Only the event's object changes (a room's instances made in its name, a camera's script).
    static void set_object(int32_t object) { g_hot.code.current_event_.object = object; }
    ~ScopedEvent() { code_set_current_event(saved_); }
    ScopedEvent(const ScopedEvent&) = delete;
    ScopedEvent& operator=(const ScopedEvent&) = delete;

private:
    CurrentEvent saved_;
};
