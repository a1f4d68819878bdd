/*
 * Drives the transform functions and reads the outcome back from the matrix slots and the global
 * g_graphics. The cases cover the matrix products, the world stack, the 3D mode with its depth and
 * culling flags, and the view rectangle and bounds. This state outlives a case, so the fixture
 * empties the stack and resets the world before each one, and afterwards leaves the 3D mode and
 * restores a 240 by 320 view.
 */
#include "engine/graphics/transforms.h"

#include <gtest/gtest.h>

#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/vertex_batch.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

class TransformsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        d3d_transform_stack_clear_direct();
        d3d_transform_set_identity_direct();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp has skipped, so without a display there must
        // be an early return here.
        if (!display_device_exists()) return;
        d3d_start_direct(false);
        g_graphics.transforms.three_d.depth = 0.0f;  // later tests in the process draw at depth 0
        set_viewport(0, 0, 240, 320);
        set_view_area(0, 0, 240, 320, 0);
        d3d_transform_set_identity_direct();
    }
};

TEST_F(TransformsTest, ProjectionGetsTheHalfPixelCorrectionFromTheValuePassed) {
    set_viewport(0, 0, 640, 480);
    float identity[16], stored[16];
    matrix_set_identity(identity);
    // The same identity goes in twice. Each pass must store -1/640 and +1/480, half a pixel in a
    // clip space 2 units wide; a correction added to the stored matrix instead would give
    // -0.003125 on the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        set_transform_matrix(kSlotProjection, identity);
        get_transform_matrix(kSlotProjection, stored);
        EXPECT_FLOAT_EQ(stored[12], -0.0015625f);
        EXPECT_FLOAT_EQ(stored[13], 0.0020833334f);
    }
    EXPECT_FLOAT_EQ(g_graphics.draw_flags.primitive_offset[0], 1.0f);
}

TEST_F(TransformsTest, ProductSlotsFollowEverySet) {
    float view[16], world[16], wv[16], wvp[16], expected[16], projection[16];
    matrix_build_rotation_z(view, 30.0f);
    set_transform_matrix(kSlotView, view);
    d3d_transform_set_translation_direct(5, 6, 7);
    get_transform_matrix(kSlotWorld, world);
    get_transform_matrix(kSlotWorldView, wv);
    // World comes first, then view. The rotated view and the moved world do not commute, so
    // swapped factors would be noticed.
    matrix_multiply_4x4(expected, world, view);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(wv[i], expected[i]);
    // The projection is read back, not rebuilt, because the stored one already carries the
    // half-pixel correction.
    get_transform_matrix(kSlotProjection, projection);
    get_transform_matrix(kSlotWorldViewProjection, wvp);
    matrix_multiply_4x4(expected, wv, projection);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(wvp[i], expected[i]);
}

TEST_F(TransformsTest, AddOperationsActAfterTheCurrentWorld) {
    d3d_transform_set_scaling_direct(2, 2, 2);
    // Scaling takes (1, 1, 1) to (2, 2, 2) and the added translation then gives x = 12; the other
    // order would give (1 + 10) * 2 = 22.
    d3d_transform_add_translation_direct(10, 0, 0);
    float x = 1, y = 1, z = 1;
    d3d_transform_vertex_direct(x, y, z);
    EXPECT_FLOAT_EQ(x, 12.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_FLOAT_EQ(z, 2.0f);
    d3d_transform_set_rotation_z_direct(90.0f);
    x = 1, y = 0, z = 0;
    d3d_transform_vertex_direct(x, y, z);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(y, -1.0f);
}

TEST_F(TransformsTest, WorldStackHoldsFiftyOneMatrices) {
    for (int i = 0; i < 51; ++i) {
        d3d_transform_set_translation_direct(float(i), 0, 0);
        EXPECT_TRUE(d3d_transform_stack_push_direct()) << i;
    }
    // The 52nd push is refused. The pops then return the worlds last in, first out, element 12
    // being the x translation: 50 down to 0.
    EXPECT_FALSE(d3d_transform_stack_push_direct());
    for (int i = 50; i >= 0; --i) {
        EXPECT_TRUE(d3d_transform_stack_pop_direct()) << i;
        float world[16];
        get_transform_matrix(kSlotWorld, world);
        EXPECT_FLOAT_EQ(world[12], float(i));
    }
    EXPECT_FALSE(d3d_transform_stack_pop_direct());
    EXPECT_TRUE(d3d_transform_stack_empty_direct());
}

TEST_F(TransformsTest, TopKeepsTheDepthAndLeavesViewBoundsAlonePopMarksThem) {
    d3d_transform_set_translation_direct(3, 0, 0);
    ASSERT_TRUE(d3d_transform_stack_push_direct());
    d3d_transform_set_identity_direct();
    view_bounds_update();
    ASSERT_FALSE(g_graphics.display_device.bounds_dirty);
    EXPECT_TRUE(d3d_transform_stack_top_direct());
    EXPECT_FALSE(g_graphics.display_device.bounds_dirty);
    EXPECT_FALSE(d3d_transform_stack_empty_direct());
    EXPECT_TRUE(d3d_transform_stack_pop_direct());
    EXPECT_TRUE(g_graphics.display_device.bounds_dirty);
    EXPECT_FALSE(d3d_transform_stack_discard_direct());
    EXPECT_FALSE(d3d_transform_stack_top_direct());
}

TEST_F(TransformsTest, DepthIsClampedIn3DModeAndZeroOutsideIt) {
    // 500 lies within the limits of the 3D mode, so the 0 here comes from the mode being off.
    d3d_set_depth_direct(500.0f);
    EXPECT_EQ(g_graphics.transforms.three_d.depth, 0.0f);
    d3d_start_direct(true);
    d3d_set_depth_direct(20000.0f);
    EXPECT_EQ(g_graphics.transforms.three_d.depth, 16000.0f);
    d3d_set_depth_direct(-20000.0f);
    EXPECT_EQ(g_graphics.transforms.three_d.depth, -16000.0f);
}

TEST_F(TransformsTest, StartingThe3DModeAgainDoesNotFlush) {
    d3d_start_direct(true);
    // Entering the mode may change states, so pending work is flushed before the count is taken.
    // One draw call at the end means that the repeated start left the two requests in one batch.
    GraphicsFlush();
    const int before = batch_statistics().draw_calls;
    batch_alloc_vertices(4, nullptr, kVertexKindColour, 3);
    EXPECT_TRUE(d3d_start_direct(true));
    batch_alloc_vertices(4, nullptr, kVertexKindColour, 3);
    GraphicsFlush();
    EXPECT_EQ(batch_statistics().draw_calls - before, 1);
    EXPECT_TRUE(g_graphics.draw_state.perspective);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsDepthTest), 1u);
    d3d_start_direct(false);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsDepthTest), 0u);
}

TEST_F(TransformsTest, OrthoProjectionSetsCullingOffAndPerspectiveClearsIt) {
    d3d_set_projection_ortho_direct(0, 0, 240, 320, 0);
    EXPECT_TRUE(g_graphics.transforms.three_d.culling_off);
    EXPECT_TRUE(g_graphics.transforms.three_d.orthographic);
    d3d_set_projection_perspective_direct(0, 0, 240, 320, 0);
    EXPECT_FALSE(g_graphics.transforms.three_d.culling_off);
    EXPECT_FALSE(g_graphics.transforms.three_d.orthographic);
    d3d_set_projection_ortho_direct(0, 0, 240, 320, 0);
    d3d_set_projection_ext_direct(0, 0, -10, 0, 0, 0, 0, 1, 0, 0, 1, 1, 100);
    EXPECT_FALSE(g_graphics.transforms.three_d.culling_off);
    float projection[16];
    get_transform_matrix(kSlotProjection, projection);
    EXPECT_FLOAT_EQ(projection[0], 1.0f);  // a field of view of 0 gives the identity
    EXPECT_FLOAT_EQ(projection[11], 0.0f);
}

TEST_F(TransformsTest, ViewRectangleOfARotatedViewSwapsItsSides) {
    build_view_rotation(10, 20, 100, 50, 0);
    EXPECT_EQ(g_graphics.display_device.view_left, 9);
    EXPECT_EQ(g_graphics.display_device.view_top, 19);
    EXPECT_EQ(g_graphics.display_device.view_right, 110);
    EXPECT_EQ(g_graphics.display_device.view_bottom, 70);
    // A quarter turn about the centre (50, 25) makes the 100 by 50 view 50 wide and 100 high, so
    // it starts at 50 - 25 = 25 and 25 - 50 = -25. The tolerance of 1 allows for rounding to whole
    // units.
    build_view_rotation(0, 0, 100, 50, 90);
    EXPECT_NEAR(g_graphics.display_device.view_right - g_graphics.display_device.view_left, 50, 1);
    EXPECT_NEAR(g_graphics.display_device.view_bottom - g_graphics.display_device.view_top, 100, 1);
    EXPECT_NEAR(g_graphics.display_device.view_left, 25, 1);
    EXPECT_NEAR(g_graphics.display_device.view_top, -25, 1);
}

TEST_F(TransformsTest, ViewBoundsFollowTheInverseWorld) {
    set_view_area(0, 0, 240, 320, 0);
    d3d_transform_set_translation_direct(100, 50, 0);
    // The bounds are the view seen from before the world transform: undoing the translation takes
    // x from 0..240 to -100..140 and y from 0..320 to -50..270.
    view_bounds_update();
    EXPECT_EQ(g_graphics.display_device.bounds_min_x, -100);  // trunc(-0.999) is 0
    EXPECT_EQ(g_graphics.display_device.bounds_min_y, -50);
    EXPECT_EQ(g_graphics.display_device.bounds_max_x, 140);
    EXPECT_EQ(g_graphics.display_device.bounds_max_y, 270);
}

}  // namespace
