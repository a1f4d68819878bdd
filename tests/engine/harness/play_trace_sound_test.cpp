// Sounds started through the audio system, or through the legacy sound system, reach the play trace
// at the step they start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/command_line.h"
#include "engine/harness/play_harness.h"
#include "engine/sound/audio_voice.h"
#include "engine/sound/sound_legacy.h"
#include "tests/engine/harness/run_game.h"
#include "tests/engine/sound/audio_test_support.h"

namespace {

class PlayTraceSoundTest : public soundtest::AudioSystemTest {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() / ("play_trace_sound_" + std::to_string(::getpid()));
        CommandLine_Options().trace_file = path_.string();
    }
    void TearDown() override {
        PlayHarness_Finish();
        CommandLine_Options().trace_file.clear();
        std::filesystem::remove(path_);
        AudioSystemTest::TearDown();
    }
    std::filesystem::path path_;
};

TEST_F(PlayTraceSoundTest, EachStartedSoundIsOneLineWithItsName) {
    Start(Sounds(2));
    ASSERT_TRUE(PlayHarness_Begin());
    audio_play_sound_direct(1, 0, false);
    PlayHarness_StepBegin();
    PlayHarness_StepBegin();
    audio_play_sound_direct(0, 0, false);
    audio_play_sound_direct(1, 0, false);
    // Not a sound: nothing is started, nothing is traced.
    audio_play_sound_direct(7, 0, false);
    PlayHarness_Finish();
    EXPECT_EQ(harness::ReadWholeFile(path_), "sound 0 snd_1\nsound 2 snd_0\nsound 2 snd_1\nend 2\n");
}

TEST_F(PlayTraceSoundTest, LegacySoundsAreTracedByTheirName) {
    Audio_SetNoAudio(false);
    Audio_SetNewAudioSelected(false);
    // A record whose file is not there: it exists, with no sample behind it.
    sound_add_direct("boom.wav", 0, false);
    const int index = sound_count() - 1;
    ASSERT_TRUE(PlayHarness_Begin());
    PlayHarness_StepBegin();
    sound_play_direct(index, false);
    PlayHarness_Finish();
    sound_free_all();
    LegacySound_FreeSlots();
    EXPECT_EQ(harness::ReadWholeFile(path_), "sound 1 boom.wav\nend 1\n");
}

}  // namespace
