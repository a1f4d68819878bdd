#pragma once
// The data area's mutable state in one record: the values read from the game header and the
// game options.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/game_header.h"
#include "engine/data/game_options.h"

struct DataState {
    GameHeaderValues header;
    GameOptionSettings options;
};
extern DataState g_data;
