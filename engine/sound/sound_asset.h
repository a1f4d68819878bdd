#pragma once
// One playable sound: an asset from the game data, a buffer sound, a play queue or a stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kPeakBlockFrames = 256;

struct CSoundAsset {
    std::string file_name;
    float gain = 1.0f;
    float pitch = 1.0f;
    // For a prepared WAV asset, the largest sample magnitude (0 to 1) from each block of
    // kPeakBlockFrames sample frames to the end; empty for every other sound (its peak taken as 1).
    std::vector<float> peaks;
    // An AUDO entry: a u32 size followed by that many bytes (checked against its container).
    const uint8_t* wave_data = nullptr;
    int32_t buffer_index = -1;
    int32_t audo_index = -1;
    // 0 for an asset until prepared; -1 (all bits) for run-time records without one.
    uint32_t al_buffer = 0;
    float fade_step = 0.0f;
    int32_t fade_frames = 0;
    bool streamed = false;
    bool compressed = false;
    bool decode_on_load = false;
    bool destroyed = false;
    const uint8_t* compressed_data = nullptr;
    uint32_t compressed_size = 0;
    std::string stream_path;
    float length = -1.0f;
    uint32_t sample_rate = 0;
    int32_t channels = 1;
    int64_t total_samples = 0;
    float start_offset = 0.0f;
    int32_t audio_group = 0;
    // Play queues only.
    int32_t queue_data_type = 0;
    int32_t queue_channels = 0;
    struct CAudioVoice* queue_voice = nullptr;
    bool is_queue = false;

    // Plays through the stream player.
    bool IsCompressedAudio() const { return streamed || compressed; }
    uint32_t WaveSize() const;
    const uint8_t* WaveBytes() const { return wave_data ? wave_data + 4 : nullptr; }
};

// Sets the streamed, compressed and decode-on-load flags from a SOND kind.
void SoundAsset_SetKind(CSoundAsset& sound, int32_t kind);
// Deletes its OpenAL buffer when that is a valid buffer, then the record.
void SoundAsset_Free(CSoundAsset* sound);
