/*
 * Drives the room-change and game-end built-ins through a three-room game and checks the pending
 * room code they leave behind. A request just writes that code; the current room stays where it is
 * until run_main_tick() ends a frame and acts on it, and a later request overwrites an earlier
 * one. The pending code and the headless option are global state, so tests that leave them changed
 * put them back before they end.
 */
#include "engine/function/function_room_game.h"

#include <gtest/gtest.h>

#include "engine/base/command_line.h"
#include "engine/event/game_run.h"
#include "engine/room/room_life.h"
#include "engine/run/main_loop.h"
#include "tests/engine/function/resource_fixture.h"

namespace {

using FunctionRoomGameTexts = std::vector<std::string>;

class RoomGameBuiltinsTest : public ResourceGameTest {
protected:
    // Rooms get indices 0, 1 and 2 in order of creation, and the game starts in room 0. The log is
    // cleared last so that events fired by the load itself don't show up in later comparisons.
    void Build() {
        object("obj_a");
        on(0, EV_OTHER, EV_ROOM_START);
        room("rm_a");
        room("rm_b");
        room("rm_c");
        place(0, 0);
        place(1, 0);
        place(2, 0);
        LoadGame();
        event_log().clear();
    }
};

TEST_F(RoomGameBuiltinsTest, PreviousAndNextFollowTheRoomOrderAndAnswerMinusOneAtTheEnds) {
    Build();
    struct Case {
        int index;
        double previous, next;
    };
    // The ends answer -1 on their open side. The indices -5 and 999 belong to no room and answer
    // -1 both ways, and no error is logged for them.
    for (const Case& c :
         {Case{0, -1, 1}, Case{1, 0, 2}, Case{2, 1, -1}, Case{-5, -1, -1}, Case{999, -1, -1}}) {
        EXPECT_EQ(real(F_room_previous, {c.index}), c.previous) << c.index;
        EXPECT_EQ(real(F_room_next, {c.index}), c.next) << c.index;
    }
    EXPECT_EQ(real(F_transition_exists, {3}), -1);
    EXPECT_EQ(real(F_transition_define, {3, 0}), -1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(RoomGameBuiltinsTest, RequestsOnlySetThePendingCodeAndTheLastOneWins) {
    Build();
    call(F_room_goto, {2});
    EXPECT_EQ(pending_room(), 2);
    EXPECT_EQ(room_current_index(), 0);
    call(F_game_end, {});
    EXPECT_EQ(pending_room(), ROOM_GAME_END);
    call(F_room_goto, {1});
    EXPECT_EQ(pending_room(), 1);
    call(F_game_restart, {});
    EXPECT_EQ(pending_room(), ROOM_RESTART);
    // A room restart has no code of its own: it stores the current room's index, here 0.
    call(F_room_restart, {});
    EXPECT_EQ(pending_room(), 0);
    call(F_room_goto_next, {});
    EXPECT_EQ(pending_room(), 1);
    // The pending room is 1 at this point, yet the step is counted from the current room 0, so it
    // falls off the start.
    call(F_room_goto_previous, {});
    EXPECT_EQ(pending_room(), ROOM_ABORT);  // before the first room
    EXPECT_EQ(errors(), FunctionRoomGameTexts{"FATAL Moving to previous room before the first room."});
    game_end_direct();
    EXPECT_EQ(pending_room(), ROOM_GAME_END);
    game_restart_direct();
    EXPECT_EQ(pending_room(), ROOM_RESTART);
    pending_room_set(ROOM_NONE);
}

TEST_F(RoomGameBuiltinsTest, MissingRoomsAndTheEndOfTheOrderAreFatal) {
    Build();
    call(F_room_goto, {7});
    EXPECT_EQ(pending_room(), ROOM_ABORT);
    // Makes the last room current at once, without a request; the next line then clears the abort
    // left by the failed goto.
    switch_room(2);
    pending_room_set(ROOM_NONE);
    call(F_room_goto_next, {});
    EXPECT_EQ(pending_room(), ROOM_ABORT);
    EXPECT_EQ(errors(), (FunctionRoomGameTexts{"FATAL Unexisting room number: 7",
                                               "FATAL Moving to next room after the last room."}));
    pending_room_set(ROOM_NONE);
}

TEST_F(RoomGameBuiltinsTest, TheMainLoopActsOnTheRequestAfterTheFrame) {
    Build();
    CommandLine_Options().headless = true;
    game_running_set(1);
    call(F_room_goto, {0});  // the current room: restarted like room_restart
    run_main_tick();
    EXPECT_EQ(room_current_index(), 0);
    // One entry, type 7 subtype 4, proves that going to the room already in play still runs its
    // room start.
    EXPECT_EQ(event_log(), FunctionRoomGameTexts{"7.4@obj_a:" + std::to_string(active().front()->id)});
    call(F_room_goto_next, {});
    run_main_tick();
    EXPECT_EQ(room_current_index(), 1);
    call(F_game_restart, {});
    EXPECT_EQ(room_current_index(), 1);  // not before the end of the frame
    run_main_tick();
    EXPECT_EQ(room_current_index(), 0);
    EXPECT_EQ(pending_room(), ROOM_NONE);
    EXPECT_EQ(active().front()->id, 100000);  // the game started afresh with the placed ids
    call(F_game_end, {});
    run_main_tick();
    EXPECT_EQ(game_running(), 0);
    CommandLine_Options().headless = false;
}

}  // namespace
