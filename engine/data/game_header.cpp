/*
 * Gives access to the header values in g_data and resets them to defaults.
 */
#include "engine/data/game_header.h"

#include "engine/data/data_state.h"

GameHeaderValues& GameHeader() {
    return g_data.header;
}

void GameHeader_Clear() {
    g_data.header = GameHeaderValues{};
}
