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

#include "engine/sound/audio_main_types.h"
#include "engine/sound/sound_asset.h"

class SoundHardware;
struct CAudioVoice;

constexpr int kSoundIdBufferBase = 100000;
constexpr int kSoundIdQueueBase = 200000;
constexpr int kSoundIdQueueEnd = 299999;
constexpr int kSoundIdStreamBase = 300000;
// Ids at or above this name voices.
constexpr int kSoundIdVoiceBase = 400000;
constexpr int kDefaultSourceCount = 128;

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
// Frees the sounds, voices, emitters, groups and recorders that the tables hold and empties them,
// whether or not the new system was selected or a device opened (shut-down, the area's reset).
void Audio_FreeTables();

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
