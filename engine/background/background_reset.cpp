/*
 * Empties the background table first, then assigns a fresh record, so members added later are
 * reset too.
 */
#include "engine/background/background_reset.h"

#include "engine/background/background_state.h"
#include "engine/background/background_table.h"

constinit BackgroundState g_background;

void background_state_reset() {
    // The backgrounds and their textures.
    Background_Finish();
    g_background = BackgroundState{};
}
