// The blocks' peaks of a WAV image, which the mix of the effects counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/sound/sound_hardware.h"
#include "tests/engine/sound/sound_chunk_builder.h"

namespace soundtest {
namespace {

// The blocks' peaks of a WAV image, each the largest magnitude from its block to the end.
TEST(WavPeaksTest, EachBlockHoldsThePeakOfTheRest) {
    std::vector<uint8_t> wav = MakeWav(10, 8000);
    const int16_t samples[10] = {100, -16384, 50, 0, 8192, -4096, 0, 0, 4096, -32768};
    for (int i = 0; i < 10; ++i) {
        wav[44 + 2 * i] = uint8_t(uint16_t(samples[i]));
        wav[45 + 2 * i] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    EXPECT_EQ(wav_peaks(wav.data(), wav.size(), 4), (std::vector<float>{1.0f, 1.0f, 1.0f}));
    wav[44 + 18] = 0;
    wav[45 + 18] = 0;
    EXPECT_EQ(wav_peaks(wav.data(), wav.size(), 4), (std::vector<float>{0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(wav_peaks(wav.data(), wav.size(), 20), (std::vector<float>{0.5f}));

    std::vector<uint8_t> eight = MakeWav(4, 8000);
    eight[34] = 8;  // bits per sample
    eight.resize(44 + 4);
    eight[40] = 4;                         // data length
    eight[4] = uint8_t(eight.size() - 8);  // RIFF length
    const uint8_t bytes[4] = {128, 192, 128, 96};
    std::copy(bytes, bytes + 4, eight.begin() + 44);
    EXPECT_EQ(wav_peaks(eight.data(), eight.size(), 2), (std::vector<float>{0.5f, 0.25f}));

    std::vector<uint8_t> floats = MakeWav(4, 8000);
    floats[20] = 3;  // IEEE float samples: not read, taken as full scale
    EXPECT_TRUE(wav_peaks(floats.data(), floats.size(), 2).empty());
    std::vector<uint8_t> cut = MakeWav(4, 8000);
    cut.resize(cut.size() - 2);
    EXPECT_TRUE(wav_peaks(cut.data(), cut.size(), 2).empty());
}

}  // namespace
}  // namespace soundtest
