// Fixed-function lighting and fog of the device, drawn offscreen and read back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/graphics/light_table.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

class LightingTest : public GraphicsFrameTest {
protected:
    void TearDown() override {
        if (display_device_exists()) {
            GraphicsFlush();
            for (int i = 0; i < 8; ++i) d3d_light_enable_direct(i, false);
            d3d_light_define_ambient_direct(0);
            d3d_set_lighting_flag(false);
            d3d_set_lighting_direct(false);
            d3d_set_fog_direct(false, 0, 0, 0);
            set_view_area(0, 0, 240, 320, 0);
        }
        GraphicsFrameTest::TearDown();
    }

    // A square in the z = 0 plane facing the viewer (normal towards -z), in one vertex colour.
    static void LitSquare(float x0, float y0, float x1, float y1, uint32_t argb, float nz = -1.0f) {
        auto* v = static_cast<VertexNormal*>(batch_alloc_vertices(4, nullptr, kVertexKindNormal, 6));
        const float xs[6] = {x0, x1, x0, x1, x1, x0}, ys[6] = {y0, y0, y1, y0, y1, y1};
        for (int i = 0; i < 6; ++i) v[i] = {xs[i], ys[i], 0.0f, 0.0f, 0.0f, nz, argb, 0.0f, 0.0f};
    }

    static uint32_t Argb(double r, double g, double b) {
        const auto byte = [](double c) { return uint32_t(std::lround(std::fmin(c, 1.0) * 255.0)); };
        return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
};

::testing::AssertionResult LitColourNear(uint32_t actual, uint32_t expected, int tolerance = 3) {
    if (ChannelsNear(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
    return ::testing::AssertionFailure() << text;
}

TEST_F(LightingTest, DirectionalAndPointLightsAddToTheAmbient) {
    d3d_light_define_ambient_direct(0x202020);
    // Red light shining down and into the screen at 45 degrees: N.L = 1 / sqrt(2).
    d3d_light_define_direction_direct(0, 0, 1, 1, 0x0000FF);
    // Green point light 20 in front of the centre of the square at (40..80, 40..80): each corner
    // is sqrt(1200) away, N.L = 20 / sqrt(1200), attenuation 1 / (1 + d / 100).
    d3d_light_define_point_direct(1, 60, 60, -20, 100, 0x00FF00);
    d3d_light_enable_direct(0, true);
    d3d_light_enable_direct(1, true);
    d3d_set_lighting_flag(true);
    d3d_set_lighting_direct(true);

    LitSquare(40, 40, 80, 80, 0xFFFFFFFF);
    LitSquare(200, 40, 230, 80, 0xFFFFFFFF);  // beyond the point light's range
    LitSquare(40, 200, 80, 240, 0xFF808080);  // half grey: the lights' share halves, not the ambient

    const double ambient = 32.0 / 255.0, dir = std::sqrt(0.5);
    const double d = std::sqrt(1200.0), point = (20.0 / d) / (1.0 + d / 100.0);
    const double grey = 128.0 / 255.0;
    EXPECT_TRUE(LitColourNear(ReadPixel(60, 60), Argb(ambient + dir, ambient + point, ambient)));
    EXPECT_TRUE(LitColourNear(ReadPixel(45, 75), Argb(ambient + dir, ambient + point, ambient)));
    EXPECT_TRUE(LitColourNear(ReadPixel(215, 60), Argb(ambient + dir, ambient, ambient)));
    EXPECT_TRUE(LitColourNear(ReadPixel(60, 220), Argb(ambient + grey * dir, ambient, ambient)));
    EXPECT_EQ(g_gpu_device.LastFixedVariant(), GpuFixedVariant::Full);
}

TEST_F(LightingTest, BackFacesLightsOffAndLightingOffGiveWhatTheDeviceWould) {
    d3d_light_define_ambient_direct(0x404040);
    d3d_light_define_direction_direct(2, 0, 0, 1, 0xFFFFFF);
    d3d_light_enable_direct(2, true);
    d3d_set_lighting_flag(true);
    d3d_set_lighting_direct(true);
    LitSquare(10, 10, 30, 30, 0xFFFFFFFF);        // facing the light: full
    LitSquare(40, 10, 60, 30, 0xFFFFFFFF, 1.0f);  // facing away: ambient only
    GraphicsFlush();
    d3d_light_enable_direct(2, false);
    LitSquare(70, 10, 90, 30, 0xFFFFFFFF);  // light off: ambient only
    GraphicsFlush();
    d3d_set_lighting_direct(false);
    LitSquare(100, 10, 120, 30, 0x80FF0000);  // unlit: the vertex colour, blended over black
    EXPECT_TRUE(LitColourNear(ReadPixel(20, 20), 0xFFFFFFFF));
    EXPECT_TRUE(LitColourNear(ReadPixel(50, 20), 0xFF404040));
    EXPECT_TRUE(LitColourNear(ReadPixel(80, 20), 0xFF404040));
    EXPECT_TRUE(LitColourNear(ReadPixel(110, 20), 0xFF800000));
    EXPECT_EQ(g_gpu_device.LastFixedVariant(), GpuFixedVariant::Lean);
}

TEST_F(LightingTest, LightsFollowTheViewWhileTheWorldTurnsTheNormals) {
    // Turning the world a quarter turn about y makes the square's normal point along +x or -x;
    // a light shining along -x then lights it fully or not at all.
    d3d_light_define_direction_direct(0, -1, 0, 0, 0xFFFFFF);
    d3d_light_enable_direct(0, true);
    d3d_set_lighting_flag(true);
    d3d_set_lighting_direct(true);
    d3d_set_projection_ext_direct(0, 0, -200, 0, 0, 0, 0, -1, 0, 60, 0.75f, 1, 1000);
    d3d_transform_set_rotation_y_direct(45.0f);  // half way: N.L = cos 45
    auto* v = static_cast<VertexNormal*>(batch_alloc_vertices(4, nullptr, kVertexKindNormal, 6));
    const float xs[6] = {-20, 20, -20, 20, 20, -20}, ys[6] = {-20, -20, 20, -20, 20, 20};
    for (int i = 0; i < 6; ++i) v[i] = {xs[i], ys[i], 0.0f, 0.0f, 0.0f, -1.0f, 0xFFFFFFFF, 0.0f, 0.0f};
    GraphicsFlush();
    d3d_transform_set_identity_direct();
    const double k = std::cos(M_PI / 4.0);
    EXPECT_TRUE(LitColourNear(ReadPixel(120, 160), Argb(k, k, k), 4));
}

TEST_F(LightingTest, FogInPerspectiveBlendsByEyeDepth) {
    // Square 150 in front of the eye, fog from 100 to 200: half fog.
    d3d_set_projection_ext_direct(0, 0, -150, 0, 0, 0, 0, -1, 0, 60, 0.75f, 1, 1000);
    d3d_set_fog_direct(true, 0xFFFFFF, 100, 200);
    LitSquare(-20, -20, 20, 20, 0xFFFF0000);
    EXPECT_TRUE(LitColourNear(ReadPixel(120, 160), Argb(1.0, 0.5, 0.5)));
    EXPECT_EQ(g_gpu_device.LastFixedVariant(), GpuFixedVariant::Full);
    // Nearer than the start: no fog.
    d3d_set_fog_direct(true, 0xFFFFFF, 160, 300);
    LitSquare(-20, -20, 20, 20, 0xFFFF0000);
    EXPECT_TRUE(LitColourNear(ReadPixel(120, 160), 0xFFFF0000));
}

TEST_F(LightingTest, TheLeanProgramDrawsWhenFogAlphaTestAndLightingAreOff) {
    const struct {
        const char* what;
        void (*set)(bool);
        GpuFixedVariant when_on;
    } cases[] = {
        {"nothing", [](bool) {}, GpuFixedVariant::Lean},
        {"fog", [](bool on) { d3d_set_fog_direct(on, 0xFFFFFF, 0, 32000); }, GpuFixedVariant::Full},
        {"alpha test", [](bool on) { draw_set_alpha_test_direct(on); }, GpuFixedVariant::Full},
        {"lighting", [](bool on) { d3d_set_lighting_direct(on); }, GpuFixedVariant::Full},
    };
    for (const auto& c : cases) {
        c.set(true);
        LitSquare(0, 0, 4, 4, 0xFFFFFFFF);
        GraphicsFlush();
        EXPECT_EQ(g_gpu_device.LastFixedVariant(), c.when_on) << c.what;
        c.set(false);
        LitSquare(0, 0, 4, 4, 0xFFFFFFFF);
        GraphicsFlush();
        EXPECT_EQ(g_gpu_device.LastFixedVariant(), GpuFixedVariant::Lean) << c.what;
    }
}

}  // namespace
