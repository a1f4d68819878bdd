#include "engine/data/game_options.h"

namespace {

GameOptionSettings g_options;

}  // namespace

GameOptionSettings& GameOptions_Get() {
    return g_options;
}
