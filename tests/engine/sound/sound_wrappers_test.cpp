// The legacy sound rows behind their guard: reports for missing sounds, and fades that leave the
// stored volume alone.
#include <gtest/gtest.h>

#include "engine/sound/audio_main.h"
#include "engine/sound/sound_builtins.h"
#include "engine/sound/sound_legacy.h"
#include "tests/engine/code/error_capture.h"
#include "tests/engine/code/test_registrar.h"

namespace {

// Switches the global audio state to the legacy system for each test, with one file-less record to
// work on, and puts the two flags back afterwards.
class LegacySoundRows : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        // Both flags are read before they are changed, since TearDown can only restore what was
        // saved here.
        was_off_ = Audio_IsOff();
        was_new_ = Audio_NewSystemSelected();
        Audio_SetNoAudio(false);
        Audio_SetNewAudioSelected(false);
        registered_builtins().clear();
        register_sound_functions({record_builtin});
        // A legacy record whose file is not there: it exists, with no sound behind it.
        sound_add_direct("missing.wav", 0, false);
        // The record just added is the last one, so its index is the count less one.
        index_ = sound_count() - 1;
    }
    void TearDown() override {
        sound_free_all();
        LegacySound_FreeSlots();
        Audio_SetNewAudioSelected(was_new_);
        Audio_SetNoAudio(was_off_);
        ErrorCaptureTest::TearDown();
    }
    bool was_off_ = false, was_new_ = false;
    int index_ = -1;
};

TEST_F(LegacySoundRows, FadeLeavesTheStoredVolumeAndVolumeChangesIt) {
    CLegacySound* sound = Sound_Get(index_);
    ASSERT_NE(sound, nullptr);
    const double before = sound->volume;
    call_builtin("sound_fade", {ScriptValue(index_), ScriptValue(0.5), ScriptValue(1000)});
    // Equality can be exact because the fade must not write the field at all; 0.25 below has an
    // exact binary form.
    EXPECT_EQ(sound->volume, before);
    call_builtin("sound_volume", {ScriptValue(index_), ScriptValue(0.25)});
    EXPECT_EQ(sound->volume, 0.25);
    EXPECT_TRUE(errors().empty());
}

TEST_F(LegacySoundRows, MissingSoundsAreReportedByEveryRowButIsPlaying) {
    const char* rows[] = {"sound_play",       "sound_loop",          "sound_stop",
                          "sound_volume",     "sound_fade",          "sound_pan",
                          "sound_effect_set", "sound_effect_chorus", "sound_3d_set_sound_position"};
    for (const char* row : rows) {
        // Cleared for each row, so the count of one below belongs to this row alone.
        captured_errors().clear();
        std::vector<ScriptValue> args(8, ScriptValue(0.0));
        args[0] = ScriptValue(99);
        call_builtin(row, args);
        ASSERT_EQ(errors().size(), 1u) << row;
        EXPECT_NE(errors()[0].find("Sound does not exist."), std::string::npos) << row;
    }
    captured_errors().clear();
    // The exception: a missing sound is simply not playing, answered as a real 0 without a report.
    ScriptValue playing = call_builtin("sound_isplaying", {ScriptValue(99)});
    EXPECT_EQ(playing.kind_of(), VALUE_REAL);
    EXPECT_EQ(playing.real, 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(LegacySoundRows, WithTheNewSystemSelectedTheRowsDoNothing) {
    // Sound_Get still finds the record after the switch; only the script rows go quiet.
    Audio_SetNewAudioSelected(true);
    CLegacySound* sound = Sound_Get(index_);
    ASSERT_NE(sound, nullptr);
    // Index 99 would be reported under the legacy system, so the empty error list at the end shows
    // the row stopped before looking it up.
    call_builtin("sound_loop", {ScriptValue(99)});
    call_builtin("sound_volume", {ScriptValue(index_), ScriptValue(0.1)});
    EXPECT_NE(sound->volume, 0.1);
    // Undefined, not the real 0 of a sound that is not playing, tells that the row gave no answer.
    EXPECT_EQ(call_builtin("sound_isplaying", {ScriptValue(index_)}).kind_of(), VALUE_UNDEFINED);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
