#include "engine/sound/sound_reset.h"

#include "engine/sound/audio_emitter.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_hardware.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sound/sound_state.h"

constinit SoundState g_sound;

void sound_state_reset() {
    // The legacy sounds' voices and buffers, then the back end they play on.
    sound_free_all();
    sound_quit();
    g_sound.ogg_player.Shutdown();
    // What a load or the game made when the new system was not selected or no device opened.
    Audio_FreeTables();
    g_sound = SoundState{};
}
