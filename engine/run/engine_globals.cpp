/*
 * Keeps the engine-wide values in one object, built on first use, and raises events when lives or
 * health run out.
 */
#include "engine/run/engine_globals.h"

#include "engine/run/event_dispatch.h"

namespace {
constexpr int32_t kNoMoreLives = 6, kNoMoreHealth = 9;
}

EngineGlobals& engine_globals() {
    static EngineGlobals globals;
    return globals;
}

void engine_set_lives(int32_t lives) {
    const int32_t old = engine_globals().lives;
    // Stored before the event, so handlers read the new value. Going from 3 to 0 sends it; 0 to -1
    // does not.
    engine_globals().lives = lives;
    if (old > 0 && lives <= 0) perform_event_all(EV_OTHER, kNoMoreLives);
}

void engine_set_health(double health) {
    const double old = engine_globals().health;
    engine_globals().health = health;
    if (old > 0 && health <= 0) perform_event_all(EV_OTHER, kNoMoreHealth);
}
