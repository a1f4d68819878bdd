#pragma once
// 16-bit PCM mono WAV files.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// The whole file: the RIFF header, the "fmt " chunk and the "data" chunk.
std::string EncodeWav(const std::vector<int16_t>& samples, int rate);

}  // namespace audio
