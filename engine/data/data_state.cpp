#include "engine/data/data_state.h"
#include "engine/data/data_reset.h"

constinit DataState g_data;

void data_state_reset() {
    g_data = DataState{};
}
