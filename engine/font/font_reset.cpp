#include "engine/font/font_reset.h"

#include "engine/font/font_state.h"
#include "engine/font/font_table.h"

constinit FontState g_font;

void font_state_reset() {
    // The fonts and their textures.
    Font_Finish();
    font_library_release();
    g_font = FontState{};
}
