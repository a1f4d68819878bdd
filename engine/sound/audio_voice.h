#pragma once
// Voices: one playing instance of a sound on one OpenAL source, and the workers of the play, stop,
// pause, gain, pitch, track-position and channel-count built-ins.

#include <cstdint>

struct CAudioEmitter;
struct CSoundAsset;

struct CAudioVoice {
    bool loop = false;
    bool active = false;
    int32_t stop_countdown = 0;
    bool compressed_audio = false;
    bool hard_stop_requested = false;
    int32_t source_index = -1;
    uint32_t voice_id = 0;
    uint32_t sound_id = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    float fade_step = 0.0f;
    int32_t fade_frames = 0;
    uint32_t listener_mask = 1;
    CAudioEmitter* emitter = nullptr;
    // The share of its level a starting voice plays at until the library has mixed it (its source's
    // gain clamp): what the voices already playing leave while the mix comes down for it.
    float entry = 1.0f;
};

CAudioVoice* Audio_AllocVoice(int soundId, float priority);
bool Audio_StartVoice(CSoundAsset* sound, CAudioVoice* voice);
void Audio_StopVoice(CAudioVoice* voice, bool atOnce);
void Audio_FreeVoice(CAudioVoice* voice);
CAudioVoice* Audio_GetVoice(int voiceId);
// The first voice not in a stop countdown that plays the queue.
CAudioVoice* Audio_GetQueueVoice(int queueId);
bool Audio_IsVoicePlaying(CAudioVoice* voice);
bool Audio_IsVoicePaused(CAudioVoice* voice);
void Audio_ApplyVoiceGain(CAudioVoice* voice);
void Audio_ApplySoundGain(int soundId);
void Audio_SetVoiceGain(CAudioVoice* voice, float gain, int milliseconds);
// Holds the effects' mix below full scale (the listener at a share of the master gain): lowers it
// at once when the playing voices, with the one about to start, could reach full scale, and gives
// the starting voice its entry share; with release, raises the mix a step back towards the master
// gain.
void Audio_LimitMix(CAudioVoice* starting, bool release);
// Frame step: the voices the library has mixed since they started play at their whole gain.
void Audio_RestoreEntries();
// The listener back at the master gain, when no voice is left.
void Audio_ReleaseMix();
// The OpenAL source of a voice, 0 when it has none.
uint32_t Audio_VoiceSource(const CAudioVoice* voice);

int audio_play_sound_direct(int soundId, double priority, bool loop);
int audio_play_sound_at_direct(int soundId, float x, float y, float z, float falloffReference,
                               float falloffMaximum, float falloffFactor, bool loop, double priority);
int audio_play_sound_on_direct(int emitter, int soundId, bool loop, double priority);

void audio_stop_sound_direct(int id);
void audio_stop_all_direct(bool atOnce);
void audio_voice_pause(CAudioVoice* voice);
void audio_voice_resume(CAudioVoice* voice);
void audio_pause_all();
void audio_resume_all();
void audio_pause_sound_direct(int id);
void audio_resume_sound_direct(int id);
bool audio_is_playing_direct(int id);
bool audio_is_paused_direct(int id);
void audio_sound_gain_direct(int id, float gain, int milliseconds);
double audio_sound_get_gain_direct(int id);
void audio_sound_pitch_direct(int id, float pitch);
double audio_sound_get_pitch_direct(int id);
void audio_master_gain_direct(int listener, float gain);
double audio_listener_get_gain_direct(int listener);
void audio_sound_set_track_position_direct(int id, float seconds);
double audio_sound_get_track_position_direct(int id);
uint32_t audio_sound_get_listener_mask_direct(int voiceId);
void audio_sound_set_listener_mask_direct(int voiceId, uint32_t mask);
void audio_channel_num_direct(int count);
