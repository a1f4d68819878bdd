#include "engine/sound/audio_sync_group.h"

#include <AL/al.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/io/load_save.h"
#include "engine/sound/audio_group.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_asset.h"
#include "engine/sound/sound_state.h"

namespace {

constexpr size_t kMixBlockSize = 32895;
constexpr float kSilent = 0.01f;

int64_t MillisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CloseMember(CSyncGroup& group, SOggChannel& channel) {
    if (channel.state != kOggClosed) {
        ov_clear(&channel.decoder);
        channel.state = kOggClosed;
    }
    std::lock_guard<std::mutex> lock(group.lock);
    channel.active = false;
}

void UnqueueSource(ALuint source) {
    alSourceStop(source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer;
        alSourceUnqueueBuffers(source, 1, &buffer);
    }
}

// The first member's format and rate apply to the whole mix.
void BlockFormat(const CSyncGroup& group, ALenum& format, ALsizei& rate, int& channels) {
    channels = 1;
    rate = 44100;
    for (SOggChannel* channel : group.channels) {
        if (channel->state != kOggClosed && channel->info) {
            channels = channel->info->channels == 1 ? 1 : 2;
            rate = ALsizei(channel->info->rate);
            break;
        }
    }
    format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

int64_t SamplesPerBlock(const CSyncGroup& group) {
    ALenum format;
    ALsizei rate;
    int channels;
    BlockFormat(group, format, rate, channels);
    return kOggHalfSize / (channels * 2);
}

void MixMember(CSyncGroup& group, SOggChannel& channel, int16_t* half) {
    float current = channel.sound ? channel.sound->gain : 0.0f;
    if (channel.state == kOggClosed || (channel.previousGain < kSilent && current < kSilent)) return;
    channel.buffersFinished++;
    int64_t position = channel.totalSamples > 0 ? group.decodedSamples % channel.totalSamples : 0;
    if (ov_pcm_tell(&channel.decoder) != position) ov_pcm_seek(&channel.decoder, position);
    auto pcm = reinterpret_cast<char*>(channel.pcm);
    long bytes = Ogg_Decode(group, channel.decoder, pcm, kOggHalfSize, group.looping);
    if (bytes <= 0) {
        channel.state = kOggEnded;
        CloseMember(group, channel);
        return;
    }
    auto samples = reinterpret_cast<const int16_t*>(channel.pcm);
    long n = bytes / 2;
    float previous = channel.previousGain;
    for (long i = 0; i < n; ++i) {
        float gain = previous + (float(i) / float(n)) * (current - previous);
        int value = half[i] + int(float(samples[i]) * gain);
        half[i] = int16_t(value < -32767 ? -32767 : value > 32767 ? 32767 : value);
    }
    channel.previousGain = current;
}

void MixStep(CSyncGroup& group, int16_t* half) {
    for (int i = 0; i < group.decodingMembers; ++i) MixMember(group, *group.channels[size_t(i)], half);
}

void HandHalf(CSyncGroup& group, ALuint buffer, const int16_t* half) {
    ALenum format;
    ALsizei rate;
    int channels;
    BlockFormat(group, format, rate, channels);
    alBufferData(buffer, format, half, kOggHalfSize, rate);
}

void StartGroup(CSyncGroup& group) {
    std::memset(group.mix[0], 0, kOggHalfSize);
    std::memset(group.mix[1], 0, kOggHalfSize);
    group.decodedSamples = 0;
    group.currentHalf = 0;
    group.decodingMembers = 0;
    for (size_t i = 0; i < group.channels.size(); ++i) {
        if (group.channels[i]->sound) group.decodingMembers = int(i) + 1;
    }
    for (int i = 0; i < group.decodingMembers; ++i) {
        SOggChannel& channel = *group.channels[size_t(i)];
        if (channel.state != kOggClosed) {
            ov_clear(&channel.decoder);
            channel.state = kOggClosed;
        }
        if (!channel.sound) continue;
        if (!Ogg_OpenDecoder(channel.decoder, channel.sound, channel.reader, &group)) {
            group.Log("failed to open stream file!");
            std::lock_guard<std::mutex> lock(group.lock);
            group.failed = true;
            return;
        }
        channel.state = kOggOpenLooping;
        channel.info = ov_info(&channel.decoder, -1);
        channel.previousGain = channel.sound->gain;
        ogg_int64_t total = ov_pcm_total(&channel.decoder, -1);
        channel.totalSamples = total > 0 ? total : 0;
        channel.buffersFinished = 0;
    }
    int64_t block = SamplesPerBlock(group);
    MixStep(group, group.mix[0]);
    HandHalf(group, group.buffers[0], group.mix[0]);
    group.decodedSamples += block;
    MixStep(group, group.mix[1]);
    HandHalf(group, group.buffers[1], group.mix[1]);
    group.decodedSamples += block;
    alSourceQueueBuffers(group.source, 2, group.buffers);
    group.playedSamples = group.decodedSamples;
    alSourcef(group.source, AL_GAIN, 1.0f);
    alSourcePlay(group.source);
}

void Refill(CSyncGroup& group, bool ranDry) {
    ALint processed = 0;
    alGetSourcei(group.source, AL_BUFFERS_PROCESSED, &processed);
    int64_t block = SamplesPerBlock(group);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(group.source, 1, &buffer);
        group.playedSamples = group.decodedSamples + block;
        int16_t* half = group.mix[group.currentHalf];
        std::memset(half, 0, kOggHalfSize);
        MixStep(group, half);
        HandHalf(group, buffer, half);
        group.currentHalf ^= 1;
        group.decodedSamples = group.playedSamples;
        alSourceQueueBuffers(group.source, 1, &buffer);
    }
    if (ranDry) {
        alSourcePlay(group.source);
        group.restartCount++;
    }
}

void SyncThreadLoop(CSyncGroup* group) {
    for (;;) {
        int64_t started = MillisecondsNow();
        bool play, stop, pause, resume, failed, quit;
        {
            std::lock_guard<std::mutex> lock(group->lock);
            play = group->requestPlay;
            stop = group->requestStop;
            pause = group->requestPause;
            resume = group->requestResume;
            group->requestPlay = group->requestStop = group->requestPause = group->requestResume = false;
            failed = group->failed;
            quit = group->quit;
            for (size_t i = 0; i < group->channels.size(); ++i) {
                SOggChannel* channel = group->channels[i];
                group->snapshot[i] = channel->requestFlags;
                if (channel->requestFlags != 0) channel->sound = channel->requestedSound;
                channel->requestFlags = 0;
            }
        }
        if (failed || quit) break;
        ALint state = AL_INITIAL;
        alGetSourcei(group->source, AL_SOURCE_STATE, &state);
        if (play) {
            if (state == AL_PLAYING) {
                group->Log("OggSyncThread already playing, ignoring new play request\n");
                continue;
            }
            StartGroup(*group);
            continue;
        }
        if (stop) {
            UnqueueSource(group->source);
            group->decodingMembers = 0;
        } else if (state == AL_PLAYING || (group->decodingMembers > 0 && state == AL_STOPPED)) {
            Refill(*group, state == AL_STOPPED);
        }
        if (pause && state == AL_PLAYING) alSourcePause(group->source);
        if (resume && state == AL_PAUSED) alSourcePlay(group->source);
        int64_t wait = 16 - (MillisecondsNow() - started);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    UnqueueSource(group->source);
    for (SOggChannel* channel : group->channels) CloseMember(*group, *channel);
    std::lock_guard<std::mutex> lock(group->lock);
    group->threadAlive = false;
}

void FreeParts(CSyncGroup* group) {
    for (SOggChannel* channel : group->channels) Ogg_FreeChannel(channel);
    group->channels.clear();
    group->snapshot.clear();
    std::free(group->mixBlock);
    group->mixBlock = nullptr;
    if (group->source != 0) alDeleteSources(1, &group->source);
    if (group->buffers[0] != 0) alDeleteBuffers(2, group->buffers);
    group->source = 0;
    group->buffers[0] = group->buffers[1] = 0;
}

void WriteLog(CSyncGroup& group) {
    std::lock_guard<std::mutex> lock(group.lock);
    if (!group.logHasText) return;
    DebugConsole.Output("(%d): %s", group.index, group.log);
    group.log[0] = 0;
    group.logHasText = false;
}

size_t TakeSlot(CSyncGroup* group) {
    for (size_t i = 0; i < g_sound.sync_groups.size(); ++i) {
        if (!g_sound.sync_groups[i]) {
            g_sound.sync_groups[i] = group;
            return i;
        }
    }
    g_sound.sync_groups.push_back(group);
    return g_sound.sync_groups.size() - 1;
}

}  // namespace

CSyncGroup* SyncGroup_Get(int group) {
    return group >= 0 && size_t(group) < g_sound.sync_groups.size() ? g_sound.sync_groups[size_t(group)]
                                                                    : nullptr;
}

int SyncGroup_Count() {
    return int(g_sound.sync_groups.size());
}

int Audio_CreateSyncGroup(bool looping) {
    auto group = new CSyncGroup();
    group->looping = looping;
    int index = int(TakeSlot(group));
    group->index = index;
    group->capacity = Audio_OggPlayer().ChannelTotal() / 4;
    for (int i = 0; i < group->capacity; ++i) group->channels.push_back(Ogg_MakeChannel(-1));
    group->mixBlock = static_cast<uint8_t*>(std::malloc(kMixBlockSize));
    auto aligned =
        reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(group->mixBlock) + 127) & ~uintptr_t(127));
    group->mix[0] = reinterpret_cast<int16_t*>(aligned);
    group->mix[1] = reinterpret_cast<int16_t*>(aligned + kOggHalfSize);
    alGenSources(1, &group->source);
    alSourcef(group->source, AL_GAIN, 0.0f);
    alGenBuffers(2, group->buffers);
    group->currentHalf = 0;
    group->snapshot.assign(group->channels.size(), 0);
    try {
        group->threadAlive = true;
        group->thread = std::thread(SyncThreadLoop, group);
        group->threadMade = true;
    } catch (const std::system_error& error) {
        DebugConsole.Output("Error %d creating ogg thread\n", error.code().value());
        group->threadAlive = false;
        FreeParts(group);
    }
    Audio_CheckError("Audio_CreateSyncGroup");
    return index;
}

int audio_create_sync_group_direct(bool looping) {
    if (!Audio_NewSystemSelected()) return -1;
    return Audio_CreateSyncGroup(looping);
}

void audio_destroy_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    if (group->threadMade) {
        {
            std::lock_guard<std::mutex> lock(group->lock);
            group->quit = true;
        }
        if (group->thread.joinable()) group->thread.join();
        WriteLog(*group);
        FreeParts(group);
    }
    delete group;
    g_sound.sync_groups[size_t(index)] = nullptr;
}

int SyncGroup_AddMember(int index, CSoundAsset* sound) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return -1;
    if (group->memberCount >= group->capacity) {
        // Refused like every other failed play: -1, not a member index.
        DebugConsole.Output("Too many sounds added to sync group, not adding this one.\n");
        return -1;
    }
    int member = group->memberCount++;
    SOggChannel* channel = group->channels[size_t(member)];
    std::lock_guard<std::mutex> lock(group->lock);
    channel->requestFlags = kOggRequestPlay;
    channel->startPosition = 0;
    channel->requestedSound = sound;
    channel->requestedMask = 1;
    channel->active = true;
    channel->buffersFinished = 0;
    return member;
}

int audio_play_in_sync_group_direct(int index, int soundId) {
    if (!Audio_NewSystemSelected()) return -1;
    CSoundAsset* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!sound->IsCompressedAudio()) {
        DebugConsole.Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!AudioGroup_IsLoaded(sound->audioGroup)) {
        const char* name = audio_asset_name(soundId);
        DebugConsole.Output("%s: Audio Group %d is not loaded\n", name ? name : "<undefined>",
                            sound->audioGroup);
        return -1;
    }
    if (sound->streamed && sound->streamPath.empty()) {
        std::string mapped = BundlePath_Map(sound->fileName.c_str());
        if (!mapped.empty() && BundleFile_Exists(sound->fileName.c_str())) sound->streamPath = mapped;
    }
    return Audio_OggPlayer().PlaySound(-1, sound, false, 0.0f, 1, index);
}

void audio_start_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->lock);
    if (group->memberCount > 0) {
        group->requestPlay = true;
        group->isPlaying = true;
    }
}

void audio_stop_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->lock);
    group->requestStop = true;
    group->isPlaying = false;
}

void audio_pause_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->lock);
    group->requestPause = true;
}

void audio_resume_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->lock);
    group->requestResume = true;
}

double audio_sync_group_get_track_pos_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return -1;
    uint32_t rate = 44100;
    CSoundAsset* first = group->channels.empty() ? nullptr : group->channels[0]->requestedSound;
    if (first) {
        if (first->sampleRate == 0) Audio_OggPlayer().ReadInfo(first);
        if (first->sampleRate != 0) rate = first->sampleRate;
    }
    ALint offset = 0;
    if (group->source != 0) alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    int64_t played;
    {
        std::lock_guard<std::mutex> lock(group->lock);
        played = group->playedSamples;
    }
    return double(float(double(offset + played) / double(rate)));
}

bool audio_sync_group_is_playing_direct(int index) {
    if (!Audio_NewSystemSelected()) return false;
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return false;
    std::lock_guard<std::mutex> lock(group->lock);
    return group->isPlaying;
}

void SyncGroup_Tick() {
    for (size_t i = 0; i < g_sound.sync_groups.size(); ++i) {
        CSyncGroup* group = g_sound.sync_groups[i];
        if (!group) continue;
        WriteLog(*group);
        bool failed;
        {
            std::lock_guard<std::mutex> lock(group->lock);
            failed = group->failed;
        }
        if (failed) audio_destroy_sync_group_direct(int(i));
    }
}

void SyncGroup_DestroyAll() {
    for (size_t i = 0; i < g_sound.sync_groups.size(); ++i) audio_destroy_sync_group_direct(int(i));
    g_sound.sync_groups.clear();
}
