#pragma once
// The legacy sound system: sounds from the SOND and AUDO chunks when the new audio system is not
// selected, each prepared into a hardware slot of the back end, and the workers of the sound_*
// built-ins.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/sound_legacy_types.h"

struct SoundHardwareSample;

struct CLegacySound {
    int32_t kind = -1;
    std::string extension;
    std::string file_name;
    // A file loaded at run time (sound_add), else empty.
    std::vector<uint8_t> loaded_file;
    bool has_loaded_file = false;
    bool preload = true;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t slot = -1;
    // An AUDO entry: a u32 size followed by that many bytes (checked against its container).
    const uint8_t* wave_data = nullptr;
    size_t wave_size = 0;
    int32_t audo_index = 0;
};

std::vector<SoundSlot>& LegacySound_Slots();
// Frees every slot's sample and empties the slot table.
void LegacySound_FreeSlots();

bool Sound_Init(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize);
bool Wave_Init(const uint8_t* chunk, size_t length, const uint8_t* base, size_t baseSize);
bool Sound_Prepare();
void sound_reset();
void sound_free_all();
int sound_count();
CLegacySound* Sound_Get(int index);
bool sound_exists_direct(int index);
std::string sound_get_name_direct(int index);
int sound_find_by_name(const char* name);
int sound_add_direct(const char* fileName, int kind, bool preload);
bool sound_replace_direct(int index, const char* fileName, int kind, bool preload);
bool sound_delete_direct(int index);
int legacy_sound_prepare(CLegacySound* sound);
int legacy_sound_get_slot(CLegacySound* sound);
void legacy_sound_discard(CLegacySound* sound);

void sound_slot_play(const char* fileName, int slot, bool loop);
void sound_slot_stop(const char* fileName, int slot);
bool sound_slot_is_playing(const char* fileName, int slot);
void sound_slot_fade(int slot, double volume, int milliseconds);
void sound_global_volume_direct(double volume);

// Built-in workers.
void sound_play_direct(int index, bool loop);
void sound_stop_direct(int index);
void sound_stop_all_direct();
bool sound_isplaying_direct(int index);
void sound_volume_direct(int index, double volume);
void sound_fade_direct(int index, double volume, int milliseconds);
// sound_pan, the effect rows and sound_3d_set_sound_position: behind the legacy guard, the sound's
// slot is prepared (a missing sound is reported), nothing else.
void sound_touch_direct(int index);
// sound_3d_set_sound_velocity, _distance and _cone: the sound's slot is prepared, nothing else.
void sound_3d_touch_direct(int index);
