#include "engine/timeline/timeline_reset.h"

#include "engine/timeline/timeline_state.h"

void timeline_state_reset() {
    g_timeline = TimelineState{};
}
