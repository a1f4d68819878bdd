/*
 * Reads a sound's size prefix, turns its kind into playback flags, and releases the record with
 * its OpenAL buffer.
 */
#include "engine/sound/sound_asset.h"

#include <AL/al.h>

#include <cstring>

uint32_t CSoundAsset::WaveSize() const {
    if (!wave_data) return 0;
    uint32_t size;
    // Copied bytewise, as wave_data need not be aligned for a uint32_t.
    std::memcpy(&size, wave_data, 4);
    return size;
}

void SoundAsset_SetKind(CSoundAsset& sound, int32_t kind) {
    sound.streamed = kind >= 1 && kind <= 100;
    sound.compressed = (kind >= 1 && kind <= 100) || kind == 102;
    sound.decode_on_load = kind == 103;
}

void SoundAsset_Free(CSoundAsset* sound) {
    if (!sound) return;
    if (sound->al_buffer != 0 && sound->al_buffer != uint32_t(-1) && alIsBuffer(sound->al_buffer)) {
        alDeleteBuffers(1, &sound->al_buffer);
    }
    delete sound;
}
