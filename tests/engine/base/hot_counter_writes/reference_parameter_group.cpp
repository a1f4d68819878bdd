// Refused: Event
#include "engine/base/hot_counters.h"

// T deduces to the group's own type, so the assignment would replace the whole group.
template <class T>
void wipe(T& value) {
    value = T();
}

void clear_events() {
    wipe(g_hot.event);
}
