// The cloud layer through the real game: its surface and the wave shader's uniforms, the clouds
// tiled into the surface with the world, and the wave that moves the picture as time goes on.

#include <gtest/gtest.h>

#include <algorithm>

#include "generated/game_variables.h"
#include "tests/game_code/field_fixture.h"
#include "tests/game_code/surface_pixels.h"

class CInstance;
void pvl_Object_obj_draw_cloud_Draw_0(CInstance* self, CInstance* other);

namespace {
namespace stage3_cloud_test {
using namespace game_test;

namespace {

class StageThreeClouds : public FieldTest {
protected:
    StageThreeClouds() { parts_ = {"obj_draw_cloud"}; }

    // The layer's Draw into a clear surface of the view's size, the view's corner at its origin.
    Picture Drawn(int cloud) {
        const double surface = Call("surface_create", {240.0, 320.0}).real;
        Call("surface_set_target", {surface});
        Call("draw_clear_alpha", {0.0, 0.0});
        Call("d3d_transform_set_translation", {-xv_, -yv_, 0.0});
        RunEvent(cloud, pvl_Object_obj_draw_cloud_Draw_0);
        Call("d3d_transform_set_identity");
        Call("surface_reset_target");
        Picture picture = SurfacePicture(surface);
        Call("surface_free", {surface});
        return picture;
    }
};

TEST_F(StageThreeClouds, TheLayerHasItsSurfaceAndTheWaveShadersUniformsWithTheUnusedOneDropped) {
    const int cloud = CreateAt("obj_draw_cloud", 0, 0);
    ASSERT_TRUE(Alive(cloud));  // the shader compiled
    const double surf = Real(cloud, "surf");
    ASSERT_TRUE(Truth(Call("surface_exists", {surf})));
    EXPECT_EQ(Call("surface_get_width", {surf}).real, 256);
    EXPECT_EQ(Call("surface_get_height", {surf}).real, 336);
    EXPECT_EQ(Real(cloud, "uni_resolution"), -1);  // declared, never read: dropped by the compiler
    std::vector<double> handles;
    for (const char* name : {"uni_time", "uni_wave_amount", "uni_wave_distortion", "uni_wave_speed"}) {
        handles.push_back(Real(cloud, name));
        EXPECT_GE(handles.back(), 0) << name;
    }
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::unique(handles.begin(), handles.end()), handles.end());
    // Time runs on by 0.04 a step.
    RunFrames(25);
    EXPECT_NEAR(Real(cloud, "var_time_var"), 1.0, 1e-9);
    // Destroyed, it frees its surface.
    DestroyAll("obj_draw_cloud");
    EXPECT_FALSE(Truth(Call("surface_exists", {surf})));
}

TEST_F(StageThreeClouds, TheCloudsAreTiledIntoTheSurfaceWithTheWorldAndTheWaveMovesThem) {
    const int cloud = CreateAt("obj_draw_cloud", 0, 0);
    RunFrames(1);
    // The surface holds the cloud patches at their own opacity (0.63 at most), clear between them.
    const Picture tiled = SurfacePicture(Real(cloud, "surf"));
    int clouds = 0, clear = 0, too_opaque = 0;
    for (const uint32_t pixel : tiled.pixels) {
        const uint32_t alpha = pixel >> 24;
        clouds += alpha > 0;
        clear += alpha == 0;
        too_opaque += alpha > 162;
    }
    EXPECT_GT(clouds, 1000);
    EXPECT_GT(clear, 1000);
    EXPECT_EQ(too_opaque, 0);
    // The layer through the wave shader at three moments: the picture moves as time goes on, and
    // comes back with the phase.
    Set(cloud, "var_time_var", 0);
    const Picture at0 = Drawn(cloud);
    Set(cloud, "var_time_var", 1.5);
    const Picture later = Drawn(cloud);
    Set(cloud, "var_time_var", 2 * M_PI);
    const Picture round = Drawn(cloud);
    EXPECT_GT(MeanDifference(at0, later), 0.5);
    EXPECT_LT(MeanDifference(at0, round), 0.05);
}

}  // namespace

}  // namespace stage3_cloud_test
}  // namespace
