#pragma once
// The new audio system's tables, as the sound record holds them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SoundHardware;
struct CAudioVoice;
struct CSoundAsset;

constexpr uint32_t kFirstVoiceId = 400001;

struct AudioState {
    std::vector<CSoundAsset*> assets;
    std::vector<std::unique_ptr<std::string>> asset_names;
    std::vector<CSoundAsset*> buffer_sounds;
    std::vector<CSoundAsset*> play_queues;
    std::vector<CSoundAsset*> streams;
    std::vector<uint32_t> sources;
    std::vector<CAudioVoice*> voices;
    int max_voices = 0;
    uint32_t default_listener_mask = 1;
    uint32_t next_voice_id = kFirstVoiceId;
    // The share of the master gain the listener plays at: below 1 while the playing voices could
    // together reach full scale (audio_voice.h).
    float mix_gain = 1.0f;
    // The mix gain at the end of the last two steps: the library may still be mixing at either.
    float mix_gain_before[2] = {1.0f, 1.0f};
    bool audio_off = false;
    bool new_audio = false;
    uint32_t debug_flags = 0;
    SoundHardware* back_end = nullptr;
};
