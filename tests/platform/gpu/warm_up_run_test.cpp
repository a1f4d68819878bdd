// The device's warm-up: once the device is made (texture filtering set once, for the frames that
// filter, and a game's program built), a frame drawn under any of the states the graphics area draws
// with (its blend modes, either texture filter, texture pages and surfaces, alpha test and fog, point
// sprites, the game's program) makes the software GL driver compile no program variant of its own,
// with its shader cache off.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/shader_native.h"
#include "engine/graphics/shader_record.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/harness/child_test_run.h"

namespace {

constexpr const char* kLateCompile = "shader watch: compiled after the first frame";

struct FlatVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

// A game's program that draws its texture (with kTexturedVertexGlsl).
const char* const kGameFragment = R"(
in vec2 v_uv;
uniform sampler2D gm_BaseTexture;
out vec4 o_colour;
void main() {
    o_colour = texture(gm_BaseTexture, v_uv);
})";

enum Texture { kPage, kSurface, kWideSurface };

struct DrawnState {
    const char* what;
    uint32_t source, destination;  // blend factors
    Texture texture;
    bool linear;
    bool alpha_test_and_fog;
    bool point_sprite;
    bool game_program = false;
};

// Runs in a child process of the next test, under the watch library: the first frame presented, then
// a frame for each state.
TEST(WarmUpRun, ChildDrawsTheGraphicsAreasStates) {
    if (std::getenv("WARM_UP_CHILD") == nullptr) GTEST_SKIP() << "runs only as the child of the next test";
    ASSERT_TRUE(graphics_test_device_ready(240, 320));
    graphics_test_default_states();
    // Filtering set once, as a game applies a player's setting at its start, and a game's program
    // built, as a game's are as it loads; then the first frame.
    texture_set_interpolation_direct(true);
    RenderStateCache::apply_all();
    texture_set_interpolation_direct(false);
    RenderStateCache::apply_all();
    ShaderRecord fields;
    fields.name = "shd_texture";
    fields.kind = 1;
    fields.sources[kShaderSourceGlslVertex] = kTexturedVertexGlsl;
    fields.sources[kShaderSourceGlslFragment] = kGameFragment;
    ShaderRecord* shader = Shader_Add(std::move(fields));
    ASSERT_TRUE(shader_compile(*shader));
    ASSERT_TRUE(Start_Frame());
    End_Frame(true);
    const std::vector<uint32_t> texels(256 * 336, 0xFFFFFFFF);
    GpuTexture textures[3];
    ASSERT_TRUE(g_gpu_device.CreateTexture(textures[kPage], 64, 64, texels.data()));
    ASSERT_TRUE(g_gpu_device.CreateTexture(textures[kSurface], 240, 320, texels.data()));
    ASSERT_TRUE(g_gpu_device.CreateTexture(textures[kWideSurface], 256, 336, texels.data()));
    const DrawnState states[] = {
        {"a sprite", 5, 6, kPage, false, false, false},
        {"a sprite added", 5, 2, kPage, false, false, false},
        {"a sprite copied", 2, 1, kPage, false, false, false},
        {"a sprite premultiplied", 2, 6, kPage, false, false, false},
        {"a sprite at max", 5, 4, kPage, false, false, false},
        {"a sprite subtracted", 1, 4, kPage, false, false, false},
        {"a sprite filtered", 5, 6, kPage, true, false, false},
        {"a sprite added, filtered", 5, 2, kPage, true, false, false},
        {"a surface copied", 2, 1, kSurface, false, false, false},
        {"a surface", 5, 6, kSurface, false, false, false},
        {"a surface premultiplied", 2, 6, kSurface, false, false, false},
        {"a surface copied, filtered", 2, 1, kSurface, true, false, false},
        {"a surface premultiplied, filtered", 2, 6, kSurface, true, false, false},
        {"a surface 256 wide", 5, 6, kWideSurface, false, false, false},
        {"a surface 256 wide copied", 2, 1, kWideSurface, false, false, false},
        {"a sprite under fog", 5, 6, kPage, false, true, false},
        {"a sprite under fog, filtered", 5, 6, kPage, true, true, false},
        {"bullets", 5, 6, kPage, false, false, true},
        {"bullets added", 5, 2, kPage, false, false, true},
        {"bullets filtered", 5, 6, kPage, true, false, true},
        {"a sprite through the game's program", 5, 6, kPage, false, false, false, true},
        {"a surface premultiplied through the game's program", 2, 6, kSurface, false, false, false, true},
        {"a surface 256 wide through the game's program", 5, 6, kWideSurface, false, false, false, true},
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
        g_gpu_device.SetTexture(0, &textures[s.texture]);
        g_gpu_device.SetProgram(s.game_program ? shader->native.get() : nullptr);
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
    g_gpu_device.SetProgram(nullptr);
    g_gpu_device.SetTexture(0, nullptr);
    for (GpuTexture& texture : textures) g_gpu_device.ReleaseTexture(texture);
    Shader_Reset();
    graphics_test_default_states();
}

TEST(WarmUpRun, TheDriverCompilesNoProgramVariantAfterTheFirstFrameUnderTheGraphicsAreasStates) {
    if (test_paths::kAddressSanitizer)
        GTEST_SKIP() << "the watch library cannot be preloaded before the sanitizer's runtime";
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
