// The looping-stream music player: Ogg Vorbis files loaded as sources, each played as one or more
// streams that are decoded a few buffers ahead into an OpenAL source of the library's own device.
// A repeating stream jumps from a loop point's end back to its start, sample for sample. There is
// no thread: AUpdate, called once per game step, refills the buffers the device has played.
//
// Positions and lengths are sample frames of the file. Source and stream handles count from 1
// and are never reused, so 0 and -1 never name anything. Every function answers a real; -1 means
// failure.
//
// The engine plays its sound effects through OpenAL too, on the context it made current. The
// library keeps its own device and context (so the effects' master gain never touches the music)
// and makes that context current for the calling thread only, for the length of each call.
//
// A call log and a copy of the samples queued to each stream can be switched on for checking the
// library from outside (pvalp_log_*); they are off unless asked for.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBufferCount = 4;
constexpr int kBufferFrames = 8192;
constexpr const char* kVersion = "PVALP 1.0 (OpenAL Soft, Tremor)";

struct LoopPoint {
    int64_t start;
    int64_t end;
};

struct Source {
    std::string path;
    int64_t length = 0;  // frames
    int rate = 0;
    int channels = 0;
    std::vector<LoopPoint> loops;
};

struct QueuedBuffer {
    ALuint buffer;
    int64_t first;  // file position of its first frame
};

// The buffers in the device's queue, oldest first; a fixed ring, so a step allocates nothing.
class BufferQueue {
public:
    bool empty() const { return count_ == 0; }
    const QueuedBuffer& front() const { return items_[head_]; }
    void push_back(const QueuedBuffer& item) { items_[(head_ + count_++) % kBufferCount] = item; }
    void pop_front() {
        head_ = (head_ + 1) % kBufferCount;
        --count_;
    }

private:
    std::array<QueuedBuffer, kBufferCount> items_{};
    int head_ = 0;
    int count_ = 0;
};

struct Stream {
    int source = 0;
    std::unique_ptr<OggVorbis_File> file;
    FILE* handle = nullptr;
    ALuint al = 0;
    std::array<ALuint, kBufferCount> buffers{};
    std::vector<ALuint> idle;  // buffers not queued
    BufferQueue queued;
    int64_t position = 0;  // next frame to decode
    bool repeat = false;
    bool paused = false;
    bool drained = false;  // decoding has reached the end of a stream that does not repeat
    float volume = 1;
    float pan = 0;
    float pitch = 1;
    std::vector<int16_t> capture;
};

struct Library {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool threadContext = false;
    std::map<int, Source> sources;
    std::map<int, Stream> streams;
    int nextSource = 1;
    int nextStream = 1;
    bool logging = false;
    std::string log;
};

Library g_library;
std::vector<int16_t> g_decode(size_t(kBufferFrames) * 2);

// Makes the library's context current for this call and gives the caller's back afterwards.
class ContextScope {
public:
    ContextScope() {
        if (g_library.context == nullptr) return;
        active_ = true;
        if (g_library.threadContext) {
            thread_ = reinterpret_cast<ALCboolean(ALC_APIENTRY*)(ALCcontext*)>(
                alcGetProcAddress(nullptr, "alcSetThreadContext"));
            auto get = reinterpret_cast<ALCcontext*(ALC_APIENTRY*)()>(
                alcGetProcAddress(nullptr, "alcGetThreadContext"));
            if (thread_ != nullptr && get != nullptr) {
                previous_ = get();
                thread_(g_library.context);
                return;
            }
            thread_ = nullptr;
        }
        previous_ = alcGetCurrentContext();
        alcMakeContextCurrent(g_library.context);
    }
    ~ContextScope() {
        if (!active_) return;
        if (thread_ != nullptr)
            thread_(previous_);
        else
            alcMakeContextCurrent(previous_);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    bool active_ = false;
    ALCcontext* previous_ = nullptr;
    ALCboolean(ALC_APIENTRY* thread_)(ALCcontext*) = nullptr;
};

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    if (!g_library.logging) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_library.log += line;
    g_library.log += '\n';
}

int HandleOf(double value) {
    return value >= 1 && value < 2147483647.0 ? int(value) : 0;
}
Source* FindSource(double handle) {
    const auto it = g_library.sources.find(HandleOf(handle));
    return it == g_library.sources.end() ? nullptr : &it->second;
}
Stream* FindStream(double handle) {
    const auto it = g_library.streams.find(HandleOf(handle));
    return it == g_library.streams.end() ? nullptr : &it->second;
}

// "\" separators become "/".
std::string NativePath(const char* text) {
    std::string path = text != nullptr ? text : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

size_t ReadFile(void* out, size_t size, size_t count, void* file) {
    return std::fread(out, size, count, static_cast<FILE*>(file));
}
int SeekFile(void* file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<FILE*>(file), off_t(offset), whence);
}
int CloseFile(void* file) {
    return std::fclose(static_cast<FILE*>(file));
}
long TellFile(void* file) {
    return long(ftello(static_cast<FILE*>(file)));
}

// Opens the file for decoding; null when it is not a seekable Ogg Vorbis file.
std::unique_ptr<OggVorbis_File> OpenVorbis(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    auto vorbis = std::make_unique<OggVorbis_File>();
    const ov_callbacks callbacks = {ReadFile, SeekFile, CloseFile, TellFile};
    if (ov_open_callbacks(file, vorbis.get(), nullptr, 0, callbacks) != 0) {
        std::fclose(file);
        return nullptr;
    }
    if (ov_seekable(vorbis.get()) == 0) {
        ov_clear(vorbis.get());
        return nullptr;
    }
    return vorbis;
}

// The frame a repeating stream jumps back from next, and where it lands: the nearest loop end at
// or ahead of the position, else the end of the file (back to the start).
LoopPoint NextLoop(const Source& source, int64_t position) {
    LoopPoint next{0, source.length};
    bool found = false;
    for (const LoopPoint& loop : source.loops)
        if (loop.end >= position && (!found || loop.end < next.end)) {
            next = loop;
            found = true;
        }
    return next;
}

// Decodes up to `frames` frames into g_decode; the count decoded, 0 at the end of a stream that
// does not repeat.
int Decode(Stream& stream, const Source& source, int frames) {
    const int frameBytes = 2 * source.channels;
    int done = 0;
    int stalls = 0;
    while (done < frames) {
        const LoopPoint loop =
            stream.repeat ? NextLoop(source, stream.position) : LoopPoint{0, source.length};
        if (stream.position >= loop.end) {
            if (!stream.repeat || ov_pcm_seek(stream.file.get(), loop.start) != 0) break;
            stream.position = loop.start;
            continue;
        }
        const int64_t room = std::min<int64_t>(frames - done, loop.end - stream.position);
        int bitstream = 0;
        const long got =
            ov_read(stream.file.get(), reinterpret_cast<char*>(g_decode.data() + done * source.channels),
                    int(room * frameBytes), &bitstream);
        if (got <= 0) {
            // The file ended before the length it announced (or failed): treat it as the end.
            if (++stalls > 2) break;
            stream.position = loop.end;
            continue;
        }
        stalls = 0;
        done += int(got / frameBytes);
        stream.position += got / frameBytes;
    }
    return done;
}

// Fills and queues the idle buffers; marks the stream drained once a non-repeating one has no more.
void Fill(Stream& stream, const Source& source) {
    while (!stream.idle.empty() && !stream.drained) {
        const int64_t first = stream.position;
        const int frames = Decode(stream, source, kBufferFrames);
        if (frames == 0) {
            stream.drained = true;
            break;
        }
        const ALuint buffer = stream.idle.back();
        stream.idle.pop_back();
        alBufferData(buffer, source.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, g_decode.data(),
                     ALsizei(frames * 2 * source.channels), source.rate);
        alSourceQueueBuffers(stream.al, 1, &buffer);
        stream.queued.push_back({buffer, first});
        if (g_library.logging)
            stream.capture.insert(stream.capture.end(), g_decode.begin(),
                                  g_decode.begin() + frames * source.channels);
    }
}

void Unqueue(Stream& stream, int count) {
    for (int i = 0; i < count && !stream.queued.empty(); ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(stream.al, 1, &buffer);
        stream.queued.pop_front();
        stream.idle.push_back(buffer);
    }
}

ALint SourceState(const Stream& stream) {
    ALint state = AL_STOPPED;
    alGetSourcei(stream.al, AL_SOURCE_STATE, &state);
    return state;
}

// Takes back the played buffers, refills them, and restarts a source that ran dry while data
// was still coming.
void Pump(Stream& stream) {
    const Source* source = FindSource(stream.source);
    if (source == nullptr) return;
    ALint processed = 0;
    alGetSourcei(stream.al, AL_BUFFERS_PROCESSED, &processed);
    Unqueue(stream, processed);
    Fill(stream, *source);
    if (!stream.paused && !stream.queued.empty() && SourceState(stream) != AL_PLAYING)
        alSourcePlay(stream.al);
}

void ApplyPan(const Stream& stream) {
    alSourcei(stream.al, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(stream.al, AL_POSITION, stream.pan, 0, -std::sqrt(std::max(0.f, 1 - stream.pan * stream.pan)));
}

void Destroy(Stream& stream) {
    alSourceStop(stream.al);
    alSourcei(stream.al, AL_BUFFER, 0);
    alDeleteSources(1, &stream.al);
    alDeleteBuffers(kBufferCount, stream.buffers.data());
    if (stream.file) ov_clear(stream.file.get());
}

bool Playing(Stream& stream) {
    if (stream.paused) return false;
    if (!stream.drained) return true;
    return SourceState(stream) == AL_PLAYING;
}

// Moves the stream to a frame of the file: the queue is dropped and filled again from there.
void Restart(Stream& stream, const Source& source, int64_t frame) {
    alSourceStop(stream.al);
    ALint queued = 0;
    alGetSourcei(stream.al, AL_BUFFERS_QUEUED, &queued);
    Unqueue(stream, queued);
    ov_pcm_seek(stream.file.get(), frame);
    stream.position = frame;
    stream.drained = false;
    stream.capture.clear();
    Fill(stream, source);
    if (!stream.paused) alSourcePlay(stream.al);
}

double StopAll() {
    for (auto& [handle, stream] : g_library.streams) Destroy(stream);
    g_library.streams.clear();
    return 1;
}

}  // namespace

extern "C" {

double AInit() {
    Log("AInit");
    if (g_library.context != nullptr) return 1;
    g_library.device = alcOpenDevice(nullptr);
    if (g_library.device == nullptr) return -1;
    g_library.context = alcCreateContext(g_library.device, nullptr);
    if (g_library.context == nullptr) {
        alcCloseDevice(g_library.device);
        g_library.device = nullptr;
        return -1;
    }
    g_library.threadContext = alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE;
    return 1;
}

double AFree() {
    Log("AFree");
    if (g_library.context == nullptr) return 0;
    {
        ContextScope scope;
        StopAll();
        g_library.sources.clear();
    }
    alcDestroyContext(g_library.context);
    alcCloseDevice(g_library.device);
    g_library.context = nullptr;
    g_library.device = nullptr;
    return 1;
}

double AUpdate(double stepsPerSecond) {
    (void)stepsPerSecond;
    if (g_library.context == nullptr) return -1;
    ContextScope scope;
    for (auto& [handle, stream] : g_library.streams)
        if (!stream.paused) Pump(stream);
    return 1;
}

const char* AVersion() {
    return kVersion;
}

double ASourceLoad(const char* name) {
    const std::string path = NativePath(name);
    Log("ASourceLoad %s", path.c_str());
    if (g_library.context == nullptr) return -1;
    std::unique_ptr<OggVorbis_File> vorbis = OpenVorbis(path);
    if (!vorbis) return -1;
    const vorbis_info* info = ov_info(vorbis.get(), -1);
    Source source;
    source.path = path;
    source.length = ov_pcm_total(vorbis.get(), -1);
    source.rate = info != nullptr ? int(info->rate) : 0;
    source.channels = info != nullptr ? info->channels : 0;
    ov_clear(vorbis.get());
    if (source.length <= 0 || source.rate <= 0 || (source.channels != 1 && source.channels != 2)) return -1;
    const int handle = g_library.nextSource++;
    g_library.sources.emplace(handle, std::move(source));
    return handle;
}

double ASourceFree(double source) {
    Log("ASourceFree %d", HandleOf(source));
    if (FindSource(source) == nullptr) return -1;
    ContextScope scope;
    for (auto it = g_library.streams.begin(); it != g_library.streams.end();) {
        if (it->second.source == HandleOf(source)) {
            Destroy(it->second);
            it = g_library.streams.erase(it);
        } else {
            ++it;
        }
    }
    g_library.sources.erase(HandleOf(source));
    return 1;
}

double ASourceFreeAll() {
    Log("ASourceFreeAll");
    ContextScope scope;
    StopAll();
    g_library.sources.clear();
    return 1;
}

// What: 0 sample rate, 1 channels, 2 bits per sample.
double ASourceGetFormatData(double source, double what) {
    const Source* found = FindSource(source);
    if (found == nullptr) return -1;
    switch (int(what)) {
        case 0:
            return found->rate;
        case 1:
            return found->channels;
        case 2:
            return 16;
        default:
            return -1;
    }
}

// Adds a loop point at the index given (-1 or past the end: last); the loop point's index, or -1
// when it does not lie inside the source with its start before its end.
double ASourceAddLoopPoint(double source, double start, double end, double index) {
    Log("ASourceAddLoopPoint %d %.0f %.0f %.0f", HandleOf(source), start, end, index);
    Source* found = FindSource(source);
    if (found == nullptr || !(start >= 0) || !(end <= double(found->length)) || !(start < end)) return -1;
    const LoopPoint loop{int64_t(start), int64_t(end)};
    if (loop.start >= loop.end) return -1;
    const size_t at = index >= 0 && index < double(found->loops.size()) ? size_t(index) : found->loops.size();
    found->loops.insert(found->loops.begin() + long(at), loop);
    return double(at);
}

// Removes the loop point at the index, or all of them for -1.
double ASourceClearLoopPoint(double source, double index) {
    Source* found = FindSource(source);
    if (found == nullptr) return -1;
    if (index < 0) {
        found->loops.clear();
        return 1;
    }
    if (index >= double(found->loops.size())) return -1;
    found->loops.erase(found->loops.begin() + long(index));
    return 1;
}

// What: 0 start, 1 end of the loop point at the index.
double ASourceGetLoopPointData(double source, double index, double what) {
    const Source* found = FindSource(source);
    if (found == nullptr || !(index >= 0) || index >= double(found->loops.size())) return -1;
    const LoopPoint& loop = found->loops[size_t(index)];
    return what < 0.5 ? double(loop.start) : double(loop.end);
}

double ASourceGetNumLoopPoints(double source) {
    const Source* found = FindSource(source);
    return found == nullptr ? -1 : double(found->loops.size());
}

double ASourceGetLength(double source) {
    const Source* found = FindSource(source);
    return found == nullptr ? -1 : double(found->length);
}

// Starts a stream of the source at once (the second argument is not used); the stream, or -1.
double AStreamPlay(double source, double flags) {
    Log("AStreamPlay %d %.0f", HandleOf(source), flags);
    const Source* found = FindSource(source);
    if (found == nullptr || g_library.context == nullptr) return -1;
    ContextScope scope;
    Stream stream;
    stream.source = HandleOf(source);
    stream.file = OpenVorbis(found->path);
    if (!stream.file) return -1;
    alGetError();
    alGenSources(1, &stream.al);
    if (alGetError() != AL_NO_ERROR) {
        ov_clear(stream.file.get());
        return -1;
    }
    alGenBuffers(kBufferCount, stream.buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &stream.al);
        ov_clear(stream.file.get());
        return -1;
    }
    stream.idle.assign(stream.buffers.begin(), stream.buffers.end());
    ApplyPan(stream);
    // Queued whole from the start: a repeat set right after the call still applies to the loop.
    stream.repeat = true;
    const int handle = g_library.nextStream++;
    Stream& placed = g_library.streams.emplace(handle, std::move(stream)).first->second;
    Fill(placed, *found);
    alSourcePlay(placed.al);
    return handle;
}

double AStreamStop(double stream) {
    Log("AStreamStop %d", HandleOf(stream));
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    ContextScope scope;
    Destroy(*found);
    g_library.streams.erase(HandleOf(stream));
    return 1;
}

double AStreamStopAll() {
    Log("AStreamStopAll");
    ContextScope scope;
    return StopAll();
}

double AStreamPause(double stream) {
    Log("AStreamPause %d", HandleOf(stream));
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    ContextScope scope;
    found->paused = true;
    alSourcePause(found->al);
    return 1;
}

double AStreamResume(double stream) {
    Log("AStreamResume %d", HandleOf(stream));
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    ContextScope scope;
    found->paused = false;
    Pump(*found);
    return 1;
}

// 1 while the stream plays (a paused stream does not), else 0.
double AStreamIsPlaying(double stream) {
    Stream* found = FindStream(stream);
    if (found == nullptr) return 0;
    ContextScope scope;
    return Playing(*found) ? 1 : 0;
}

double AStreamIsSeekable(double stream) {
    return FindStream(stream) == nullptr ? -1 : 1;
}

double AStreamGetLength(double stream) {
    const Stream* found = FindStream(stream);
    return found == nullptr ? -1 : ASourceGetLength(found->source);
}

// The frame of the file being heard.
double AStreamGetPosition(double stream) {
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    if (found->queued.empty()) return double(found->position);
    ContextScope scope;
    ALint offset = 0;
    alGetSourcei(found->al, AL_SAMPLE_OFFSET, &offset);
    return double(found->queued.front().first + offset);
}

double AStreamGetVolume(double stream) {
    const Stream* found = FindStream(stream);
    return found == nullptr ? -1 : found->volume;
}

double AStreamGetRepeat(double stream) {
    const Stream* found = FindStream(stream);
    return found == nullptr ? -1 : (found->repeat ? 1 : 0);
}

double AStreamGetPan(double stream) {
    const Stream* found = FindStream(stream);
    return found == nullptr ? -1 : found->pan;
}

double AStreamGetPitch(double stream) {
    const Stream* found = FindStream(stream);
    return found == nullptr ? -1 : found->pitch;
}

double AStreamSetPosition(double stream, double frame) {
    Log("AStreamSetPosition %d %.0f", HandleOf(stream), frame);
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    const Source* source = FindSource(found->source);
    if (source == nullptr || !(frame >= 0) || !(frame < double(source->length))) return -1;
    ContextScope scope;
    Restart(*found, *source, int64_t(frame));
    return 1;
}

// Volume 0 (silent) to 1 (full); values outside are held to that range.
double AStreamSetVolume(double stream, double volume) {
    Log("AStreamSetVolume %d %g", HandleOf(stream), volume);
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    ContextScope scope;
    found->volume = float(std::clamp(volume == volume ? volume : 0.0, 0.0, 1.0));
    alSourcef(found->al, AL_GAIN, found->volume);
    return 1;
}

// Repeat 1 plays on until stopped (through the loop points), 0 plays to the end once.
double AStreamSetRepeat(double stream, double repeat) {
    Log("AStreamSetRepeat %d %.0f", HandleOf(stream), repeat);
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    const Source* source = FindSource(found->source);
    const bool on = repeat >= 0.5;
    if (on == found->repeat || source == nullptr) return 1;
    ContextScope scope;
    found->repeat = on;
    // What was queued ahead was decoded under the other rule: decode again from what is heard.
    const int64_t heard = int64_t(AStreamGetPosition(stream));
    Restart(*found, *source, std::clamp<int64_t>(heard, 0, source->length - 1));
    return 1;
}

// Pan -1 (left) to 1 (right).
double AStreamSetPan(double stream, double pan) {
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    ContextScope scope;
    found->pan = float(std::clamp(pan == pan ? pan : 0.0, -1.0, 1.0));
    ApplyPan(*found);
    return 1;
}

// Pitch as a speed factor, from 0.5 to 2.
double AStreamSetPitch(double stream, double pitch) {
    Stream* found = FindStream(stream);
    if (found == nullptr) return -1;
    ContextScope scope;
    found->pitch = float(std::clamp(pitch == pitch ? pitch : 1.0, 0.5, 2.0));
    alSourcef(found->al, AL_PITCH, found->pitch);
    return 1;
}

// ---- checking from outside: not part of the music interface ----

void pvalp_log_enable(int on) {
    g_library.logging = on != 0;
    g_library.log.clear();
}

const char* pvalp_log_text() {
    return g_library.log.c_str();
}

void pvalp_log_clear() {
    g_library.log.clear();
}

// Copies up to `max` of the samples queued to the stream (interleaved 16-bit) since it started or
// last moved, while the log is on; the number copied.
int pvalp_captured(double stream, int16_t* out, int max) {
    const Stream* found = FindStream(stream);
    if (found == nullptr || out == nullptr || max <= 0) return 0;
    const int count = int(std::min<size_t>(size_t(max), found->capture.size()));
    std::memcpy(out, found->capture.data(), size_t(count) * sizeof(int16_t));
    return count;
}

}  // extern "C"
