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

void StepSoundFades(std::vector<CSoundAsset*>& table) {
    for (CSoundAsset* sound : table) {
        if (!sound || sound->fadeFrames <= 0) continue;
        sound->gain = std::clamp(sound->gain + sound->fadeStep, 0.0f, 1.0f);
        sound->fadeFrames--;
    }
}

void StepVoices() {
    for (CAudioVoice* voice : Audio_State().voices) {
        if (!voice->active) continue;
        if (voice->stopCountdown > 0) {
            voice->stopCountdown++;
            if (voice->stopCountdown == 3) {
                Audio_StopVoice(voice, true);
            } else if (voice->stopCountdown > 3) {
                voice->stopCountdown = 0;
            }
            continue;
        }
        if (voice->fadeFrames > 0) {
            voice->gain = std::clamp(voice->gain + voice->fadeStep, 0.0f, 1.0f);
            voice->fadeFrames--;
        }
        Audio_ApplyVoiceGain(voice);
    }
}

}  // namespace

void SoundTick() {
    ProfileScope profile(kProfileGroupSection, kProfileSoundTick);
    if (Audio_IsOff()) return;
    if (SoundHardware* backEnd = Audio_State().backEnd) backEnd->Tick();
    Audio_Tick();
}

void Audio_Tick() {
    if (!Audio_NewSystemSelected()) return;
    AudioState& state = Audio_State();
    AudioGroup_Tick();
    Audio_UpdateListener();
    Audio_CheckError("Audio_Tick Start");
    Audio_OggPlayer().Tick(state.voices);
    StepSoundFades(state.assets);
    StepSoundFades(state.bufferSounds);
    StepSoundFades(state.playQueues);
    StepVoices();
    Audio_UpdateEmitters();
    Audio_PollRecorders();
    for (size_t i = 0; i < state.playQueues.size(); ++i) {
        if (!state.playQueues[i]) continue;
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
        if (voice->soundId >= uint32_t(kSoundIdQueueBase) && voice->soundId <= uint32_t(kSoundIdQueueEnd)) {
            AudioAsyncField fields[3] = {{"queue_id", double(queueId), nullptr},
                                         {"buffer_id", double(handle), nullptr},
                                         {"queue_shutdown", shutdown ? 1.0 : 0.0, nullptr}};
            Audio_PostAsync(74, fields, 3);
        }
    }
}

void audio_debug_direct(bool on) {
    Audio_State().debugFlags = on ? kAudioDebugSources : 0;
}

void audio_sync_group_debug_direct(int group) {
    Audio_State().debugFlags = group == -1 ? 0 : kAudioDebugStreams;
    Audio_OggPlayer().debugGroup = group;
}
