#pragma once
// The new audio system: sound ids, the sound tables, the OpenAL source pool, start-up, preparation,
// shut-down and the sound queries. Chunk readers take the chunk's payload and its length, and the
// container that holds it (offsets inside entries count from the container's start); every offset
// and count is checked, and a chunk that does not fit is refused whole.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/sound_asset.h"

class SoundHardware;
struct CAudioVoice;

constexpr int kSoundIdBufferBase = 100000;
constexpr int kSoundIdQueueBase = 200000;
constexpr int kSoundIdQueueEnd = 299999;
constexpr int kSoundIdStreamBase = 300000;
// Ids at or above this name voices.
constexpr int kSoundIdVoiceBase = 400000;
constexpr uint32_t kFirstVoiceId = 400001;
constexpr int kDefaultSourceCount = 128;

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

AudioState& Audio_State();

// "-noaudio" switches everything off (the new system then counts as not selected).
void Audio_SetNoAudio(bool off);
// Set from the game options before any chunk is read.
void Audio_SetNewAudioSelected(bool selected);
bool Audio_IsOff();
bool Audio_NewSystemSelected();

bool Audio_Load(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize);
bool Audio_WAVs(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize, int group);

void Audio_Init(SoundHardware* backEnd);
void Audio_CreateSources(int count);
void audio_prepare_all();
void Audio_PrepareSound(CSoundAsset* sound, int group);
CSoundAsset* Audio_GetSound(int id);
// Logs a pending OpenAL error; true when there was one.
bool Audio_CheckError(const char* text = nullptr);
void Audio_Shutdown();

// Detaches and deletes the source pool and empties the voice table (shared by shut-down and the
// change of source count).
void Audio_ReleaseSources();

int audio_system_direct();
int audio_get_type_direct(int id);
std::string audio_get_name_direct(int id);
int audio_asset_count();
const char* audio_asset_name(int index);
int audio_asset_find_by_name(const char* name);
bool audio_exists_direct(int id);
double audio_sound_length_direct(int id);
