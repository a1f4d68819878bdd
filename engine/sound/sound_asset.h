#pragma once
// One playable sound: an asset from the game data, a buffer sound, a play queue or a stream.

#include <cstddef>
#include <cstdint>
#include <string>

struct CSoundAsset {
    std::string fileName;
    float gain = 1.0f;
    float pitch = 1.0f;
    // An AUDO entry: a u32 size followed by that many bytes (checked against its container).
    const uint8_t* waveData = nullptr;
    int32_t bufferIndex = -1;
    int32_t audoIndex = -1;
    // 0 for an asset until prepared; -1 (all bits) for run-time records without one.
    uint32_t alBuffer = 0;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
    bool streamed = false;
    bool compressed = false;
    bool decodeOnLoad = false;
    bool destroyed = false;
    const uint8_t* compressedData = nullptr;
    uint32_t compressedSize = 0;
    std::string streamPath;
    float length = -1.0f;
    uint32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalSamples = 0;
    float startOffset = 0.0f;
    int32_t audioGroup = 0;
    // Play queues only.
    int32_t queueDataType = 0;
    int32_t queueChannels = 0;
    struct CAudioVoice* queueVoice = nullptr;
    bool isQueue = false;

    // Plays through the stream player.
    bool IsCompressedAudio() const { return streamed || compressed; }
    uint32_t WaveSize() const;
    const uint8_t* WaveBytes() const { return waveData ? waveData + 4 : nullptr; }
};

// Sets the streamed, compressed and decode-on-load flags from a SOND kind.
void SoundAsset_SetKind(CSoundAsset& sound, int32_t kind);
// Deletes its OpenAL buffer when that is a valid buffer, then the record.
void SoundAsset_Free(CSoundAsset* sound);
