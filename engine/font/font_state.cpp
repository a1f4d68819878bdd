#include "engine/font/font_state.h"

constinit FontState g_font;

void font_state_reset() {
    g_font = FontState{};
}
