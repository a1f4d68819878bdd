/*
 * Exercises the commands behind movement, collision queries, path planning, instance changes and
 * room requests by calling them directly. The fixture gives instances the same 8 x 8 square, so
 * expected positions follow from simple edge arithmetic. Error reports go through a replaced
 * handler into a list, where tests check both the text and the fatal flag. Much of the state is
 * global, such as the planner settings, the grids, the pending room and the deletion counter, so
 * the fixture or the test itself puts it back.
 */
#include "engine/room/run_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/data/data_counters.h"
#include "engine/data/game_options.h"
#include "engine/event/game_run.h"
#include "engine/motion/motion_grid.h"
#include "engine/motion/motion_planning.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/room_in_play.h"
#include "engine/object/spatial_index.h"
#include "engine/path/path.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

// The handler is a plain function and can't reach the fixture, so the reports live in a
// function-local static that is cleared before and after each test.
std::vector<std::pair<std::string, bool>>& command_reports() {
    static std::vector<std::pair<std::string, bool>> r;
    return r;
}

void CaptureReport(const char* text, bool fatal) {
    command_reports().push_back({text, fatal});
}

// Instances of 8 x 8 squares (origin at the top left) in a room of 100 x 100.
class CommandTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        Sprite_Reset();
        data_set_spatial_collisions(false);
        command_reports().clear();
        // The former handler is kept so that TearDown can put it back.
        previous_ = error_set_report_handler(CaptureReport);
        auto s = std::make_unique<CSprite>();
        s->width = s->height = 8;
        s->frame_count = 1;
        // The bounding box edges are inclusive: 0 to 7 covers 8 pixels.
        s->bbox_right = s->bbox_bottom = 7;
        square_ = Sprite_Append(std::move(s));
        Object_Add(0, "obj_mover", -1);
        Object_Add(1, "obj_wall", -1);
        Object_Add(2, "obj_thing", -1);
        room_.width = room_.height = 100;
        motion_potential_reset();
    }
    void TearDown() override {
        // Restored first, so that reports raised during the rest of the shutdown no longer land in
        // the test's list.
        error_set_report_handler(previous_);
        ExecTest::TearDown();
        motion_grid_free_all();
        motion_potential_reset();
        spatial_index_reset();
        Sprite_Reset();
        command_reports().clear();
    }
    // Sets the previous position to the current one as well, so a freshly placed instance doesn't
    // look as if it had just moved.
    CInstance* At(int32_t object, float x, float y, bool solid = false) {
        CInstance* i = make(object);
        i->set_sprite_index(square_);
        i->set_position(x, y);
        i->xprevious() = x;
        i->yprevious() = y;
        i->solid = solid;
        return i;
    }
    int32_t square_ = -1;
    ErrorReportHandler previous_ = nullptr;
};

TEST_F(CommandTest, FreeAndEmptyPlacesLeaveSelfWhereItWas) {
    CInstance* a = At(0, 0, 0);
    At(1, 20, 0, true);
    At(2, 0, 40);
    EXPECT_TRUE(place_free_at(a, 0, 0));
    // At x 16 self covers 16 to 24 and overlaps the wall that starts at 20; at x 12 it ends
    // exactly at 20, and touching edges don't collide.
    EXPECT_FALSE(place_free_at(a, 16, 0));
    EXPECT_TRUE(place_free_at(a, 12, 0));
    // The instance at y 40 isn't solid, so the place counts as free but not as empty.
    EXPECT_TRUE(place_free_at(a, 0, 36));
    EXPECT_FALSE(place_empty_at(a, 0, 36));
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(a->y(), 0);
    EXPECT_TRUE(place_meeting_at(a, 1, 14, 0));
    EXPECT_FALSE(place_meeting_at(a, 2, 14, 0));
    EXPECT_EQ(find_instance_placed(a, 0, 38, TARGET_ALL)->object_index, 2);
}

TEST_F(CommandTest, ContactOutsideAndBounce) {
    CInstance* a = At(0, 0, 0);
    At(1, 20, 0, true);
    // A maximum of 0 doesn't mean no movement: self advances until it touches the wall at 20 - 8 =
    // 12. With a maximum of 5 it stops at 5, well before the wall.
    move_contact_direction(a, 0, 0, false);
    EXPECT_EQ(a->x(), 12);
    a->set_position(0, 0);
    move_contact_direction(a, 0, 5, false);
    EXPECT_EQ(a->x(), 5);
    a->set_position(16, 0);
    // Starting from an overlap at x 16, self backs off to the left until it is clear at 12.
    EXPECT_TRUE(move_outside_direction(a, 180, 0, false));
    EXPECT_EQ(a->x(), 12);
    // Blocked at its place: move_contact does nothing.
    a->set_position(16, 0);
    move_contact_direction(a, 0, 0, false);
    EXPECT_EQ(a->x(), 16);

    a->set_position(10, 0);
    a->set_hspeed(4);
    a->set_vspeed(1);
    // Moving by hspeed would put self at x 14, inside the wall, while moving by vspeed alone is
    // free; only the horizontal speed is reversed.
    move_bounce_instance(a, false, false);
    EXPECT_EQ(a->hspeed(), -4);
    EXPECT_EQ(a->vspeed(), 1);
}

TEST_F(CommandTest, AdvancedBounceOffAWallReversesTheDirection) {
    CInstance* a = At(0, 10, 0);
    CInstance* wall = At(1, 20, -100, true);
    // Scaled by 30 the wall is 240 tall and reaches from y -100 to 140, a flat face for the
    // bounce. It also explains why nothing is hit at y 200 below.
    wall->set_image_yscale(30);
    a->set_direction(0);
    a->set_speed(4);
    move_bounce_instance(a, true, false);
    EXPECT_EQ(a->direction(), 180);
    EXPECT_EQ(a->hspeed(), -4);
    // Nothing in the way: the direction stays.
    a->set_position(10, 200);
    a->set_direction(0);
    move_bounce_instance(a, true, false);
    EXPECT_EQ(a->direction(), 0);
}

TEST_F(CommandTest, PlannedPathsRecordTheStepsAndLeaveSelfInPlace) {
    CInstance* a = At(0, 0, 0);
    // 45 is not the heading towards (30, 40), so a direction left over from planning would show.
    a->keep_direction(45);
    CPath path;
    ASSERT_TRUE(motion_linear_path(a, &path, 30, 40, 10, TARGET_ALL, false));
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(a->direction(), 45);
    // The distance is 50, so steps of 10 give five moves plus the starting point. Point 2 lies 20
    // / 50 of the way along: (12, 16).
    ASSERT_EQ(path.get_number(), 6);
    EXPECT_EQ(path.get_point(2).x, 12);
    EXPECT_EQ(path.get_point(2).y, 16);
    EXPECT_EQ(path.get_point(5).x, 30);
    EXPECT_FALSE(path.get_closed());
    // A step of zero or a null path is refused with false.
    EXPECT_FALSE(motion_linear_path(a, &path, 30, 40, 0, TARGET_ALL, false));
    EXPECT_FALSE(motion_linear_path(a, nullptr, 30, 40, 10, TARGET_ALL, false));

    // Around a wall with the potential planner; blocked for good it gives up.
    At(1, 20, 0, true);
    EXPECT_TRUE(motion_potential_path(a, &path, 60, 0, 4, 4, TARGET_ALL, false));
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(path.get_point(path.get_number() - 1).x, 60);
    // An image_xscale of 10 makes each of these walls 80 wide, from x -20 to 60; the two added
    // after them touch self on its left and right.
    At(1, -20, -20, true)->set_image_xscale(10);
    At(1, -20, 8, true)->set_image_xscale(10);
    At(1, -8, 0, true);
    At(1, 8, 0, true);
    EXPECT_FALSE(motion_potential_path(a, &path, 60, 0, 4, 4, TARGET_ALL, false));
}

TEST_F(CommandTest, MoveContactWithMaxDistanceZeroStopsAfterAThousandSteps) {
    CInstance* a = At(0, 0, 0);
    // Direction 270 points down, where y grows, and nothing is in the way, so only the built-in
    // step limit ends the move.
    move_contact_direction(a, 270, 0, false);
    EXPECT_EQ(a->y(), 1000);
}

TEST_F(CommandTest, QueriesByPointShapeAndDistance) {
    CInstance* a = At(0, 0, 0);
    CInstance* b = At(2, 4, 4);
    CInstance* c = At(2, 50, 50);
    // The point (5, 5) lies in both a and b. The last argument excludes self: a wins without it, b
    // with it, and with a itself as the target nothing remains.
    EXPECT_EQ(find_instance_at_point(a, 5, 5, TARGET_ALL, true, false), a);
    EXPECT_EQ(find_instance_at_point(a, 5, 5, TARGET_ALL, true, true), b);
    EXPECT_EQ(find_instance_at_point(a, 5, 5, a->id, true, true), nullptr);
    EXPECT_EQ(find_instance_in_rectangle(a, 40, 40, 60, 60, 2, false, false), c);
    // This diagonal runs along x + y = 99 and just misses c, whose corner is at 50 + 50 = 100. The
    // other diagonal crosses both b and c and returns b, created first.
    EXPECT_EQ(find_instance_on_line(nullptr, 0, 99, 99, 0, 2, false, false), nullptr);
    EXPECT_EQ(find_instance_on_line(nullptr, 0, 0, 99, 99, 2, false, false), b);
    EXPECT_EQ(find_instance_in_ellipse(nullptr, 45, 45, 70, 70, TARGET_ALL, false, false), c);
    EXPECT_EQ(find_nearest_instance(60, 60, 2), c);
    EXPECT_EQ(find_furthest_instance(60, 60, TARGET_ALL), a);
    // An instance id as the target finds nothing here, although c exists; this search takes
    // objects or TARGET_ALL.
    EXPECT_EQ(find_nearest_instance(60, 60, c->id), nullptr);
    EXPECT_EQ(find_instance_at_position(5, 5, 7), nullptr);
    EXPECT_FALSE(point_has_instance(99, 99, TARGET_ALL));
}

TEST_F(CommandTest, CountsSeeVisibleInstancesAndPendingChanges) {
    CInstance* a = At(0, 0, 0);
    At(2, 4, 4);
    CInstance* hidden = At(2, 9, 9);
    // Marked instances drop out of the counts, even when asked for by their own id.
    hidden->set_marked(true);
    EXPECT_EQ(count_instances(TARGET_ALL), 2);
    EXPECT_EQ(count_instances(2), 1);
    EXPECT_EQ(count_instances(hidden->id), 0);
    EXPECT_EQ(count_instances(a->id), 1);
    change_instance_object(a, 2, false);
    // The change is still pending, yet a already counts under its new object.
    EXPECT_EQ(count_instances(2), 2);
    change_instance_object(a, 99, false);
    ASSERT_EQ(command_reports().size(), 1u);
    EXPECT_EQ(command_reports()[0].first, "Asking to change into non-existing object: 99");
    EXPECT_FALSE(command_reports()[0].second);
}

TEST_F(CommandTest, PositionDestroyDestroysEveryOverlappingInstanceOnce) {
    At(0, 0, 0);
    At(2, 4, 4);
    At(2, 50, 50);
    instance_deletion_count() = 0;
    destroy_instances_at_point(5, 5);
    // The second call must not count the same two instances again; the third instance, at (50,
    // 50), is out of reach.
    destroy_instances_at_point(5, 5);
    EXPECT_EQ(instance_deletion_count(), 2);
    EXPECT_EQ(count_instances(TARGET_ALL), 1);
    instance_deletion_count() = 0;
}

TEST_F(CommandTest, RoomRequestsToMissingRoomsAreFatal) {
    request_room_goto(12);
    // A missing room doesn't leave the request empty: the pending room becomes ROOM_ABORT and the
    // report is fatal.
    EXPECT_EQ(pending_room(), ROOM_ABORT);
    ASSERT_EQ(command_reports().size(), 1u);
    EXPECT_EQ(command_reports()[0].first, "Unexisting room number: 12");
    EXPECT_TRUE(command_reports()[0].second);
    transition_kind_set(3);
    request_game_end();
    EXPECT_EQ(pending_room(), ROOM_GAME_END);
    request_game_restart();
    EXPECT_EQ(pending_room(), ROOM_RESTART);
    // The pending room and the transition kind are global, and a leftover request would carry over
    // into later tests.
    pending_room_set(ROOM_NONE);
    transition_kind_set(0);
}

TEST_F(CommandTest, SnapTowardsPointAndLineBreaks) {
    CInstance* a = At(0, 13, 27);
    instance_move_snap(a, 8, 0);
    // 13 / 8 is about 1.6 and rounds to 2, giving 16. A vertical grid size of 0 leaves y alone.
    EXPECT_EQ(a->x(), 16);
    EXPECT_EQ(a->y(), 27);
    instance_move_towards_point(a, 16, 37, 2);
    // The target is straight below (16, 27), so the direction is 270 and vspeed is positive.
    EXPECT_EQ(a->direction(), 270);
    EXPECT_EQ(a->vspeed(), 2);
    // The pair \r\n counts as one break, and a lone \n or \r as one each.
    EXPECT_EQ(count_line_breaks("a\r\nb\nc\rd"), 3);
    EXPECT_EQ(count_line_breaks(nullptr), 0);
    save_screen_png("");
    ASSERT_EQ(command_reports().size(), 1u);
    EXPECT_EQ(command_reports()[0].first, "Trying to save screen to empty image file name.");
    EXPECT_FALSE(command_reports()[0].second);
}

TEST_F(CommandTest, LinearStepsReachTheGoalAndStopAtObstacles) {
    CInstance* a = At(0, 0, 0);
    // Counts only the calls that return false: a distance of 50 takes five steps of 10, and the
    // fifth already answers true. The limit of 20 keeps a planner that never arrives from looping
    // forever.
    int steps = 0;
    while (!motion_linear_step(a, 30, 40, 10, TARGET_ALL, false) && steps < 20) ++steps;
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(a->x(), 30);
    EXPECT_EQ(a->y(), 40);
    EXPECT_TRUE(motion_linear_step(a, 30, 40, 10, TARGET_ALL, false));

    // A wall on the way: the planner stops in front of it and never arrives.
    a->set_position(0, 60);
    At(1, 30, 60, true);
    for (int n = 0; n < 10; ++n) EXPECT_FALSE(motion_linear_step(a, 60, 60, 5, TARGET_ALL, false));
    // Steps of 5 reach x 20; the next would put the right edge at 33, inside the wall at 30. The
    // planner doesn't shorten the step to close the last gap of 2.
    EXPECT_EQ(a->x(), 20);
    // A step past a blocked goal answers true without moving.
    a->set_position(0, 60);
    EXPECT_TRUE(motion_linear_step(a, 30, 60, 100, TARGET_ALL, false));
    EXPECT_EQ(a->x(), 0);
    // Only instances of the target block.
    EXPECT_TRUE(motion_place_free(a, 30, 60, 2, true));
    EXPECT_FALSE(motion_place_free(a, 30, 60, 1, true));
}

TEST_F(CommandTest, PotentialStepsTurnAroundObstaclesAndOnTheSpot) {
    motion_potential_settings(30, 0.5f, 3, true);
    // The 0.5 passed in is raised to the minimum of 1.
    EXPECT_EQ(motion_potential_get().rotation_step, 1);
    motion_potential_reset();
    CInstance* a = At(0, 0, 40);
    // A wall just beyond the look-ahead of every direction within the maximum rotation: it turns
    // on the spot by the maximum rotation.
    At(1, 12, 40, true);
    // One step of 4 would end flush with the wall (4 + 8 = 12), so it is the look-ahead that keeps
    // self from moving.
    a->keep_direction(0);
    EXPECT_FALSE(motion_potential_step(a, 80, 40, 4, TARGET_ALL, false));
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(a->direction(), 30);
}

TEST_F(CommandTest, GridPathsRunThroughCellCentresAndCellsGoBackToFreeOrBlocked) {
    const int32_t g = motion_grid_create(0, 0, 5, 5, 10, 10);
    // Blocks column 2 in rows 0 to 3, leaving row 4 as the only way across.
    motion_grid_add_rectangle(g, 20, 0, 29, 39);
    EXPECT_EQ(motion_grid_get_cell(g, 2, 3), -1);
    EXPECT_EQ(motion_grid_get_cell(g, 2, 4), 0);
    // Cells outside the grid and cells of a grid that doesn't exist both read -1, the same as a
    // blocked cell.
    EXPECT_EQ(motion_grid_get_cell(g, 9, 0), -1);
    EXPECT_EQ(motion_grid_get_cell(g + 1, 0, 0), -1);
    CPath path;
    // This point shows that a failed search leaves the path as it was: (25, 5) lies in a blocked
    // cell, and x 55 is outside the 50 wide grid.
    path.add_point(1, 1, 100);
    EXPECT_FALSE(motion_grid_path(g, &path, 5, 5, 25, 5, false));
    EXPECT_FALSE(motion_grid_path(g, &path, 5, 5, 55, 5, false));
    EXPECT_EQ(path.get_number(), 1);
    ASSERT_TRUE(motion_grid_path(g, &path, 5, 5, 45, 5, false));
    ASSERT_GE(path.get_number(), 3);
    EXPECT_EQ(path.get_point(0).x, 5);
    EXPECT_EQ(path.get_point(0).y, 5);
    EXPECT_EQ(path.get_point(path.get_number() - 1).x, 45);
    for (int32_t k = 1; k < path.get_number(); ++k) {
        // Without diagonal moves, neighbouring points share an x or a y.
        const PathControlPoint p = path.get_point(k - 1), q = path.get_point(k);
        EXPECT_TRUE(p.x == q.x || p.y == q.y) << k;
    }
    // Down the free column under the wall's end and back up.
    // Start, eleven cell centres, goal.
    EXPECT_EQ(path.get_number(), 13);
    // Any mark a search leaves in a cell would disturb the next one, which runs on this same grid.
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t j = 0; j < 5; ++j) {
            const int32_t v = motion_grid_get_cell(g, i, j);
            EXPECT_TRUE(v == 0 || v == -1);
        }
    ASSERT_TRUE(motion_grid_path(g, &path, 5, 5, 45, 5, true));
    EXPECT_LT(path.get_number(), 13);
    motion_grid_destroy(g);
    // The number of a destroyed grid is given out again, so an old handle may come to mean a new
    // grid.
    EXPECT_EQ(motion_grid_create(0, 0, 1, 1, 1, 1), g);
    // A cell count beyond the int32 range makes no grid.
    EXPECT_EQ(motion_grid_create(0, 0, 100000, 100000, 1, 1), -1);
}

}  // namespace
