/*
 * Drives the emitter and listener calls through a started audio system and checks both the emitter
 * table and what OpenAL reports for sources, listener and distance model. A voice started on an
 * emitter takes over its falloff and listener mask, while position and gain are read back from the
 * source after Audio_Tick. The same tick detaches a voice whose source has stopped and carries out
 * the soft stop that freeing an emitter begins.
 */
#include "engine/sound/audio_emitter.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include "engine/sound/audio_tick.h"
#include "engine/sound/audio_voice.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

class AudioEmitterTest : public AudioSystemTest {};

TEST_F(AudioEmitterTest, TableGrowsByEight) {
    Start(Sounds(1));
    EXPECT_EQ(audio_emitter_create_direct(), 0);
    // The size counts slots, not live emitters: the first create makes eight, indices 0 to 7 fill
    // them, and the ninth create returns 8 and brings the table to 16.
    EXPECT_EQ(Audio_Emitters().size(), 8u);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(audio_emitter_create_direct(), i);
    EXPECT_EQ(audio_emitter_create_direct(), 8);
    EXPECT_EQ(Audio_Emitters().size(), 16u);
    audio_emitter_free_direct(3);
    EXPECT_FALSE(audio_emitter_exists_direct(3));
    // A freed index is handed out again before higher unused ones: 3 comes back although 9 to 15
    // are still empty.
    EXPECT_EQ(audio_emitter_create_direct(), 3);
    EXPECT_EQ(audio_emitter_get_position_direct(12).x, 0.0f);
    EXPECT_FALSE(audio_emitter_exists_direct(99));
}

TEST_F(AudioEmitterTest, SettersIgnoreNegativeGainAndPitch) {
    Start(Sounds(1));
    int e = audio_emitter_create_direct();
    audio_emitter_gain_direct(e, -0.5f);
    EXPECT_DOUBLE_EQ(audio_emitter_get_gain_direct(e), 1.0);
    audio_emitter_gain_direct(e, 0.5f);
    EXPECT_DOUBLE_EQ(audio_emitter_get_gain_direct(e), 0.5);
    audio_emitter_pitch_direct(e, -2.0f);
    EXPECT_DOUBLE_EQ(audio_emitter_get_pitch_direct(e), 1.0);
    // Index 40 is outside the table of eight, so the getters give fixed fallbacks.
    EXPECT_DOUBLE_EQ(audio_emitter_get_gain_direct(40), 0.0);
    EXPECT_DOUBLE_EQ(audio_emitter_get_pitch_direct(40), 1.0);
    EXPECT_EQ(audio_emitter_get_listener_mask_direct(40), 1u);
}

TEST_F(AudioEmitterTest, VoiceOnEmitterFollowsItAndTakesItsFalloff) {
    Start(Sounds(1));
    int e = audio_emitter_create_direct();
    audio_emitter_falloff_direct(e, 50.0f, 400.0f, 2.0f);
    audio_emitter_gain_direct(e, 0.5f);
    audio_emitter_set_listener_mask_direct(e, 4);
    int id = audio_play_sound_on_direct(e, 0, true, 0);
    CAudioVoice* voice = Audio_GetVoice(id);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->listener_mask, 4u);
    ALuint source = Audio_VoiceSource(voice);
    ALfloat value = 0;
    // Read before any tick, so the falloff must be on the source by the time the play call
    // returns.
    alGetSourcef(source, AL_REFERENCE_DISTANCE, &value);
    EXPECT_FLOAT_EQ(value, 50.0f);
    alGetSourcef(source, AL_MAX_DISTANCE, &value);
    EXPECT_FLOAT_EQ(value, 400.0f);
    alGetSourcef(source, AL_ROLLOFF_FACTOR, &value);
    EXPECT_FLOAT_EQ(value, 2.0f);
    // The voice is already playing when the emitter moves, so the new position has to reach an
    // existing source.
    audio_emitter_position_direct(e, 10, 20, 30);
    Audio_Tick();
    ALfloat p[3] = {};
    alGetSourcefv(source, AL_POSITION, p);
    EXPECT_FLOAT_EQ(p[0], 10.0f);
    EXPECT_FLOAT_EQ(p[2], 30.0f);
    alGetSourcef(source, AL_GAIN, &value);
    EXPECT_FLOAT_EQ(value, 0.5f);  // voice 1 x sound 1 x emitter 0.5
    // Index 5 is an empty slot in the table of eight and 100 is past its end; both are refused
    // alike.
    EXPECT_EQ(audio_play_sound_on_direct(5, 0, true, 0), -1);
    EXPECT_EQ(audio_play_sound_on_direct(100, 0, true, 0), -1);
}

TEST_F(AudioEmitterTest, FinishedVoiceLeavesTheEmitterList) {
    Start(Sounds(1));
    int e = audio_emitter_create_direct();
    int id = audio_play_sound_on_direct(e, 0, false, 0);
    CAudioVoice* voice = Audio_GetVoice(id);
    alSourceStop(Audio_VoiceSource(voice));
    Audio_Tick();
    // Both ends of the link have to be cleared, the emitter's voice slot and the voice's emitter
    // pointer.
    EXPECT_EQ(Audio_Emitters()[0]->voices[0], nullptr);
    EXPECT_EQ(voice->emitter, nullptr);
    EXPECT_FALSE(voice->active);
}

TEST_F(AudioEmitterTest, FreeingSoftStopsItsVoices) {
    Start(Sounds(1));
    int e = audio_emitter_create_direct();
    int id = audio_play_sound_on_direct(e, 0, true, 0);
    CAudioVoice* voice = Audio_GetVoice(id);
    audio_emitter_free_direct(e);
    EXPECT_EQ(voice->stop_countdown, 1);
    Audio_Tick();
    Audio_Tick();
    EXPECT_FALSE(voice->active);
}

TEST_F(AudioEmitterTest, FalloffModelsMapToDistanceModels) {
    Start(Sounds(1));
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE);
    const int expected[7] = {AL_NONE,
                             AL_INVERSE_DISTANCE,
                             AL_INVERSE_DISTANCE_CLAMPED,
                             AL_LINEAR_DISTANCE,
                             AL_LINEAR_DISTANCE_CLAMPED,
                             AL_EXPONENT_DISTANCE,
                             AL_EXPONENT_DISTANCE_CLAMPED};
    for (int model = 0; model < 7; ++model) {
        audio_falloff_set_model_direct(model);
        EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), expected[model]) << model;
    }
    // One past the last model is ignored, so model 6 from the loop's last pass stays in force.
    audio_falloff_set_model_direct(7);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_EXPONENT_DISTANCE_CLAMPED);
}

TEST_F(AudioEmitterTest, ListenerZeroOnlyReachesOpenAL) {
    Start(Sounds(1));
    audio_listener_set_position_direct(0, 1, 2, 3);
    // Set after listener 0 and with other values, so a leak to OpenAL would overwrite 1, 2, 3 and
    // show below.
    audio_listener_set_position_direct(1, 9, 9, 9);
    audio_listener_set_orientation_direct(0, 0, 0, -1, 0, 1, 0);
    Audio_Tick();
    ALfloat p[3] = {}, o[6] = {};
    alGetListenerfv(AL_POSITION, p);
    alGetListenerfv(AL_ORIENTATION, o);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[2], 3.0f);
    EXPECT_FLOAT_EQ(o[2], -1.0f);
    EXPECT_EQ(audio_get_listener_count(), 1);
}

}  // namespace
}  // namespace soundtest
