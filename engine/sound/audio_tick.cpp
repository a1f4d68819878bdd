/*
 * Moves the sound state on by one step per pass of the main loop. Sound fades advance before the
 * voices do, so the source gains written in the voice step already contain the new sound gains.
 * The voice step also carries soft stops to their end and holds the effects' mix under its
 * ceiling. Play queues come last, when the buffers their sources have finished are taken back and
 * reported.
 */
#include "engine/sound/audio_tick.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/base/profile_marker.h"
#include "engine/sound/audio_buffer_sound.h"
#include "engine/sound/audio_emitter.h"
#include "engine/sound/audio_group.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_ogg.h"
#include "engine/sound/audio_recorder.h"
#include "engine/sound/audio_voice.h"
#include "engine/sound/sound_hardware.h"

namespace {

// The target gain is not stored: a fade ends when fade_frames reaches 0. Going from 0.2 to 0.8 in
// 30 frames adds 0.02 a step.
void step_sound_fades(std::vector<CSoundAsset*>& table) {
    for (CSoundAsset* sound : table) {
        if (!sound || sound->fade_frames <= 0) continue;
        sound->gain = std::clamp(sound->gain + sound->fade_step, 0.0f, 1.0f);
        sound->fade_frames--;
    }
}

void step_voices() {
    for (CAudioVoice* voice : Audio_State().voices) {
        if (!voice->active) continue;
        if (voice->stop_countdown > 0) {
            // A soft stop mutes the voice and sets the count to 1. The next step makes it 2, the
            // one after makes it 3 and stops the source. A compressed voice that is still active
            // then goes to 4 and back to 0.
            voice->stop_countdown++;
            if (voice->stop_countdown == 3) {
                Audio_StopVoice(voice, true);
            } else if (voice->stop_countdown > 3) {
                voice->stop_countdown = 0;
            }
            continue;
        }
        if (voice->fade_frames > 0) {
            voice->gain = std::clamp(voice->gain + voice->fade_step, 0.0f, 1.0f);
            voice->fade_frames--;
        }
    }
    // A gain that rose lowers the mix before it reaches its source.
    Audio_RestoreEntries();
    Audio_LimitMix(nullptr, false);
    for (CAudioVoice* voice : Audio_State().voices) {
        if (voice->active && voice->stop_countdown == 0) Audio_ApplyVoiceGain(voice);
    }
    // Only this call may raise the mix gain, once the sources hold their new gains.
    Audio_LimitMix(nullptr, true);
}

}  // namespace

void SoundTick() {
    ProfileScope profile(kProfileGroupSection, kProfileSoundTick);
    if (Audio_IsOff()) return;
    if (SoundHardware* backEnd = Audio_State().back_end) backEnd->Tick();
    Audio_Tick();
}

void Audio_Tick() {
    if (!Audio_NewSystemSelected()) return;
    AudioState& state = Audio_State();
    AudioGroup_Tick();
    Audio_UpdateListener();
    Audio_CheckError("Audio_Tick Start");
    Audio_OggPlayer().Tick(state.voices);
    step_sound_fades(state.assets);
    step_sound_fades(state.buffer_sounds);
    step_sound_fades(state.play_queues);
    step_voices();
    Audio_UpdateEmitters();
    Audio_PollRecorders();
    for (size_t i = 0; i < state.play_queues.size(); ++i) {
        if (!state.play_queues[i]) continue;
        int queueId = kSoundIdQueueBase + int(i);
        Audio_DrainQueue(Audio_GetQueueVoice(queueId), queueId, false);
    }
    Audio_CheckError("Audio_Tick End");
}

void Audio_DrainQueue(CAudioVoice* voice, int queueId, bool shutdown) {
    if (!voice) return;
    ALuint source = Audio_VoiceSource(voice);
    if (source == 0) return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint n = 0; n < processed; ++n) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        int handle = Audio_FreeBufferSoundOfAlBuffer(buffer);
        // Buffers of a voice that is not on a play queue are unqueued too, but no event is posted
        // for them.
        if (voice->sound_id >= uint32_t(kSoundIdQueueBase) && voice->sound_id <= uint32_t(kSoundIdQueueEnd)) {
            AudioAsyncField fields[3] = {{"queue_id", double(queueId), nullptr},
                                         {"buffer_id", double(handle), nullptr},
                                         {"queue_shutdown", shutdown ? 1.0 : 0.0, nullptr}};
            Audio_PostAsync(74, fields, 3);
        }
    }
}

void audio_debug_direct(bool on) {
    Audio_State().debug_flags = on ? kAudioDebugSources : 0;
}

void audio_sync_group_debug_direct(int group) {
    // The flags are assigned, not combined, so this switch and audio_debug_direct replace each
    // other's setting.
    Audio_State().debug_flags = group == -1 ? 0 : kAudioDebugStreams;
    Audio_OggPlayer().debug_group = group;
}
