/*
 * Plays several compressed sounds in step by mixing them into one OpenAL source, with one thread
 * for each group. The public calls only set request flags under the group's lock; the thread
 * copies and clears them on its next pass, then decodes, mixes and queues outside the lock. All
 * members take their position from the group's single sample counter, which keeps them aligned. A
 * failed start marks the group, its thread ends, and the tick then destroys it. Groups are
 * addressed by their slot in the shared list, where destroyed ones leave a null.
 */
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

// Two halves of 16384 bytes plus 127 spare bytes, so that the start can be moved up to a multiple
// of 128.
constexpr size_t kMixBlockSize = 32895;
// A member whose gain is below this both in the last mixed block and now is not decoded at all.
constexpr float kSilent = 0.01f;

// The steady clock does not jump when the system time is changed, so the pass length measured with
// it stays right.
int64_t milliseconds_now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The decoder is cleared outside the lock because it is used by the group's thread; only the
// active flag is shared.
void close_member(CSyncGroup& group, SOggChannel& channel) {
    if (channel.state != kOggClosed) {
        ov_clear(&channel.decoder);
        channel.state = kOggClosed;
    }
    std::lock_guard<std::mutex> lock(group.lock);
    channel.active = false;
}

void unqueue_source(ALuint source) {
    // Stopping first marks all queued buffers as processed. OpenAL refuses to unqueue a buffer
    // that is still pending.
    alSourceStop(source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer;
        alSourceUnqueueBuffers(source, 1, &buffer);
    }
}

// The first member's format and rate apply to the whole mix.
void block_format(const CSyncGroup& group, ALenum& format, ALsizei& rate, int& channels) {
    // Mono at 44100 Hz stands when no member has an open decoder.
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

int64_t samples_per_block(const CSyncGroup& group) {
    ALenum format;
    ALsizei rate;
    int channels;
    block_format(group, format, rate, channels);
    // Samples are counted per channel: 16384 bytes hold 8192 mono or 4096 stereo samples.
    return kOggHalfSize / (channels * 2);
}

// Adds one member's next block on top of what the half already holds, so the caller must zero the
// half before the first member.
void mix_member(CSyncGroup& group, SOggChannel& channel, int16_t* half) {
    float current = channel.sound ? channel.sound->gain : 0.0f;
    // Both gains must be silent to skip. A member that has just been turned down still gets one
    // more block, in which it fades out.
    if (channel.state == kOggClosed || (channel.previous_gain < kSilent && current < kSilent)) return;
    channel.buffers_finished++;
    // The position comes from the group, not from the decoder, so a shorter member wraps on its
    // own length. With 100000 samples in the member and 102400 decoded by the group, it reads from
    // 2400.
    int64_t position = channel.total_samples > 0 ? group.decoded_samples % channel.total_samples : 0;
    // In steady play the decoder already stands there and no seek is made. After silent blocks
    // were skipped, this brings the member back in step.
    if (ov_pcm_tell(&channel.decoder) != position) ov_pcm_seek(&channel.decoder, position);
    auto pcm = reinterpret_cast<char*>(channel.pcm);
    long bytes = Ogg_Decode(group, channel.decoder, pcm, kOggHalfSize, group.looping);
    if (bytes <= 0) {
        // The ended state lasts only until close_member sets it to closed. The member then stays
        // silent until the group is started again.
        channel.state = kOggEnded;
        close_member(group, channel);
        return;
    }
    auto samples = reinterpret_cast<const int16_t*>(channel.pcm);
    long n = bytes / 2;
    float previous = channel.previous_gain;
    for (long i = 0; i < n; ++i) {
        // The gain moves in a line from the last block's value to the current one, which avoids a
        // click on volume changes. From 1.0 to 0.0, the sample halfway through gets 0.5.
        float gain = previous + (float(i) / float(n)) * (current - previous);
        int value = half[i] + int(float(samples[i]) * gain);
        // Clamped after each member, since the sum of several loud members can leave the 16-bit
        // range and would wrap round.
        half[i] = int16_t(value < -32767 ? -32767 : value > 32767 ? 32767 : value);
    }
    channel.previous_gain = current;
}

void mix_step(CSyncGroup& group, int16_t* half) {
    for (int i = 0; i < group.decoding_members; ++i) mix_member(group, *group.channels[size_t(i)], half);
}

void hand_half(CSyncGroup& group, ALuint buffer, const int16_t* half) {
    ALenum format;
    ALsizei rate;
    int channels;
    block_format(group, format, rate, channels);
    // The full half is handed over even when members decoded less, the rest being silence. OpenAL
    // copies the data, so the half can be reused at once.
    alBufferData(buffer, format, half, kOggHalfSize, rate);
}

// Runs on the group's thread. Opens the members from their beginning, fills both buffers and only
// then plays, so the source has a second block waiting while the first is heard.
void start_group(CSyncGroup& group) {
    std::memset(group.mix[0], 0, kOggHalfSize);
    std::memset(group.mix[1], 0, kOggHalfSize);
    group.decoded_samples = 0;
    group.current_half = 0;
    group.decoding_members = 0;
    for (size_t i = 0; i < group.channels.size(); ++i) {
        // This is the last used index plus one, not a count: with sounds in channels 0 and 2 it
        // becomes 3, and channel 1 is passed over.
        if (group.channels[i]->sound) group.decoding_members = int(i) + 1;
    }
    for (int i = 0; i < group.decoding_members; ++i) {
        SOggChannel& channel = *group.channels[size_t(i)];
        // A restart finds decoders open from the previous run; they must be cleared before they
        // are opened again.
        if (channel.state != kOggClosed) {
            ov_clear(&channel.decoder);
            channel.state = kOggClosed;
        }
        if (!channel.sound) continue;
        if (!Ogg_OpenDecoder(channel.decoder, channel.sound, channel.reader, &group)) {
            group.Log("failed to open stream file!");
            std::lock_guard<std::mutex> lock(group.lock);
            // The thread loop sees this on its next pass and ends; the tick then destroys the
            // whole group, so one bad member takes the others with it.
            group.failed = true;
            return;
        }
        channel.state = kOggOpenLooping;
        channel.info = ov_info(&channel.decoder, -1);
        channel.previous_gain = channel.sound->gain;
        ogg_int64_t total = ov_pcm_total(&channel.decoder, -1);
        // An unknown length becomes 0, which mix_member treats as position 0 instead of dividing
        // by it.
        channel.total_samples = total > 0 ? total : 0;
        channel.buffers_finished = 0;
    }
    // Only correct once the decoders are open, because the channel count comes from the first open
    // member.
    int64_t block = samples_per_block(group);
    mix_step(group, group.mix[0]);
    hand_half(group, group.buffers[0], group.mix[0]);
    group.decoded_samples += block;
    mix_step(group, group.mix[1]);
    hand_half(group, group.buffers[1], group.mix[1]);
    group.decoded_samples += block;
    alSourceQueueBuffers(group.source, 2, group.buffers);
    group.played_samples = group.decoded_samples;
    alSourcef(group.source, AL_GAIN, 1.0f);
    alSourcePlay(group.source);
}

// Replaces each played buffer with a newly mixed one and returns it to the end of the queue, which
// keeps the playing order.
void refill_group(CSyncGroup& group, bool ranDry) {
    ALint processed = 0;
    alGetSourcei(group.source, AL_BUFFERS_PROCESSED, &processed);
    int64_t block = samples_per_block(group);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(group.source, 1, &buffer);
        group.played_samples = group.decoded_samples + block;
        int16_t* half = group.mix[group.current_half];
        // Mixing adds to the half, so the previous block has to be wiped first.
        std::memset(half, 0, kOggHalfSize);
        mix_step(group, half);
        hand_half(group, buffer, half);
        group.current_half ^= 1;
        // Moved on only after the block is mixed, since mix_member derives each member's position
        // from this counter.
        group.decoded_samples = group.played_samples;
        alSourceQueueBuffers(group.source, 1, &buffer);
    }
    // When the thread came too late the source has stopped by itself, and new buffers alone do not
    // set it going again.
    if (ranDry) {
        alSourcePlay(group.source);
        group.restart_count++;
    }
}

// One pass takes the requests, acts on them and tops up the queue. Several requests of the same
// kind between two passes act as one.
void sync_thread_loop(CSyncGroup* group) {
    for (;;) {
        int64_t started = milliseconds_now();
        bool play, stop, pause, resume, failed, quit;
        {
            // The lock covers only the copying, so callers are not held up while the thread
            // decodes.
            std::lock_guard<std::mutex> lock(group->lock);
            play = group->request_play;
            stop = group->request_stop;
            pause = group->request_pause;
            resume = group->request_resume;
            group->request_play = group->request_stop = group->request_pause = group->request_resume = false;
            failed = group->failed;
            quit = group->quit;
            for (size_t i = 0; i < group->channels.size(); ++i) {
                SOggChannel* channel = group->channels[i];
                group->snapshot[i] = channel->request_flags;
                // A newly added member's sound reaches the thread here, in the same pass as a play
                // request made with it, so start_group already sees it.
                if (channel->request_flags != 0) channel->sound = channel->requested_sound;
                channel->request_flags = 0;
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
            start_group(*group);
            continue;
        }
        if (stop) {
            unqueue_source(group->source);
            // Without this, the next pass would take the stopped source for one that ran dry and
            // start it again.
            group->decoding_members = 0;
        } else if (state == AL_PLAYING || (group->decoding_members > 0 && state == AL_STOPPED)) {
            refill_group(*group, state == AL_STOPPED);
        }
        if (pause && state == AL_PLAYING) alSourcePause(group->source);
        if (resume && state == AL_PAUSED) alSourcePlay(group->source);
        // Aims at a pass every 16 ms: after 5 ms of work it sleeps 11, and after 16 or more not at
        // all.
        int64_t wait = 16 - (milliseconds_now() - started);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    // The buffers must leave the queue before free_parts deletes them, as OpenAL does not delete
    // buffers in use.
    unqueue_source(group->source);
    for (SOggChannel* channel : group->channels) close_member(*group, *channel);
    std::lock_guard<std::mutex> lock(group->lock);
    group->thread_alive = false;
}

// Call only when the group's thread has ended or was never made. The raw block is freed, not the
// aligned pointers into it, and the source goes before the buffers it may still hold.
void free_parts(CSyncGroup* group) {
    for (SOggChannel* channel : group->channels) Ogg_FreeChannel(channel);
    group->channels.clear();
    group->snapshot.clear();
    std::free(group->mix_block);
    group->mix_block = nullptr;
    if (group->source != 0) alDeleteSources(1, &group->source);
    if (group->buffers[0] != 0) alDeleteBuffers(2, group->buffers);
    group->source = 0;
    group->buffers[0] = group->buffers[1] = 0;
}

void write_log(CSyncGroup& group) {
    std::lock_guard<std::mutex> lock(group.lock);
    if (!group.log_has_text) return;
    DebugConsole.Output("(%d): %s", group.index, group.log);
    group.log[0] = 0;
    group.log_has_text = false;
}

// Fills the first hole before growing the list, so a new group can get the number of a destroyed
// one.
size_t take_slot(CSyncGroup* group) {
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

// Null both for a number out of range and for a destroyed group, so callers need one test.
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
    int index = int(take_slot(group));
    group->index = index;
    // A group holds at most a quarter of the player's channels: 128 channels would give 32
    // members.
    group->capacity = Audio_OggPlayer().ChannelTotal() / 4;
    for (int i = 0; i < group->capacity; ++i) group->channels.push_back(Ogg_MakeChannel(-1));
    group->mix_block = static_cast<uint8_t*>(std::malloc(kMixBlockSize));
    auto aligned =
        reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(group->mix_block) + 127) & ~uintptr_t(127));
    group->mix[0] = reinterpret_cast<int16_t*>(aligned);
    group->mix[1] = reinterpret_cast<int16_t*>(aligned + kOggHalfSize);
    alGenSources(1, &group->source);
    // Silent until start_group raises the gain to 1.
    alSourcef(group->source, AL_GAIN, 0.0f);
    alGenBuffers(2, group->buffers);
    group->current_half = 0;
    group->snapshot.assign(group->channels.size(), 0);
    try {
        // Set before the thread exists, so that a thread ending early cannot have its own false
        // overwritten. All parts above must be ready by now, as the thread uses them at once.
        group->thread_alive = true;
        group->thread = std::thread(sync_thread_loop, group);
        group->thread_made = true;
    } catch (const std::system_error& error) {
        DebugConsole.Output("Error %d creating ogg thread\n", error.code().value());
        group->thread_alive = false;
        // The group keeps its slot and number without its parts. thread_made is not set here, so
        // destroying the group skips the join and a second free.
        free_parts(group);
    }
    Audio_CheckError("Audio_CreateSyncGroup");
    return index;
}

int audio_create_sync_group_direct(bool looping) {
    if (!Audio_NewSystemSelected()) return -1;
    return Audio_CreateSyncGroup(looping);
}

// Blocks until the thread has finished its current pass. An unknown number is ignored.
void audio_destroy_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    if (group->thread_made) {
        {
            std::lock_guard<std::mutex> lock(group->lock);
            // The lock is released before the join, because the thread needs it to read this flag
            // and to close its members.
            group->quit = true;
        }
        if (group->thread.joinable()) group->thread.join();
        // After the join, so that the thread's last messages still reach the console.
        write_log(*group);
        free_parts(group);
    }
    delete group;
    g_sound.sync_groups[size_t(index)] = nullptr;
}

// Only leaves a request for the thread. A member added while the group plays is heard from the
// next start, as start_group is what opens decoders and sets the range mixed.
int SyncGroup_AddMember(int index, CSoundAsset* sound) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return -1;
    if (group->member_count >= group->capacity) {
        // Refused like every other failed play: -1, not a member index.
        DebugConsole.Output("Too many sounds added to sync group, not adding this one.\n");
        return -1;
    }
    int member = group->member_count++;
    SOggChannel* channel = group->channels[size_t(member)];
    std::lock_guard<std::mutex> lock(group->lock);
    channel->request_flags = kOggRequestPlay;
    channel->start_position = 0;
    channel->requested_sound = sound;
    channel->requested_mask = 1;
    channel->active = true;
    channel->buffers_finished = 0;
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
    if (!AudioGroup_IsLoaded(sound->audio_group)) {
        const char* name = audio_asset_name(soundId);
        DebugConsole.Output("%s: Audio Group %d is not loaded\n", name ? name : "<undefined>",
                            sound->audio_group);
        return -1;
    }
    // The path is looked up on the first play and kept in the sound for later ones.
    if (sound->streamed && sound->stream_path.empty()) {
        std::string mapped = BundlePath_Map(sound->file_name.c_str());
        if (!mapped.empty() && BundleFile_Exists(sound->file_name.c_str())) sound->stream_path = mapped;
    }
    // Looping is passed as false here; the mixing follows the group's own looping flag.
    return Audio_OggPlayer().PlaySound(-1, sound, false, 0.0f, 1, index);
}

void audio_start_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->lock);
    // An empty group is left alone. Otherwise it reports playing from this call on, before the
    // thread has acted on the request.
    if (group->member_count > 0) {
        group->request_play = true;
        group->is_playing = true;
    }
}

void audio_stop_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->lock);
    group->request_stop = true;
    group->is_playing = false;
}

// Leaves is_playing as it is, so a paused group still counts as playing.
void audio_pause_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->lock);
    group->request_pause = true;
}

void audio_resume_sync_group_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return;
    std::lock_guard<std::mutex> lock(group->lock);
    group->request_resume = true;
}

double audio_sync_group_get_track_pos_direct(int index) {
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return -1;
    uint32_t rate = 44100;
    CSoundAsset* first = group->channels.empty() ? nullptr : group->channels[0]->requested_sound;
    if (first) {
        // A rate of 0 means it has not been read yet. If reading brings none, 44100 stands in.
        if (first->sample_rate == 0) Audio_OggPlayer().ReadInfo(first);
        if (first->sample_rate != 0) rate = first->sample_rate;
    }
    ALint offset = 0;
    if (group->source != 0) alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    int64_t played;
    {
        std::lock_guard<std::mutex> lock(group->lock);
        played = group->played_samples;
    }
    return double(float(double(offset + played) / double(rate)));
}

bool audio_sync_group_is_playing_direct(int index) {
    if (!Audio_NewSystemSelected()) return false;
    CSyncGroup* group = SyncGroup_Get(index);
    if (!group) return false;
    std::lock_guard<std::mutex> lock(group->lock);
    return group->is_playing;
}

// Run regularly, it prints what the threads logged and removes groups whose start failed.
void SyncGroup_Tick() {
    for (size_t i = 0; i < g_sound.sync_groups.size(); ++i) {
        CSyncGroup* group = g_sound.sync_groups[i];
        if (!group) continue;
        write_log(*group);
        bool failed;
        {
            // The flag is copied so the lock is free before destroying: that call takes the same
            // lock, which cannot be taken twice by one thread.
            std::lock_guard<std::mutex> lock(group->lock);
            failed = group->failed;
        }
        if (failed) audio_destroy_sync_group_direct(int(i));
    }
}

void SyncGroup_DestroyAll() {
    for (size_t i = 0; i < g_sound.sync_groups.size(); ++i) audio_destroy_sync_group_direct(int(i));
    // Destroying only nulls the slots; after this, numbering begins at 0 again.
    g_sound.sync_groups.clear();
}
