/*
 * Follows voices from play to stop: how they get ids and sources, which one gives way when the
 * table is full, and how gain, pitch, pause, position and listener masks reach them. Many calls
 * take either a sound number or a voice id; the ids start at 400001, and the tests use both to
 * tell a sound's own settings from one voice's. Fades and soft stops advance by Audio_Tick, which
 * the tests call by hand, and a step rate source set by the test decides how many updates a fade
 * takes.
 */
#include "engine/sound/audio_voice.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include "engine/sound/audio_emitter.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/audio_tick.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

class AudioVoiceTest : public AudioSystemTest {
protected:
    void TearDown() override {
        // The step rate source is global and would otherwise set the fade lengths of later tests.
        Audio_SetStepRateSource(nullptr);
        AudioSystemTest::TearDown();
    }
    static ALint State(const CAudioVoice* voice) {
        ALint state = 0;
        alGetSourcei(Audio_VoiceSource(voice), AL_SOURCE_STATE, &state);
        return state;
    }
    static float SourceGain(const CAudioVoice* voice) {
        // No source has a negative gain, so a query that writes nothing cannot pass as silence.
        ALfloat gain = -1;
        alGetSourcef(Audio_VoiceSource(voice), AL_GAIN, &gain);
        return gain;
    }
};

TEST_F(AudioVoiceTest, VoiceIdsRiseFromTheFirstAndAreNotReused) {
    Start(Sounds(1));
    int a = audio_play_sound_direct(0, 0, true);
    int b = audio_play_sound_direct(0, 0, true);
    // Exact ids hold in any test order because the base TearDown sets the next id back to the
    // first. Within a run they keep rising, even after every voice has been stopped.
    EXPECT_EQ(a, 400001);
    EXPECT_EQ(b, 400002);
    audio_stop_all_direct(true);
    EXPECT_EQ(audio_play_sound_direct(0, 0, true), 400003);
    EXPECT_EQ(audio_play_sound_direct(5, 0, true), -1);  // no such sound
}

TEST_F(AudioVoiceTest, PlayingASoundThatDoesNotExistReturnsMinusOne) {
    Start(Sounds(1));
    const int emitter = audio_emitter_create_direct();
    for (int missing : {1, -1, 99999}) {
        EXPECT_EQ(audio_play_sound_direct(missing, 0, false), -1) << missing;
        EXPECT_EQ(audio_play_sound_at_direct(missing, 0, 0, 0, 100, 300, 1, false, 0), -1) << missing;
        EXPECT_EQ(audio_play_sound_on_direct(emitter, missing, false, 0), -1) << missing;
    }
    // The same emitter plays a sound that exists, so the refusals above came from the sound
    // number.
    EXPECT_GT(audio_play_sound_on_direct(emitter, 0, false, 0), 0);
}

TEST_F(AudioVoiceTest, FullTableRefusesEqualPriorityAndStealsLowest) {
    Start(Sounds(1));
    std::vector<int> ids;
    // Voices 5 and 9 get priority -1 and the rest 0. All loop, so none ends and frees a place
    // while the table fills.
    for (int i = 0; i < 128; ++i) ids.push_back(audio_play_sound_direct(0, i == 5 || i == 9 ? -1 : 0, true));
    EXPECT_EQ(Audio_State().voices.size(), 128u);
    // Equal to the lowest priority is not enough to take a place, and the refusal must not end any
    // voice.
    EXPECT_EQ(audio_play_sound_direct(0, -1, true), -1);
    for (int id : ids) EXPECT_TRUE(audio_is_playing_direct(id));
    // Priority 1 beats the two voices at -1. Of equals the lower index gives way, so the new voice
    // takes over source 5 and voice 9 goes on.
    int stolen = audio_play_sound_direct(0, 1, true);
    ASSERT_GT(stolen, 0);
    // The first voice of the lowest priority went.
    EXPECT_FALSE(audio_is_playing_direct(ids[5]));
    EXPECT_TRUE(audio_is_playing_direct(ids[9]));
    EXPECT_EQ(Audio_GetVoice(stolen)->source_index, 5);
}

TEST_F(AudioVoiceTest, FinishedVoiceIsReusedBeforeANewOne) {
    Start(Sounds(1));
    audio_play_sound_direct(0, 0, true);
    int second = audio_play_sound_direct(0, 0, true);
    audio_play_sound_direct(0, 0, true);
    // Stopped sources count as finished one-shots.
    alSourceStop(Audio_VoiceSource(Audio_GetVoice(second)));
    int next = audio_play_sound_direct(0, 0, false);
    EXPECT_EQ(Audio_State().voices.size(), 3u);
    EXPECT_EQ(Audio_GetVoice(next)->source_index, 1);
}

TEST_F(AudioVoiceTest, SoftStopSilencesAtOnceAndStopsOnSecondUpdate) {
    Start(Sounds(1));
    int id = audio_play_sound_direct(0, 0, true);
    // Fetched before the stop, because during the countdown the id no longer finds the voice.
    CAudioVoice* voice = Audio_GetVoice(id);
    audio_stop_sound_direct(0);
    EXPECT_FLOAT_EQ(SourceGain(voice), 0.0f);
    EXPECT_EQ(voice->stop_countdown, 1);
    EXPECT_TRUE(audio_is_playing_direct(0));
    EXPECT_EQ(Audio_GetVoice(id), nullptr);  // in a countdown
    Audio_Tick();
    EXPECT_TRUE(audio_is_playing_direct(0));
    Audio_Tick();
    EXPECT_FALSE(audio_is_playing_direct(0));
    EXPECT_FALSE(voice->active);
    EXPECT_EQ(State(voice), AL_STOPPED);
}

TEST_F(AudioVoiceTest, SoundGainFadeAdvancesEachUpdateAndHoldsInRange) {
    Start(Sounds(1));
    int id = audio_play_sound_direct(0, 0, true);
    CAudioVoice* voice = Audio_GetVoice(id);
    Audio_SetStepRateSource([] { return 10; });  // 100 ms frames
    audio_sound_gain_direct(0, 0.0f, 1000);      // 10 frames
    CSoundAsset* sound = Audio_GetSound(0);
    EXPECT_EQ(sound->fade_frames, 10);
    // Each update takes 0.1 off, so the gain is 0.7 after the third. The voice's own gain is 1, so
    // the source has to follow the sound's.
    for (int frame = 1; frame <= 10; ++frame) {
        Audio_Tick();
        EXPECT_NEAR(sound->gain, 1.0f - 0.1f * frame, 1e-5) << frame;
        EXPECT_NEAR(SourceGain(voice), sound->gain, 1e-5);
    }
    EXPECT_EQ(sound->fade_frames, 0);
    Audio_Tick();
    EXPECT_NEAR(sound->gain, 0.0f, 1e-5);
    // An overshooting fade is held at 1.
    sound->fade_step = 0.7f;
    sound->fade_frames = 3;
    for (int i = 0; i < 3; ++i) Audio_Tick();
    EXPECT_FLOAT_EQ(sound->gain, 1.0f);
}

TEST_F(AudioVoiceTest, VoiceGainFadeAndFrameCount) {
    Start(Sounds(1));
    int id = audio_play_sound_direct(0, 0, true);
    CAudioVoice* voice = Audio_GetVoice(id);
    Audio_SetStepRateSource([] { return 60; });
    audio_sound_gain_direct(id, 1.0f, 0);  // same gain, no fade: nothing
    EXPECT_EQ(voice->fade_frames, 0);
    audio_sound_gain_direct(id, 0.5f, 1000);
    // A frame at 60 per second is 16 whole milliseconds, and 1000 / 16 gives 62.
    EXPECT_EQ(voice->fade_frames, 62);
    Audio_Tick();
    EXPECT_NEAR(voice->gain, 1.0f - 0.5f / 62, 1e-6);
    // A time of 0 applies without an update, and -3 is raised to 0.
    audio_sound_gain_direct(id, -3.0f, 0);
    EXPECT_FLOAT_EQ(voice->gain, 0.0f);
    EXPECT_FLOAT_EQ(SourceGain(voice), 0.0f);
}

TEST_F(AudioVoiceTest, MillisecondsToFrames) {
    struct Case {
        int rate, ms, frames;
    } cases[] = {{30, 1000, 30}, {60, 1000, 62}, {60, 5, 1}, {2000, 3, 3}, {30, 0, 1}};
    for (const Case& c : cases) {
        // Static so that the lambda can read it without a capture.
        static int rate;
        rate = c.rate;
        Audio_SetStepRateSource([] { return rate; });
        EXPECT_EQ(Audio_MillisecondsToFrames(c.ms), c.frames) << c.rate << " " << c.ms;
    }
}

TEST_F(AudioVoiceTest, PitchIsClampedAndReachesTheSource) {
    Start(Sounds(1));
    int id = audio_play_sound_direct(0, 0, true);
    // Pitch is held between 0.0039, which is not quite 1/256, and 256. An id without a voice
    // answers 1.
    audio_sound_pitch_direct(0, 0.0f);
    EXPECT_FLOAT_EQ(float(audio_sound_get_pitch_direct(0)), 0.0039f);
    audio_sound_pitch_direct(id, 1000.0f);
    EXPECT_FLOAT_EQ(float(audio_sound_get_pitch_direct(id)), 256.0f);
    ALfloat pitch = 0;
    alGetSourcef(Audio_VoiceSource(Audio_GetVoice(id)), AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 256.0f);
    EXPECT_DOUBLE_EQ(audio_sound_get_pitch_direct(400999), 1.0);
}

TEST_F(AudioVoiceTest, PauseResumeAndMasterGain) {
    Start(Sounds(1));
    int id = audio_play_sound_direct(0, 0, true);
    audio_pause_sound_direct(id);
    EXPECT_TRUE(audio_is_paused_direct(id));
    // A paused voice still counts as playing.
    EXPECT_TRUE(audio_is_playing_direct(id));
    audio_resume_sound_direct(0);
    EXPECT_FALSE(audio_is_paused_direct(0));
    audio_master_gain_direct(0, -1.0f);
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.0f);
    audio_master_gain_direct(0, 0.25f);
    // Only listener 0 has a gain: setting listener 1 changes nothing, and reading it gives 0.
    audio_master_gain_direct(1, 0.75f);
    EXPECT_DOUBLE_EQ(audio_listener_get_gain_direct(0), 0.25);
    EXPECT_DOUBLE_EQ(audio_listener_get_gain_direct(1), 0.0);
}

TEST_F(AudioVoiceTest, TrackPositionOfASoundIsItsStartOffset) {
    Start(Sounds(1));
    audio_sound_set_track_position_direct(0, 0.25f);
    EXPECT_DOUBLE_EQ(audio_sound_get_track_position_direct(0), 0.25);
    audio_sound_set_track_position_direct(0, 5.0f);  // beyond the 1 s length: ignored
    EXPECT_DOUBLE_EQ(audio_sound_get_track_position_direct(0), 0.25);
    int id = audio_play_sound_direct(0, 0, true);
    // The new voice starts at the sound's offset and may already have moved on, hence a lower
    // bound.
    EXPECT_GE(audio_sound_get_track_position_direct(id), 0.25 - 1e-6);
}

TEST_F(AudioVoiceTest, ChannelCountRoundsUpToMultiplesOfFour) {
    Start(Sounds(1));
    struct Case {
        int asked;
        size_t sources;
    } cases[] = {{128, 128}, {1, 4}, {2, 4}, {5, 8}, {16, 16}};
    for (const Case& c : cases) {
        audio_channel_num_direct(c.asked);
        EXPECT_EQ(Audio_State().sources.size(), c.sources) << c.asked;
        EXPECT_EQ(Audio_State().max_voices, int(c.sources));
    }
    int old = audio_play_sound_direct(0, 0, true);
    // Changing the channel count ends the voices and empties the table. Four then fit, and a fifth
    // of equal priority is refused.
    audio_channel_num_direct(4);
    EXPECT_EQ(Audio_GetVoice(old), nullptr);
    EXPECT_TRUE(Audio_State().voices.empty());
    for (int i = 0; i < 4; ++i) EXPECT_GT(audio_play_sound_direct(0, 0, true), 0);
    EXPECT_EQ(audio_play_sound_direct(0, 0, true), -1);
}

TEST_F(AudioVoiceTest, ListenerMasksOfVoices) {
    Start(Sounds(1));
    int id = audio_play_sound_direct(0, 0, true);
    EXPECT_EQ(audio_sound_get_listener_mask_direct(id), 1u);
    // The mask belongs to this voice; the sound's own stays 1.
    audio_sound_set_listener_mask_direct(id, 6);
    EXPECT_EQ(audio_sound_get_listener_mask_direct(id), 6u);
    EXPECT_EQ(audio_sound_get_listener_mask_direct(0), 1u);
}

}  // namespace
}  // namespace soundtest
