/*
 * Plays sounds on voices, each tied by source_index to one OpenAL source. A play call checks the
 * sound's audio group, obtains a voice, resets it, writes the source's properties and then starts
 * it; the order matters because the mix limiter reads the voice and its source just before the
 * start. Uncompressed sounds and queues are driven here directly, while compressed ones are handed
 * to the Ogg player. In the calls that take an id, one at or above kSoundIdVoiceBase names a
 * single voice and a lower one names a sound, so it reaches the voices playing that sound. The
 * limiter keeps the summed peaks under a ceiling through the listener's gain.
 */
#include "engine/sound/audio_voice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/code/consoles.h"
#include "engine/code/play_trace.h"
#include "engine/io/load_save.h"
#include "engine/sound/audio_emitter.h"
#include "engine/sound/audio_group.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_ogg.h"
#include "engine/sound/audio_tick.h"

namespace {

AudioState& AudioVoiceS() {
    return Audio_State();
}
bool audio_voice_active_new() {
    return Audio_NewSystemSelected();
}

bool is_queue_id(uint32_t id) {
    return id >= uint32_t(kSoundIdQueueBase) && id <= uint32_t(kSoundIdQueueEnd);
}

// The preset value stands if the query fails, so such a source reads as one that has not played
// yet, which Audio_AllocVoice treats as free.
ALint source_state(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

ALint queued_buffers(ALuint source) {
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    return queued;
}

// A sound the voice plays, or null when it no longer exists.
CSoundAsset* voice_sound(const CAudioVoice* voice) {
    return Audio_GetSound(int(voice->sound_id));
}

// Every start takes a new voice id, so an id kept from an earlier sound no longer finds the voice
// after reuse. Gain, fade and entry share are reset so that the new sound does not inherit them.
void common_set_up(CAudioVoice* voice, int soundId, bool loop, float priority) {
    voice->voice_id = AudioVoiceS().next_voice_id++;
    voice->sound_id = uint32_t(soundId);
    voice->loop = loop;
    voice->priority = priority;
    voice->gain = 1.0f;
    voice->fade_frames = 0;
    voice->fade_step = 0.0f;
    voice->entry = 1.0f;
}

// alGetError also clears the error it returns. Calling this before a start keeps an older error
// from being blamed on that start.
bool log_pending_error(const char* format, int value) {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    DebugConsole.Output(format, value);
    return true;
}

bool group_check(CSoundAsset* sound) {
    if (AudioGroup_IsLoaded(sound->audio_group)) return true;
    // The table is searched only to name the sound in the message; a sound that is not in the
    // asset table is reported as undefined.
    int index = -1;
    for (size_t i = 0; i < AudioVoiceS().assets.size(); ++i) {
        if (AudioVoiceS().assets[i] == sound) index = int(i);
    }
    const char* name = index >= 0 ? audio_asset_name(index) : nullptr;
    DebugConsole.Output("%s: Audio Group %d is not loaded\n", name ? name : "<undefined>",
                        sound->audio_group);
    return false;
}

// The factors multiply: a voice at 0.5, its sound at 0.8 and its emitter at 0.5 give 0.2. The mix
// gain is left out because it is applied at the listener.
float effective_gain(const CAudioVoice* voice) {
    CSoundAsset* sound = Audio_IsOff() ? nullptr : voice_sound(voice);
    float gain = voice->gain * (sound ? sound->gain : 1.0f);
    if (voice->emitter) gain *= voice->emitter->gain;
    return gain;
}

// The effects' mix stays below full scale: the voices that play, each at its sound's peak, its gain
// and its share of a channel, summed at the master gain, reach kMixCeiling at most. The listener plays that
// much below the master gain, lowered before the voice or the gain that needs it reaches its source and
// raised again by kMixRelease a step. One effect at its full gain plays as the master gain has it.
constexpr float kMixCeiling = 0.9f;
// The release pass runs once per voice step, so a mix gain of 0.5 needs 15 steps to get back to 1
// (1.05 to the 14th is about 1.98, to the 15th about 2.08).
constexpr float kMixRelease = 1.05f;
// The library's stereo output puts a voice at the listener into each channel at 0.6 of its level.
// A voice elsewhere may reach one channel whole, and its distance may raise its gain up to the
// library's clamp of a source's gain at 1.
constexpr float kCentredShare = 0.6f;

float master_gain() {
    const CAudioListener* listener = Audio_Listener();
    return listener ? listener->gain : 1.0f;
}

// The limiter's factor is multiplied in here and never stored in the listener's record, so the
// master gain that was set can still be read back unchanged.
void apply_listener_gain() {
    alListenerf(AL_GAIN, master_gain() * AudioVoiceS().mix_gain);
}

bool at_listener(ALuint source) {
    ALint relative = AL_FALSE;
    // The coordinates start away from zero so that a failed query counts as a positioned voice,
    // which is rated at the full level of 1.
    ALfloat x = 1, y = 1, z = 1;
    alGetSourcei(source, AL_SOURCE_RELATIVE, &relative);
    alGetSource3f(source, AL_POSITION, &x, &y, &z);
    return relative == AL_TRUE && x == 0 && y == 0 && z == 0;
}

// The gain at which the voice reaches a channel at most, before the listener's.
float voice_level(const CAudioVoice* voice) {
    // For a positioned voice the gain is ignored and the upper bound is used. A centred voice at
    // gain 0.5 counts as 0.3.
    if (!at_listener(Audio_VoiceSource(voice))) return 1.0f;
    return std::min(effective_gain(voice), 1.0f) * kCentredShare;
}

// The most the voice can still put into a channel of the mix: its sound's peak from the block it
// plays now to the end (the whole sound's when it loops or starts), at its level.
float voice_peak(const CAudioVoice* voice, bool starting) {
    const CSoundAsset* sound = voice_sound(voice);
    float peak = 1.0f;
    if (sound && !sound->peaks.empty()) {
        ALint offset = 0;
        // A starting voice's source may still report an offset from before, and a looping voice
        // will come round to its loudest part again, so both are rated from block 0.
        if (!starting && !voice->loop) alGetSourcei(Audio_VoiceSource(voice), AL_SAMPLE_OFFSET, &offset);
        const size_t block = size_t(std::max(offset, 0)) / kPeakBlockFrames;
        // An offset beyond the last block means nothing is left to be heard, hence 0. A sound
        // without peak data keeps the full 1.0.
        peak = block < sound->peaks.size() ? sound->peaks[block] : 0.0f;
    }
    return peak * voice_level(voice);
}

// Whether the library has mixed the voice since it started.
bool voice_mixed(const CAudioVoice* voice) {
    const ALuint source = Audio_VoiceSource(voice);
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // A playing source whose offset is still 0 has not been mixed yet. A paused or stopped one
    // counts as mixed, so it does not hold its entry share for good.
    return offset > 0 || source_state(source) != AL_PLAYING;
}

}  // namespace

// Returns 0 when the voice is null or its index has no source; callers test for 0 before they
// touch OpenAL.
uint32_t Audio_VoiceSource(const CAudioVoice* voice) {
    if (!voice || voice->source_index < 0 || size_t(voice->source_index) >= AudioVoiceS().sources.size())
        return 0;
    return AudioVoiceS().sources[size_t(voice->source_index)];
}

CAudioVoice* Audio_GetVoice(int voiceId) {
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        // A voice in a soft stop is no longer found, so its id goes dead as soon as the stop is
        // asked for, although the source runs on muted for a moment.
        if (voice->active && voice->stop_countdown == 0 && voice->voice_id == uint32_t(voiceId)) return voice;
    }
    return nullptr;
}

CAudioVoice* Audio_GetQueueVoice(int queueId) {
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        // The active flag is not tested here: a queue keeps its voice through sound_id even while
        // nothing plays, until the voice is given to another sound.
        if (voice->stop_countdown == 0 && voice->sound_id == uint32_t(queueId)) return voice;
    }
    return nullptr;
}

// Looks for a voice in order of cost: the queue's own voice, then one that is free or finished,
// then a new one while max_voices allows, and last the least important voice in use. Returns null
// when no voice has a lower priority than the request.
CAudioVoice* Audio_AllocVoice(int soundId, float priority) {
    CSoundAsset* newSound = Audio_GetSound(soundId);
    bool newCompressed = newSound && newSound->IsCompressedAudio();
    if (is_queue_id(uint32_t(soundId))) {
        if (CAudioVoice* voice = Audio_GetQueueVoice(soundId)) return voice;
    }
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        ALuint source = Audio_VoiceSource(voice);
        // Buffers waiting on a play queue's source belong to that queue, so its voice is not given
        // away here even when it is idle.
        if (is_queue_id(voice->sound_id) && queued_buffers(source) > 0) continue;
        if (!voice->active) return voice;
        if (!voice->compressed_audio) {
            ALint state = source_state(source);
            if (state == AL_STOPPED || state == AL_INITIAL) {
                Audio_FreeVoice(voice);
                return voice;
            }
        } else if (voice->hard_stop_requested && newCompressed && voice->stop_countdown == 0) {
            // A compressed voice already told to stop can go straight to another compressed sound,
            // since both are run by the Ogg player. An uncompressed sound has to wait until the
            // voice is inactive.
            Audio_EmitterDropVoice(voice);
            return voice;
        }
    }
    if (int(AudioVoiceS().voices.size()) < AudioVoiceS().max_voices) {
        auto voice = new CAudioVoice();
        // The new voice's place in the list is also its source's index, so the two tables must
        // stay in step.
        voice->source_index = int32_t(AudioVoiceS().voices.size());
        voice->listener_mask = AudioVoiceS().default_listener_mask;
        AudioVoiceS().voices.push_back(voice);
        return voice;
    }
    CAudioVoice* chosen = nullptr;
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        // Equal priority does not displace a voice. With voices at 5, 8 and 10, a request at 10
        // takes the one at 5, and a request at 5 gets none. Voices in a soft stop go first because
        // their priority was dropped far down.
        if (voice->priority >= priority) continue;
        // Stopping a compressed voice only sends a request to the Ogg player and does not free the
        // voice here, so an uncompressed sound cannot take over its source.
        if (voice->compressed_audio && !newCompressed) continue;
        if (!chosen || voice->priority < chosen->priority) chosen = voice;
    }
    if (chosen) Audio_StopVoice(chosen, true);
    return chosen;
}

bool Audio_StartVoice(CSoundAsset* sound, CAudioVoice* voice) {
    // Makes room in the mix before the source starts. It reads the voice's sound, gain and emitter
    // and the source's position, so the callers must have set these by now.
    Audio_LimitMix(voice, false);
    ALuint source = Audio_VoiceSource(voice);
    bool started = false;
    if (sound->is_queue) {
        alSourcePlay(source);
        started = true;
    } else if (sound->IsCompressedAudio()) {
        // The path of a streamed sound is looked up at its first start and then kept; it stays
        // empty, and is tried again next time, if the file is not found.
        if (sound->streamed && sound->stream_path.empty()) {
            std::string mapped = BundlePath_Map(sound->file_name.c_str());
            if (!mapped.empty() && BundleFile_Exists(sound->file_name.c_str())) sound->stream_path = mapped;
        }
        started = Audio_OggPlayer().PlaySound(voice->source_index, sound, voice->loop, sound->start_offset,
                                              voice->listener_mask) != -1;
    } else if (sound->al_buffer > 0 && sound->al_buffer != uint32_t(-1)) {
        // The sound's buffer is attached whole and can be shared by several voices. The values 0
        // and -1 both mean there is none, and then nothing starts.
        alSourcei(source, AL_BUFFER, ALint(sound->al_buffer));
        if (alGetError() != AL_NO_ERROR) DebugConsole.Output("Error setting sample buffer\n");
        alSourcei(source, AL_LOOPING, voice->loop ? AL_TRUE : AL_FALSE);
        if (sound->start_offset > 0) {
            alSourcef(source, AL_SEC_OFFSET, sound->start_offset);
            Audio_CheckError("set track position offset failed");
        }
        alSourcePlay(source);
        started = true;
    }
    // The later stop, pause and position calls choose between OpenAL and the Ogg player by
    // compressed_audio, so it is set only when the sound has really started.
    if (started) {
        play_trace_sound_started(voice->sound_id, false);
        voice->hard_stop_requested = false;
        voice->compressed_audio = sound->IsCompressedAudio();
        voice->active = true;
    }
    return started;
}

// Returns the voice to the free ones but leaves sound_id in place, which is how a play queue finds
// its voice again.
void Audio_FreeVoice(CAudioVoice* voice) {
    if (!voice) return;
    voice->active = false;
    voice->stop_countdown = 0;
    voice->hard_stop_requested = false;
    Audio_EmitterDropVoice(voice);
    ALuint source = Audio_VoiceSource(voice);
    if (source == 0) return;
    bool queue = is_queue_id(voice->sound_id);
    // Draining must come before the buffer is detached: detaching empties the source's queue, and
    // the finished buffers could then no longer be unqueued and reported.
    Audio_DrainQueue(voice, queue ? int(voice->sound_id) : -1, true);
    alSourcei(source, AL_BUFFER, 0);
}

// A hard stop ends an uncompressed voice here and now, while a compressed one stays active after
// the request to the Ogg player. A soft stop only mutes the voice and starts the countdown that
// Audio_Tick completes with a hard stop two steps later, so the cut falls on silence.
void Audio_StopVoice(CAudioVoice* voice, bool atOnce) {
    if (!voice) return;
    // A queue's voice is let through even when inactive, so that buffers still on its source are
    // given back.
    if (!voice->active && !is_queue_id(voice->sound_id)) return;
    ALuint source = Audio_VoiceSource(voice);
    if (atOnce) {
        voice->hard_stop_requested = true;
        if (voice->compressed_audio) {
            Audio_OggPlayer().Stop(voice->source_index);
        } else {
            alSourceStop(source);
            ALenum error = alGetError();
            if (error != AL_NO_ERROR) {
                DebugConsole.Output("Error stopping sound %d error code %d\n", int(voice->sound_id), error);
            }
            // The source has to be stopped first: OpenAL then counts its queued buffers as
            // processed, so the drain gets them all, and it refuses to detach a buffer from a
            // source that plays.
            Audio_FreeVoice(voice);
        }
    } else if (voice->stop_countdown == 0) {
        voice->stop_countdown = 1;
        voice->gain = 0.0f;
        voice->priority = -1000000000.0f;
        if (source != 0) alSourcef(source, AL_GAIN, 0.0f);
    }
}

bool Audio_IsVoicePlaying(CAudioVoice* voice) {
    if (!voice || !voice->active) return false;
    if (!voice_sound(voice)) return false;
    // The source is not asked for a compressed voice; it counts as playing for as long as it is
    // active. A paused voice also counts as playing.
    if (voice->compressed_audio) return true;
    ALint state = source_state(Audio_VoiceSource(voice));
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool Audio_IsVoicePaused(CAudioVoice* voice) {
    if (!voice || !voice->active) return false;
    return source_state(Audio_VoiceSource(voice)) == AL_PAUSED;
}

void Audio_ApplyVoiceGain(CAudioVoice* voice) {
    ALuint source = Audio_VoiceSource(voice);
    if (source != 0) alSourcef(source, AL_GAIN, effective_gain(voice));
}

void Audio_ApplySoundGain(int soundId) {
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        if (voice->active && voice->stop_countdown == 0 && voice->sound_id == uint32_t(soundId) &&
            Audio_VoiceSource(voice) != 0) {
            Audio_ApplyVoiceGain(voice);
        }
    }
}

void Audio_SetVoiceGain(CAudioVoice* voice, float gain, int milliseconds) {
    if (!voice) return;
    if (milliseconds <= 0) {
        if (gain == voice->gain && voice->fade_frames == 0) return;
        voice->gain = gain;
        voice->fade_frames = 0;
        // The new gain is stored before the limiter runs, since the limiter reads it from the
        // voice, and reaches the source only afterwards. A louder voice thus finds the mix already
        // lowered.
        Audio_LimitMix(nullptr, false);
        Audio_ApplyVoiceGain(voice);
    } else {
        int frames = Audio_MillisecondsToFrames(milliseconds);
        voice->fade_frames = frames;
        // From 1.0 to 0.25 in 30 frames the step is -0.025. The voice step in Audio_Tick applies
        // it, so nothing changes at the source yet.
        voice->fade_step = (gain - voice->gain) / float(frames);
    }
}

int audio_play_sound_direct(int soundId, double priority, bool loop) {
    if (!audio_voice_active_new()) return -1;
    CSoundAsset* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!group_check(sound)) return -1;
    CAudioVoice* voice = Audio_AllocVoice(soundId, float(priority));
    if (!voice) return -1;
    ALuint source = Audio_VoiceSource(voice);
    // A queue that already plays is left alone: its voice is the one returned by Audio_AllocVoice,
    // and resetting it would change its id under way.
    if (sound->is_queue && source_state(source) == AL_PLAYING) return -1;
    log_pending_error("Error before playing sample %d\n", soundId);
    common_set_up(voice, soundId, loop, float(priority));
    voice->listener_mask = AudioVoiceS().default_listener_mask;
    alSourcef(source, AL_MAX_DISTANCE, 100000.0f);
    alSourcef(source, AL_GAIN, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    // Position zero relative to the listener keeps the sound centred wherever the listener moves,
    // and lets the limiter rate it at its centred share.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    Audio_StartVoice(sound, voice);
    log_pending_error("Error playing simple sound %d\n", soundId);
    return int(voice->voice_id);
}

int audio_play_sound_at_direct(int soundId, float x, float y, float z, float falloffReference,
                               float falloffMaximum, float falloffFactor, bool loop, double priority) {
    if (!audio_voice_active_new()) return -1;
    CSoundAsset* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!group_check(sound)) return 0;
    CAudioVoice* voice = Audio_AllocVoice(soundId, float(priority));
    if (!voice) return -1;
    ALuint source = Audio_VoiceSource(voice);
    common_set_up(voice, soundId, loop, float(priority));
    voice->listener_mask = AudioVoiceS().default_listener_mask;
    if (alGetError() != AL_NO_ERROR) DebugConsole.Output("Error prior to playing sample\n");
    // The position is in world space, so the library lowers the gain by distance, using the
    // reference distance, maximum and rolloff set below.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_GAIN, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    if (alGetError() != AL_NO_ERROR) DebugConsole.Output("Error setting sample buffer\n");
    alSourcef(source, AL_MAX_DISTANCE, falloffMaximum);
    if (alGetError() != AL_NO_ERROR) DebugConsole.Output("Error playing sample\n");
    alSourcef(source, AL_REFERENCE_DISTANCE, falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, falloffFactor);
    alSource3f(source, AL_POSITION, x, y, z);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    if (alGetError() != AL_NO_ERROR) DebugConsole.Output("Error updating sample position\n");
    Audio_StartVoice(sound, voice);
    return int(voice->voice_id);
}

int audio_play_sound_on_direct(int emitterIndex, int soundId, bool loop, double priority) {
    if (!audio_voice_active_new()) return -1;
    log_pending_error("Error prior to playing sample 2 %d\n", soundId);
    if (emitterIndex < 0 || size_t(emitterIndex) >= Audio_Emitters().size()) return -1;
    CAudioEmitter* emitter = Audio_Emitters()[size_t(emitterIndex)];
    if (!emitter || !emitter->active) {
        DebugConsole.Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n",
                            emitterIndex);
        return -1;
    }
    CSoundAsset* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!group_check(sound)) return 0;
    CAudioVoice* voice = Audio_AllocVoice(soundId, float(priority));
    if (!voice) return -1;
    ALuint source = Audio_VoiceSource(voice);
    common_set_up(voice, soundId, loop, float(priority));
    // The emitter must be linked before the start, because the limiter and later gain updates take
    // the emitter's gain through the voice.
    Audio_EmitterTakeVoice(emitter, voice);
    log_pending_error("Error prior to playing sample %d\n", soundId);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_MAX_DISTANCE, emitter->falloff_maximum);
    alSourcef(source, AL_REFERENCE_DISTANCE, emitter->falloff_reference);
    alSourcef(source, AL_ROLLOFF_FACTOR, emitter->falloff_factor);
    alSourcef(source, AL_GAIN, sound->gain * emitter->gain);
    alSourcef(source, AL_PITCH, emitter->pitch * sound->pitch);
    alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
    alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
    Audio_StartVoice(sound, voice);
    log_pending_error("Error playing sample %d\n", soundId);
    return int(voice->voice_id);
}

void audio_stop_sound_direct(int id) {
    if (!audio_voice_active_new()) return;
    if (id >= kSoundIdVoiceBase) {
        Audio_StopVoice(Audio_GetVoice(id), false);
        return;
    }
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        // A voice already under a hard stop is skipped, so no countdown is started on top of it.
        if (voice->sound_id == uint32_t(id) && !voice->hard_stop_requested) Audio_StopVoice(voice, false);
    }
}

void audio_stop_all_direct(bool atOnce) {
    if (!audio_voice_active_new()) return;
    for (CAudioVoice* voice : AudioVoiceS().voices) Audio_StopVoice(voice, atOnce);
}

void audio_voice_pause(CAudioVoice* voice) {
    if (!voice || !voice->active || !voice_sound(voice)) return;
    if (voice->compressed_audio) {
        Audio_OggPlayer().Pause(voice->source_index);
        return;
    }
    ALuint source = Audio_VoiceSource(voice);
    // Only a playing source is paused. Pausing changes nothing for a voice that has finished or is
    // paused already.
    if (source_state(source) != AL_PLAYING) return;
    alSourcePause(source);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        DebugConsole.Output("Error pausing sound %d error code %d\n", int(voice->sound_id), error);
}

void audio_voice_resume(CAudioVoice* voice) {
    if (!voice || !voice->active || !voice_sound(voice)) return;
    if (voice->compressed_audio) {
        Audio_OggPlayer().Resume(voice->source_index);
        return;
    }
    ALuint source = Audio_VoiceSource(voice);
    // alSourcePlay restarts a source that is playing or stopped from its beginning; only a paused
    // one carries on where it was.
    if (source_state(source) != AL_PAUSED) return;
    alSourcePlay(source);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        DebugConsole.Output("Error resuming sound %d error code %d\n", int(voice->sound_id), error);
    }
}

void audio_pause_all() {
    if (!audio_voice_active_new()) return;
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        if (voice->active) audio_voice_pause(voice);
    }
}

// This also resumes voices that were paused one by one, since no record is kept of who paused
// them.
void audio_resume_all() {
    if (!audio_voice_active_new()) return;
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        if (voice->active) audio_voice_resume(voice);
    }
}

void audio_pause_sound_direct(int id) {
    if (!audio_voice_active_new()) return;
    if (id >= kSoundIdVoiceBase) {
        audio_voice_pause(Audio_GetVoice(id));
        return;
    }
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        if (voice->sound_id == uint32_t(id)) audio_voice_pause(voice);
    }
}

void audio_resume_sound_direct(int id) {
    if (!audio_voice_active_new()) return;
    if (id >= kSoundIdVoiceBase) {
        audio_voice_resume(Audio_GetVoice(id));
        return;
    }
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        if (voice->sound_id == uint32_t(id)) audio_voice_resume(voice);
    }
}

bool audio_is_playing_direct(int id) {
    if (!audio_voice_active_new()) return false;
    if (id >= kSoundIdVoiceBase) return Audio_IsVoicePlaying(Audio_GetVoice(id));
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        // One playing voice is enough for a sound's id to count as playing.
        if (voice->sound_id == uint32_t(id) && Audio_IsVoicePlaying(voice)) return true;
    }
    return false;
}

bool audio_is_paused_direct(int id) {
    if (!audio_voice_active_new()) return false;
    if (id >= kSoundIdVoiceBase) return Audio_IsVoicePaused(Audio_GetVoice(id));
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        if (voice->sound_id == uint32_t(id) && Audio_IsVoicePaused(voice)) return true;
    }
    return false;
}

void audio_sound_gain_direct(int id, float gain, int milliseconds) {
    if (!audio_voice_active_new()) return;
    if (gain < 0) gain = 0;
    if (id >= kSoundIdVoiceBase) {
        Audio_SetVoiceGain(Audio_GetVoice(id), gain, milliseconds);
        return;
    }
    CSoundAsset* sound = Audio_GetSound(id);
    if (!sound) return;
    if (milliseconds <= 0) {
        // Setting the same gain still matters while a fade runs, because it ends the fade.
        if (gain != sound->gain || sound->fade_frames > 0) {
            sound->gain = gain;
            sound->fade_frames = 0;
            Audio_LimitMix(nullptr, false);
            Audio_ApplySoundGain(id);
        }
    } else {
        int frames = Audio_MillisecondsToFrames(milliseconds);
        sound->fade_frames = frames;
        // The fade belongs to the sound, so voices that play it follow together, each still scaled
        // by its own gain.
        sound->fade_step = (gain - sound->gain) / float(frames);
    }
}

double audio_sound_get_gain_direct(int id) {
    if (!audio_voice_active_new()) return 0;
    if (id >= kSoundIdVoiceBase) {
        CAudioVoice* voice = Audio_GetVoice(id);
        return voice ? voice->gain : 0;
    }
    CSoundAsset* sound = Audio_GetSound(id);
    return sound ? sound->gain : 0;
}

void audio_sound_pitch_direct(int id, float pitch) {
    if (!audio_voice_active_new()) return;
    pitch = std::clamp(pitch, 0.0039f, 256.0f);
    if (id >= kSoundIdVoiceBase) {
        CAudioVoice* voice = Audio_GetVoice(id);
        if (!voice) return;
        voice->pitch = pitch;
        if (ALuint source = Audio_VoiceSource(voice)) alSourcef(source, AL_PITCH, pitch);
        return;
    }
    CSoundAsset* sound = Audio_GetSound(id);
    if (sound) sound->pitch = pitch;
    // Voices already playing keep their emitter's pitch as a factor: a sound pitch of 1.5 on an
    // emitter at 2 gives 3.
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        if (!voice->active || voice->stop_countdown != 0 || voice->sound_id != uint32_t(id)) continue;
        ALuint source = Audio_VoiceSource(voice);
        if (source == 0) continue;
        alSourcef(source, AL_PITCH, pitch * (voice->emitter ? voice->emitter->pitch : 1.0f));
    }
}

double audio_sound_get_pitch_direct(int id) {
    if (!audio_voice_active_new()) return 1;
    if (id >= kSoundIdVoiceBase) {
        CAudioVoice* voice = Audio_GetVoice(id);
        return voice ? voice->pitch : 1;
    }
    CSoundAsset* sound = Audio_GetSound(id);
    return sound ? sound->pitch : 1;
}

void audio_master_gain_direct(int listener, float gain) {
    if (!audio_voice_active_new() || listener != 0) return;
    if (gain < 0) gain = 0;
    if (CAudioListener* record = Audio_Listener()) record->gain = gain;
    Audio_LimitMix(nullptr, false);
    // Needed even after the limiter has run, because that writes the listener's gain only when the
    // mix factor changes, not when the master gain does.
    apply_listener_gain();
}

// Sums the peaks of the playing voices and sets the listener's mix factor so that they stay under
// kMixCeiling. With a starting voice it also works out how much of that voice may enter at once.
// The factor can fall in any call but rises only when release is true.
void Audio_LimitMix(CAudioVoice* starting, bool release) {
    if (!audio_voice_active_new()) return;
    AudioState& state = AudioVoiceS();
    // The other voices whole; for a starting voice also as the library mixes them next: those it
    // has mixed and those it has not, each at its entry share.
    float others = 0, mixed = 0, unmixed = 0;
    for (CAudioVoice* voice : state.voices) {
        if (voice == starting || !Audio_IsVoicePlaying(voice)) continue;
        const float peak = voice_peak(voice, false);
        others += peak;
        // A voice still held at its entry share adds only that part to what the library mixes
        // next, whereas the sum above takes it whole.
        if (starting) (voice_mixed(voice) ? mixed : unmixed) += peak * voice->entry;
    }
    const float master = master_gain();
    const float peak = starting ? voice_peak(starting, true) * master : 0.0f;
    const float whole = others * master + peak;
    // Two centred voices at full peak, gain and master gain add up to 1.2, so the target is 0.9 /
    // 1.2 = 0.75.
    const float target = whole > kMixCeiling ? kMixCeiling / whole : 1.0f;
    float& mix = state.mix_gain;
    // The voices already mixed come down from the highest mix gain the library may still use,
    // over one of its updates, while the voices not mixed yet play at once at the new one.
    const float high = std::max({mix, state.mix_gain_before[0], state.mix_gain_before[1]});
    // With the mix at 0.5 and a target of 0.8, a release step gives 0.525 and any other call stays
    // at 0.5. A lower target is taken at once.
    const float next = target < mix ? target : release ? std::min(target, mix * kMixRelease) : mix;
    if (starting) {
        const float room = kMixCeiling - (high * mixed + next * unmixed) * master;
        // With the mix at 1 so far, one full centred voice mixed and a second starting, the room
        // is 0.9 - 0.6 = 0.3 and the share 0.3 / (0.75 * 0.6), about 0.67. The clamp turns
        // negative room into silence, and a silent voice skips the division by zero.
        starting->entry = peak > 0 ? std::clamp(room / (next * peak), 0.0f, 1.0f) : 1.0f;
        // The source's gain clamp holds the entry share whatever its distance makes of its gain.
        alSourcef(Audio_VoiceSource(starting), AL_MAX_GAIN,
                  starting->entry < 1.0f ? starting->entry * voice_level(starting) : 1.0f);
    }
    if (release) {
        // The history moves only on release calls, once per voice step, so several sounds started
        // within one step do not push out the older, higher gains.
        state.mix_gain_before[1] = state.mix_gain_before[0];
        state.mix_gain_before[0] = next;
    }
    if (next == mix) return;
    mix = next;
    apply_listener_gain();
}

void Audio_RestoreEntries() {
    for (CAudioVoice* voice : AudioVoiceS().voices) {
        // The limit is lifted only after the voice has been mixed once; lifted earlier, its first
        // block could go over the ceiling.
        if (!voice->active || voice->entry == 1.0f || !voice_mixed(voice)) continue;
        voice->entry = 1.0f;
        alSourcef(Audio_VoiceSource(voice), AL_MAX_GAIN, 1.0f);
    }
}

void Audio_ReleaseMix() {
    AudioState& state = AudioVoiceS();
    // The history is reset along with the factor, otherwise the next start would be measured
    // against gains from before the reset.
    state.mix_gain_before[0] = state.mix_gain_before[1] = 1.0f;
    if (state.mix_gain == 1.0f) return;
    state.mix_gain = 1.0f;
    if (audio_voice_active_new()) apply_listener_gain();
}

double audio_listener_get_gain_direct(int listener) {
    if (!audio_voice_active_new() || listener != 0) return 0;
    CAudioListener* record = Audio_Listener();
    return record ? record->gain : 0;
}

void audio_sound_set_track_position_direct(int id, float seconds) {
    if (!audio_voice_active_new()) return;
    if (seconds < 0) seconds = 0;
    if (id >= kSoundIdQueueBase && id <= kSoundIdQueueEnd) {
        DebugConsole.Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    if (id < kSoundIdVoiceBase) {
        CSoundAsset* sound = Audio_GetSound(id);
        // This sets where later plays of the sound begin and leaves running voices alone. A
        // position at or beyond the sound's length is ignored.
        if (sound && seconds < audio_sound_length_direct(id)) sound->start_offset = seconds;
        return;
    }
    CAudioVoice* voice = Audio_GetVoice(id);
    if (!voice) return;
    if (voice->compressed_audio) {
        Audio_OggPlayer().SetPosition(voice->source_index, seconds);
        return;
    }
    if (Audio_IsVoicePlaying(voice)) {
        alSourcef(Audio_VoiceSource(voice), AL_SEC_OFFSET, seconds);
        Audio_CheckError("Set track position failed");
    }
}

double audio_sound_get_track_position_direct(int id) {
    if (!audio_voice_active_new()) return 0;
    CAudioVoice* voice = nullptr;
    if (id >= kSoundIdVoiceBase) {
        voice = Audio_GetVoice(id);
    } else if (id >= kSoundIdQueueBase && id <= kSoundIdQueueEnd) {
        voice = Audio_GetQueueVoice(id);
    } else {
        CSoundAsset* sound = Audio_GetSound(id);
        return sound ? sound->start_offset : 0;
    }
    if (!voice) return 0;
    CSoundAsset* sound = voice_sound(voice);
    if (!sound) return 0;
    ALuint source = Audio_VoiceSource(voice);
    if (!voice->compressed_audio) {
        ALfloat offset = 0;
        alGetSourcef(source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    if (voice->hard_stop_requested) return 0;
    // The rate is needed to turn frames into seconds and may not have been read yet for a
    // compressed sound.
    if (sound->sample_rate == 0) Audio_OggPlayer().ReadInfo(sound);
    ALint sampleOffset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &sampleOffset);
    Audio_CheckError("Audio_GetTrackPos");
    SOggChannel* channel = Audio_OggPlayer().FindChannel(voice->source_index);
    if (!channel || sound->sample_rate == 0 || sound->channels <= 0) return 0;
    // Samples are 16-bit, so a frame takes two bytes per channel; a stereo half of 16384 bytes
    // would hold 4096 frames. With three of those finished, an offset of 1000 and 44100 Hz, the
    // position is 13288 / 44100, about 0.30 seconds after the start position.
    double perBuffer = double(kOggHalfSize / (sound->channels * 2));
    double position = (channel->buffers_finished * perBuffer + sampleOffset) / double(sound->sample_rate) +
                      channel->start_position;
    double length = sound->length;
    // The count of finished buffers keeps growing across loops, so in a 10 second sound 23 seconds
    // becomes 3 when looping and 10 otherwise.
    if (length > 0 && position > length) position = voice->loop ? std::fmod(position, length) : length;
    return position;
}

uint32_t audio_sound_get_listener_mask_direct(int voiceId) {
    CAudioVoice* voice = voiceId >= kSoundIdVoiceBase ? Audio_GetVoice(voiceId) : nullptr;
    return voice ? voice->listener_mask : 1;
}

void audio_sound_set_listener_mask_direct(int voiceId, uint32_t mask) {
    CAudioVoice* voice = voiceId >= kSoundIdVoiceBase ? Audio_GetVoice(voiceId) : nullptr;
    if (voice) voice->listener_mask = mask;
}

void audio_channel_num_direct(int count) {
    if (!audio_voice_active_new()) return;
    if (count < 2) count = 2;
    // Rounds up to a multiple of four: 5 becomes 8, and the minimum of 2 becomes 4.
    count = (count + 3) / 4 * 4;
    if (size_t(count) == AudioVoiceS().sources.size()) return;
    DebugConsole.Output("Audio setting channel count to %d\n", count);
    // Voices are stopped and the Ogg player is shut down before the sources go, since both still
    // use them. An unchanged count returns above without interrupting any sound.
    audio_stop_all_direct(true);
    Audio_OggPlayer().Shutdown();
    Audio_ReleaseSources();
    Audio_CreateSources(count);
}
