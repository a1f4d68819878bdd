/*
 * Plays Ogg Vorbis sounds by decoding them piece by piece on worker threads, and can also decode a
 * whole sound at once into one OpenAL buffer. The game side never touches a running decoder: it
 * leaves request flags on a channel under the thread's lock, and the worker picks them up on its
 * next pass. The worker refills two OpenAL buffers per channel and clears the channel's active
 * flag when the stream ends. COggAudio::Tick must be called regularly, because it frees the voices
 * of ended channels, prints the workers' log and releases destroyed streams.
 */
#include "engine/sound/audio_ogg.h"

#include <AL/al.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/base/steady_clock.h"
#include "engine/code/consoles.h"
#include "engine/io/load_save.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_sync_group.h"
#include "engine/sound/audio_voice.h"
#include "engine/sound/sound_asset.h"
#include "engine/sound/sound_state.h"

namespace {

// Works like fread on a block of memory but returns a number of bytes, which equals the number of
// items when the item size is 1. A read past the end is cut to what is left, and 0 then means the
// end.
size_t memory_read(void* destination, size_t size, size_t count, void* datasource) {
    auto source = static_cast<OggMemorySource*>(datasource);
    if (size == 0 || count == 0) return 0;
    size_t left = source->size - source->position;
    // Held at SIZE_MAX when size * count would overflow; the cut to the remaining bytes then
    // applies as usual.
    size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    size_t n = wanted < left ? wanted : left;
    if (n > 0) std::memcpy(destination, source->data + source->position, n);
    source->position += n;
    return n;
}

// Returns 0 or -1 like fseek. A target before the start leaves the position alone; one past the
// end parks it at the end and still fails, so position never exceeds size and the subtraction in
// memory_read can't wrap.
int memory_seek(void* datasource, ogg_int64_t offset, int origin) {
    auto source = static_cast<OggMemorySource*>(datasource);
    ogg_int64_t position;
    switch (origin) {
        case 0:
            position = offset;
            break;
        case 1:
            position = ogg_int64_t(source->position) + offset;
            break;
        case 2:
            position = ogg_int64_t(source->size);
            break;
        default:
            return -1;
    }
    if (position < 0) return -1;
    if (position > ogg_int64_t(source->size)) {
        source->position = source->size;
        return -1;
    }
    source->position = size_t(position);
    return 0;
}

// The bytes belong to the sound, so there is nothing to release when the decoder closes.
int memory_close(void*) {
    return 0;
}

long memory_tell(void* datasource) {
    return long(static_cast<OggMemorySource*>(datasource)->position);
}

}  // namespace

// Makes the two OpenAL buffers and one PCM block with a half for each. The source name is copied
// once, here, so the source table must already be filled; an index outside it gives source 0.
SOggChannel* Ogg_MakeChannel(int servedIndex) {
    auto channel = new SOggChannel();
    Audio_CheckError("SOggChannel before alGenBuffers");
    alGenBuffers(2, channel->buffers);
    Audio_CheckError("SOggChannel alGenBuffers");
    channel->buffers_made = true;
    channel->pcm = new uint8_t[2 * kOggHalfSize];
    channel->served_index = servedIndex;
    auto& sources = Audio_State().sources;
    channel->source =
        servedIndex >= 0 && size_t(servedIndex) < sources.size() ? sources[size_t(servedIndex)] : 0;
    return channel;
}

// Only for a channel that no thread is using: its worker has been joined or was never started.
void Ogg_FreeChannel(SOggChannel* channel) {
    if (channel->buffers_made) alDeleteBuffers(2, channel->buffers);
    delete[] channel->pcm;
    delete channel;
}

namespace {

// The game side reads active under the same lock. The caller must not hold it, as std::mutex can't
// be locked twice by one thread.
void clear_active(OggStreamThread& thread, SOggChannel& channel) {
    std::lock_guard<std::mutex> lock(thread.lock);
    channel.active = false;
}

// OpenAL gives back only buffers it has finished with, so the source must be stopped first;
// stopping marks the whole queue as processed.
void unqueue_all(SOggChannel& channel) {
    ALint queued = 0;
    alGetSourcei(channel.source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer;
        alSourceUnqueueBuffers(channel.source, 1, &buffer);
    }
}

// Does nothing on a closed channel, so it can be called without knowing the state. The source is
// stopped before its queue is emptied, and ov_clear also closes the file of a streamed sound.
void close_stream(SOggChannel& channel) {
    if (channel.state == kOggClosed) return;
    alSourceStop(channel.source);
    unqueue_all(channel);
    ov_clear(&channel.decoder);
    channel.state = kOggClosed;
    channel.buffers_finished = 0;
}

// Decodes into the next half and hands it to the buffer; the number of bytes.
long fill_buffer(OggStreamThread& thread, SOggChannel& channel, ALuint buffer, bool looping) {
    char* half = reinterpret_cast<char*>(channel.pcm + channel.next_half * kOggHalfSize);
    long filled = Ogg_Decode(thread, channel.decoder, half, kOggHalfSize, looping);
    // A decoding error is reported as 0 bytes, so callers treat it just like the end of the
    // stream.
    if (filled < 0) {
        channel.next_half ^= 1;
        return 0;
    }
    if (filled > 0) {
        // Without stream information the data is taken as 16-bit stereo at 44100 Hz.
        ALenum format = channel.info && channel.info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(buffer, format, half, ALsizei(filled),
                     channel.info ? ALsizei(channel.info->rate) : 44100);
    }
    channel.next_half ^= 1;
    return filled;
}

// Fills and queues both buffers and plays; false (stream closed) when nothing was decoded.
bool prime_and_play(OggStreamThread& thread, SOggChannel& channel, bool looping) {
    channel.next_half = 0;
    // Nothing decoded means nothing to play: the channel is closed and marked inactive, which lets
    // Tick free its voice.
    if (fill_buffer(thread, channel, channel.buffers[0], looping) == 0) {
        close_stream(channel);
        clear_active(thread, channel);
        return false;
    }
    // A sound short enough to fit in the first half leaves the second buffer empty, and then only
    // the first is queued.
    int count = fill_buffer(thread, channel, channel.buffers[1], looping) > 0 ? 2 : 1;
    alSourceQueueBuffers(channel.source, count, channel.buffers);
    alSourcePlay(channel.source);
    return true;
}

// Opens the decoder, prepares the source and starts playing. The channel must be closed on entry.
// If the sound can't be opened, active is cleared, so the voice doesn't wait for a stream that
// never began.
void start_stream(OggStreamThread& thread, SOggChannel& channel, bool loop, int startMilliseconds) {
    if (!channel.sound || !Ogg_OpenDecoder(channel.decoder, channel.sound, channel.reader, &thread)) {
        clear_active(thread, channel);
        return;
    }
    channel.state = loop ? kOggOpenLooping : kOggOpen;
    channel.info = ov_info(&channel.decoder, -1);
    channel.buffers_finished = 0;
    alGetError();
    // A source that still holds a plain buffer refuses queued ones, so the buffer is detached
    // first.
    alSourcei(channel.source, AL_BUFFER, 0);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) thread.Log("AL Error %x detaching buffer", e);
    // Looping is done by rewinding the decoder. With the OpenAL flag set, the source would repeat
    // the queued pieces instead, and they would never count as processed.
    alSourcei(channel.source, AL_LOOPING, AL_FALSE);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) thread.Log("AL Error %x set looping to false", e);
    if (startMilliseconds > 0) ov_time_seek(&channel.decoder, startMilliseconds);
    prime_and_play(thread, channel, loop);
}

// Empties the queue, moves the decoder and primes both buffers again, so that no sound from the
// old position is heard afterwards. Priming starts the source, so a source that was paused before
// the seek is paused again at the end.
void seek_stream(OggStreamThread& thread, SOggChannel& channel, int milliseconds) {
    if (channel.state == kOggClosed) return;
    ALint sourceState = AL_STOPPED;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &sourceState);
    bool paused = sourceState == AL_PAUSED;
    alSourceStop(channel.source);
    unqueue_all(channel);
    channel.buffers_finished = 0;
    ov_time_seek(&channel.decoder, milliseconds);
    if (!prime_and_play(thread, channel, channel.state == kOggOpenLooping)) return;
    alSourcei(channel.source, AL_SAMPLE_OFFSET, 0);
    if (paused) alSourcePause(channel.source);
}

// Swaps played buffers for freshly decoded ones. When the decoder runs dry the state becomes
// kOggEnded, but the channel stays open while the other buffer is still playing and closes once
// the source has stopped.
void refill(OggStreamThread& thread, SOggChannel& channel) {
    bool looping = channel.state == kOggOpenLooping;
    ALint processed = 0;
    alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(channel.source, 1, &buffer);
        channel.buffers_finished++;
        if (fill_buffer(thread, channel, buffer, looping) == 0) {
            channel.state = kOggEnded;
        } else {
            alSourceQueueBuffers(channel.source, 1, &buffer);
        }
    }
    ALint sourceState = AL_STOPPED;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &sourceState);
    if (sourceState == AL_STOPPED) {
        if (channel.state == kOggEnded) {
            close_stream(channel);
            clear_active(thread, channel);
        } else {
            // Stopped although data is still coming: the queue ran empty before this pass refilled
            // it, so the source is started again. A paused source isn't in the stopped state and
            // stays paused.
            alSourcePlay(channel.source);
        }
    }
}

// One pass takes the requests over under the lock, carries them out without it, then sleeps.
// Decoding and OpenAL calls stay outside the lock, so game calls wait only for the short copy.
void stream_thread_loop(OggStreamThread* thread) {
    for (;;) {
        int64_t started = steady_microseconds();
        bool quit;
        {
            std::lock_guard<std::mutex> lock(thread->lock);
            quit = thread->quit;
            for (size_t i = 0; i < thread->channels.size(); ++i) {
                SOggChannel* channel = thread->channels[i];
                thread->snapshot[i] = channel->request_flags;
                channel->sound = channel->requested_sound;
                channel->start_milliseconds = int32_t(channel->start_position * 1000.0f);
                // Cleared in the same locked step that copies the flags, so a request made from
                // now on is kept for the next pass.
                channel->request_flags = 0;
            }
        }
        if (quit) break;
        for (size_t i = 0; i < thread->channels.size(); ++i) {
            SOggChannel& channel = *thread->channels[i];
            uint8_t flags = thread->snapshot[i];
            if (flags == 0 && channel.state == kOggClosed) continue;
            // A play request on an open channel closes the old stream first. Only a plain stop
            // clears active here; on a play request it must stay set for the new sound.
            if (((flags & kOggRequestPlay) || flags == kOggRequestStop) && channel.state != kOggClosed) {
                close_stream(channel);
                if (flags == kOggRequestStop) clear_active(*thread, channel);
            }
            if (flags & kOggRequestPlay) {
                // Together with a play request, a seek gives the start offset instead of moving a
                // stream that is already running.
                start_stream(*thread, channel, (flags & kOggRequestLoop) != 0,
                             (flags & kOggRequestSeek) ? channel.start_milliseconds : 0);
            } else if (flags & kOggRequestSeek) {
                seek_stream(*thread, channel, channel.start_milliseconds);
            }
            if (channel.state != kOggClosed) refill(*thread, channel);
        }
        // Aims at one pass per 16 ms: after 5 ms of work it sleeps 11 ms, and after 16 ms or more
        // it goes straight on.
        int64_t spentMs = (steady_microseconds() - started) / 1000;
        if (16 - spentMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(16 - spentMs));
    }
    std::lock_guard<std::mutex> lock(thread->lock);
    for (SOggChannel* channel : thread->channels) {
        close_stream(*channel);
        // The lock is already held here, so active is written directly; clear_active would lock it
        // a second time.
        channel->active = false;
    }
}

}  // namespace

const ov_callbacks kOggMemoryCallbacks = {memory_read, memory_seek, memory_close, memory_tell};

// Opens a streamed sound from its file and any other from memory. The decoder keeps a pointer to
// reader, so in the memory case reader must stay at its address until ov_clear.
bool Ogg_OpenDecoder(OggVorbis_File& decoder, CSoundAsset* sound, OggMemorySource& reader,
                     OggStreamThread* log) {
    if (sound->streamed) {
        FILE* file = std::fopen(sound->stream_path.c_str(), "rb");
        if (!file) {
            if (log) log->Log("Could not open Ogg file %s\n", sound->stream_path.c_str());
            return false;
        }
        int error = ov_open(file, &decoder, nullptr, 0);
        if (error != 0) {
            if (log) log->Log("ov_open error %d\n", error);
            // The decoder takes over the file only when ov_open succeeds; after a failure it has
            // to be closed here.
            std::fclose(file);
            return false;
        }
        return true;
    }
    // Missing data becomes a source of size 0, so the open call fails in the ordinary way and no
    // null pointer is read.
    reader = OggMemorySource{sound->compressed_data, sound->compressed_data ? sound->compressed_size : 0, 0};
    int error = ov_open_callbacks(&reader, &decoder, nullptr, 0, kOggMemoryCallbacks);
    if (error != 0) {
        if (log) log->Log("ov_open_callbacks error %d\n", error);
        return false;
    }
    return true;
}

// Fills out up to size bytes, as ov_read may return less than asked. With looping, the end of the
// stream leads back to its start: if 1000 bytes are wanted and 600 remain, the other 400 come from
// the beginning. The result is below size at the end of a stream that doesn't loop, and -1 on a
// read error, which drops what this call had decoded.
long Ogg_Decode(OggStreamThread& thread, OggVorbis_File& decoder, char* out, long size, bool looping) {
    long filled = 0;
    bool rewound = false;
    while (filled < size) {
        int bitstream = 0;
        long result = ov_read(&decoder, out + filled, int(size - filled), &bitstream);
        if (result > 0) {
            filled += result;
            rewound = false;
        } else if (result < 0) {
            thread.Log("ov_read error: %d\n", int(result));
            return -1;
        } else if (looping && !rewound) {
            int error = ov_raw_seek(&decoder, 0);
            if (error != 0) {
                thread.Log("ov_raw_seek error %d\n", error);
                break;
            }
            // A stream that gives nothing after a rewind would rewind for ever.
            rewound = true;
        } else {
            break;
        }
    }
    return filled;
}

// Collects text for Tick to print on the game side. It takes the thread's lock, so it must not be
// called with that lock held. A line that doesn't fit in the remaining space is dropped whole,
// which keeps the text terminated.
void OggStreamThread::Log(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    std::lock_guard<std::mutex> guard(lock);
    size_t used = std::strlen(log);
    size_t add = std::strlen(line);
    if (used + add > sizeof(log) - 1) return;
    std::memcpy(log + used, line, add + 1);
    log_has_text = true;
}

COggAudio& Audio_OggPlayer() {
    return g_sound.ogg_player;
}

// Only makes the thread records; a worker and its channels come into being when a source of theirs
// is first used. Records from an earlier call are shut down first, and since Shutdown zeroes
// thread_count_, the new count is stored after it.
void COggAudio::Init(int threads, int sourceCount) {
    source_count_ = sourceCount;
    if (!threads_.empty()) Shutdown();
    thread_count_ = threads;
    // Rounded down to the same number of channels per thread: 128 sources on 3 threads give 3 * 42
    // = 126.
    channel_total_ = threads > 0 ? threads * (sourceCount / threads) : 0;
    for (int t = 0; t < threads; ++t) {
        auto record = new OggStreamThread();
        record->index = t;
        threads_.push_back(record);
    }
}

// Gives the thread every thread_count_-th source and starts it. With 4 threads and 128 sources
// each thread has 32 channels, and thread 1 serves sources 1, 5, 9 and so on up to 125. The
// channels and snapshot are sized before the start because the worker loops over both.
bool COggAudio::MakeThread(OggStreamThread& thread) {
    int n = thread_count_ > 0 ? source_count_ / thread_count_ : 0;
    if (n <= 0 || thread.index + thread_count_ * (n - 1) >= source_count_) return false;
    for (int k = 0; k < n; ++k) thread.channels.push_back(Ogg_MakeChannel(thread.index + k * thread_count_));
    thread.snapshot.assign(size_t(n), 0);
    thread.quit = false;
    try {
        thread.thread = std::thread(stream_thread_loop, &thread);
    } catch (const std::system_error& error) {
        DebugConsole.Output("Error %d creating ogg thread\n", error.code().value());
        // Undone completely when the system refuses a thread, so running stays false and the next
        // use of a source can try again.
        for (SOggChannel* channel : thread.channels) Ogg_FreeChannel(channel);
        thread.channels.clear();
        return false;
    }
    thread.running = true;
    return true;
}

// Finds the worker for a source index, starting it if needed; null means a bad index or no thread.
// The remainder picks the thread and the quotient its channel: with 4 threads, source 9 is channel
// 2 of thread 1.
OggStreamThread* COggAudio::ThreadFor(int source) {
    if (source < 0 || thread_count_ <= 0 || source >= source_count_) return nullptr;
    OggStreamThread* thread = threads_[size_t(source % thread_count_)];
    if (!thread->running && !MakeThread(*thread)) return nullptr;
    return thread;
}

// Leaves a play request and returns at once; the worker opens the sound on a later pass. Returns
// the source index, or -1 on failure. A sync group takes the sound over completely, and its own
// result is returned. A streamed sound needs its stream_path set beforehand, which ReadInfo does.
int COggAudio::PlaySound(int source, CSoundAsset* sound, bool loop, float startOffset, uint32_t listenerMask,
                         int syncGroup) {
    if (syncGroup >= 0) return SyncGroup_AddMember(syncGroup, sound);
    if (sound->streamed && sound->stream_path.empty()) {
        DebugConsole.Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                            sound->file_name.c_str());
        return -1;
    }
    OggStreamThread* thread = ThreadFor(source);
    if (!thread) return -1;
    int index = source / thread_count_;
    SOggChannel* channel = thread->channels[size_t(index)];
    std::lock_guard<std::mutex> lock(thread->lock);
    // Assigned rather than added, so a stop or seek that the worker has not yet picked up is
    // replaced by this request.
    channel->request_flags = kOggRequestPlay | (loop ? kOggRequestLoop : 0);
    if (startOffset > 0) {
        channel->request_flags |= kOggRequestSeek;
        channel->start_position = startOffset;
    } else {
        channel->start_position = 0;
    }
    channel->requested_sound = sound;
    channel->requested_mask = listenerMask;
    // Set here rather than by the worker, or Tick could see the channel as ended and free the
    // voice before the stream began.
    channel->active = true;
    channel->buffers_finished = 0;
    return source;
}

void COggAudio::Stop(int source) {
    OggStreamThread* thread = ThreadFor(source);
    if (!thread) return;
    std::lock_guard<std::mutex> lock(thread->lock);
    // Overwrites the flags, so a play request still waiting is dropped.
    thread->channels[size_t(source / thread_count_)]->request_flags = kOggRequestStop;
}

void COggAudio::SetPosition(int source, float seconds) {
    OggStreamThread* thread = ThreadFor(source);
    if (!thread) return;
    std::lock_guard<std::mutex> lock(thread->lock);
    SOggChannel* channel = thread->channels[size_t(source / thread_count_)];
    // Added to the waiting flags: if a play request hasn't been picked up yet, this position
    // becomes its start offset.
    channel->request_flags |= kOggRequestSeek;
    channel->start_position = seconds;
}

// Acts on the OpenAL source directly instead of leaving a request. The worker respects this,
// because refill restarts only stopped sources.
void COggAudio::Pause(int source) {
    OggStreamThread* thread = ThreadFor(source);
    if (!thread) return;
    ALuint al = thread->channels[size_t(source / thread_count_)]->source;
    ALint state = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) alSourcePause(al);
}

void COggAudio::Resume(int source) {
    OggStreamThread* thread = ThreadFor(source);
    if (!thread) return;
    ALuint al = thread->channels[size_t(source / thread_count_)]->source;
    ALint state = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    // Only a paused source is resumed, as alSourcePlay on a playing one would start it again from
    // the beginning.
    if (state == AL_PAUSED) alSourcePlay(al);
}

// Unlike ThreadFor this never starts a worker, so a mere query has no side effects. A channel that
// belongs to a sync group gives null.
SOggChannel* COggAudio::FindChannel(int source, int syncGroup) {
    if (syncGroup != -1 || source < 0 || thread_count_ <= 0 || source >= source_count_) return nullptr;
    OggStreamThread* thread = threads_[size_t(source % thread_count_)];
    if (!thread->running) return nullptr;
    size_t index = size_t(source / thread_count_);
    return index < thread->channels.size() ? thread->channels[index] : nullptr;
}

bool COggAudio::IsChannelActive(int source) {
    SOggChannel* channel = FindChannel(source);
    if (!channel) return false;
    std::lock_guard<std::mutex> lock(threads_[size_t(source % thread_count_)]->lock);
    return channel->active;
}

// Opens the sound briefly to read its rate, channels and length, and sets stream_path on first
// use. If the file is missing or can't be opened, the length stays as it was.
void COggAudio::ReadInfo(CSoundAsset* sound) {
    if (!sound) return;
    if (sound->streamed && sound->stream_path.empty()) {
        std::string mapped = BundlePath_Map(sound->file_name.c_str());
        if (mapped.empty() || !BundleFile_Exists(sound->file_name.c_str())) {
            DebugConsole.Output("can't find file for %s at %s\n", sound->file_name.c_str(), mapped.c_str());
            return;
        }
        sound->stream_path = mapped;
    }
    OggVorbis_File decoder{};
    OggMemorySource reader;
    if (!Ogg_OpenDecoder(decoder, sound, reader, nullptr)) return;
    vorbis_info* info = ov_info(&decoder, -1);
    ogg_int64_t total = ov_pcm_total(&decoder, -1);
    if (info) {
        sound->sample_rate = uint32_t(info->rate);
        sound->channels = info->channels;
    }
    sound->total_samples = total < 0 ? 0 : total;
    // 88200 samples at 44100 Hz give 2 seconds. An unknown total or a zero rate gives 0, which
    // still counts as a known length and isn't looked up again.
    sound->length = total < 0 || sound->sample_rate == 0 ? 0.0f : float(double(total) / sound->sample_rate);
    ov_clear(&decoder);
}

// Prints the workers' collected text, frees the voices whose channels have ended, runs the sync
// groups and finally frees destroyed streams that no active channel is playing.
void COggAudio::Tick(std::vector<CAudioVoice*>& voices) {
    for (OggStreamThread* thread : threads_) {
        if (!thread->running) continue;
        {
            std::lock_guard<std::mutex> lock(thread->lock);
            if (thread->log_has_text) {
                DebugConsole.Output("(%d): %s", thread->index, thread->log);
                thread->log[0] = 0;
                thread->log_has_text = false;
            }
        }
        for (SOggChannel* channel : thread->channels) {
            // The served indices rise within a thread, so the remaining channels would be out of
            // range too.
            if (channel->served_index < 0 || size_t(channel->served_index) >= voices.size()) break;
            CAudioVoice* voice = voices[size_t(channel->served_index)];
            if (!voice->active || !voice->compressed_audio) continue;
            bool active;
            {
                std::lock_guard<std::mutex> lock(thread->lock);
                active = channel->active;
            }
            // Called after the lock is released, so code reached from here can take the same lock.
            if (!active) Audio_FreeVoice(voice);
        }
    }
    SyncGroup_Tick();
    auto& streams = Audio_State().streams;
    for (size_t i = streams.size(); i-- > 0;) {
        CSoundAsset* stream = streams[i];
        if (!stream || !stream->destroyed) continue;
        bool inUse = false;
        for (OggStreamThread* thread : threads_) {
            if (!thread->running) continue;
            std::lock_guard<std::mutex> lock(thread->lock);
            for (SOggChannel* channel : thread->channels) {
                if (channel->active && channel->sound == stream) inUse = true;
            }
        }
        if (!inUse) {
            SoundAsset_Free(stream);
            // The slot is emptied but not removed, because a stream's id is its position in this
            // table plus a base.
            streams[i] = nullptr;
        }
    }
}

// Asks each running worker to quit and waits for it before freeing its channels. The sources must
// still exist, since a worker stops them on its way out.
void COggAudio::Shutdown() {
    SyncGroup_DestroyAll();
    for (OggStreamThread* thread : threads_) {
        if (thread->running) {
            {
                // Held only to set the flag: the worker needs this lock to see it, so joining
                // inside the block would never return.
                std::lock_guard<std::mutex> lock(thread->lock);
                thread->quit = true;
            }
            if (thread->thread.joinable()) thread->thread.join();
            for (SOggChannel* channel : thread->channels) Ogg_FreeChannel(channel);
        }
        delete thread;
    }
    threads_.clear();
    thread_count_ = 0;
}

// Decodes a whole sound from memory into a new OpenAL buffer, which the caller then owns. Returns
// 0 when the data is missing, can't be opened or has no usable length.
uint32_t DecompressOgg(CSoundAsset* sound) {
    if (!sound || !sound->compressed_data) return 0;
    DebugConsole.Output("Decoding ogg %s ...\n", sound->file_name.c_str());
    OggMemorySource reader{sound->compressed_data, sound->compressed_size, 0};
    OggVorbis_File decoder{};
    int error = ov_open_callbacks(&reader, &decoder, nullptr, 0, kOggMemoryCallbacks);
    if (error != 0) {
        DebugConsole.Output("Error %d opening ogg stream for %s\n", error, sound->file_name.c_str());
        return 0;
    }
    vorbis_info* info = ov_info(&decoder, -1);
    bool mono = info && info->channels == 1;
    ALenum format = mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    int64_t frameBytes = mono ? 2 : 4;
    ogg_int64_t total = ov_pcm_total(&decoder, -1);
    // Samples are 16-bit, so 44100 stereo frames need 44100 * 4 = 176400 bytes.
    int64_t expected = total > 0 ? total * frameBytes : 0;
    // One OpenAL buffer takes at most an int's worth of bytes.
    if (expected <= 0 || expected > INT32_MAX) {
        DebugConsole.Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n", int(expected),
                            sound->file_name.c_str());
        ov_clear(&decoder);
        return 0;
    }
    auto block = static_cast<char*>(MemAlloc(size_t(expected), "Files\\Sound\\Audio_Ogg", __LINE__, false));
    if (!block) {
        DebugConsole.Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n", int(expected),
                            sound->file_name.c_str());
        ov_clear(&decoder);
        return 0;
    }
    int64_t decoded = 0;
    // ov_read hands out a small piece at a time, so it is called until the block is full, the
    // stream ends or an error comes.
    while (decoded < expected) {
        int bitstream = 0;
        long result = ov_read(&decoder, block + decoded, int(expected - decoded), &bitstream);
        if (result == 0) break;
        if (result < 0) {
            DebugConsole.Output("ov_read error: %d\n", int(result));
            break;
        }
        decoded += result;
    }
    // A short result is only logged; the upload below uses the decoded size, so the unfilled rest
    // of the block is never played.
    if (decoded != expected) {
        DebugConsole.Output("Ogg unexpected decompressed size: %d (expected: %d)\n", int(decoded),
                            int(expected));
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, block, ALsizei(decoded), info ? ALsizei(info->rate) : 44100);
    Audio_CheckError("DecompressOgg: alBufferData");
    // alBufferData has copied the samples, so the block can go while the buffer lives on.
    MemFree(block);
    ov_clear(&decoder);
    return buffer;
}
