// Legacy views following their target before each draw.

#include "engine/room/room_views.h"
#include "engine/graphics/application_surface.h"

#include <gtest/gtest.h>

#include "engine/graphics/surface.h"
#include "engine/graphics/window_views.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

// Loads a 400 x 300 room with two instances of obj_child and keeps the first one as the target to
// follow. Objects and the room must be declared before Load, which makes the room current and
// creates the instances.
class RoomViewsTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        object("obj_parent");
        object("obj_child", 0);
        RoomResource& r = room("rm_wide");
        r.width = 400;
        r.height = 300;
        place(0, 1, 50, 50);
        place(0, 1, 300, 200);
        Load();
        ASSERT_NE(Run_Room, nullptr);
        ship_ = InstanceStore::find(100000);
        ASSERT_NE(ship_, nullptr);
    }
    void TearDown() override {
        // The view slots and the window state outlive a test, so they are cleared before the base
        // fixture shuts down.
        view_slots_reset();
        window_view_state() = WindowViewState{};
        RoomFlowTest::TearDown();
    }
    // The view is as tall as the room and has no vertical border, so these tests watch horizontal
    // movement only. A speed of -1 sets no limit; a target of 100000 is an instance id, a small
    // number an object index.
    CRoomView View(float x, float w, int32_t border, int32_t speed, int32_t target = 100000) {
        CRoomView v;
        v.visible = true;
        v.xview = x;
        v.wview = w;
        v.hview = 300;
        v.hborder = border;
        v.vborder = 0;
        v.hspeed = speed;
        v.object = target;
        return v;
    }
    // The view is taken by value, so each call starts from the given position; the ship, however,
    // keeps its new x.
    float FollowX(CRoomView v, float instance_x) {
        ship_->x() = instance_x;
        view_follow_target(*Run_Room, v);
        return v.xview;
    }
    CInstance* ship_ = nullptr;
};

TEST_F(RoomViewsTest, FollowingMovesByTheOvershootAndStaysInTheRoom) {
    struct Case {
        float view_x, view_w;
        int32_t border, speed;
        float instance_x, expected;
        const char* what;
    };
    // Border 20 puts the left limit at 120, so x 110 is 10 short and the view goes from 100 to 90.
    // Centring gives 200 - 50 = 150. A 500 wide view ends at 400 - 500 = -100, since the room's
    // right edge decides. Speed 4 cuts an overshoot of 100 down to 4.
    const Case cases[] = {
        {0, 100, 0, -1, 50, 0, "inside the view: no move"},
        {0, 100, 0, -1, 130, 30, "past the right edge by 30"},
        {100, 100, 0, -1, 80, 80, "past the left edge"},
        {100, 100, 20, -1, 110, 90, "inside the left border"},
        {0, 100, 50, -1, 200.7f, 150, "2 x border >= width: centred on the floor of x"},
        {0, 100, 60, -1, 20, 0, "centred but clamped to the room's left"},
        {0, 400, 0, -1, 390, 0, "as wide as the room"},
        {0, 500, 0, -1, 390, -100, "wider than the room"},
        {0, 100, 0, 4, 200, 4, "speed 4"},
        {100, 100, 0, 4, 10, 96, "speed 4 to the left"},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FollowX(View(c.view_x, c.view_w, c.border, c.speed), c.instance_x), c.expected)
            << c.what;
}

TEST_F(RoomViewsTest, TargetsAreObjectsWithDescendantsOrLiveInstances) {
    CRoomView v = View(0, 100, 0, -1, 0);  // obj_parent: its first live instance is a child
    ship_->x() = 170;
    view_follow_target(*Run_Room, v);
    // The right edge moves to the ship: 170 - 100 = 70.
    EXPECT_FLOAT_EQ(v.xview, 70);

    ship_->set_marked(true);  // the first instance is gone: the second one is followed
    v = View(0, 100, 0, -1, 0);
    view_follow_target(*Run_Room, v);
    // The second instance stands at x 300, so the view moves to 300 - 100 = 200.
    EXPECT_FLOAT_EQ(v.xview, 200);

    v = View(10, 100, 0, -1, 100000);  // a destroyed instance id leaves the view where it is
    view_follow_target(*Run_Room, v);
    // Following the marked ship at x 170 would have given 70.
    EXPECT_FLOAT_EQ(v.xview, 10);
    ship_->set_marked(false);

    v = View(10, 100, 0, -1, 5);  // no such object
    view_follow_target(*Run_Room, v);
    EXPECT_FLOAT_EQ(v.xview, 10);
}

TEST_F(RoomViewsTest, UpdateViewsFillsTheSlotsAndThePortScale) {
    application_surface_set_size(240, 320);
    // Bit 0 of the flags switches views on; clearing it further down deactivates the slots again.
    Run_Room->flags |= 1;
    Run_Room->view_state[0] = View(0, 100, 0, -1);
    Run_Room->view_state[0].wport = 120;
    Run_Room->view_state[0].hport = 160;
    // Target -1 follows nothing. View 1 is not set up, which leaves a gap between the active
    // slots.
    Run_Room->view_state[2] = View(50, 100, 0, -1, -1);
    Run_Room->view_state[2].xport = 120;
    Run_Room->view_state[2].wport = 120;
    Run_Room->view_state[2].hport = 160;
    ship_->x() = 130;
    update_views(Run_Room);
    EXPECT_FLOAT_EQ(Run_Room->view_state[0].xview, 30);
    ASSERT_TRUE(view_slot_get(0)->active);
    EXPECT_FLOAT_EQ(view_slot_get(0)->view_x, 30);
    EXPECT_FALSE(view_slot_get(1)->active);
    EXPECT_TRUE(view_slot_get(2)->active);
    // The two ports together span 240 x 160 on a 240 x 320 surface, hence 240 / 240 = 1 and 320 /
    // 160 = 2.
    EXPECT_FLOAT_EQ(window_view_state().port_scale_x, 1);
    EXPECT_FLOAT_EQ(window_view_state().port_scale_y, 2);

    Run_Room->flags &= ~1u;
    update_views(Run_Room);
    EXPECT_FALSE(view_slot_get(0)->active);
    EXPECT_FLOAT_EQ(window_view_state().port_scale_y, 2) << "the port scale keeps its value";
    application_surface_set_size(-1, -1);
}

TEST_F(RoomViewsTest, FinishingTheRoomsLeavesNoRoomToMapWindowPositionsInto) {
    Run_Room->flags |= 1;
    Run_Room->view_state[0] = View(100, 100, 0, -1, -1);
    update_views(Run_Room);
    ASSERT_TRUE(window_view_state().room_exists);
    end_game();
    Room_Finish();
    // update_views set this flag; if it survived Room_Finish, window points would still be mapped
    // through a room that is gone.
    EXPECT_FALSE(window_view_state().room_exists);
    EXPECT_EQ(view_index_at_window_point(10, 10), -1);
}

}  // namespace
