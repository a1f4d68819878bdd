#pragma once
// The stream player's channels, threads and player, as the sound record holds the player.

#include <tremor/ivorbisfile.h>

#include <atomic>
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

enum OggStreamState { kOggClosed = 0, kOggOpen = 1, kOggOpenLooping = 2, kOggEnded = 3 };

struct SOggChannel {
    OggVorbis_File decoder{};
    vorbis_info* info = nullptr;
    uint8_t* pcm = nullptr;  // two halves of 16384 bytes
    int next_half = 0;
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    int32_t served_index = -1;
    CSoundAsset* sound = nullptr;
    OggMemorySource reader;
    int32_t state = kOggClosed;
    bool buffers_made = false;
    bool active = false;
    uint8_t request_flags = 0;
    CSoundAsset* requested_sound = nullptr;
    uint32_t requested_mask = 1;
    // Written by the stream's thread and by the main thread, read by the main thread for the track
    // position while the stream plays.
    std::atomic<int32_t> buffers_finished{0};
    int32_t start_milliseconds = 0;
    std::atomic<float> start_position{0.0f};
    float previous_gain = 1.0f;
    int64_t total_samples = INT64_MAX;
};

struct OggStreamThread {
    char log[2048] = {};
    bool log_has_text = false;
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

    int ThreadCount() const { return thread_count_; }
    int ChannelTotal() const { return channel_total_; }
    int debug_group = -1;

private:
    OggStreamThread* ThreadFor(int source);
    bool MakeThread(OggStreamThread& thread);

    std::vector<OggStreamThread*> threads_;
    int thread_count_ = 0;
    int channel_total_ = 0;
    int source_count_ = 0;
};
