#include "engine/run/game_save.h"

#include "engine/code/consoles.h"

namespace {

void unavailable(const char* what) {
    DebugConsole.Output("%s: saving and loading the game state is not available\n", what);
}

}  // namespace

void game_save_file(const char*) {
    unavailable("game_save");
}

void game_load_file(const char*) {
    unavailable("game_load");
}

void game_save_buffer(int32_t) {
    unavailable("game_save_buffer");
}

void game_load_buffer(int32_t) {
    unavailable("game_load_buffer");
}
