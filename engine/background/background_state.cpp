#include "engine/background/background_state.h"

constinit BackgroundState g_background;

void background_state_reset() {
    g_background = BackgroundState{};
}
