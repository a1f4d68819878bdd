/*
 * Forwards marker pushes and pops to the pair of functions held in g_base.profile, which the
 * setter replaces together.
 */
#include "engine/base/profile_marker.h"

#include "engine/base/base_state.h"

void profile_marker_push(int32_t group, int32_t id) {
    g_base.profile.recorder.push(group, id);
}

void profile_marker_pop() {
    g_base.profile.recorder.pop();
}

void profile_marker_set_recorder(void (*push)(int32_t group, int32_t id), void (*pop)()) {
    g_base.profile.recorder = {push, pop};
}
