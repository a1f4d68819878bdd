#pragma once
// Ogg Vorbis encoding of mono tracks through libvorbisenc. Kept apart from the rest of the tool:
// libvorbis and the engine's Tremor decoder export the same symbol names and never meet in one
// program.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// The whole file; the stream's serial number is fixed so that the bytes depend only on the input.
std::string EncodeOgg(const std::vector<float>& samples, int rate, float quality, uint32_t serial);

}  // namespace audio
