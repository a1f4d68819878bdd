#pragma once
// Audio groups: sets of assets whose wave data lives in "audiogroup%d.dat", loaded on a thread.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CSoundAsset;

enum AudioGroupState : int32_t {
    kAudioGroupUnloaded = 0,
    kAudioGroupLoading = 1,
    kAudioGroupLoaded = 2,
    kAudioGroupUnloading = 3,
};

struct CAudioGroup {
    int32_t state = kAudioGroupUnloaded;
    int32_t index = 0;
    int32_t sound_count = 0;
    int32_t listed_count = 0;
    int32_t prepared_count = 0;
    int32_t progress = 0;
    uint8_t* file_data = nullptr;
    size_t file_size = 0;
    std::string name;
    bool has_name = false;
    // The loader thread: made on the first load, kept; its "TermMutex" guards the progress.
    std::thread loader;
    bool loader_made = false;
    bool loader_running = false;
    std::mutex term_mutex;
    std::vector<CSoundAsset*> sounds;
};

bool AudioGroup_Load(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize);
std::vector<CAudioGroup*>& AudioGroup_Table();
// Counts and lists every group's sounds (at preparation).
void AudioGroup_ListSounds();
bool AudioGroup_IsLoaded(int group);
void AudioGroup_Tick();
void AudioGroup_Destroy();
void Audio_LoadGroupSounds(int group);
bool Audio_GroupIsSilent(int group);

bool audio_group_load_direct(int group);
bool audio_group_unload_direct(int group);
bool audio_group_is_loaded_direct(int group);
int audio_group_load_progress_direct(int group);
std::string audio_group_name_direct(int group);
void audio_group_stop_all_direct(int group);
void audio_group_set_gain_direct(int group, float gain, int milliseconds);
