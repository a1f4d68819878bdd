#include "engine/sound/sound_reset.h"

#include "engine/sound/sound_state.h"

void sound_state_reset() {
    // The legacy sounds' voices and buffers, then the back end they play on.
    sound_free_all();
    sound_quit();
    g_sound.ogg_player.Shutdown();
    g_sound = SoundState{};
}
