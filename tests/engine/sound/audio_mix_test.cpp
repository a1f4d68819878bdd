// The effects' mix as the library mixes it, rendered step by step from a loopback device: however
// many voices play at once, no sample reaches full scale, and one effect alone plays at the master
// gain. And the blocks' peaks of a WAV image, which the mix counts.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/alut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sound/audio_tick.h"
#include "engine/sound/audio_voice.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

constexpr int kRate = 44100;
constexpr int kStepFrames = kRate / 60;
// The game's effects peak at 0.85; a constant sample at that level is the worst case for a mix.
constexpr int16_t kEffectLevel = 27853;

// A RIFF WAV image of 16-bit mono samples at 22050 Hz, every one at `level`.
std::vector<uint8_t> level_wav(uint32_t samples, int16_t level) {
    std::vector<uint8_t> w = MakeWav(samples, 22050);
    for (size_t i = 44; i + 1 < w.size(); i += 2) {
        w[i] = uint8_t(uint16_t(level));
        w[i + 1] = uint8_t(uint16_t(level) >> 8);
    }
    return w;
}

class AudioMixTest : public AudioSystemTest {
protected:
    // The audio system started on a loopback device of float stereo at 44100 Hz.
    void StartOnLoopback(const ContainerBuilder& builder) {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ASSERT_NE(open, nullptr);
        ASSERT_NE(render_, nullptr);
        device_ = open(nullptr);
        ASSERT_NE(device_, nullptr);
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     0};
        context_ = alcCreateContext(device_, attributes);
        ASSERT_NE(context_, nullptr);
        alcMakeContextCurrent(context_);
        ASSERT_TRUE(alutInitWithoutContext(nullptr, nullptr));
        built_ = builder.Build();
        const uint8_t* base = built_.bytes.data();
        const size_t size = built_.bytes.size();
        Audio_SetNoAudio(false);
        Audio_SetNewAudioSelected(true);
        ASSERT_TRUE(Audio_Load(base + built_.sond, built_.sondLength, base, size));
        ASSERT_TRUE(Audio_WAVs(base + built_.audo, built_.audoLength, base, size, 0));
        Audio_Init(&hardware_);
        audio_prepare_all();
    }
    void TearDown() override {
        AudioSystemTest::TearDown();
        if (context_) {
            alutExit();
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    // Effects of half a second at the game's peak level; sound 1 at a tenth of it.
    static ContainerBuilder Effects() {
        ContainerBuilder b;
        for (int i = 0; i < 2; ++i) {
            SoundEntry e;
            e.name = "snd_" + std::to_string(i);
            e.fileName = e.name + ".wav";
            e.audoIndex = i;
            b.sounds.push_back(e);
            b.audio.push_back(level_wav(11025, int16_t(i == 0 ? kEffectLevel : kEffectLevel / 10)));
        }
        return b;
    }

    // One game step: the frame's audio update, then a step's samples mixed; their peak.
    float Step() {
        Audio_Tick();
        std::vector<float> samples(size_t(kStepFrames) * 2);
        render_(device_, samples.data(), kStepFrames);
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        return peak;
    }
    static float ListenerGain() {
        ALfloat gain = -1;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
};

struct EffectsMixCase {
    const char* name;
    int voices;
    // Steps from one voice's start to the next's.
    int apart;
    bool positioned;
    bool loop;
};

class SeveralEffectsTest : public AudioMixTest, public ::testing::WithParamInterface<EffectsMixCase> {};

TEST_P(SeveralEffectsTest, NeverReachFullScale) {
    const EffectsMixCase& c = GetParam();
    StartOnLoopback(Effects());
    audio_master_gain_direct(0, 1.0f);
    float peak = 0;
    int started = 0;
    for (int step = 0; step < 90; ++step) {
        while (started < c.voices && started * c.apart <= step) {
            const int id = c.positioned ? audio_play_sound_at_direct(0, -50, 0, 0, 100, 1000, 1, c.loop, 0)
                                        : audio_play_sound_direct(0, 0, c.loop);
            ASSERT_GT(id, 0);
            ++started;
        }
        peak = std::max(peak, Step());
    }
    EXPECT_LT(peak, 1.0f);
    // Held down, not silenced: louder than one voice alone at the listener.
    EXPECT_GT(peak, 0.85f * 0.6f);
    EXPECT_DOUBLE_EQ(audio_listener_get_gain_direct(0), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Mixes, SeveralEffectsTest,
                         ::testing::Values(EffectsMixCase{"EightInOneStep", 8, 0, false, false},
                                           EffectsMixCase{"EightOneAStep", 8, 1, false, false},
                                           EffectsMixCase{"SixteenOneEveryThirdStep", 16, 3, false, false},
                                           EffectsMixCase{"FourLoopingOneAStep", 4, 1, false, true},
                                           EffectsMixCase{"FourBesideTheListener", 4, 1, true, false}),
                         [](const ::testing::TestParamInfo<EffectsMixCase>& info) {
                             return info.param.name;
                         });

TEST_F(AudioMixTest, OneEffectPlaysAtTheMasterGainAndTheMixComesBackAfterSeveral) {
    StartOnLoopback(Effects());
    audio_master_gain_direct(0, 0.8f);
    const int alone = audio_play_sound_direct(0, 0, false);
    ASSERT_GT(alone, 0);
    const float one = Step();
    EXPECT_FLOAT_EQ(ListenerGain(), 0.8f);
    EXPECT_GT(one, 0.85f * 0.8f * 0.5f);
    for (int step = 0; step < 40; ++step) Step();

    for (int i = 0; i < 6; ++i) ASSERT_GT(audio_play_sound_direct(0, 0, false), 0);
    EXPECT_LT(Step(), 1.0f);
    EXPECT_LT(ListenerGain(), 0.8f);
    EXPECT_FLOAT_EQ(float(audio_listener_get_gain_direct(0)), 0.8f);
    // Half a second of sound, then the mix rises back to the master gain.
    for (int step = 0; step < 80; ++step) Step();
    EXPECT_FLOAT_EQ(ListenerGain(), 0.8f);
    ASSERT_GT(audio_play_sound_direct(0, 0, false), 0);
    EXPECT_FLOAT_EQ(Step(), one);

    // Quiet effects leave the mix alone, however many play.
    for (int step = 0; step < 40; ++step) Step();
    for (int i = 0; i < 6; ++i) ASSERT_GT(audio_play_sound_direct(1, 0, false), 0);
    Step();
    EXPECT_FLOAT_EQ(ListenerGain(), 0.8f);
}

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
