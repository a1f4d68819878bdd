#include "engine/data/data_state.h"

constinit DataState g_data;

void data_state_reset() {
    g_data = DataState{};
}
