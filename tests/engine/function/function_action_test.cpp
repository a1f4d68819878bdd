/*
 * Calls the action built-ins against a small loaded game and checks instances, global game values,
 * the pending room, the event log and the captured errors. Tests that need the game run Build
 * first, which defines objects, events and rooms, loads them and picks the first instance as self.
 * The relative flag and the game values are global, so the fixture resets them on both sides of a
 * test. The palette and registration tests at the end need no game.
 */
#include "engine/function/function_action.h"
#include "engine/code/builtin_registrar.h"

#include <gtest/gtest.h>

#include "engine/code/builtin_call.h"
#include "engine/code/function_table.h"
#include "engine/event/game_values.h"
#include "engine/function/function_object.h"
#include "engine/interpreter/calls.h"
#include "tests/engine/function/resource_fixture.h"

namespace {

using Texts = std::vector<std::string>;

class ActionTest : public ResourceGameTest {
protected:
    void SetUp() override {
        ResourceGameTest::SetUp();
        // The flag changes how many actions read their numbers, so one left on by an earlier test
        // would turn settings into additions.
        action_set_relative_direct(false);
        Startup_ResetGameGlobals();
        // Starting at 0 makes the first rise and fall of lives and health come from the test
        // itself.
        game_values().lives = 0;
        game_values().health = 0;
    }
    void TearDown() override {
        action_set_relative_direct(false);
        Startup_ResetGameGlobals();
        ResourceGameTest::TearDown();
    }
    // Sets up obj_a as object 0 and obj_b as object 1, with two instances of obj_a in the first
    // room under ids 100000 and 100001. The next instance created gets 100002. Scripts a test
    // needs are registered before this, since it also loads the game.
    void Build() {
        object("obj_a");
        object("obj_b");
        on(0, EV_CREATE, 0);
        on(0, EV_DESTROY, 0);
        on(0, EV_OTHER, 6);
        on(0, EV_OTHER, 9);
        room("rm_a");
        room("rm_b");
        place(0, 0, 10, 20);
        place(0, 0, 50, 50);
        LoadGame();
        // Loading has already run the create events; clearing leaves the log to the actions under
        // test.
        event_log().clear();
        self_ = InstanceStore::find(100000);
    }
    CInstance* self_ = nullptr;
};

TEST_F(ActionTest, MoveTakesNineDirectionCharacters) {
    Build();
    self_->set_speed(3);
    self_->set_direction(90);
    // No direction is chosen, so the motion stays as it was.
    call(F_action_move, {"000000000", 5}, self_);
    EXPECT_EQ(self_->speed(), 3);
    // The fifth character means stop: speed and direction become 0 although a speed of 5 was
    // passed.
    call(F_action_move, {"000010000", 5}, self_);
    EXPECT_EQ(self_->speed(), 0);
    EXPECT_EQ(self_->direction(), 0);
    call(F_action_move, {"00000100", 5}, self_);
    EXPECT_EQ(errors(), Texts{"Wrong argument to action_move()."});
    // The positions checked fit a numeric keypad read from 1 to 9: the sixth character is right,
    // the second is down and the fifth is the centre.
    call(F_action_move, {"000001000", 4}, self_);  // right only
    EXPECT_EQ(self_->speed(), 4);
    EXPECT_EQ(self_->direction(), 0);
    EXPECT_FLOAT_EQ(self_->hspeed(), 4);
    call(F_action_move, {"010000000", 4}, self_);  // down
    EXPECT_EQ(self_->direction(), 270);
}

TEST_F(ActionTest, TheRelativeFlagAddsToCurrentValues) {
    Build();
    call(F_action_set_hspeed, {2}, self_);
    call(F_action_set_relative, {1});
    EXPECT_TRUE(action_relative());
    call(F_action_set_hspeed, {2}, self_);
    EXPECT_FLOAT_EQ(self_->hspeed(), 4);
    // Relative to (10, 20), an offset of (10, 0) gives (20, 20). The create further down starts
    // from there and lands on (25, 25).
    call(F_action_move_to, {10, 0}, self_);
    EXPECT_EQ(self_->x(), 20);
    EXPECT_EQ(self_->y(), 20);
    // An alarm that is not running takes 30 as it is; once it stands at 5, the same call gives 5 +
    // 30 = 35.
    call(F_action_set_alarm, {30, 0}, self_);
    EXPECT_EQ(self_->get_alarm(0), 30);
    self_->set_alarm(0, 5);
    call(F_action_set_alarm, {30, 0}, self_);
    EXPECT_EQ(self_->get_alarm(0), 35);
    call(F_action_set_alarm, {30, 12}, self_);  // outside 0..11: ignored
    call(F_action_create_object, {1, 5, 5}, self_);
    CInstance* made = InstanceStore::find(100002);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x(), 25);
    EXPECT_EQ(made->y(), 25);
    // 0.5 is not enough to turn the flag on.
    call(F_action_set_relative, {0.5});
    EXPECT_FALSE(action_relative());
}

TEST_F(ActionTest, CreateWithMotionSetsSpeedAndDirectionBeforeCreate) {
    Build();
    call(F_action_create_object_motion, {0, 1, 2, 3, 90});
    CInstance* made = InstanceStore::find(100002);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->speed(), 3);
    EXPECT_EQ(made->direction(), 90);
    EXPECT_EQ(event_log(), Texts{"0.0@obj_a:100002"});
    // There is no object 9, so an error is recorded and the event log gains nothing.
    call(F_action_create_object, {9, 0, 0});
    EXPECT_EQ(errors(), Texts{"Creating instance for non-existing object: 9"});
    call(F_action_kill_object, {}, made);
    // The first call ran the destroy event and marked the instance; the second adds no event. The
    // instance is marked rather than freed, so it can still be read here.
    call(F_action_kill_object, {}, made);
    EXPECT_EQ(event_log(), (Texts{"0.0@obj_a:100002", "1.0@obj_a:100002"}));
    EXPECT_TRUE(made->marked());
}

TEST_F(ActionTest, TestsAnswerOneOrZero) {
    Build();
    // A one-sided die always succeeds, and a count below one does too.
    EXPECT_EQ(real(F_action_if_dice, {1}), 1);
    EXPECT_EQ(real(F_action_if_dice, {0.5}), 1);
    EXPECT_EQ(real(F_action_if_number, {0, 3, 1}), 1);  // 2 < 3
    // A third instance of obj_a turns 2 < 3 into 3 < 3, so the same question now answers 0.
    call(F_action_create_object, {0, 0, 0});
    EXPECT_EQ(real(F_action_if_number, {0, 3, 1}), 0);
    EXPECT_EQ(real(F_action_if_number, {0, 3, 0}), 1);
    EXPECT_EQ(real(F_action_if_number, {0, 2, 2}), 1);
    struct Case {
        double a, b;
        int option;
        double expected;
    };
    // Options 1 to 4 are less, greater, less or equal and greater or equal; 0 is equality. The
    // unlisted option 7 gives 0 for unequal values.
    for (const Case& c : {Case{1, 2, 1, 1}, Case{1, 2, 2, 0}, Case{2, 2, 3, 1}, Case{2, 2, 4, 1},
                          Case{3, 2, 3, 0}, Case{2, 2, 0, 1}, Case{2, 2.5, 7, 0}})
        EXPECT_EQ(real(F_action_if_variable, {c.a, c.b, c.option}), c.expected) << c.option;
    // The game is in the first of its two rooms.
    EXPECT_EQ(real(F_action_if_previous_room, {}), 0);
    EXPECT_EQ(real(F_action_if_next_room, {}), 1);
    EXPECT_EQ(call(F_action_if, {"kept"}).kind_of(), VALUE_STRING);
}

TEST_F(ActionTest, LivesAndHealthSendTheirEventsWhenTheyRunOut) {
    Build();
    call(F_action_set_life, {2});
    call(F_action_set_life, {0});
    // One event per instance, sent on the fall from 2 to 0. Setting 2 sent none, and going from 0
    // to -1 below sends none, as lives were not above 0 beforehand.
    EXPECT_EQ(event_log(), (Texts{"7.6@obj_a:100000", "7.6@obj_a:100001"}));
    event_log().clear();
    call(F_action_set_life, {-1});
    EXPECT_TRUE(event_log().empty());
    call(F_action_set_health, {50});
    call(F_action_set_relative, {1});
    // With the flag on this subtracts: 50 - 50 = 0, which sends the health event. The flag stays
    // on, so the two scores add up to 10.
    call(F_action_set_health, {-50});
    EXPECT_EQ(event_log(), (Texts{"7.9@obj_a:100000", "7.9@obj_a:100001"}));
    call(F_action_set_score, {5});
    call(F_action_set_score, {5});
    EXPECT_EQ(game_values().score, 10);
    EXPECT_EQ(real(F_action_if_score, {10, 0}), 1);
    // The stored score is the left side: 10 < 11.
    EXPECT_EQ(real(F_action_if_score, {11, 1}), 1);
    // The lives caption is the number 5 rather than a string and ends up as an empty text.
    call(F_action_set_caption, {1, "Score: ", 0, 5, 1, "Health"});
    EXPECT_TRUE(game_values().show_score);
    EXPECT_FALSE(game_values().show_lives);
    EXPECT_STREQ(game_caption_text(game_values().caption_score), "Score: ");
    EXPECT_STREQ(game_caption_text(game_values().caption_lives), "");
    EXPECT_STREQ(game_caption_text(game_values().caption_health), "Health");
}

TEST_F(ActionTest, SpriteTransformMirrorsTheScales) {
    Build();
    // Mirror option 3 flips both axes, so scales 2 and 1 become -2 and -1 while the angle is
    // untouched.
    call(F_action_sprite_transform, {2, 1, 45, 3}, self_);
    EXPECT_EQ(self_->image_xscale(), -2);
    EXPECT_EQ(self_->image_yscale(), -1);
    EXPECT_EQ(self_->image_angle(), 45);
}

TEST_F(ActionTest, RoomAndGameActionsRequestChanges) {
    Build();
    // The action just records the request; ending the game afterwards overwrites it.
    call(F_action_another_room, {1});
    EXPECT_EQ(pending_room(), 1);
    call(F_action_end_game, {});
    EXPECT_EQ(pending_room(), ROOM_GAME_END);
    // Withdraws the request so that it does not outlive the test.
    pending_room_set(ROOM_NONE);
}

// Packs the sum and the argument count into one number: 1 to 5 give 15 * 10 + 5 = 155, while
// losing the last argument would give 10 * 10 + 4 = 104.
ScriptValue& SumArguments(CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue** argv) {
    double sum = 0;
    for (int i = 0; i < argc; ++i) sum += argv[i]->real;
    value_set_real(&result, sum * 10 + argc);
    return result;
}

TEST_F(ActionTest, ExecuteScriptPassesFiveArgumentsAndTheResult) {
    // Registered ahead of Build so that it is part of the loaded game; as the first script it has
    // index 0, the leading argument below.
    script("scr_sum", &SumArguments);
    Build();
    EXPECT_EQ(real(F_action_execute_script, {0, 1, 2, 3, 4, 5}, self_), 155);
    EXPECT_EQ(call(F_script_execute, {}).kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(errors(), Texts{"Trying to execute non-existing script."});
}

TEST_F(ActionTest, SnapshotNeedsAFileName) {
    Build();
    call(F_action_snapshot, {""});
    call(F_action_snapshot, {"shot.png"});  // no device here: nothing written, nothing reported
    EXPECT_EQ(errors(), Texts{"Trying to save screen to empty image file name."});
}

TEST_F(ActionTest, ReplacingNeedsAnExistingResourceAndAFile) {
    Build();
    // Index 99 names no resource, so each call makes one report.
    call(F_action_replace_sprite, {99, "a.png", 1});
    call(F_action_replace_background, {99, "a.png"});
    EXPECT_EQ(errors(), (Texts{"Trying to replace non-existing resource.",
                               "Trying to replace non-existing resource."}));
}

TEST(ActionPalette, BackAndBarColours) {
    EXPECT_EQ(action_back_colour(0), 0u);
    EXPECT_EQ(action_back_colour(11), 0x0000FFu);
    EXPECT_EQ(action_back_colour(16), 0xFFFF00u);
    EXPECT_EQ(action_back_colour(17), 0u);
    // Values that no expected result uses, so an output left unwritten would show.
    uint32_t lo = 1, hi = 1;
    action_bar_colours(0, &lo, &hi);
    EXPECT_EQ(lo, 0x0000FFu);
    EXPECT_EQ(hi, 0x00FF00u);
    action_bar_colours(2, &lo, &hi);
    EXPECT_EQ(lo, 0u);
    // From here the bar entries follow the background palette shifted by one: bar 12 matches
    // background 11 and bar 17 matches background 16. Past the end, at 18, the colour is 0 again.
    action_bar_colours(12, &lo, &hi);
    EXPECT_EQ(lo, 0x0000FFu);
    EXPECT_EQ(hi, 0x0000FFu);
    action_bar_colours(17, &lo, &hi);
    EXPECT_EQ(lo, 0xFFFF00u);
    action_bar_colours(18, &lo, &hi);
    EXPECT_EQ(lo, 0u);
}

TEST(ActionRegistration, RegistersTheActionsInOrderAndClearsTheFlag) {
    // An empty table puts the first registered action at index 0.
    Function_Free();
    // Turned on so that the check after registering proves it was cleared.
    action_set_relative_direct(true);
    register_action_functions({Function_Add});
    EXPECT_FALSE(action_relative());
    EXPECT_STREQ(Function_Entry(0)->name, "action_path_old");
    int32_t a = -1, b = -1;
    ASSERT_TRUE(Function_Find("action_colour", &a));
    ASSERT_TRUE(Function_Find("action_color", &b));
    // Both spellings lead to the same routine.
    EXPECT_EQ(Function_Entry(a)->routine, Function_Entry(b)->routine);
    ASSERT_TRUE(Function_Find("action_highscore_show", &a));
    EXPECT_EQ(Function_Entry(a)->argument_count, 11);
    Function_Free();
}

}  // namespace
