/*
 * Keeps a table of emitters and one listener, and carries their settings to OpenAL. Emitters are
 * addressed by table index, which Audio_GetEmitter resolves to a record or null. Position and
 * velocity setters only store values: Audio_UpdateEmitters and Audio_UpdateListener push them
 * later, while pitch and falloff go to playing voices at once. A voice and its emitter point at
 * each other without ownership, so Audio_EmitterTakeVoice, Audio_EmitterDropVoice and the update
 * step change both sides of that link. The listener must be made by Audio_CreateListener before
 * its setters have any effect.
 */
#include "engine/sound/audio_emitter.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>

#include "engine/code/consoles.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_voice.h"
#include "engine/sound/sound_state.h"
#include "engine/support/ds_tables.h"

namespace {

// Number of entries added when the table is full; the spare ones stay null until
// audio_emitter_create_direct reaches them.
constexpr size_t kEmitterGrowth = 8;

// The record starts inactive and takes the default listener mask of that moment; the caller sets
// active.
CAudioEmitter* new_emitter() {
    auto emitter = new CAudioEmitter();
    emitter->listener_mask = Audio_State().default_listener_mask;
    return emitter;
}

// Gives null both for an index other than 0 and when no listener has been created, so callers need
// just one check.
CAudioListener* listener0(int listener) {
    return listener == 0 ? g_sound.emitters.listener.get() : nullptr;
}

}  // namespace

CAudioListener* Audio_Listener() {
    return g_sound.emitters.listener.get();
}
void Audio_CreateListener() {
    g_sound.emitters.listener = std::make_unique<CAudioListener>();
}
void Audio_DestroyListener() {
    g_sound.emitters.listener.reset();
}

// Does nothing without a listener or a current OpenAL context, since AL calls need a current
// context to act on.
void Audio_UpdateListener() {
    if (!g_sound.emitters.listener || !alcGetCurrentContext()) return;
    const CAudioListener& l = *g_sound.emitters.listener;
    // Discards an error left by earlier AL calls, so that it isn't reported as a failure to set
    // the position.
    alGetError();
    alListener3f(AL_POSITION, l.x, l.y, l.z);
    if (ALenum e = alGetError(); e != AL_NO_ERROR)
        DebugConsole.Output("Error setting listener position %d\n", e);
    alListener3f(AL_VELOCITY, l.vx, l.vy, l.vz);
    if (ALenum e = alGetError(); e != AL_NO_ERROR)
        DebugConsole.Output("Error setting listener velocity %d\n", e);
    // AL_ORIENTATION expects six floats in this order: the look-at vector, then the up vector.
    const ALfloat orientation[6] = {l.look_at_x, l.look_at_y, l.look_at_z, l.up_x, l.up_y, l.up_z};
    alListenerfv(AL_ORIENTATION, orientation);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
        DebugConsole.Output("Error setting listener orientation %d\n", e);
    }
}

std::vector<CAudioEmitter*>& Audio_Emitters() {
    return g_sound.emitters.emitters;
}

// A valid index can still give null, because growth leaves entries unfilled, and a record that was
// freed is returned with active false. Callers that care must check active themselves.
CAudioEmitter* Audio_GetEmitter(int index) {
    if (!Audio_NewSystemSelected() || index < 0 || size_t(index) >= g_sound.emitters.emitters.size())
        return nullptr;
    return g_sound.emitters.emitters[size_t(index)];
}

// Links both ways: the voice gets the emitter and a copy of its listener mask, and the emitter
// lists the voice.
void Audio_EmitterTakeVoice(CAudioEmitter* emitter, CAudioVoice* voice) {
    if (!emitter || !voice) return;
    voice->emitter = emitter;
    voice->listener_mask = emitter->listener_mask;
    // Looks through the whole list before claiming a slot, as an earlier free slot would otherwise
    // give the same voice two entries.
    for (CAudioVoice*& slot : emitter->voices) {
        if (slot == voice) return;
    }
    // Reuses an empty slot or one whose voice is no longer active, so the list grows only when
    // each entry is in use.
    for (CAudioVoice*& slot : emitter->voices) {
        if (!slot || !slot->active) {
            slot = voice;
            return;
        }
    }
    emitter->voices.push_back(voice);
}

// Nulls the slot instead of erasing it, so the other entries keep their places and the vector
// isn't reshuffled.
void Audio_EmitterDropVoice(CAudioVoice* voice) {
    if (!voice || !voice->emitter) return;
    for (CAudioVoice*& slot : voice->emitter->voices) {
        if (slot == voice) slot = nullptr;
    }
    voice->emitter = nullptr;
}

// Clears the back pointer of each listed voice before emptying the list, so that those voices
// don't go on naming an emitter that no longer lists them.
void Audio_ClearEmitterVoices() {
    for (CAudioEmitter* emitter : g_sound.emitters.emitters) {
        if (!emitter) continue;
        for (CAudioVoice* voice : emitter->voices) {
            if (voice) voice->emitter = nullptr;
        }
        emitter->voices.clear();
    }
}

// Decides for each listed voice whether it still plays, then either moves its source to the
// emitter or unlinks it. Inactive emitters are skipped.
void Audio_UpdateEmitters() {
    for (CAudioEmitter* emitter : g_sound.emitters.emitters) {
        if (!emitter || !emitter->active) continue;
        for (CAudioVoice*& slot : emitter->voices) {
            CAudioVoice* voice = slot;
            if (!voice) continue;
            ALuint source = Audio_VoiceSource(voice);
            bool playing = false;
            if (voice->active && Audio_GetSound(int(voice->sound_id))) {
                // A voice with compressed_audio counts as playing while it is active, whatever its
                // source state; other voices are judged by the source.
                if (voice->compressed_audio) {
                    playing = true;
                } else {
                    ALint state = AL_STOPPED;
                    alGetSourcei(source, AL_SOURCE_STATE, &state);
                    // Paused counts as playing, so a paused voice stays linked and still follows
                    // the emitter.
                    playing = state == AL_PLAYING || state == AL_PAUSED;
                }
            }
            if (playing) {
                alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
                alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
                if (alGetError() != AL_NO_ERROR) DebugConsole.Output("Error updating emitter\n");
            } else {
                // Resets the stop bookkeeping along with the link, leaving no pending countdown or
                // hard stop on a finished voice.
                voice->active = false;
                voice->stop_countdown = 0;
                voice->hard_stop_requested = false;
                voice->emitter = nullptr;
                slot = nullptr;
            }
        }
    }
}

// Hands out the lowest index that is null or inactive, and grows the table only when there is
// none. Returns -1 when the new audio system isn't selected.
int audio_emitter_create_direct() {
    if (!Audio_NewSystemSelected()) return -1;
    for (size_t i = 0; i < g_sound.emitters.emitters.size(); ++i) {
        if (!g_sound.emitters.emitters[i]) g_sound.emitters.emitters[i] = new_emitter();
        if (!g_sound.emitters.emitters[i]->active) {
            g_sound.emitters.emitters[i]->active = true;
            return int(i);
        }
    }
    // With an empty table, index is 0, the table grows to 8 entries, and 0 is returned; entries 1
    // to 7 stay null for later calls.
    size_t index = g_sound.emitters.emitters.size();
    g_sound.emitters.emitters.resize(index + kEmitterGrowth, nullptr);
    g_sound.emitters.emitters[index] = new_emitter();
    g_sound.emitters.emitters[index]->active = true;
    return int(index);
}

// Stops the emitter's voices and marks the record inactive. The record stays in the table, so
// other indices don't shift and this one can be handed out again.
void audio_emitter_free_direct(int index) {
    CAudioEmitter* emitter = Audio_GetEmitter(index);
    if (!emitter) return;
    for (CAudioVoice* voice : emitter->voices) {
        // A voice with a nonzero stop_countdown is already on its way to stopping and is left to
        // finish.
        if (voice && voice->active && voice->stop_countdown == 0 && Audio_VoiceSource(voice) != 0) {
            audio_stop_sound_direct(int(voice->voice_id));
        }
    }
    emitter->active = false;
}

bool audio_emitter_exists_direct(int index) {
    CAudioEmitter* emitter = Audio_GetEmitter(index);
    return emitter && emitter->active;
}

void audio_emitter_position_direct(int index, float x, float y, float z) {
    if (CAudioEmitter* e = Audio_GetEmitter(index)) {
        e->x = x;
        e->y = y;
        e->z = z;
    }
}

void audio_emitter_velocity_direct(int index, float vx, float vy, float vz) {
    if (CAudioEmitter* e = Audio_GetEmitter(index)) {
        e->vx = vx;
        e->vy = vy;
        e->vz = vz;
    }
}

// An unknown index gives the zero vector, which can't be told from an emitter at the origin;
// audio_emitter_exists_direct tells them apart.
AudioVector audio_emitter_get_position_direct(int index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e ? AudioVector{e->x, e->y, e->z} : AudioVector{0, 0, 0};
}

AudioVector audio_emitter_get_velocity_direct(int index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e ? AudioVector{e->vx, e->vy, e->vz} : AudioVector{0, 0, 0};
}

// A negative gain is ignored and the old value stays. The new value is only stored here, not sent
// to any source.
void audio_emitter_gain_direct(int index, float gain) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    if (e && gain >= 0) e->gain = gain;
}

double audio_emitter_get_gain_direct(int index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e ? e->gain : 0;
}

// Stores the pitch and applies it at once to voices that are active and not already stopping.
void audio_emitter_pitch_direct(int index, float pitch) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    if (!e || pitch < 0) return;
    e->pitch = pitch;
    for (CAudioVoice* voice : e->voices) {
        if (!voice || !voice->active || voice->stop_countdown != 0) continue;
        ALuint source = Audio_VoiceSource(voice);
        CSoundAsset* sound = Audio_GetSound(int(voice->sound_id));
        // The source gets the product of both pitches: emitter pitch 1.5 with sound pitch 0.5
        // gives 0.75.
        if (source != 0 && sound) alSourcef(source, AL_PITCH, e->pitch * sound->pitch);
    }
}

// An unknown index gives 1, the neutral factor, where the gain getter gives 0.
double audio_emitter_get_pitch_direct(int index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e ? e->pitch : 1;
}

// Stores the three values and pushes them to the voices now playing, because Audio_UpdateEmitters
// sends only position and velocity.
void audio_emitter_falloff_direct(int index, float reference, float maximum, float factor) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    if (!e) return;
    e->falloff_reference = reference;
    e->falloff_maximum = maximum;
    e->falloff_factor = factor;
    for (CAudioVoice* voice : e->voices) {
        if (!Audio_IsVoicePlaying(voice)) continue;
        ALuint source = Audio_VoiceSource(voice);
        alSourcef(source, AL_MAX_DISTANCE, maximum);
        alSourcef(source, AL_REFERENCE_DISTANCE, reference);
        alSourcef(source, AL_ROLLOFF_FACTOR, factor);
        if (alGetError() != AL_NO_ERROR) DebugConsole.Output("Error updating emitter\n");
    }
}

uint32_t audio_emitter_get_listener_mask_direct(int index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e ? e->listener_mask : 1;
}

// Changes the record only; a voice receives the mask when Audio_EmitterTakeVoice copies it.
void audio_emitter_set_listener_mask_direct(int index, uint32_t mask) {
    if (CAudioEmitter* e = Audio_GetEmitter(index)) e->listener_mask = mask;
}

// Like the other listener setters, this stores values that reach OpenAL at the next
// Audio_UpdateListener.
void audio_listener_set_position_direct(int listener, float x, float y, float z) {
    if (CAudioListener* l = listener0(listener)) {
        l->x = x;
        l->y = y;
        l->z = z;
    }
}

void audio_listener_set_velocity_direct(int listener, float vx, float vy, float vz) {
    if (CAudioListener* l = listener0(listener)) {
        l->vx = vx;
        l->vy = vy;
        l->vz = vz;
    }
}

void audio_listener_set_orientation_direct(int listener, float lookX, float lookY, float lookZ, float upX,
                                           float upY, float upZ) {
    if (CAudioListener* l = listener0(listener)) {
        l->look_at_x = lookX;
        l->look_at_y = lookY;
        l->look_at_z = lookZ;
        l->up_x = upX;
        l->up_y = upY;
        l->up_z = upZ;
    }
}

int audio_listener_get_data_direct(int listener) {
    CAudioListener* l = listener0(listener);
    if (!l) return -1;
    // Values come from the stored record, so they include changes not yet pushed to OpenAL.
    const DsPair pairs[12] = {{"x", l->x, nullptr},
                              {"y", l->y, nullptr},
                              {"z", l->z, nullptr},
                              {"vx", l->vx, nullptr},
                              {"vy", l->vy, nullptr},
                              {"vz", l->vz, nullptr},
                              {"lookat_x", l->look_at_x, nullptr},
                              {"lookat_y", l->look_at_y, nullptr},
                              {"lookat_z", l->look_at_z, nullptr},
                              {"up_x", l->up_x, nullptr},
                              {"up_y", l->up_y, nullptr},
                              {"up_z", l->up_z, nullptr}};
    return ds_map_from_pairs(pairs, 12);
}

int audio_get_listener_info_direct(int listener) {
    if (listener != 0) return -1;
    const DsPair pairs[3] = {{"name", 0, "default"},
                             {"mask", double(1u << listener), nullptr},
                             {"index", double(listener), nullptr}};
    return ds_map_from_pairs(pairs, 3);
}

int audio_get_listener_count() {
    return 1;
}
uint32_t audio_get_listener_mask() {
    return Audio_State().default_listener_mask;
}
// Emitter records copy this value when they are made, so a change leaves existing records as they
// are.
void audio_set_listener_mask(uint32_t mask) {
    Audio_State().default_listener_mask = mask;
}

int Audio_FalloffToDistanceModel(int model) {
    // Indexed by the falloff model, so the order matters: model 3 gives AL_LINEAR_DISTANCE, and
    // each clamped variant follows its plain one.
    static const int kModels[7] = {AL_NONE,
                                   AL_INVERSE_DISTANCE,
                                   AL_INVERSE_DISTANCE_CLAMPED,
                                   AL_LINEAR_DISTANCE,
                                   AL_LINEAR_DISTANCE_CLAMPED,
                                   AL_EXPONENT_DISTANCE,
                                   AL_EXPONENT_DISTANCE_CLAMPED};
    return model >= 0 && model <= 6 ? kModels[model] : AL_NONE;
}

void audio_falloff_set_model_direct(int model) {
    if (Audio_IsOff()) return;
    // Rejected here because Audio_FalloffToDistanceModel would turn an unknown model into AL_NONE
    // and switch attenuation off.
    if (model < 0 || model > 6) {
        DebugConsole.Output("Attempting to set audio falloff to unknown model\n");
        return;
    }
    alDistanceModel(Audio_FalloffToDistanceModel(model));
}
