#include "engine/timeline/timeline_reset.h"

#include "engine/timeline/timeline_state.h"

constinit TimelineState g_timeline;

void timeline_state_reset() {
    g_timeline = TimelineState{};
}
