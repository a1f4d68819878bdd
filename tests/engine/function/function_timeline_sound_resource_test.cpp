/*
 * Drives the timeline and sound resource builtins as plain routines through call_builtin and its
 * typed wrappers, then compares their answers and the error texts gathered by ErrorCaptureTest.
 * The engine state behind them is global, so one fixture resets and frees the timeline table, and
 * the other shuts down the new audio system and leaves the legacy one selected. The last test has
 * no fixture: it fills the global function table itself and empties it before and after.
 */
#include <gtest/gtest.h>

#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/function_table.h"
#include "engine/interpreter/calls.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sound/sound_resource_builtins.h"
#include "engine/timeline/timeline_builtins.h"
#include "engine/timeline/timeline_table.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/sound/sound_chunk_builder.h"

namespace {

class TimeLineBuiltinsTest : public ErrorCaptureTest {
protected:
    // The reset must come before the first add, because the tests count on index 0 and the default
    // name "__newtimeline0" for a new timeline.
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        TimeLine_Reset();
    }
    void TearDown() override {
        TimeLine_FreeAll();
        ErrorCaptureTest::TearDown();
    }
};

TEST_F(TimeLineBuiltinsTest, MomentsBySteps) {
    const double t = call_real(F_timeline_add, {});
    EXPECT_EQ(t, 0);
    EXPECT_EQ(call_text(F_timeline_get_name, {t}), "__newtimeline0");
    EXPECT_EQ(call_real(F_timeline_exists, {t}), 1);
    EXPECT_EQ(call_real(F_timeline_size, {t}), 0);
    EXPECT_EQ(call_real(F_timeline_max_moment, {t}), 0);
    // The steps go in unsorted, and each gets script step + 1, so an entry's script tells which
    // step it belongs to: 10 has 11, 0 has 1 and 5 has 6.
    for (double step : {10.0, 0.0, 5.0}) call_builtin(F_timeline_moment_add_script, {t, step, step + 1});
    // A second script for step 5 replaces the first one. The size stays 3, and position 1 in the
    // sorted order 0, 5, 10 then holds 42, not 6.
    call_builtin(F_timeline_moment_add_script, {t, 5.0, 42.0});
    const CTimeLine* line = TimeLine_Get(0);
    EXPECT_EQ(call_real(F_timeline_size, {t}), 3);
    EXPECT_EQ(call_real(F_timeline_max_moment, {t}), 10);
    EXPECT_EQ(CTimeLine::entry_script(line->event_at(1)), 42);
    // No moment sits at step 7, so clearing it changes nothing and reports nothing.
    call_builtin(F_timeline_moment_clear, {t, 7.0});
    EXPECT_EQ(call_real(F_timeline_size, {t}), 3);
    call_builtin(F_timeline_moment_clear, {t, 5.0});
    EXPECT_EQ(call_real(F_timeline_size, {t}), 2);
    // With step 5 gone, step 10 slides from position 2 to 1 and its script 11 must move with it.
    // The earlier line pointer is still used here, so editing moments must not relocate the
    // timeline.
    EXPECT_EQ(line->step_at(1), 10);
    EXPECT_EQ(CTimeLine::entry_script(line->event_at(1)), 11);
    call_builtin(F_timeline_clear, {t});
    EXPECT_EQ(call_real(F_timeline_size, {t}), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TimeLineBuiltinsTest, MissingTimeLines) {
    EXPECT_EQ(call_real(F_timeline_exists, {2.0}), 0);
    EXPECT_EQ(call_text(F_timeline_get_name, {2.0}), "<undefined>");
    // A missing timeline answers -1, which keeps it apart from an existing empty one, whose size
    // and highest moment are both 0.
    EXPECT_EQ(call_real(F_timeline_size, {2.0}), -1);
    EXPECT_EQ(call_real(F_timeline_max_moment, {2.0}), -1);
    call_builtin(F_timeline_moment_add_script, {2.0, 1.0, 1.0});
    call_builtin(F_timeline_clear, {2.0});
    EXPECT_TRUE(errors().empty());
    // Adding to or clearing a missing timeline is silent, as checked just before; deleting one
    // both answers 0 and reports an error.
    EXPECT_EQ(call_real(F_timeline_delete, {2.0}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Trying to delete non-existing timeline."});
}

TEST_F(TimeLineBuiltinsTest, DeleteMovesLaterTimeLinesDown) {
    for (int i = 0; i < 3; ++i) call_real(F_timeline_add, {});
    EXPECT_EQ(call_real(F_timeline_delete, {0.0}), 1);
    // The name travels with its timeline: the one added second had index 1 and now answers at 0.
    // An index kept from before the delete therefore means a different timeline, and 2 no longer
    // exists.
    EXPECT_EQ(call_text(F_timeline_get_name, {0.0}), "__newtimeline1");
    EXPECT_EQ(call_real(F_timeline_exists, {2.0}), 0);
}

TEST_F(TimeLineBuiltinsTest, MomentAddIsDeprecated) {
    const double t = call_real(F_timeline_add, {});
    std::string log;
    DebugConsole.CaptureInto(&log);
    call_builtin(F_timeline_moment_add, {t, 1.0, 2.0});
    // The console holds a pointer to the local string, so it must be detached before that string
    // goes out of scope.
    DebugConsole.CaptureInto(nullptr);
    EXPECT_EQ(log, "timeline_moment_add :: deprecated function\n");
    EXPECT_EQ(call_real(F_timeline_size, {t}), 0);
}

class SoundResourceBuiltinsTest : public ErrorCaptureTest {
protected:
    void TearDown() override {
        // The new system is selected for the shutdown and deselected afterwards, so the next test
        // starts on the legacy one whatever this test chose.
        Audio_SetNewAudioSelected(true);
        Audio_Shutdown();
        Audio_SetNewAudioSelected(false);
        ErrorCaptureTest::TearDown();
    }
};

TEST_F(SoundResourceBuiltinsTest, TheNewAudioSystemAnswersQueriesAndIgnoresChanges) {
    soundtest::ContainerBuilder b;
    b.sounds = {{"snd_shot", 101, "shot.wav", 0.5f, 0, 1, false}, {"", 0, "", 1, 0, 0, true}};
    b.audio = {soundtest::MakeWav(10)};
    const auto built = b.Build();
    Audio_SetNewAudioSelected(true);
    // Stops the test when loading fails, since the queries that follow need the built sounds.
    ASSERT_TRUE(Audio_Load(built.bytes.data() + built.sond, built.sondLength, built.bytes.data(),
                           built.bytes.size()));
    EXPECT_EQ(call_real(F_sound_exists, {0.0}), 1);
    EXPECT_EQ(call_real(F_sound_exists, {1.0}), 0);
    EXPECT_EQ(call_text(F_sound_get_name, {0.0}), "snd_shot");
    EXPECT_EQ(call_real(F_sound_get_kind, {0.0}), -1);
    EXPECT_EQ(call_real(F_sound_get_preload, {0.0}), 0);
    // Under the new system, delete and add leave the result undefined and raise no error; sound 0
    // still exists afterwards.
    const ScriptValue deleted = call_builtin(F_sound_delete, {0.0});
    EXPECT_EQ(deleted.kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(call_builtin(F_sound_add, {"x.wav", 0.0, 1.0}).kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(call_real(F_sound_exists, {0.0}), 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SoundResourceBuiltinsTest, TheLegacySystemReportsDeletingAMissingSound) {
    Audio_SetNewAudioSelected(false);
    // Empties the legacy table first, so index 0 is missing whatever ran earlier.
    sound_free_all();
    EXPECT_EQ(call_real(F_sound_exists, {0.0}), 0);
    EXPECT_EQ(call_real(F_sound_get_kind, {0.0}), -1);
    EXPECT_EQ(call_real(F_sound_delete, {0.0}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Trying to delete non-existing sound."});
    EXPECT_EQ(call_real(F_sound_replace, {0.0, "x.wav", 0.0, 1.0}), 0);
}

TEST(ResourceRegistrationTest, SharedRoutinesAndCounts) {
    Function_Free();
    register_timeline_functions({Function_Add});
    register_sound_resource_functions({Function_Add});
    const struct {
        const char* name;
        int32_t argc;
        uint8_t flag;
        TRoutine routine;
    } cases[] = {{"timeline_name", 1, 0, F_timeline_get_name},
                 {"timeline_moment_add_script", 3, 1, F_timeline_moment_add_script},
                 {"timeline_size", 1, 0, F_timeline_size},
                 {"sound_name", 1, 0, F_sound_get_name},
                 {"audio_delete", 1, 1, F_sound_delete},
                 {"sound_replace", 4, 1, F_sound_replace},
                 {"sound_discard", 1, 0, F_sound_discard}};
    for (const auto& c : cases) {
        int32_t number = -1;
        ASSERT_TRUE(Function_Find(c.name, &number)) << c.name;
        EXPECT_EQ(Function_Entry(number)->argument_count, c.argc) << c.name;
        EXPECT_EQ(Function_Entry(number)->flag, c.flag) << c.name;
        // Comparing the routine pointers shows which names share code: "timeline_name" runs
        // F_timeline_get_name, and "audio_delete" runs F_sound_delete.
        EXPECT_EQ(Function_Entry(number)->routine, c.routine) << c.name;
    }
    Function_Free();
}

}  // namespace
