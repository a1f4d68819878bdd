/*
 * Checks compressed Ogg sound at three levels: the memory callbacks handed to the Vorbis decoder,
 * the helper that decodes with or without looping, and whole voices played through the audio
 * system. Nearly all of it works on the bytes of one tone file, so expected lengths and sample
 * counts follow from 8000 mono samples. The voice tests put those bytes in a container as sound 0,
 * choose how it is kept by its kind, and call Start before anything else. Streamed voices change
 * state over time, so their tests poll with Audio_Tick inside a bounded wait.
 */
#include "engine/sound/audio_ogg.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/sound/audio_tick.h"
#include "engine/sound/audio_voice.h"
#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

// One second of a 440 Hz tone, mono, 8000 Hz (see tests/fixtures/sound/README).
std::vector<uint8_t> ToneOgg() {
    // A file that cannot be opened gives an empty vector, not an error, which is why the decoder
    // tests assert that the result is not empty first.
    std::ifstream in(std::string(TEST_FIXTURES_DIR) + "/sound/tone_mono_8k_1s.ogg", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(OggMemoryReaderTest, ReadSeekTell) {
    const uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    OggMemorySource source{data, sizeof(data), 0};
    uint8_t out[8] = {};
    // The result counts bytes, where fread would count items: 2 x 3 gives 6. The next request, for
    // 8, gets the 4 bytes that remain of 10.
    EXPECT_EQ(kOggMemoryCallbacks.read_func(out, 2, 3, &source), 6u);
    EXPECT_EQ(out[5], 5);
    EXPECT_EQ(kOggMemoryCallbacks.read_func(out, 1, 8, &source), 4u);
    EXPECT_EQ(kOggMemoryCallbacks.tell_func(&source), 10);
    // Origins 0, 1 and 2 are start, current position and end, as in fseek: offset 3 from the
    // start, then 2 further, gives 5.
    EXPECT_EQ(kOggMemoryCallbacks.seek_func(&source, 3, 0), 0);
    EXPECT_EQ(kOggMemoryCallbacks.seek_func(&source, 2, 1), 0);
    EXPECT_EQ(kOggMemoryCallbacks.tell_func(&source), 5);
    // A refused seek must leave the position alone. 5 - 100 lies before the data, 50 lies beyond
    // its 10 bytes and 7 is no origin, while offset 10, the end itself, is allowed.
    EXPECT_EQ(kOggMemoryCallbacks.seek_func(&source, -100, 1), -1);
    EXPECT_EQ(kOggMemoryCallbacks.tell_func(&source), 5);
    EXPECT_EQ(kOggMemoryCallbacks.seek_func(&source, 0, 2), 0);
    EXPECT_EQ(kOggMemoryCallbacks.tell_func(&source), 10);
    EXPECT_EQ(kOggMemoryCallbacks.seek_func(&source, 50, 0), -1);
    EXPECT_EQ(kOggMemoryCallbacks.tell_func(&source), 10);
    EXPECT_EQ(kOggMemoryCallbacks.seek_func(&source, 0, 7), -1);
    EXPECT_EQ(kOggMemoryCallbacks.close_func(&source), 0);
}

TEST(OggMemoryReaderTest, DecodesToSixteenBitSamplesAndSeeks) {
    std::vector<uint8_t> ogg = ToneOgg();
    ASSERT_FALSE(ogg.empty());
    OggMemorySource source{ogg.data(), ogg.size(), 0};
    OggVorbis_File file;
    ASSERT_EQ(ov_open_callbacks(&source, &file, nullptr, 0, kOggMemoryCallbacks), 0);
    vorbis_info* info = ov_info(&file, -1);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->rate, 8000);
    EXPECT_EQ(ov_pcm_total(&file, -1), 8000);
    std::vector<char> pcm(4096);
    int bitstream = 0;
    long total = 0, n;
    bool loud = false;
    // ov_read returns the bytes it wrote, 0 at the end and a negative value on an error. The loop
    // ends on either, so the total checked afterwards is what shows that the whole stream was
    // decoded.
    while ((n = ov_read(&file, pcm.data(), int(pcm.size()), &bitstream)) > 0) {
        for (long i = 0; i + 1 < n; i += 2) {
            // Low byte first: 0x70 then 0x17 gives 0x1770, or 6000. Without the uint8_t casts a
            // low byte of 0x80 or more would be sign-extended and overwrite the high byte.
            int16_t sample = int16_t(uint8_t(pcm[i]) | uint8_t(pcm[i + 1]) << 8);
            if (sample > 6000 || sample < -6000) loud = true;
        }
        total += n;
    }
    // 8000 samples of two bytes each.
    EXPECT_EQ(total, 16000);
    EXPECT_TRUE(loud);
    // The time is in milliseconds, so 500 at 8000 Hz lands on sample 4000.
    ASSERT_EQ(ov_time_seek(&file, 500), 0);
    EXPECT_NEAR(double(ov_pcm_tell(&file)), 4000.0, 1.0);
    ASSERT_EQ(ov_pcm_seek(&file, 2000), 0);
    EXPECT_EQ(ov_pcm_tell(&file), 2000);
    ov_clear(&file);
}

// The samples of the whole stream, decoded once without looping.
std::vector<int16_t> Samples(const std::vector<char>& bytes, size_t count) {
    // Needs at least 2 * count bytes, as the loop does not check the size.
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return samples;
}

// A looping stream plays past its loop end (the end of the data) and goes on from its loop start
// (the first sample): the bytes the voice's buffers get are the stream, then the stream again.
TEST(OggMemoryReaderTest, ALoopingStreamReturnsFromItsEndToItsStart) {
    std::vector<uint8_t> ogg = ToneOgg();
    ASSERT_FALSE(ogg.empty());
    CSoundAsset sound;
    // The asset points into ogg, so that vector has to outlive both decoders and must not be
    // resized.
    sound.compressed_data = ogg.data();
    sound.compressed_size = uint32_t(ogg.size());
    OggStreamThread thread;

    OggVorbis_File once{};
    OggMemorySource onceReader;
    ASSERT_TRUE(Ogg_OpenDecoder(once, &sound, onceReader, nullptr));
    // Larger than the stream on purpose: a result of 16000 then means the data ended, not that the
    // buffer was full.
    std::vector<char> reference(20000);
    ASSERT_EQ(Ogg_Decode(thread, once, reference.data(), long(reference.size()), false), 16000);
    ov_clear(&once);

    OggVorbis_File looped{};
    OggMemorySource loopedReader;
    ASSERT_TRUE(Ogg_OpenDecoder(looped, &sound, loopedReader, nullptr));
    // Three 16 KB halves, as the stream thread fills them: 3 s of a 1 s stream.
    std::vector<char> played(3 * kOggHalfSize);
    // Each half has to come back full. The 16000-byte stream is shorter than a 16384-byte half, so
    // every call crosses the loop end once: at bytes 16000, 32000 and 48000.
    for (int half = 0; half < 3; ++half)
        ASSERT_EQ(Ogg_Decode(thread, looped, played.data() + half * kOggHalfSize, kOggHalfSize, true),
                  kOggHalfSize);
    ov_clear(&looped);

    const std::vector<int16_t> first = Samples(reference, 8000);
    const std::vector<int16_t> all = Samples(played, played.size() / 2);
    // Sample 16001 is compared with sample 1, for example. ASSERT stops at the first difference
    // instead of reporting thousands.
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], first[i % 8000]) << "sample " << i;
    // Past the loop end the tone starts again: sample 8000 is sample 0, not silence.
    EXPECT_EQ(all[8000], first[0]);
    EXPECT_EQ(all[8001], first[1]);
    EXPECT_FALSE(thread.log_has_text) << thread.log;
}

TEST(OggMemoryReaderTest, GarbageDoesNotOpen) {
    // 300 equal bytes cannot contain the OggS marker that begins a page, so the decoder finds no
    // stream.
    std::vector<uint8_t> junk(300, 0x4F);
    OggMemorySource source{junk.data(), junk.size(), 0};
    OggVorbis_File file;
    // A failed open leaves nothing to release, hence no ov_clear here.
    EXPECT_NE(ov_open_callbacks(&source, &file, nullptr, 0, kOggMemoryCallbacks), 0);
    CSoundAsset sound;
    sound.compressed_data = junk.data();
    sound.compressed_size = uint32_t(junk.size());
    EXPECT_EQ(DecompressOgg(&sound), 0u);
}

class CompressedAudioTest : public AudioSystemTest {
protected:
    // The kind decides how the same bytes are kept: the tests below expect 103 to be decoded into
    // an AL buffer on load, 102 to stay compressed and be streamed, and 100 to find no stream to
    // play.
    ContainerBuilder OggSound(int32_t kind) {
        ContainerBuilder b;
        b.sounds.push_back({"snd_tone", kind, "tone.ogg", 1.0f, 0, 0, false});
        b.audio.push_back(ToneOgg());
        return b;
    }
    // Runs frame updates until the condition holds.
    static ::testing::AssertionResult UpdateUntil(const std::string& what,
                                                  const std::function<bool()>& done) {
        return harness::WaitUntil(what, done, Audio_Tick, harness::kWaitBound, std::chrono::milliseconds(10));
    }
};

TEST_F(CompressedAudioTest, DecodeOnLoadFillsOneBuffer) {
    Start(OggSound(103));
    CSoundAsset* sound = Audio_GetSound(0);
    ASSERT_NE(sound->al_buffer, 0u);
    ALint size = 0, frequency = 0;
    alGetBufferi(sound->al_buffer, AL_SIZE, &size);
    alGetBufferi(sound->al_buffer, AL_FREQUENCY, &frequency);
    EXPECT_EQ(size, 16000);
    EXPECT_EQ(frequency, 8000);
    EXPECT_DOUBLE_EQ(audio_sound_length_direct(0), 1.0);
    EXPECT_GT(audio_play_sound_direct(0, 0, false), 0);
}

TEST_F(CompressedAudioTest, StreamHeaderGivesLength) {
    Start(OggSound(102));
    CSoundAsset* sound = Audio_GetSound(0);
    EXPECT_TRUE(sound->compressed);
    // No AL buffer holds the samples, so the length has to come from the stream's own figures:
    // 8000 samples / 8000 Hz = 1.0 s.
    EXPECT_EQ(sound->al_buffer, 0u);
    EXPECT_DOUBLE_EQ(audio_sound_length_direct(0), 1.0);
    EXPECT_EQ(sound->sample_rate, 8000u);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->total_samples, 8000);
}

TEST_F(CompressedAudioTest, PlaysOnAStreamThreadAndStopsCleanly) {
    Start(OggSound(102));
    // Looping keeps the one-second stream from ending by itself before the stop is tested.
    int id = audio_play_sound_direct(0, 0, true);
    CAudioVoice* voice = Audio_GetVoice(id);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->compressed_audio);
    EXPECT_TRUE(audio_is_playing_direct(id));
    SOggChannel* channel = Audio_OggPlayer().FindChannel(voice->source_index);
    ASSERT_NE(channel, nullptr);
    // The thread opens the stream and queues its buffers.
    ASSERT_TRUE(UpdateUntil("the stream thread to queue buffers", [&] {
        ALint queued = 0;
        alGetSourcei(Audio_VoiceSource(voice), AL_BUFFERS_QUEUED, &queued);
        return queued > 0;
    }));
    // Stopping a streamed voice is a request: the flag is set at once, but the voice stays active
    // until later updates end it. The channel is checked only after that.
    Audio_StopVoice(voice, true);
    EXPECT_TRUE(voice->hard_stop_requested);
    ASSERT_TRUE(UpdateUntil("the stopped voice to end", [&] { return !voice->active; }));
    EXPECT_FALSE(Audio_OggPlayer().IsChannelActive(voice->source_index));
}

TEST_F(CompressedAudioTest, OneShotStreamEndsAndFreesItsVoice) {
    Start(OggSound(102));
    int id = audio_play_sound_direct(0, 0, false);
    CAudioVoice* voice = Audio_GetVoice(id);
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(UpdateUntil("the one-shot stream to end", [&] { return !voice->active; }));
    EXPECT_FALSE(audio_is_playing_direct(id));
}

TEST_F(CompressedAudioTest, MissingStreamFileGivesAVoiceIdThatNeverPlays) {
    Start(OggSound(100));
    int id = audio_play_sound_direct(0, 0, false);
    // The caller gets an ordinary voice id, not -1, so the failure shows only in the playing state
    // and in the length of -1.
    EXPECT_GE(id, 400001);
    EXPECT_FALSE(audio_is_playing_direct(id));
    EXPECT_DOUBLE_EQ(audio_sound_length_direct(0), -1.0);
}

}  // namespace
}  // namespace soundtest
