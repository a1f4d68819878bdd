/*
 * Checks how the sound, wave and group chunks of a container become the engine's tables, and how
 * those tables are prepared, queried and freed. The chunk cases call the loaders directly:
 * Audio_Load creates the assets, and Audio_WAVs then attaches wave data to them, so it has to come
 * second. The asset cases start the whole system, which also makes the OpenAL buffers and measures
 * lengths. Damaged input is fed in at each stage, and a refused chunk must leave the tables as
 * they were.
 */
#include "engine/sound/audio_main.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runner/engine_reset.h"
#include "engine/sound/audio_group.h"
#include "engine/sound/audio_voice.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

class AudioChunkTest : public ::testing::Test {
protected:
    // The tables start empty, whatever an earlier case's game load left in them.
    void SetUp() override { Audio_FreeTables(); }
    void TearDown() override { Audio_Shutdown(); }
    // The length is passed apart from the container's size, so a case can cut the chunk short
    // while the container stays whole.
    bool LoadSond(const ContainerBuilder::Built& b, size_t length) {
        return Audio_Load(b.bytes.data() + b.sond, length, b.bytes.data(), b.bytes.size());
    }
};

ContainerBuilder ThreeSounds() {
    ContainerBuilder b;
    // The indices are crossed: snd_shot uses audio entry 1 and snd_music entry 0, so a mix-up of
    // sound index and audio index shows. The middle entry is a null one.
    b.sounds = {{"snd_shot", 101, "shot.wav", 0.5f, 0, 1, false},
                {"", 0, "", 1, 0, 0, true},
                {"snd_music", 100, "music.ogg", 0.8f, 3, 0, false}};
    b.audio = {MakeWav(10), MakeWav(20)};
    return b;
}

TEST_F(AudioChunkTest, SondEntriesRoundTrip) {
    auto b = ThreeSounds().Build();
    ASSERT_TRUE(LoadSond(b, b.sondLength));
    AudioState& s = Audio_State();
    ASSERT_EQ(s.assets.size(), 3u);
    EXPECT_EQ(audio_asset_count(), 3);
    ASSERT_NE(s.assets[0], nullptr);
    // A null entry keeps its place in the table, so snd_music stays at index 2.
    EXPECT_EQ(s.assets[1], nullptr);
    EXPECT_EQ(audio_asset_name(1), nullptr);
    EXPECT_STREQ(audio_asset_name(0), "snd_shot");
    EXPECT_EQ(s.assets[0]->file_name, "shot.wav");
    EXPECT_FLOAT_EQ(s.assets[0]->gain, 0.5f);
    EXPECT_FLOAT_EQ(s.assets[0]->pitch, 1.0f);
    EXPECT_EQ(s.assets[0]->audo_index, 1);
    // Loading the chunk only fills in the description: buffer 0 and length -1 mean not prepared
    // and not measured yet.
    EXPECT_EQ(s.assets[0]->al_buffer, 0u);
    EXPECT_FLOAT_EQ(s.assets[0]->length, -1.0f);
    EXPECT_FALSE(s.assets[0]->IsCompressedAudio());
    EXPECT_TRUE(s.assets[2]->streamed);
    EXPECT_EQ(s.assets[2]->audio_group, 3);
    EXPECT_EQ(audio_asset_find_by_name("snd_music"), 2);
    EXPECT_EQ(audio_asset_find_by_name("SND_MUSIC"), -1);
}

TEST_F(AudioChunkTest, WavesAttachAndGroupsFallBackToZeroWithoutAgrp) {
    auto b = ThreeSounds().Build();
    ASSERT_TRUE(LoadSond(b, b.sondLength));
    ASSERT_TRUE(Audio_WAVs(b.bytes.data() + b.audo, b.audoLength, b.bytes.data(), b.bytes.size(), 0));
    CSoundAsset* shot = Audio_State().assets[0];
    ASSERT_NE(shot->wave_data, nullptr);
    // Sound 0 refers to audio entry 1, the image of 20 samples; the 10-sample image would differ
    // in size.
    EXPECT_EQ(shot->WaveSize(), MakeWav(20).size());
    EXPECT_EQ(0, std::memcmp(shot->WaveBytes(), "RIFF", 4));
    // No AGRP groups: the sound of group 3 is put in group 0 and gets its data.
    EXPECT_EQ(Audio_State().assets[2]->audio_group, 0);
    EXPECT_NE(Audio_State().assets[2]->wave_data, nullptr);
}

TEST_F(AudioChunkTest, SoundKindsSetTheFlags) {
    // The kinds are not a bit set: 1, 99 and 100 stream compressed data, 102 is compressed without
    // streaming, 103 is decoded on load, and the other values tried set no flag.
    struct Case {
        int32_t kind;
        bool streamed, compressed, decode;
    } cases[] = {{-5, false, false, false}, {0, false, false, false},  {1, true, true, false},
                 {99, true, true, false},   {100, true, true, false},  {101, false, false, false},
                 {102, false, true, false}, {103, false, false, true}, {104, false, false, false}};
    for (const Case& c : cases) {
        CSoundAsset sound;
        SoundAsset_SetKind(sound, c.kind);
        EXPECT_EQ(sound.streamed, c.streamed) << c.kind;
        EXPECT_EQ(sound.compressed, c.compressed) << c.kind;
        EXPECT_EQ(sound.decode_on_load, c.decode) << c.kind;
    }
}

TEST_F(AudioChunkTest, RefusesTruncatedAndOutOfRangeSond) {
    auto b = ThreeSounds().Build();
    // Length 3 cannot hold even the four-byte count; length 8 holds the count and one of three
    // offsets.
    EXPECT_FALSE(LoadSond(b, 0));
    EXPECT_FALSE(LoadSond(b, 3));
    EXPECT_FALSE(LoadSond(b, 8));  // count 3 needs 16 bytes
    // An entry offset past the container's end.
    auto bad = b;
    // The offset itself lies ten bytes inside the container; it is the entry read from there that
    // does not fit.
    ContainerBuilder::Patch(bad.bytes, bad.sond + 4, uint32_t(bad.bytes.size() - 10));
    EXPECT_FALSE(LoadSond(bad, bad.sondLength));
    // A huge count.
    bad = b;
    // In 32-bit arithmetic 4 + 4 * 0xFFFFFFFF wraps to 0, so the check on the count must not
    // overflow.
    ContainerBuilder::Patch(bad.bytes, bad.sond, 0xFFFFFFFFu);
    EXPECT_FALSE(LoadSond(bad, bad.sondLength));
    // A name offset that runs off the end without a NUL.
    bad = b;
    uint32_t entry = 0;
    std::memcpy(&entry, bad.bytes.data() + bad.sond + 4, 4);
    ContainerBuilder::Patch(bad.bytes, entry, uint32_t(bad.bytes.size() - 1));
    bad.bytes.back() = 'x';
    EXPECT_FALSE(LoadSond(bad, bad.sondLength));
    // Nothing was taken from the refused chunks.
    EXPECT_EQ(audio_asset_count(), 0);
}

TEST_F(AudioChunkTest, RefusesAudoEntryRunningPastTheEnd) {
    auto b = ThreeSounds().Build();
    ASSERT_TRUE(LoadSond(b, b.sondLength));
    auto bad = b;
    uint32_t entry = 0;
    // Skips the count and the first offset to reach the offset of audio entry 1, whose first word
    // is its data length.
    std::memcpy(&entry, bad.bytes.data() + bad.audo + 4 + 4, 4);
    ContainerBuilder::Patch(bad.bytes, entry, 0x7FFFFFFFu);
    EXPECT_FALSE(
        Audio_WAVs(bad.bytes.data() + bad.audo, bad.audoLength, bad.bytes.data(), bad.bytes.size(), 0));
    // Sound 0 is the one that uses entry 1, so null here shows that no pointer to the oversized
    // data was kept.
    EXPECT_EQ(Audio_State().assets[0]->wave_data, nullptr);
    EXPECT_FALSE(Audio_WAVs(b.bytes.data() + b.audo, 7, b.bytes.data(), b.bytes.size(), 0));
}

TEST_F(AudioChunkTest, AudoIndexOutsideTheChunkLeavesNoData) {
    ContainerBuilder c = ThreeSounds();
    // Only entries 0 and 1 exist. Unlike a damaged chunk, a bad index does not fail the load; that
    // sound just goes without data.
    c.sounds[0].audoIndex = 9;
    auto b = c.Build();
    ASSERT_TRUE(LoadSond(b, b.sondLength));
    ASSERT_TRUE(Audio_WAVs(b.bytes.data() + b.audo, b.audoLength, b.bytes.data(), b.bytes.size(), 0));
    EXPECT_EQ(Audio_State().assets[0]->wave_data, nullptr);
}

TEST_F(AudioChunkTest, AgrpRoundTripAndRefusal) {
    ContainerBuilder c = ThreeSounds();
    c.groups = {"audiogroup_default", "music"};
    auto b = c.Build();
    const uint8_t* base = b.bytes.data();
    ASSERT_TRUE(AudioGroup_Load(base + b.agrp, b.agrpLength, base, b.bytes.size()));
    ASSERT_EQ(AudioGroup_Table().size(), 2u);
    EXPECT_EQ(audio_group_name_direct(1), "music");
    EXPECT_EQ(audio_group_name_direct(2), "<undefined>");
    EXPECT_FALSE(AudioGroup_Load(base + b.agrp, 4, base, b.bytes.size()));
    auto bad = b;
    // An offset equal to the container's size is the first one out of range.
    ContainerBuilder::Patch(bad.bytes, bad.agrp + 4, uint32_t(bad.bytes.size()));
    EXPECT_FALSE(
        AudioGroup_Load(bad.bytes.data() + bad.agrp, bad.agrpLength, bad.bytes.data(), bad.bytes.size()));
    // Both refused loads leave the table of the earlier good load in place.
    EXPECT_EQ(AudioGroup_Table().size(), 2u);
    AudioGroup_Destroy();
}

// A load's sounds and groups are freed once by whichever comes after it: a reset, a load after a
// reset, the shut-down after a reset, with the new system selected or not. The sanitizer build
// reports a table dropped unfreed as a leak and a second free as an error.
TEST(AudioTablesAndTheReset, EachOrderFreesTheLoadedSoundsOnce) {
    ContainerBuilder c = ThreeSounds();
    c.groups = {"audiogroup_default", "music"};
    const auto b = c.Build();
    const uint8_t* base = b.bytes.data();
    enum Step { kLoad, kReset, kShutdown };
    const struct {
        const char* what;
        bool new_audio;
        std::vector<Step> steps;
    } cases[] = {
        {"a reset after a load", false, {kLoad, kReset}},
        {"a reset after a load for the new system", true, {kLoad, kReset}},
        {"a load after a reset", false, {kLoad, kReset, kLoad, kReset}},
        {"the shut-down after a reset", true, {kLoad, kReset, kShutdown}},
        {"the shut-down without the new system", false, {kLoad, kShutdown, kReset}},
        {"a reset after the shut-down", true, {kLoad, kShutdown, kReset}},
    };
    // The cases share one process and each ends on a reset or a shut-down, so the next one's load
    // starts from empty tables.
    for (const auto& c : cases) {
        for (Step step : c.steps) {
            if (step == kLoad) {
                Audio_SetNewAudioSelected(c.new_audio);
                ASSERT_TRUE(Audio_Load(base + b.sond, b.sondLength, base, b.bytes.size())) << c.what;
                ASSERT_TRUE(AudioGroup_Load(base + b.agrp, b.agrpLength, base, b.bytes.size())) << c.what;
                ASSERT_EQ(Audio_State().assets.size(), 3u) << c.what;
                continue;
            }
            if (step == kReset) engine_reset();
            if (step == kShutdown) Audio_Shutdown();
            // Holds after each freeing step, also when the step before it had already emptied the
            // tables.
            EXPECT_TRUE(Audio_State().assets.empty()) << c.what;
            EXPECT_TRUE(Audio_State().asset_names.empty()) << c.what;
            EXPECT_TRUE(AudioGroup_Table().empty()) << c.what;
        }
    }
    Audio_SetNewAudioSelected(false);
}

class AudioAssetTest : public AudioSystemTest {};

TEST_F(AudioAssetTest, IdsMapToTheirTables) {
    Start(Sounds(2));
    EXPECT_EQ(Audio_GetSound(0), Audio_State().assets[0]);
    EXPECT_EQ(Audio_GetSound(2), nullptr);
    EXPECT_EQ(Audio_GetSound(-1), nullptr);
    EXPECT_EQ(Audio_GetSound(100000), nullptr);
    EXPECT_EQ(Audio_GetSound(300000), nullptr);
    auto stream = new CSoundAsset();
    // Stream ids start at 300000, so the first stream added answers to the id that gave null just
    // before.
    Audio_State().streams.push_back(stream);
    EXPECT_EQ(Audio_GetSound(300000), stream);
    // A destroyed stream keeps its slot; the flag alone makes lookups treat the id as gone.
    stream->destroyed = true;
    EXPECT_EQ(Audio_GetSound(300000), nullptr);
    EXPECT_EQ(Audio_GetSound(400001), nullptr);
    EXPECT_EQ(audio_get_type_direct(0), 0);
    EXPECT_EQ(audio_get_type_direct(400001), -1);
    EXPECT_TRUE(audio_exists_direct(1));
    EXPECT_FALSE(audio_exists_direct(2));
    EXPECT_FALSE(audio_exists_direct(300000));
    EXPECT_EQ(audio_system_direct(), 1);
}

TEST_F(AudioAssetTest, WavSoundsArePreparedAndMeasured) {
    Start(Sounds(1, 4000));
    CSoundAsset* sound = Audio_State().assets[0];
    EXPECT_NE(sound->al_buffer, 0u);
    // 4000 samples in 0.5 s come to 8000 a second.
    EXPECT_DOUBLE_EQ(audio_sound_length_direct(0), 0.5);
    EXPECT_FLOAT_EQ(sound->length, 0.5f);
    EXPECT_EQ(audio_sound_length_direct(7), -1);
}

TEST_F(AudioAssetTest, BrokenWavKeepsBufferZeroAndStartsNoVoice) {
    ContainerBuilder b = Sounds(1);
    b.audio[0] = {'R', 'I', 'F', 'F', 1, 2, 3};
    Start(b);
    EXPECT_EQ(Audio_State().assets[0]->al_buffer, 0u);
    int voice = audio_play_sound_direct(0, 0, false);
    // The play call still returns an id in the voice range, so an id alone does not prove that a
    // sound is playing.
    EXPECT_GE(voice, 400001);
    EXPECT_FALSE(audio_is_playing_direct(voice));
}

// The WAV reader trusts chunk lengths: a data chunk claiming more bytes than the image holds, or an
// image without its format chunk, never reaches it.
class MalformedWavTest : public AudioSystemTest, public ::testing::WithParamInterface<int> {};

TEST_P(MalformedWavTest, IsRefusedBeforeTheReader) {
    std::vector<uint8_t> image = MakeWav(100);
    if (GetParam() == 0) {
        // Bytes 40 to 43 are the little-endian data length: 100 samples of 2 bytes give
        // 0x000000C8, which becomes 0x7F0000FF.
        image[40] = 0xFF;  // data length: about 2 GB
        image[43] = 0x7F;
    } else if (GetParam() == 1) {
        image[12] = 'j';  // "fmt " becomes an unknown chunk
    } else {
        image[16] = 0xF0;  // the format chunk claims about 2 GB
        image[19] = 0x7F;
    }
    ContainerBuilder b = Sounds(2);
    b.audio[1] = image;
    Start(b);
    // Sound 0 keeps a good image, so refusing sound 1 must not stop the others from being
    // prepared.
    EXPECT_NE(Audio_State().assets[0]->al_buffer, 0u);
    EXPECT_EQ(Audio_State().assets[1]->al_buffer, 0u);
}

INSTANTIATE_TEST_SUITE_P(Images, MalformedWavTest, ::testing::Values(0, 1, 2));

TEST_F(AudioAssetTest, NamesOfVoicesAndOtherIds) {
    Start(Sounds(2));
    int voice = audio_play_sound_direct(1, 0, true);
    EXPECT_EQ(audio_get_name_direct(voice), "snd_1");
    EXPECT_EQ(audio_get_name_direct(0), "snd_0");
    EXPECT_EQ(audio_get_name_direct(100000), "<undefined>");
    audio_stop_all_direct(true);
    // The voice id resolved to its sound's name only while the voice was alive.
    EXPECT_EQ(audio_get_name_direct(voice), "<undefined>");
}

TEST(AudioOffTest, QueriesGiveNeutralResults) {
    Audio_SetNoAudio(true);
    // Both switches are set, and no audio has to win: audio_system_direct answers 0 here but 1 in
    // a started system.
    Audio_SetNewAudioSelected(true);
    Audio_Init(nullptr);
    EXPECT_EQ(audio_system_direct(), 0);
    EXPECT_EQ(audio_get_type_direct(0), -1);
    EXPECT_EQ(audio_get_name_direct(0), "<undefined>");
    EXPECT_FALSE(audio_exists_direct(0));
    EXPECT_EQ(audio_sound_length_direct(0), -1);
    EXPECT_EQ(audio_play_sound_direct(0, 0, false), -1);
    // The switch outlives this test, so it is put back for whichever runs next.
    Audio_SetNoAudio(false);
}

}  // namespace
}  // namespace soundtest
