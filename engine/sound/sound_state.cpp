#include "engine/sound/sound_state.h"

constinit SoundState g_sound;

void sound_state_reset() {
    g_sound.ogg_player.Shutdown();
    g_sound = SoundState{};
}
