/*
 * Reads and writes the event map id held in g_code.
 */
#include "engine/code/current_event.h"

#include "engine/code/code_state.h"

int32_t event_data_map() {
    return g_code.event_data_map;
}

void event_data_map_set(int32_t map) {
    g_code.event_data_map = map;
}
