#pragma once
// Compressed audio: the stream player (four threads, each feeding the sources it serves through two
// queued 16 KB buffers), the whole-file decoder and the in-memory reader, over Tremor and libogg.

#include <tremor/ivorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct CSoundAsset;
struct CAudioVoice;

// Request flags of a channel.
constexpr uint8_t kOggRequestPlay = 1;
constexpr uint8_t kOggRequestLoop = 2;
constexpr uint8_t kOggRequestStop = 8;
constexpr uint8_t kOggRequestSeek = 16;

constexpr int kOggThreadCount = 4;
constexpr int kOggHalfSize = 16384;

// The in-memory reader's state: the sound's compressed bytes and a read position.
struct OggMemorySource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};
extern const ov_callbacks kOggMemoryCallbacks;

enum OggStreamState { kOggClosed = 0, kOggOpen = 1, kOggOpenLooping = 2, kOggEnded = 3 };

struct SOggChannel {
    OggVorbis_File decoder{};
    vorbis_info* info = nullptr;
    uint8_t* pcm = nullptr;  // two halves of 16384 bytes
    int nextHalf = 0;
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    int32_t servedIndex = -1;
    CSoundAsset* sound = nullptr;
    OggMemorySource reader;
    int32_t state = kOggClosed;
    bool buffersMade = false;
    bool active = false;
    uint8_t requestFlags = 0;
    CSoundAsset* requestedSound = nullptr;
    uint32_t requestedMask = 1;
    int32_t buffersFinished = 0;
    int32_t startMilliseconds = 0;
    float startPosition = 0.0f;
    float previousGain = 1.0f;
    int64_t totalSamples = INT64_MAX;
};

struct OggStreamThread {
    char log[2048] = {};
    bool logHasText = false;
    bool quit = false;
    bool running = false;
    std::vector<SOggChannel*> channels;
    int32_t index = 0;
    std::vector<uint8_t> snapshot;
    std::mutex lock;  // "OggMutex"
    std::thread thread;

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

class COggAudio {
public:
    void Init(int threads, int sourceCount);
    int PlaySound(int source, CSoundAsset* sound, bool loop, float startOffset, uint32_t listenerMask,
                  int syncGroup = -1);
    void Stop(int source);
    void SetPosition(int source, float seconds);
    void Pause(int source);
    void Resume(int source);
    SOggChannel* FindChannel(int source, int syncGroup = -1);
    // The channel's active flag, read under its thread's lock; false without a channel.
    bool IsChannelActive(int source);
    void ReadInfo(CSoundAsset* sound);
    void Tick(std::vector<CAudioVoice*>& voices);
    void Shutdown();

    int ThreadCount() const { return threadCount_; }
    int debugGroup = -1;

private:
    OggStreamThread* ThreadFor(int source);
    bool MakeThread(OggStreamThread& thread);

    std::vector<OggStreamThread*> threads_;
    int threadCount_ = 0;
    int channelTotal_ = 0;
    int sourceCount_ = 0;
};

COggAudio& Audio_OggPlayer();
// Decodes the sound's compressed data whole into a new OpenAL buffer; 0 on failure.
uint32_t DecompressOgg(CSoundAsset* sound);
