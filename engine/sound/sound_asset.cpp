#include "engine/sound/sound_asset.h"

#include <AL/al.h>

#include <cstring>

uint32_t CSoundAsset::WaveSize() const {
    if (!waveData) return 0;
    uint32_t size;
    std::memcpy(&size, waveData, 4);
    return size;
}

void SoundAsset_SetKind(CSoundAsset& sound, int32_t kind) {
    sound.streamed = kind >= 1 && kind <= 100;
    sound.compressed = (kind >= 1 && kind <= 100) || kind == 102;
    sound.decodeOnLoad = kind == 103;
}

void SoundAsset_Free(CSoundAsset* sound) {
    if (!sound) return;
    if (sound->alBuffer != 0 && sound->alBuffer != uint32_t(-1) && alIsBuffer(sound->alBuffer)) {
        alDeleteBuffers(1, &sound->alBuffer);
    }
    delete sound;
}
