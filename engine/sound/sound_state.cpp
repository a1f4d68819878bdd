/*
 * Provides the storage for the sound area's shared state record.
 */
#include "engine/sound/sound_state.h"

constinit SoundState g_sound;
