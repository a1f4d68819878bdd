// The device's warm-up: once the device is made (and texture filtering set once, for the frames that
// filter), a frame drawn under any of the states the graphics area draws with (its blend modes,
// either texture filter, texture pages and surfaces, alpha test and fog, point sprites) makes the
// software GL driver compile no program variant of its own, with its shader cache off.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/harness/child_test_run.h"

namespace {

constexpr const char* kLateCompile = "shader watch: compiled after the first frame";

struct FlatVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

struct DrawnState {
    const char* what;
    uint32_t source, destination;  // blend factors
    bool surface;                  // a texture of a surface's sides, else a texture page's
    bool linear;
    bool alpha_test_and_fog;
    bool point_sprite;
};

// Runs in a child process of the next test, under the watch library: the first frame presented, then
// a frame for each state.
TEST(WarmUpRun, ChildDrawsTheGraphicsAreasStates) {
    if (std::getenv("WARM_UP_CHILD") == nullptr) GTEST_SKIP() << "runs only as the child of the next test";
    ASSERT_TRUE(graphics_test_device_ready(240, 320));
    graphics_test_default_states();
    // Filtering set once, as a game applies a player's setting at its start, then the first frame.
    texture_set_interpolation_direct(true);
    RenderStateCache::apply_all();
    texture_set_interpolation_direct(false);
    RenderStateCache::apply_all();
    ASSERT_TRUE(Start_Frame());
    End_Frame(true);
    const std::vector<uint32_t> texels(240 * 320, 0xFFFFFFFF);
    GpuTexture page, surface;
    ASSERT_TRUE(g_gpu_device.CreateTexture(page, 64, 64, texels.data()));
    ASSERT_TRUE(g_gpu_device.CreateTexture(surface, 240, 320, texels.data()));
    const DrawnState states[] = {
        {"a sprite", 5, 6, false, false, false, false},
        {"a sprite added", 5, 2, false, false, false, false},
        {"a sprite copied", 2, 1, false, false, false, false},
        {"a sprite at max", 5, 4, false, false, false, false},
        {"a sprite subtracted", 1, 4, false, false, false, false},
        {"a sprite filtered", 5, 6, false, true, false, false},
        {"a sprite added, filtered", 5, 2, false, true, false, false},
        {"a surface copied", 2, 1, true, false, false, false},
        {"a surface", 5, 6, true, false, false, false},
        {"a surface premultiplied", 2, 6, true, false, false, false},
        {"a surface copied, filtered", 2, 1, true, true, false, false},
        {"a surface premultiplied, filtered", 2, 6, true, true, false, false},
        {"a sprite under fog", 5, 6, false, false, true, false},
        {"a sprite under fog, filtered", 5, 6, false, true, true, false},
        {"bullets", 5, 6, false, false, false, true},
        {"bullets added", 5, 2, false, false, false, true},
        {"bullets filtered", 5, 6, false, true, false, true},
    };
    const FlatVertex quad[4] = {{10, 10, 0xFFFFFFFF, 0, 0},
                                {60, 10, 0xFFFFFFFF, 1, 0},
                                {60, 60, 0xFFFFFFFF, 1, 1},
                                {10, 60, 0xFFFFFFFF, 0, 1}};
    const GpuPointSprite bullet = {100, 100, 8, 0xFFFFFFFF, 0, 0, 1, 1};
    for (const DrawnState& s : states) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(Start_Frame());
        device_clear(0xFF000000, 1.0f, 0, 7);
        g_gpu_device.SetTexture(0, s.surface ? &surface : &page);
        g_gpu_device.SetRenderState(GpuRenderState::AlphaBlendEnable, 1);
        g_gpu_device.SetRenderState(GpuRenderState::SrcBlend, s.source);
        g_gpu_device.SetRenderState(GpuRenderState::DestBlend, s.destination);
        g_gpu_device.SetSamplerState(0, GpuSamplerState::MagFilter, s.linear ? 2 : 1);
        g_gpu_device.SetSamplerState(0, GpuSamplerState::MinFilter, s.linear ? 2 : 1);
        g_gpu_device.SetRenderState(GpuRenderState::AlphaTestEnable, s.alpha_test_and_fog ? 1 : 0);
        g_gpu_device.SetRenderState(GpuRenderState::FogEnable, s.alpha_test_and_fog ? 1 : 0);
        g_gpu_device.SetRenderState(GpuRenderState::FogTableMode, s.alpha_test_and_fog ? 3 : 0);
        g_gpu_device.SetRenderState(GpuRenderState::Lighting, 0);
        g_gpu_device.SetFlatDepth(0.5f);
        if (s.point_sprite) {
            ASSERT_GT(g_gpu_device.PointSpriteSides(0.5f).largest, 8.0f);
            g_gpu_device.DrawPointSpritesUP(1, &bullet);
        } else {
            g_gpu_device.DrawQuadsUP(1, quad, kGpuFvfXy | kGpuFvfDiffuse | kGpuFvfTex1,
                                     int(sizeof(FlatVertex)));
        }
        End_Frame(true);
    }
    g_gpu_device.SetTexture(0, nullptr);
    g_gpu_device.ReleaseTexture(page);
    g_gpu_device.ReleaseTexture(surface);
    graphics_test_default_states();
}

TEST(WarmUpRun, TheDriverCompilesNoProgramVariantAfterTheFirstFrameUnderTheGraphicsAreasStates) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the watch library cannot be preloaded before the sanitizer's runtime";
#endif
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(length, 0);
    exe[length] = '\0';
    const std::string environment =
        std::string("LD_PRELOAD=") + SHADER_WATCH_PATH + " MESA_SHADER_CACHE_DISABLE=true WARM_UP_CHILD";
    const harness::ChildTestRun run =
        harness::RunTestInChild(exe, "WarmUpRun.ChildDrawsTheGraphicsAreasStates", environment.c_str());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find(kLateCompile), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

}  // namespace
