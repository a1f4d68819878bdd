/*
 * Hands out references into g_data, so callers change the shared record itself.
 */
#include "engine/data/data_state.h"

GameOptionSettings& GameOptions_Get() {
    return g_data.options;
}

GameHeaderValues& GameHeader() {
    return g_data.header;
}

void GameHeader_Clear() {
    g_data.header = GameHeaderValues{};
}
