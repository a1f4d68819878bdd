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
    bool audio_off = false;
    bool new_audio = false;
    uint32_t debug_flags = 0;
    SoundHardware* back_end = nullptr;
};
