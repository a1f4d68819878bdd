/*
 * Calls motion built-ins by their script names and checks the returned numbers and the moved
 * instances. The fixture registers the routines in the function table and adds one 8 x 8 sprite
 * and two objects; At places instances with that sprite, and Call looks a name up and runs its
 * routine with a chosen self. Error reports go through Capture into a static list that SetUp
 * empties. The expected numbers follow from the sprite's box and the room size.
 */
#include "engine/motion/motion_builtins.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/function_table.h"
#include "engine/data/data_counters.h"
#include "engine/interpreter/calls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/data/game_options.h"
#include "engine/motion/motion_grid.h"
#include "engine/run/frame_step.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

std::vector<std::string>& reports() {
    static std::vector<std::string> r;
    return r;
}

void Capture(const char* text, bool) {
    reports().push_back(text);
}

// 8 x 8 squares (origin at the top left) in a room of 240 x 320.
class MotionBuiltinTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        Sprite_Reset();
        data_set_spatial_collisions(false);
        register_motion_functions({Function_Add});
        auto s = std::make_unique<CSprite>();
        s->width = s->height = 8;
        s->frame_count = 1;
        // Right and bottom name the last covered pixel, so a width of 8 ends at 7. The distances
        // below rest on this.
        s->bbox_right = s->bbox_bottom = 7;
        square_ = Sprite_Append(std::move(s));
        Object_Add(0, "obj_a", -1);
        Object_Add(1, "obj_b", -1);
        room_.width = 240;
        room_.height = 320;
        reports().clear();
        previous_ = error_set_report_handler(Capture);
    }
    void TearDown() override {
        // The old handler returns first, so reports raised by the rest of the teardown no longer
        // land in the list.
        error_set_report_handler(previous_);
        ExecTest::TearDown();
        motion_grid_free_all();
        Sprite_Reset();
    }
    CInstance* At(int32_t object, float x, float y, bool solid = false) {
        CInstance* i = make(object);
        i->set_sprite_index(square_);
        i->set_position(x, y);
        i->solid = solid;
        return i;
    }
    // An unknown name leaves number at -1: the expectation fails and a default value comes back
    // instead of a table entry being read. The list is copied because an initializer list's
    // elements are const.
    ScriptValue Call(const char* name, CInstance* self, std::initializer_list<ScriptValue> args) {
        int32_t number = -1;
        EXPECT_TRUE(Function_Find(name, &number)) << name;
        std::vector<ScriptValue> list(args);
        ScriptValue result;
        if (number >= 0)
            Function_Entry(number)->routine(result, self, nullptr, int(list.size()), list.data());
        return result;
    }
    int32_t square_ = -1;
    ErrorReportHandler previous_ = nullptr;
};

TEST_F(MotionBuiltinTest, PlaceMeetingTargetsAndResultKinds) {
    CInstance* a = At(0, 0, 0);
    CInstance* b = At(1, 20, 0);
    // At x 16 the square covers 16 to 23 and b covers 20 to 27, so they overlap. Targets -4 and -1
    // still answer 0; object index 1 and b's id answer 1.
    EXPECT_EQ(Call("place_meeting", a, {16.0, 0.0, -4.0}).real, 0);
    EXPECT_EQ(Call("place_meeting", a, {16.0, 0.0, -1.0}).real, 0);
    EXPECT_EQ(Call("place_meeting", a, {16.0, 0.0, 1.0}).real, 1);
    EXPECT_EQ(Call("place_meeting", a, {16.0, 0.0, double(b->id)}).real, 1);
    // The point lies inside b. The results differ in kind as well as value: a boolean 1 here, a
    // real 0 from position_empty.
    const ScriptValue meeting = Call("position_meeting", a, {22.0, 2.0, 1.0});
    EXPECT_EQ(meeting.kind_of(), VALUE_BOOL);
    EXPECT_EQ(meeting.real, 1);
    const ScriptValue empty = Call("position_empty", a, {22.0, 2.0});
    EXPECT_EQ(empty.kind_of(), VALUE_REAL);
    EXPECT_EQ(empty.real, 0);
    EXPECT_EQ(Call("instance_position", a, {2.0, 2.0, -1.0}).real, -4);
    EXPECT_EQ(Call("instance_position", a, {2.0, 2.0, 0.0}).real, a->id);
    // Radius 5 around x 30 reaches back to 25, inside b, which ends at 27.
    EXPECT_EQ(Call("collision_circle", a, {30.0, 4.0, 5.0, 1.0, 0.0, 1.0}).real, b->id);
    EXPECT_EQ(Call("instance_place", a, {19.0, 0.0, -3.0}).real, b->id);
}

TEST_F(MotionBuiltinTest, WrapSnapAndDistances) {
    CInstance* a = At(0, -1, 10);
    // The room is 240 wide, so -1 wraps to 239, and 241 below wraps to 1.
    Call("move_wrap", a, {1.0, 0.0, 0.0});
    EXPECT_EQ(a->x(), 239);
    a->set_position(241, 10);
    Call("move_wrap", a, {1.0, 0.0, 0.0});
    EXPECT_EQ(a->x(), 1);
    // An offset of 0.0005 from a multiple of 16 still counts as snapped, 0.002 does not.
    a->set_position(32.0005f, 10);
    EXPECT_EQ(Call("place_snapped", a, {16.0, 0.0}).real, 1);
    a->set_position(32.002f, 10);
    EXPECT_EQ(Call("place_snapped", a, {16.0, 0.0}).real, 0);

    a->set_position(0, 0);
    // With no instance of object 1 yet, the answer is this large number.
    EXPECT_EQ(Call("distance_to_object", a, {1.0}).real, 1000000);
    CInstance* b = At(1, 8, 0);
    EXPECT_EQ(Call("distance_to_object", a, {1.0}).real, 1);
    b->set_position(7, 0);
    EXPECT_EQ(Call("distance_to_object", a, {1.0}).real, 0);
    // Horizontally the gap is 11 - 7 = 4; vertically the boxes overlap and add nothing.
    b->set_position(11, 4);
    EXPECT_FLOAT_EQ(float(Call("distance_to_object", a, {1.0}).real), 4);
    EXPECT_EQ(Call("distance_to_point", a, {3.0, 3.0}).real, 0);
    // The offsets from the corner at (7, 7) are 3 and 4, hence 5.
    EXPECT_EQ(Call("distance_to_point", a, {10.0, 11.0}).real, 5);
}

TEST_F(MotionBuiltinTest, MotionSetAddAndRandomPlaces) {
    CInstance* a = At(0, 100, 100);
    Call("motion_set", a, {180.0, 3.0});
    EXPECT_EQ(a->hspeed(), -3);
    // The two motions are at right angles: 3 and 4 combine to 5.
    Call("motion_add", a, {90.0, 4.0});
    EXPECT_FLOAT_EQ(a->speed(), 5);
    // With a solid wall over the whole room no place is free and the instance stays.
    CInstance* wall = At(1, 0, 0, true);
    // Scaled, the wall is 320 x 400, more than the room.
    wall->set_image_xscale(40);
    wall->set_image_yscale(50);
    Call("move_random", a, {0.0, 0.0});
    EXPECT_EQ(a->x(), 100);
    EXPECT_EQ(a->y(), 100);
    wall->set_position(1000, 1000);
    Call("move_random", a, {16.0, 16.0});
    EXPECT_EQ(std::fmod(a->x(), 16.0f), 0);
    EXPECT_EQ(std::fmod(a->y(), 16.0f), 0);
    // 240 - 8 and 320 - 8: the furthest positions that keep the square inside the room.
    EXPECT_LE(a->x(), 232);
    EXPECT_LE(a->y(), 312);
}

TEST_F(MotionBuiltinTest, GridBuiltinsAndPathCheck) {
    const double g = Call("mp_grid_create", nullptr, {0.0, 0.0, 4.0, 4.0, 8.0, 8.0}).real;
    Call("mp_grid_add_cell", nullptr, {g, 1.0, 1.0});
    EXPECT_EQ(Call("mp_grid_get_cell", nullptr, {g, 1.0, 1.0}).real, -1);
    Call("mp_grid_clear_all", nullptr, {g});
    EXPECT_EQ(Call("mp_grid_get_cell", nullptr, {g, 1.0, 1.0}).real, 0);
    // The square covers 8 to 15 both ways, exactly cell (1, 1); cell (2, 2) starts at 16.
    At(0, 8, 8);
    Call("mp_grid_add_instances", nullptr, {g, 0.0, 0.0});
    EXPECT_EQ(Call("mp_grid_get_cell", nullptr, {g, 1.0, 1.0}).real, -1);
    EXPECT_EQ(Call("mp_grid_get_cell", nullptr, {g, 2.0, 2.0}).real, 0);
    // An unknown grid answers -1, the same number as a blocked cell.
    EXPECT_EQ(Call("mp_grid_get_cell", nullptr, {g + 5, 0.0, 0.0}).real, -1);
    const ScriptValue missing = Call("mp_grid_path", nullptr, {g, 77.0, 0.0, 0.0, 20.0, 20.0, 0.0});
    EXPECT_EQ(missing.kind_of(), VALUE_UNDEFINED);
    // A count of one also shows that the unknown grid above raised no report.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], "Trying to assign to a non-existing path.");
}

}  // namespace
