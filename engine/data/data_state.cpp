#include "engine/data/data_state.h"
#include "engine/data/data_reset.h"

#include "engine/base/hot_counters.h"

constinit DataState g_data;

void data_state_reset() {
    g_data = DataState{};
    g_hot.data = {};
}

GameOptionSettings& GameOptions_Get() {
    return g_data.options;
}

GameHeaderValues& GameHeader() {
    return g_data.header;
}

void GameHeader_Clear() {
    g_data.header = GameHeaderValues{};
}
