#include "engine/data/game_header.h"

namespace {

GameHeaderValues g_header;

}  // namespace

GameHeaderValues& GameHeader() {
    return g_header;
}

void GameHeader_Clear() {
    g_header = GameHeaderValues{};
}
