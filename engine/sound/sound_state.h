#pragma once
// The sound area's mutable state in one record: the new audio system's tables, its stream player,
// emitters, groups, sync groups and recorders, the legacy sounds, the sound chunks read from the
// game data and the output device. Constant-initialised, so the hooks may be set from anywhere.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/audio_hooks_types.h"
#include "engine/sound/audio_main_types.h"
#include "engine/sound/audio_ogg_types.h"
#include "engine/sound/sound_chunks_types.h"
#include "engine/sound/sound_legacy_types.h"

// The parts' classes held by pointer are complete where the record is made, reset and used.
struct CAudioEmitter;
struct CAudioGroup;
struct CAudioListener;
struct CLegacySound;
struct CSyncGroup;
class SoundHardware;

constexpr ALCuint kAudioRecordRate = 16000;

struct CAudioRecorder {
    uint32_t sample_rate = kAudioRecordRate;
    uint32_t format = AL_FORMAT_MONO16;
    std::string device_name;
    bool recording = false;
    ALCdevice* device = nullptr;
};

struct AudioEmittersState {
    std::unique_ptr<CAudioListener> listener;
    std::vector<CAudioEmitter*> emitters;
};

struct AudioHooksState {
    AudioStepRateSource step_rate = nullptr;
    AudioAsyncPoster poster = nullptr;
    AudioAsyncBufferPoster buffer_poster = nullptr;
};

struct AudioRecordersState {
    std::vector<std::string> names;
    std::vector<CAudioRecorder*> recorders;
};

struct SoundChunksState {
    std::vector<SoundRecord> sounds;
    std::vector<std::string> groups;
    std::vector<AudioData> audio;
};

struct SoundHardwareState {
    std::unique_ptr<SoundHardware> hardware;
    // The sound library the audio library's back end loads, opened once to quieten its messages.
    bool alsa_opened = false;
    void* alsa = nullptr;
};

struct LegacySoundState {
    std::vector<CLegacySound*> sounds;
    std::vector<std::string> names;
    std::vector<SoundSlot> slots;
};

struct SoundState {
    AudioState audio;
    AudioEmittersState emitters;
    std::vector<CAudioGroup*> audio_groups;
    AudioHooksState hooks;
    COggAudio ogg_player;
    AudioRecordersState recorders;
    std::vector<CSyncGroup*> sync_groups;
    // The last answer of the CD audio device.
    char cd_answer[20] = {};
    SoundChunksState chunks;
    SoundHardwareState hardware;
    LegacySoundState legacy;
};
extern SoundState g_sound;
