// Cameras: the table, matrices read back, following a target with borders, and the camera and
// view built-ins.

#include "engine/room/camera.h"
#include "engine/code/builtin_registrar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/room/camera_builtins.h"
#include "engine/room/room_views.h"
#include "engine/variable/builtin_variables.h"
#include "tests/engine/code/error_capture.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

// Builds an array of consecutive reals: count 16 and first 100 give 100 to 115. The highest slot
// is written first, so the array reaches its full length at once.
ScriptValue FilledMatrix(int count, float first) {
    ScriptValue m;
    for (int i = count - 1; i >= 0; --i)
        value_set_real(array_slot_for_write(&m, i), double(first + float(i)));
    return m;
}

// Anything but an array gives an empty list, so callers check the size before indexing. Elements
// are read as reals without looking at their kind.
std::vector<double> Row(const ScriptValue& v) {
    std::vector<double> out;
    if (v.kind_of() != VALUE_ARRAY) return out;
    for (int32_t i = 0; i < v.array->rows[0].length; ++i) out.push_back(v.array->rows[0].items[i].real);
    return out;
}

// Empties the camera table on both sides of each test, because the table outlives the fixture
// object. Ids, the default and the active camera would otherwise leak from one test into the next.
class CameraBuiltinsTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        camera_manager_reset();
    }
    void TearDown() override {
        camera_manager_reset();
        ErrorCaptureTest::TearDown();
    }
};

TEST_F(CameraBuiltinsTest, RegisteredAsOneGroupInOrderWithTheirCounts) {
    // Starting from an empty table makes the indices below positions within the camera group
    // itself.
    Function_Free();
    register_camera_functions({Function_Add});
    // Fatal on a mismatch, because the rows below index entries up to 46.
    ASSERT_EQ(Function_Count(), 47);
    const struct {
        int32_t index;
        const char* name;
        int32_t count;
    } rows[] = {{0, "camera_create", 0},           {1, "camera_create_view", 4},
                {4, "camera_get_active", 0},       {12, "camera_set_view_pos", 3},
                {16, "camera_set_view_angle", 2},  {18, "camera_get_view_mat", 1},
                {32, "camera_get_view_target", 1}, {33, "view_get_camera", 1},
                {40, "view_set_camera", 2},        {46, "view_set_surface_id", 2}};
    for (const auto& r : rows) {
        EXPECT_STREQ(Function_Entry(r.index)->name, r.name);
        EXPECT_EQ(Function_Entry(r.index)->argument_count, r.count) << r.name;
    }
    // Leaves the shared function table empty for whatever runs next.
    Function_Free();
}

TEST_F(CameraBuiltinsTest, MatricesReadBackAsSetAndInvalidArraysAreReported) {
    const double id = call_real(F_camera_create, {});
    ScriptValue view = FilledMatrix(16, 1);
    call_builtin(F_camera_set_view_mat, {id, view});
    // Starts at 100 so that a mix-up of the view and projection matrices shows in the values.
    ScriptValue proj = FilledMatrix(16, 100);
    call_builtin(F_camera_set_proj_mat, {id, proj});
    const std::vector<double> v = Row(call_builtin(F_camera_get_view_mat, {id}));
    const std::vector<double> p = Row(call_builtin(F_camera_get_proj_mat, {id}));
    ASSERT_EQ(v.size(), 16u);
    ASSERT_EQ(p.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(v[size_t(i)], 1 + i);
        EXPECT_EQ(p[size_t(i)], 100 + i);
    }
    // A camera with matrices set by hand does not count as two-dimensional, unlike one from
    // camera_create_view.
    EXPECT_FALSE(camera_manager_get(int32_t(id))->is_2d);
    ASSERT_TRUE(errors().empty());

    // Two different refusals: an array of the wrong length, and a value that is no array at all.
    // Each has its own text.
    call_builtin(F_camera_set_view_mat, {id, FilledMatrix(15, 0)});
    call_builtin(F_camera_set_proj_mat, {id, 3.0});
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("camera_set_view_mat() - must be 16 entries in array"), std::string::npos);
    EXPECT_NE(errors()[1].find("camera_set_proj_mat() - array invalid (has it been created properly?)"),
              std::string::npos);
    // The refused array began with 0, so a first entry of 1 shows the earlier matrix is still in
    // place.
    EXPECT_EQ(Row(call_builtin(F_camera_get_view_mat, {id}))[0], 1) << "a refused matrix changes nothing";

    // An unknown camera answers with the number -1 instead of an array, so the kind is checked
    // before the value.
    const ScriptValue missing = call_builtin(F_camera_get_view_mat, {id + 7});
    EXPECT_EQ(missing.kind_of(), VALUE_REAL);
    EXPECT_EQ(missing.real, -1);
}

TEST_F(CameraBuiltinsTest, AResetLeavesNoDefaultForTheNextCameraOfItsId) {
    const double id = call_real(F_camera_create, {});
    call_builtin(F_camera_set_default, {id});
    ASSERT_EQ(call_real(F_camera_get_default, {}), id);
    camera_manager_reset();
    // The same id must come back, or the check below would prove nothing: a leftover default would
    // now point at a live camera.
    ASSERT_EQ(call_real(F_camera_create, {}), id);
    EXPECT_EQ(call_real(F_camera_get_default, {}), -1);
}

TEST_F(CameraBuiltinsTest, TwoDimensionalMatricesShowTheViewRectangle) {
    const double id = call_real(F_camera_create_view, {10.0, 20.0, 320.0, 240.0});
    const CCamera* c = camera_manager_get(int32_t(id));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->is_2d);
    // The centre of the rectangle maps to the origin of clip space, its right edge to x 1.
    const float cx = 170, cy = 140, right = 330;
    const float* m = c->view_proj;
    // Points are row vectors multiplied from the left, so the translation sits in entries 12 and
    // 13, and x takes entries 0, 4 and 12.
    EXPECT_NEAR(cx * m[0] + cy * m[4] + m[12], 0, 1e-5);
    EXPECT_NEAR(cx * m[1] + cy * m[5] + m[13], 0, 1e-5);
    EXPECT_NEAR(right * m[0] + cy * m[4] + m[12], 1, 1e-5);
    // The call gave four arguments only; the speed and the target left out read back as -1.
    EXPECT_EQ(call_real(F_camera_get_view_speed_x, {id}), -1);
    EXPECT_EQ(call_real(F_camera_get_view_target, {id}), -1);
}

TEST_F(CameraBuiltinsTest, FieldsRoundTripAndUnknownIdsAnswerMinusOne) {
    const double id = call_real(F_camera_create, {});
    // Each row pairs a setter of two values with the two getters that must return them in the same
    // order. Fractions and negative numbers are included.
    const struct {
        TRoutine set, get, get2;
        double a, b;
    } rows[] = {{F_camera_set_view_pos, F_camera_get_view_x, F_camera_get_view_y, 12.5, -3},
                {F_camera_set_view_size, F_camera_get_view_width, F_camera_get_view_height, 200, 100},
                {F_camera_set_view_speed, F_camera_get_view_speed_x, F_camera_get_view_speed_y, 4, 5},
                {F_camera_set_view_border, F_camera_get_view_border_x, F_camera_get_view_border_y, 32, 16}};
    for (const auto& r : rows) {
        call_builtin(r.set, {id, r.a, r.b});
        EXPECT_EQ(call_real(r.get, {id}), r.a);
        EXPECT_EQ(call_real(r.get2, {id}), r.b);
    }
    // The target is stored as a plain id. This test places no instance, and the number still reads
    // back.
    call_builtin(F_camera_set_view_target, {id, 100001.0});
    call_builtin(F_camera_set_update_script, {id, 7.0});
    EXPECT_EQ(call_real(F_camera_get_view_target, {id}), 100001);
    EXPECT_EQ(call_real(F_camera_get_update_script, {id}), 7);
    EXPECT_TRUE(camera_manager_get(int32_t(id))->changed);

    // Only one camera was created, so the next id is unknown and the getter answers -1 without
    // reporting an error.
    EXPECT_EQ(call_real(F_camera_get_view_x, {id + 1}), -1);
    EXPECT_EQ(call_real(F_camera_get_default, {}), -1);
    call_builtin(F_camera_set_default, {id});
    EXPECT_EQ(call_real(F_camera_get_default, {}), id);
    call_builtin(F_camera_apply, {id});
    camera_manager_set_active(int32_t(id));
    EXPECT_EQ(call_real(F_camera_get_active, {}), id);
    // Destroying the active camera must also clear the active id; otherwise it would go on naming
    // a camera that is gone.
    call_builtin(F_camera_destroy, {id});
    EXPECT_EQ(call_real(F_camera_get_active, {}), -1);
    EXPECT_EQ(call_real(F_camera_get_view_x, {id}), -1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CameraBuiltinsTest, WrongCountsNameTheBuiltIn) {
    // Each row passes a wrong number of arguments. camera_create_view asks for at least four,
    // since the optional ones may follow, while the setters and getters here take an exact count.
    const struct {
        TRoutine routine;
        std::vector<ScriptValue> args;
        const char* text;
    } rows[] = {
        {F_camera_create, {1.0}, "camera_create() - doesn't take any arguments"},
        {F_camera_create_view, {1.0, 2.0, 3.0}, "camera_create_view() - must have at least 4 arguments"},
        {F_camera_set_view_pos, {0.0, 1.0}, "camera_set_view_pos() - wrong number of arguments"},
        {F_camera_get_view_border_y, {}, "camera_get_view_border_y() - wrong number of arguments"},
        {F_view_set_hport, {0.0}, "view_set_hport() - wrong number of arguments"}};
    for (const auto& r : rows) {
        // Cleared for each row so that the count of one belongs to this call alone.
        captured_errors().clear();
        EXPECT_EQ(call_real(r.routine, r.args), -1) << r.text;
        ASSERT_EQ(errors().size(), 1u) << r.text;
        // Searches within the captured error, so text around the message does not matter.
        EXPECT_NE(errors()[0].find(r.text), std::string::npos) << errors()[0];
    }
}

// A camera following the first placed instance in a 400 x 300 room.
class CameraFollowTest : public RoomFlowTest {
protected:
    // The object and room must exist before place, and place must come before Load, which creates
    // the instance. The ship is the first instance placed and so gets id 100000, which the tests
    // pass as the camera's target.
    void SetUp() override {
        RoomFlowTest::SetUp();
        builtin_variables_init();
        camera_manager_reset();
        object("obj_ship");
        RoomResource& r = room("rm_wide");
        r.width = 400;
        r.height = 300;
        place(0, 0, 50, 50);
        Load();
        ship_ = InstanceStore::find(100000);
        ASSERT_NE(ship_, nullptr);
    }
    // The cameras go first and the room flow they were used with afterwards, the reverse of SetUp.
    void TearDown() override {
        camera_manager_reset();
        RoomFlowTest::TearDown();
    }
    CInstance* ship_ = nullptr;
};

TEST_F(CameraFollowTest, FollowsWithBordersAndSpeedAndRebuildsTheMatrices) {
    struct Case {
        float x, w, border, speed, ship_x, expected;
        const char* what;
    };
    // Border 20 from view x 100 puts the left limit at 120, so a ship at 110 pulls the view back
    // 10, to 90. With 2 x 50 >= 100 the view centres on floor(200.7) - 50 = 150. The 500 wide view
    // is held to the room's right edge, 400 - 500 = -100. At speed 4 the view wants to reach 100
    // but gets only to 4.
    const Case cases[] = {
        {0, 100, 0, -1, 50, 0, "inside: no move"},
        {0, 100, 0, -1, 130, 30, "past the right edge by the overshoot"},
        {100, 100, 20, -1, 110, 90, "inside the left border"},
        {0, 100, 50, -1, 200.7f, 150, "2 x border >= width: centred on the floor of x"},
        {0, 500, 0, -1, 390, -100, "wider than the room"},
        {0, 100, 0, 4, 200, 4, "speed 4"},
    };
    for (const Case& c : cases) {
        // A new camera for each case, so no position carries over. The view is as high as the
        // room, 300, and the ship stays at y 50, so only x can change.
        CCamera* cam = camera_create_view(c.x, 0, c.w, 300, 0, 100000, c.speed, -1, c.border, 0);
        ship_->x() = c.ship_x;
        cam->update(Run_Room);
        EXPECT_FLOAT_EQ(cam->x, c.expected) << c.what;
        // The view matrix moves with it: the new centre is at the clip-space origin.
        const float cx = cam->x + c.w / 2;
        // 150 is the middle of the 300 high view. In the second case the view has moved to 30, so
        // the point tested is x 80.
        EXPECT_NEAR(cx * cam->view_proj[0] + 150 * cam->view_proj[4] + cam->view_proj[12], 0, 1e-4) << c.what;
    }
}

TEST_F(CameraFollowTest, AnUpdateScriptReplacesFollowingAndAMissingTargetStays) {
    CCamera* scripted = camera_create_view(0, 0, 100, 300, 0, 100000, -1, -1, 0, 0);
    // Script index 0 already counts as a script and is enough to switch following off.
    scripted->update_script = 0;
    // Without the script, a ship at 350 would pull the 100 wide view from 0 to 250.
    ship_->x() = 350;
    scripted->update(Run_Room);
    EXPECT_EQ(scripted->x, 0);
    // No instance has id 100099, so there is nothing to follow and the view keeps its 20.
    CCamera* lost = camera_create_view(20, 0, 100, 300, 0, 100099, -1, -1, 0, 0);
    lost->update(Run_Room);
    EXPECT_EQ(lost->x, 20);
}

TEST_F(CameraFollowTest, InTheLayerModelAVisibleViewMovesItsCameraBeforeTheDraw) {
    // This header is shared by the whole program, so the flag is put back before the checks, where
    // a failure could no longer leave it on.
    GameHeader().layer_mode = true;
    const double id =
        call_real(F_camera_create_view, {0.0, 0.0, 100.0, 300.0, 0.0, 100000.0, -1.0, -1.0, 10.0, 0.0});
    call_builtin(F_view_set_camera, {1.0, id});
    call_builtin(F_view_set_visible, {1.0, 1.0});
    Run_Room->flags |= 1;
    // Moved before update_views, which reads the ship's position to place the camera.
    ship_->x() = 150;
    update_views(Run_Room);
    GameHeader().layer_mode = false;
    // The right limit is the view's right edge less the border, so x = 150 + 10 - 100 = 60.
    EXPECT_EQ(call_real(F_camera_get_view_x, {id}), 60) << "the ship 10 pixels inside the right border";
    EXPECT_EQ(Run_Room->view_state[1].xview, 0) << "the legacy rectangle is left alone";
}

TEST_F(CameraFollowTest, ViewBuiltInsReadAndWriteTheViewVariables) {
    call_builtin(F_view_set_xport, {2.0, 33.0});
    call_builtin(F_view_set_camera, {2.0, 5.0});
    call_builtin(F_view_set_visible, {2.0, 1.0});
    // The room's own fields are read first, which shows the setters wrote there; the getters are
    // then compared with the same values.
    EXPECT_EQ(Run_Room->view_state[2].xport, 33);
    // Camera 5 was never created, yet the view keeps the number as given.
    EXPECT_EQ(Run_Room->view_state[2].camera, 5);
    EXPECT_EQ(call_real(F_view_get_xport, {2.0}), 33);
    EXPECT_EQ(call_real(F_view_get_camera, {2.0}), 5);
    EXPECT_EQ(call_real(F_view_get_visible, {2.0}), 1);
    call_builtin(F_view_set_wport, {9.0, 77.0});  // outside 0 to 7: view 0
    EXPECT_EQ(Run_Room->view_state[0].wport, 77);
    // A negative index falls back to view 0 just as 9 does, so it finds the 77 written above.
    EXPECT_EQ(call_real(F_view_get_wport, {-1.0}), 77);
}

}  // namespace
