/*
 * Builds a whole WAV file in memory: a 44-byte header with sizes taken from the sample count, then
 * the samples, with numbers low byte first on any machine.
 */
#include "tools/audio/wav_file.h"

namespace audio {
namespace {

void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8));
}

}  // namespace

std::string EncodeWav(const std::vector<int16_t>& samples, int rate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Leaves out the first eight bytes, the tag and this size: 100 samples give 236, with 200 of
    // data.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, uint32_t(rate));
    PutU32(out, uint32_t(rate) * 2);  // bytes per second
    PutU16(out, 2);                   // bytes per frame
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (int16_t s : samples) PutU16(out, uint16_t(s));
    return out;
}

}  // namespace audio
