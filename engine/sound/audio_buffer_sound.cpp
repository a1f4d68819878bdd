/*
 * Makes sounds at run time from script buffers, play queues and streamed files. Each kind has its
 * own table of records in the shared audio state, and a script id is the kind's base plus the
 * table index. A queue holds only a format and a voice: each piece queued becomes a buffer sound
 * whose OpenAL buffer is appended to the voice's source. A buffer sound also raises its script
 * buffer's use count, which must be lowered once when the sound is freed.
 */
#include "engine/sound/audio_buffer_sound.h"

#include <AL/al.h>

#include <cstdio>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/io/load_save.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_tick.h"
#include "engine/sound/audio_voice.h"

namespace {

AudioState& S() {
    return Audio_State();
}

// Gives the three kinds of sound the same starting values; each creator then overwrites the fields
// that matter to it.
CSoundAsset* new_runtime_record() {
    auto sound = new CSoundAsset();
    sound->audo_index = 0;
    sound->al_buffer = uint32_t(-1);
    sound->length = 0.0f;
    sound->audio_group = 0;
    return sound;
}

// The first empty entry, else the table grows by `growth` entries.
size_t take_entry(std::vector<CSoundAsset*>& table, CSoundAsset* sound, size_t growth) {
    // Freed entries are reused before the table grows, so an id can come back for a new sound
    // after the old one is freed. With growth 16, an empty table gives index 0 and leaves 15 free
    // entries for the next calls.
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i]) {
            table[i] = sound;
            return i;
        }
    }
    size_t index = table.size();
    table.resize(table.size() + growth, nullptr);
    table[index] = sound;
    return index;
}

// Null stands for both an index outside the table and an empty entry, so callers need one test.
// The sign is checked first, because a negative index would turn into a huge size_t.
CSoundAsset* Entry(std::vector<CSoundAsset*>& table, int index) {
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)] : nullptr;
}

// Type 1 means 8-bit samples; the callers let only 1 and 4 through, so the rest is 16-bit. A 3D
// layout uses the mono format, as OpenAL places only mono buffers in space.
ALenum Format(int dataType, int layout) {
    bool stereo = layout == kAudioStereo;
    if (dataType == 1) return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

void stop_voices_of(int id) {
    for (CAudioVoice* voice : S().voices) {
        if (voice->active && voice->sound_id == uint32_t(id)) Audio_StopVoice(voice, true);
    }
}

// Undoes the count taken when the sound was created. The script buffer may be gone by now, and the
// count never drops below zero.
void release_buffer(CSoundAsset* sound) {
    if (IBuffer* buffer = buffer_get(sound->buffer_index)) {
        if (buffer->m_in_use > 0) buffer->m_in_use--;
    }
}

}  // namespace

// All checks come before the record and the OpenAL buffer are made, so a refused call has nothing
// to undo.
int audio_create_buffer_sound_direct(int handle, int dataType, int rate, int offset, int length, int layout) {
    if (Audio_IsOff()) return -1;
    if (dataType != 1 && dataType != 4) {
        ReportError("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    IBuffer* buffer = buffer_get(handle);
    if (!buffer) {
        DebugConsole.Output("audio_create_buffer_sound: Invalid buffer id: %d\n", handle);
        return -1;
    }
    if (buffer->m_used_size <= 0 || !buffer->m_data) {
        DebugConsole.Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", handle);
        return -1;
    }
    if (rate < 1000) rate = 1000;
    if (rate > 48000) rate = 48000;
    if (layout < kAudioMono || layout > kAudio3d) {
        ReportError("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d",
                    false);
        return -1;
    }
    if (offset < 0) offset = 0;
    int64_t used = buffer->m_used_size;
    // A negative length would read before the data: refused like one that runs past it.
    if (length < 0 || int64_t(offset) + length > used || offset > used) {
        DebugConsole.Output(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d "
            "length %d",
            offset, length);
        return -1;
    }
    // A length of 0 means everything from the offset to the end. Stereo 16-bit with 1003 bytes
    // used and offset 0 gives 1003, which the rounding below cuts to 1000 because a frame is 4
    // bytes.
    int64_t bytes = length == 0 ? used - offset : length;
    int channels = layout == kAudioStereo ? 2 : 1;
    int sampleBytes = dataType == 4 ? 2 : 1;
    // OpenAL takes whole sample frames only.
    bytes -= bytes % (channels * sampleBytes);

    CSoundAsset* sound = new_runtime_record();
    size_t index = take_entry(S().buffer_sounds, sound, 16);
    ALuint alBuffer = 0;
    alGenBuffers(1, &alBuffer);
    Audio_CheckError("Audio_CreateBufferSound(1)");
    sound->al_buffer = alBuffer;
    alBufferData(alBuffer, Format(dataType, layout), buffer->m_data + offset, ALsizei(bytes), rate);
    Audio_CheckError("Audio_CreateBufferSound(2)");
    sound->channels = channels;
    sound->sample_rate = uint32_t(rate);
    // Seconds are bytes divided by bytes per second: 1000 bytes of stereo 16-bit at rate 1000 give
    // 1000 / 4000 = 0.25.
    sound->length = float(double(bytes) / (double(rate) * channels * sampleBytes));
    sound->buffer_index = handle;
    buffer->m_in_use++;
    return kSoundIdBufferBase + int(index);
}

int audio_free_buffer_sound_direct(int id) {
    if (Audio_IsOff()) return -1;
    int index = id - kSoundIdBufferBase;
    // The id is compared with the base first, so an id of another kind below it finds no sound and
    // gives 0.
    CSoundAsset* sound = id >= kSoundIdBufferBase ? Entry(S().buffer_sounds, index) : nullptr;
    if (!sound) return 0;
    // Voices are stopped while the record still exists, and the table entry is emptied last so
    // that the id stops resolving.
    stop_voices_of(id);
    release_buffer(sound);
    SoundAsset_Free(sound);
    S().buffer_sounds[size_t(index)] = nullptr;
    return 1;
}

// Finds a buffer sound by its OpenAL name and frees it, returning the script buffer's handle, or
// -1 if none matches. It stops no voice, so the buffer should be off every source by then.
int Audio_FreeBufferSoundOfAlBuffer(uint32_t alBuffer) {
    auto& table = S().buffer_sounds;
    for (size_t i = 0; i < table.size(); ++i) {
        CSoundAsset* sound = table[i];
        if (!sound || sound->al_buffer != alBuffer) continue;
        int handle = sound->buffer_index;
        release_buffer(sound);
        SoundAsset_Free(sound);
        table[i] = nullptr;
        return handle;
    }
    return -1;
}

int audio_create_play_queue_direct(int dataType, int rate, int layout) {
    if (!Audio_NewSystemSelected()) return -1;
    if (layout < kAudioMono || layout > kAudio3d) {
        ReportError("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d",
                    false);
        return -1;
    }
    if (rate < 1000) rate = 1000;
    if (dataType != 1 && dataType != 4) {
        ReportError("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    CSoundAsset* sound = new_runtime_record();
    // The rate was raised to at least 1000 above, so it ends up between 1000 and 48000.
    sound->sample_rate = uint32_t(rate > 48000 ? 48000 : rate);
    sound->queue_data_type = dataType;
    // Holds the layout constant, not a channel count, because it is passed on as the layout of
    // each queued sound.
    sound->queue_channels = layout;
    sound->is_queue = true;
    int id = kSoundIdQueueBase + int(take_entry(S().play_queues, sound, 1));
    DebugConsole.Output("create queue %d\n", id);
    return id;
}

int audio_queue_sound_direct(int queueId, int handle, int offset, int length) {
    if (!Audio_NewSystemSelected()) return -1;
    CSoundAsset* queue = queueId >= kSoundIdQueueBase && queueId <= kSoundIdQueueEnd
                             ? Entry(S().play_queues, queueId - kSoundIdQueueBase)
                             : nullptr;
    if (!queue) {
        DebugConsole.Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    // The queue's own format is used for every piece, as OpenAL wants all buffers queued on one
    // source to share a format.
    int soundId = audio_create_buffer_sound_direct(handle, queue->queue_data_type, int(queue->sample_rate),
                                                   offset, length, queue->queue_channels);
    if (soundId < 0) {
        DebugConsole.Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    CSoundAsset* bufferSound = Audio_GetSound(soundId);
    CAudioVoice* voice = Audio_GetQueueVoice(queueId);
    // The first piece claims and sets up a voice; later pieces find it again and keep its settings
    // and voice id.
    if (!voice) {
        voice = Audio_AllocVoice(queueId, 10.0f);
        if (!voice) return -1;
        ALuint source = Audio_VoiceSource(voice);
        voice->voice_id = S().next_voice_id++;
        voice->sound_id = uint32_t(queueId);
        voice->loop = false;
        voice->priority = 10.0f;
        voice->gain = 1.0f;
        voice->fade_frames = 0;
        voice->fade_step = 0.0f;
        voice->listener_mask = S().default_listener_mask;
        alSourcef(source, AL_MAX_DISTANCE, 100000.0f);
        alSourcef(source, AL_GAIN, queue->gain);
        alSourcef(source, AL_PITCH, queue->pitch);
        // Relative to the listener at position zero, the queue is heard without direction or
        // distance.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSource3f(source, AL_VELOCITY, 0, 0, 0);
    }
    queue->queue_voice = voice;
    ALuint source = Audio_VoiceSource(voice);
    // Clears any older error, so that the test below speaks only of the queueing.
    alGetError();
    ALuint alBuffer = bufferSound->al_buffer;
    alSourceQueueBuffers(source, 1, &alBuffer);
    if (alGetError() != AL_NO_ERROR)
        DebugConsole.Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
    // A looping source would never mark its buffers as processed, and they could not be taken off
    // the queue.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    if (alGetError() != AL_NO_ERROR) {
        DebugConsole.Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    }
    return int(voice->voice_id);
}

int audio_free_play_queue_direct(int queueId) {
    if (!Audio_NewSystemSelected()) return -1;
    int index = queueId - kSoundIdQueueBase;
    CSoundAsset* queue =
        queueId >= kSoundIdQueueBase && queueId <= kSoundIdQueueEnd ? Entry(S().play_queues, index) : nullptr;
    if (!queue) return 0;
    // The buffers are drained while the voice and the queue record still exist; only then is the
    // voice stopped and the record freed.
    if (CAudioVoice* voice = Audio_GetQueueVoice(queueId)) {
        ALuint source = Audio_VoiceSource(voice);
        if (source != 0) {
            // Played and stopped at once, every queued buffer counts as finished.
            alSourcePlay(source);
            alSourceStop(source);
            Audio_DrainQueue(voice, queueId, true);
        }
        Audio_StopVoice(voice, true);
        // The queue id may be given out again, so the voice must not keep pointing to it.
        if (voice->sound_id == uint32_t(queueId)) voice->sound_id = 0;
    }
    SoundAsset_Free(queue);
    S().play_queues[size_t(index)] = nullptr;
    return 1;
}

int audio_create_stream_direct(const char* name) {
    if (Audio_IsOff() || !name) return -1;
    char path[2048] = {};
    // The save area is tried before the bundle, so a saved file hides a bundled one of the same
    // name.
    if (SaveFile_Exists(name)) {
        SavePath_Map(path, sizeof(path), name);
    } else if (BundleFile_Exists(name)) {
        BundlePath_Map(path, sizeof(path), name);
    } else {
        DebugConsole.Output("audio_create_stream : could not file file '%s'\n", name);
        return -1;
    }
    // Only the path is recorded; the file is not opened or decoded here.
    CSoundAsset* sound = new_runtime_record();
    sound->streamed = true;
    sound->compressed = true;
    sound->file_name = path;
    sound->stream_path = path;
    sound->al_buffer = 0;
    sound->length = -1.0f;
    int id = kSoundIdStreamBase + int(take_entry(S().streams, sound, 1));
    DebugConsole.Output("create stream %d\n", id);
    return id;
}

int audio_destroy_stream_direct(int id) {
    if (Audio_IsOff()) return -1;
    if (id < kSoundIdStreamBase || id >= kSoundIdVoiceBase) {
        DebugConsole.Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    CSoundAsset* stream = Entry(S().streams, id - kSoundIdStreamBase);
    // A stream already destroyed gives -1 on a second call.
    if (!stream || stream->destroyed) return -1;
    stop_voices_of(id);
    // The record is only marked and stays in its entry, so take_entry cannot hand the id to a new
    // stream while it is there.
    stream->destroyed = true;
    return 1;
}
