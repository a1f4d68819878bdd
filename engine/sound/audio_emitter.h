#pragma once
// Emitters, the single listener and the falloff model.

#include <cstdint>
#include <vector>

struct CAudioVoice;

struct CAudioEmitter {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    bool active = false;
    float falloff_reference = 100.0f;
    float falloff_maximum = 100000.0f;
    float falloff_factor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    uint32_t listener_mask = 1;
    // Never owns the voices; an entry may be null.
    std::vector<CAudioVoice*> voices;
};

struct CAudioListener {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    float look_at_x = 0, look_at_y = 0, look_at_z = 1;
    float up_x = 0, up_y = 1, up_z = 0;
    float gain = 1.0f;
};

struct AudioVector {
    float x, y, z;
};

// The listener record; null before start-up.
CAudioListener* Audio_Listener();
void Audio_CreateListener();
void Audio_DestroyListener();
// Pushes the listener's position, velocity and orientation to OpenAL.
void Audio_UpdateListener();

std::vector<CAudioEmitter*>& Audio_Emitters();
CAudioEmitter* Audio_GetEmitter(int index);
void Audio_EmitterTakeVoice(CAudioEmitter* emitter, CAudioVoice* voice);
void Audio_EmitterDropVoice(CAudioVoice* voice);
// Empties every emitter's voice list (the records stay).
void Audio_ClearEmitterVoices();
// Frame step: emitter positions reach their voices; finished voices leave the lists.
void Audio_UpdateEmitters();

int audio_emitter_create_direct();
void audio_emitter_free_direct(int index);
bool audio_emitter_exists_direct(int index);
void audio_emitter_position_direct(int index, float x, float y, float z);
void audio_emitter_velocity_direct(int index, float vx, float vy, float vz);
AudioVector audio_emitter_get_position_direct(int index);
AudioVector audio_emitter_get_velocity_direct(int index);
void audio_emitter_gain_direct(int index, float gain);
double audio_emitter_get_gain_direct(int index);
void audio_emitter_pitch_direct(int index, float pitch);
double audio_emitter_get_pitch_direct(int index);
void audio_emitter_falloff_direct(int index, float reference, float maximum, float factor);
uint32_t audio_emitter_get_listener_mask_direct(int index);
void audio_emitter_set_listener_mask_direct(int index, uint32_t mask);

void audio_listener_set_position_direct(int listener, float x, float y, float z);
void audio_listener_set_velocity_direct(int listener, float vx, float vy, float vz);
void audio_listener_set_orientation_direct(int listener, float lookX, float lookY, float lookZ, float upX,
                                           float upY, float upZ);
// New ds_maps describing listener 0; -1 for any other listener.
int audio_listener_get_data_direct(int listener);
int audio_get_listener_info_direct(int listener);
int audio_get_listener_count();
uint32_t audio_get_listener_mask();
void audio_set_listener_mask(uint32_t mask);
// The OpenAL distance model of a falloff model 0..6; 0 (AL_NONE) also for an unknown one.
int Audio_FalloffToDistanceModel(int model);
void audio_falloff_set_model_direct(int model);
