#include <gtest/gtest.h>

#include <string>

#include "engine/event/game_run.h"
#include "engine/event/game_values.h"
#include "engine/room/room_table.h"
#include "tests/engine/variable/builtin_variables_fixture.h"

namespace {

using RoomVariables = BuiltinVariablesTest;

// One write and the value read back, through the instance-less form (no instance given).
struct BuiltinRoomVariablesWriteRead {
    const char* name;
    int32_t index;
    ScriptValue written;
    double read;
};

TEST_F(RoomVariables, ReadBackWhatIsWrittenAfterConversion) {
    const BuiltinRoomVariablesWriteRead kRows[] = {
        {"room_width", ARRAY_INDEX_NONE, 2.5, 2},  // ties to even
        {"room_height", ARRAY_INDEX_NONE, 3.5, 4},
        {"room_persistent", ARRAY_INDEX_NONE, 0.5, 0},
        {"room_persistent", ARRAY_INDEX_NONE, 0.51, 1},
        {"room_persistent", ARRAY_INDEX_NONE, -3, 0},
        {"background_color", ARRAY_INDEX_NONE, "255", 255},
        {"background_showcolour", ARRAY_INDEX_NONE, 1.5, 1},
        {"background_visible", 3, 1, 1},
        {"background_foreground", 7, 0.6, 1},
        {"background_index", 2, 4.4, 4},
        {"background_x", 1, 0.1, double(0.1f)},
        {"background_y", 1, -7, -7},
        {"background_htiled", 0, 0, 0},
        {"background_vtiled", 0, 0.4, 0},
        {"background_xscale", 5, 2.25, 2.25},
        {"background_yscale", 5, 0.5, 0.5},
        {"background_hspeed", 6, -1.5, -1.5},
        {"background_vspeed", 6, 3, 3},
        {"background_blend", 4, 16777215, 16777215},
        {"background_alpha", 4, 0.3, double(0.3f)},
        {"view_enabled", ARRAY_INDEX_NONE, 1, 1},
        {"view_visible", 2, 1, 1},
        {"view_xview", 2, 10.5, 10.5},
        {"view_yview", 2, 0.1, double(0.1f)},
        {"view_wview", 7, 240, 240},
        {"view_hview", 7, 320, 320},
        {"view_xport", 3, 1.5, 2},
        {"view_yport", 3, 2.5, 2},
        {"view_wport", 3, 640.4, 640},
        {"view_hport", 3, 480, 480},
        {"view_angle", 1, 45.5, 45.5},
        {"view_hborder", 1, 16, 16},
        {"view_vborder", 1, 8, 8},
        {"view_hspeed", 4, -1, -1},
        {"view_vspeed", 4, 5, 5},
        {"view_object", 0, 3, 3},
        {"view_surface_id", 6, 2.5, 2},
        {"view_camera", 6, 7, 7},
    };
    for (const BuiltinRoomVariablesWriteRead& row : kRows) {
        SCOPED_TRACE(std::string(row.name) + "[" + std::to_string(row.index) + "]");
        EXPECT_TRUE(set(nullptr, row.name, row.written, row.index));
        EXPECT_EQ(real(nullptr, row.name, row.index), row.read);
    }
    EXPECT_EQ(room_.width, 2);
    EXPECT_FALSE(room_.persistent);
    EXPECT_EQ(room_.background_state[2].index, 4);
    EXPECT_EQ(room_.view_state[7].wview, 240.0f);
    EXPECT_EQ(room_.view_state[6].surface_id, 2);
    EXPECT_EQ(room_.flags & 1, 1u);
}

TEST_F(RoomVariables, SlotIndexOutsideZeroToSevenAddressesSlotZero) {
    for (const char* name :
         {"background_x", "view_visible", "view_xport", "view_surface_id", "view_camera"}) {
        SCOPED_TRACE(name);
        for (int32_t index : {9, -1, 8, ARRAY_INDEX_NONE}) {
            EXPECT_TRUE(set(nullptr, name, double(index == 9 ? 1 : 0) + 1, index));
            EXPECT_EQ(real(nullptr, name, 0), real(nullptr, name, index));
        }
    }
    EXPECT_TRUE(set(nullptr, "background_x", 5.0, 9));
    EXPECT_EQ(room_.background_state[0].x, 5.0f);
    EXPECT_TRUE(set(nullptr, "view_visible", 1.0, -1));
    EXPECT_TRUE(room_.view_state[0].visible);
}

TEST_F(RoomVariables, EverySlotOfTheArrayVariablesIsItsOwn) {
    for (const char* name : {"background_visible", "background_foreground",
                             "background_index",   "background_x",
                             "background_y",       "background_htiled",
                             "background_vtiled",  "background_xscale",
                             "background_yscale",  "background_hspeed",
                             "background_vspeed",  "background_blend",
                             "background_alpha",   "view_visible",
                             "view_xview",         "view_yview",
                             "view_wview",         "view_hview",
                             "view_xport",         "view_yport",
                             "view_wport",         "view_hport",
                             "view_angle",         "view_hborder",
                             "view_vborder",       "view_hspeed",
                             "view_vspeed",        "view_object",
                             "view_surface_id",    "view_camera"}) {
        SCOPED_TRACE(name);
        const bool flag = std::string(name).find("visible") != std::string::npos ||
                          std::string(name).find("foreground") != std::string::npos ||
                          std::string(name).find("tiled") != std::string::npos;
        // Flags take 0 and 1 alternately; the others their slot number plus one.
        for (int32_t slot = 0; slot < 8; ++slot)
            EXPECT_TRUE(set(nullptr, name, flag ? double(slot % 2) : double(slot + 1), slot));
        for (int32_t slot = 0; slot < 8; ++slot)
            EXPECT_EQ(real(nullptr, name, slot), flag ? double(slot % 2) : double(slot + 1)) << slot;
    }
    EXPECT_EQ(room_.view_state[5].xport, 6);
    EXPECT_EQ(room_.background_state[3].alpha, 4.0f);
    EXPECT_TRUE(room_.view_state[7].visible);
    EXPECT_FALSE(room_.view_state[6].visible);
}

TEST_F(RoomVariables, InstancesReadTheRoomAsWell) {
    CInstance* i = make(0);
    room_.width = 300;
    EXPECT_EQ(real(i, "room_width"), 300);
    EXPECT_TRUE(set(i, "room_width", 400.0));
    EXPECT_EQ(room_.width, 400);
}

TEST_F(RoomVariables, BackgroundSizeIsZeroWithoutABackground) {
    room_.background_state[1].index = 57;
    EXPECT_EQ(real(nullptr, "background_width", 1), 0);
    EXPECT_EQ(real(nullptr, "background_height", 1), 0);
}

TEST_F(RoomVariables, RoomSpeedBelowOneIsRefusedWithTheMessage) {
    room_.speed = 30;
    for (double speed : {0.0, 0.4, -5.0}) {
        captured_errors().clear();
        EXPECT_FALSE(set(nullptr, "room_speed", speed));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], "Trying to set the room speed to a value <= 0.");
        EXPECT_EQ(room_.speed, 30);
    }
    EXPECT_TRUE(set(nullptr, "room_speed", 0.6));  // rounds to 1, stores the truncation
    EXPECT_EQ(room_.speed, 0);
    EXPECT_TRUE(set(nullptr, "room_speed", 60.9));
    EXPECT_EQ(real(nullptr, "room_speed"), 60);
}

TEST_F(RoomVariables, RoomCaptionTakesACopyOfAStringAndNothingElse) {
    EXPECT_TRUE(set(nullptr, "room_caption", "Stage 1"));
    EXPECT_EQ(room_.caption, "Stage 1");
    EXPECT_EQ(text(nullptr, "room_caption"), "Stage 1");
    EXPECT_TRUE(set(nullptr, "room_caption", 4.0));
    EXPECT_EQ(room_.caption, "");
}

TEST_F(RoomVariables, WritingRoomRequestsTheRoundedRoom) {
    for (int n = 0; n < 3; ++n) room_add_direct();
    transition_kind_set(3);
    EXPECT_TRUE(set(nullptr, "room", 2.5));  // ties to even
    EXPECT_EQ(pending_room(), 2);
    EXPECT_EQ(transition_kind(), 0);
    EXPECT_TRUE(errors().empty());
    // A number that names no room is the fatal report and the abort code.
    EXPECT_TRUE(set(nullptr, "room", 7.0));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "fatal: Unexisting room number: 7");
    EXPECT_EQ(pending_room(), ROOM_ABORT);
    pending_room_set(ROOM_NONE);
    Room_Finish();
}

TEST_F(RoomVariables, WithoutARoomGettersReadZeroAndSettersChangeNothing) {
    Run_Room = nullptr;
    EXPECT_EQ(real(nullptr, "room_width"), 0);
    EXPECT_EQ(real(nullptr, "view_xview", 3), 0);
    EXPECT_EQ(real(nullptr, "view_surface_id", 3), -1);
    EXPECT_EQ(real(nullptr, "instance_count"), 0);
    EXPECT_TRUE(set(nullptr, "background_x", 4.0, 1));
    EXPECT_TRUE(set(nullptr, "view_enabled", 1.0));
    Run_Room = &room_;
    EXPECT_EQ(room_.background_state[1].x, 0.0f);
}

}  // namespace
