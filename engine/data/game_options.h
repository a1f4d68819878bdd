#pragma once
// Game options of the OPTN chunk.

#include "engine/data/data_state.h"

// The one options record of the running game.
inline GameOptionSettings& GameOptions_Get() {
    return g_data.options;
}
