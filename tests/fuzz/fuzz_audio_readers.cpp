// The readers of sound data: WAV file images (checked, then read by the WAV loader into an OpenAL
// buffer) and Ogg Vorbis streams (opened, described, decoded whole and decoded as a looping stream).
#include <AL/al.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/sound/audio_ogg.h"
#include "engine/sound/sound_asset.h"
#include "engine/sound/sound_hardware.h"

namespace {

SoundHardware* hardware() {
    static SoundHardware* opened = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto* device = new SoundHardware();
        device->Init();
        return device;
    }();
    return opened;
}

void decode_as_stream(CSoundAsset& sound) {
    OggVorbis_File decoder{};
    OggMemorySource reader;
    if (!Ogg_OpenDecoder(decoder, &sound, reader, nullptr)) return;
    OggStreamThread thread;
    std::vector<char> half(kOggHalfSize);
    for (int i = 0; i < 8; ++i)
        if (Ogg_Decode(thread, decoder, half.data(), long(half.size()), true) <= 0) break;
    ov_clear(&decoder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SoundHardware* device = hardware();
    wav_chunks_fit(data, size);
    if (device->IsOpen()) {
        if (SoundHardwareSample* sample = device->Load(data, size)) device->Free(sample);
    }

    CSoundAsset sound;
    sound.file_name = "fuzz.ogg";
    sound.compressed_data = size > 0 ? data : nullptr;
    sound.compressed_size = uint32_t(size);
    Audio_OggPlayer().ReadInfo(&sound);
    decode_as_stream(sound);
    if (device->IsOpen()) {
        ALuint buffer = DecompressOgg(&sound);
        if (buffer != 0) alDeleteBuffers(1, &buffer);
    }
    return 0;
}
