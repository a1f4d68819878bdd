/*
 * Checks the cache that stands between the engine's render and sampler settings and the GPU
 * device. Setters write into the cache and mark a state dirty when it differs from the value last
 * applied; apply sends the dirty states, translated into the device's own numbers. Push and pop
 * save and restore the cached values, with dirtiness worked out again against what was applied.
 * The tests tell the two sides apart by reading the cache through its getters and the device
 * through g_gpu_device, sometimes after planting a marker value there directly.
 */
#include "engine/graphics/render_state_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/graphics_state.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

class RenderStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset alone would leave everything dirty. Applying straight after it makes the mask
        // zero, so a dirty bit seen later comes from the test's own change.
        RenderStateCache::reset();
        RenderStateCache::apply();
    }
};

TEST_F(RenderStateCacheTest, ResetMarksEverythingDirtyAndApplyClearsIt) {
    RenderStateCache::reset();
    EXPECT_NE(RenderStateCache::combined_dirty_mask(), 0u);
    RenderStateCache::apply();
    EXPECT_EQ(RenderStateCache::combined_dirty_mask(), 0u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsSrcBlend), 5u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsStencilReadMask), 0xFFFFFFFFu);
    EXPECT_EQ(RenderStateCache::get_sampler_state(3, 8), 16u);
    // Render state 36, sampler stage 8 and sampler state 10 are expected to read as 0. Stages run
    // from 0 to 7.
    EXPECT_EQ(RenderStateCache::get_render_state(36), 0u);
    EXPECT_EQ(RenderStateCache::get_sampler_state(8, 0), 0u);
    EXPECT_EQ(RenderStateCache::get_sampler_state(0, 10), 0u);
}

TEST_F(RenderStateCacheTest, ChangeBackToTheAppliedValueCostsNothing) {
    blend_mode_set_preset(1);
    EXPECT_NE(RenderStateCache::combined_dirty_mask(), 0u);
    // Dirtiness is judged against the applied value, not the previous set, so going back to preset
    // 0 must clear the bits that preset 1 raised.
    blend_mode_set_preset(0);
    EXPECT_EQ(RenderStateCache::combined_dirty_mask(), 0u);
}

TEST_F(RenderStateCacheTest, RedundantSetsNeverReachTheDevice) {
    // A marker on the device shows whether the cache sends anything.
    g_gpu_device.SetRenderState(GpuRenderState::SrcBlend, 99);
    // The cache already holds 5, so this set changes nothing, and the two presets after it cancel
    // out. Apply then has nothing to send, and the 99 stays on the device.
    RenderStateCache::set_render_state(kRsSrcBlend, 5);
    blend_mode_set_preset(2);
    blend_mode_set_preset(0);
    RenderStateCache::apply();
    EXPECT_EQ(g_gpu_device.GetRenderState(GpuRenderState::SrcBlend), 99u);

    // The counterpart: a real change does overwrite the marker. Preset 3 writes the same factors,
    // 1 and 4, to the colour and alpha blends.
    blend_mode_set_preset(3);
    RenderStateCache::apply();
    EXPECT_EQ(g_gpu_device.GetRenderState(GpuRenderState::SrcBlend), 1u);
    EXPECT_EQ(g_gpu_device.GetRenderState(GpuRenderState::DestBlend), 4u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaSrcBlend), 1u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaDestBlend), 4u);
}

TEST_F(RenderStateCacheTest, ValuesAreTranslatedForTheDevice) {
    struct Case {
        int index;
        uint32_t value;
        GpuRenderState state;
        uint32_t sent;
    } cases[] = {
        {kRsFillMode, 1, GpuRenderState::FillMode, 1},
        {kRsFillMode, 7, GpuRenderState::FillMode, 3},
        {kRsShadeMode, 1, GpuRenderState::ShadeMode, 1},
        {kRsShadeMode, 0, GpuRenderState::ShadeMode, 2},
        {kRsCullMode, 1, GpuRenderState::CullMode, 2},
        {kRsCullMode, 2, GpuRenderState::CullMode, 3},
        {kRsCullMode, 5, GpuRenderState::CullMode, 1},
        {kRsSrcBlend, 18, GpuRenderState::SrcBlend, 1},
        {kRsDepthFunc, 0, GpuRenderState::ZFunc, 8},
        {kRsAlphaFunc, 7, GpuRenderState::AlphaFunc, 7},
        {kRsFogTableMode, 9, GpuRenderState::FogTableMode, 3},
        {kRsColourWriteMask, 0x37, GpuRenderState::ColorWriteEnable, 7},
        {kRsStencilFail, 9, GpuRenderState::StencilFail, 1},
        {kRsStencilPass, 8, GpuRenderState::StencilPass, 8},
    };
    // These calls go straight to the device without touching the cache. Values outside a state's
    // range fall back to a fixed one, such as fill mode 7 to 3 or stencil fail 9 to 1. The write
    // mask loses its upper bits, so 0x37 becomes 7, and cull modes 1 and 2 move up by one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        render_state_to_device(c.index, c.value);
        EXPECT_EQ(g_gpu_device.GetRenderState(c.state), c.sent);
    }
    sampler_state_to_device(2, kSsMagFilter, 1);
    EXPECT_EQ(g_gpu_device.GetSamplerState(2, GpuSamplerState::MagFilter), 2u);
    // The cached flag says that repeat is off, so 1 selects address mode 3 and 0 selects mode 1.
    sampler_state_to_device(2, kSsRepeatOffU, 1);
    EXPECT_EQ(g_gpu_device.GetSamplerState(2, GpuSamplerState::AddressU), 3u);
    sampler_state_to_device(2, kSsRepeatOffU, 0);
    EXPECT_EQ(g_gpu_device.GetSamplerState(2, GpuSamplerState::AddressU), 1u);
}

TEST_F(RenderStateCacheTest, StackHoldsThirtyTwoEntriesAndRestoresInReverse) {
    ErrorConsoleCapture capture;
    for (int i = 0; i < kGpuStateStackSize; ++i) {
        // Each level gets its own pair of values, so the pops below can tell exactly which entry
        // came back.
        RenderStateCache::set_render_state(kRsAlphaRef, uint32_t(i));
        RenderStateCache::set_sampler_state(1, 5, uint32_t(100 + i));
        RenderStateCache::push_state();
    }
    EXPECT_EQ(RenderStateCache::stack_count(), 32);
    EXPECT_EQ(capture.console.text, "");
    // The 33rd push is refused: the count stays at 32 and one message is printed.
    RenderStateCache::push_state();
    EXPECT_EQ(RenderStateCache::stack_count(), 32);
    EXPECT_EQ(capture.console.text, "GPU state stack has run out of space\n");

    // A value that no entry holds, so even the first pop has something to restore.
    RenderStateCache::set_render_state(kRsAlphaRef, 999);
    for (int i = kGpuStateStackSize - 1; i >= 0; --i) {
        RenderStateCache::pop_state();
        EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaRef), uint32_t(i));
        EXPECT_EQ(RenderStateCache::get_sampler_state(1, 5), uint32_t(100 + i));
    }
    EXPECT_EQ(RenderStateCache::stack_count(), 0);
}

TEST_F(RenderStateCacheTest, PopOnEmptyStackReportsAndRestoresTheBottomEntry) {
    ErrorConsoleCapture capture;
    RenderStateCache::set_render_state(kRsAlphaRef, 40);
    RenderStateCache::push_state();
    RenderStateCache::pop_state();
    RenderStateCache::set_render_state(kRsAlphaRef, 41);
    // The count is already 0 and must not go negative. The bottom slot still holds what the
    // earlier push stored, so this pop reports the error and yet replaces 41 with 40.
    RenderStateCache::pop_state();
    EXPECT_EQ(RenderStateCache::stack_count(), 0);
    EXPECT_EQ(capture.console.text, "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaRef), 40u);
}

TEST_F(RenderStateCacheTest, PopOnlyDirtiesStatesThatDifferFromTheDevice) {
    RenderStateCache::push_state();
    RenderStateCache::set_render_state(kRsAlphaTest, 1);
    EXPECT_NE(RenderStateCache::combined_dirty_mask(), 0u);
    // The pop brings back the value the device already has, so the bit raised by the change must
    // be cleared and not left to cause a needless send.
    RenderStateCache::pop_state();
    EXPECT_EQ(RenderStateCache::combined_dirty_mask(), 0u);
}

TEST_F(RenderStateCacheTest, SamplerStatesWithoutADirtyBitAreKeptButNeverSent) {
    // The marker goes directly to the device. The setter below changes the cached filter to 0, yet
    // no bit is raised for it, and even apply_all passes it over, leaving 42 in place.
    g_gpu_device.SetSamplerState(7, GpuSamplerState::MagFilter, 42);
    texture_set_interpolation_ext_direct(7, false);
    EXPECT_EQ(RenderStateCache::get_sampler_state(7, kSsMagFilter), 0u);
    EXPECT_EQ(RenderStateCache::combined_dirty_mask(), 0u);
    RenderStateCache::apply_all();
    EXPECT_EQ(g_gpu_device.GetSamplerState(7, GpuSamplerState::MagFilter), 42u);
}

TEST_F(RenderStateCacheTest, InterpolationAndRepeatSetters) {
    texture_set_interpolation_ext_direct(8, false);  // above 7: ignored
    EXPECT_EQ(RenderStateCache::combined_dirty_mask(), 0u);
    // The setter without a stage reaches the other stages too, which is why stage 4 is read.
    texture_set_interpolation_direct(false);
    EXPECT_FALSE(texture_get_interpolation_flag());
    EXPECT_EQ(RenderStateCache::get_sampler_state(4, kSsMinFilter), 0u);
    texture_set_repeat_direct(true);
    EXPECT_TRUE(texture_get_repeat_flag());
    // Repeat is stored inverted: switching it on writes 0, and switching it off for stage 3 writes
    // 1.
    EXPECT_EQ(RenderStateCache::get_sampler_state(0, kSsRepeatOffU), 0u);
    texture_set_repeat_ext_direct(3, false);
    EXPECT_EQ(RenderStateCache::get_sampler_state(3, kSsRepeatOffV), 1u);
    draw_set_colour_write_enable_direct(true, false, true, false);
    // The channels take one bit each from the lowest up, so the first and third give 1 + 4 = 5.
    EXPECT_EQ(RenderStateCache::get_render_state(kRsColourWriteMask), 5u);
}

TEST_F(RenderStateCacheTest, SwitchesOf3DMode) {
    d3d_set_culling_direct(true);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsCullMode), 2u);
    d3d_set_shading_direct(false);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsShadeMode), 1u);
    // Outside 3-D mode the request for hidden surfaces is remembered, but the depth test itself
    // stays off.
    g_graphics.transforms.three_d.mode_3d = false;
    d3d_set_hidden_direct(true);
    EXPECT_TRUE(g_graphics.draw_state.depth_test_request);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsDepthTest), 0u);
}

TEST_F(RenderStateCacheTest, FogInOrthographicViewIsNormalisedToTheDepthRange) {
    g_graphics.transforms.three_d.orthographic = true;
    g_graphics.transforms.three_d.depth_near = 1.0f;
    g_graphics.transforms.three_d.depth_far = 32000.0f;
    d3d_set_fog_direct(true, 0x0000FF, 0, 0);  // red
    EXPECT_EQ(RenderStateCache::get_render_state(kRsFog), 1u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsFogTableMode), 3u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsFogColour), 0xFFFF0000u);
    // Float settings are cached as their raw 32 bits, so they are copied back into a float here,
    // not converted. A start of 0 becomes (0 - 1) / (32000 - 1), slightly below zero because it
    // lies before the near plane.
    uint32_t bits = RenderStateCache::get_render_state(kRsFogStart);
    float start;
    std::memcpy(&start, &bits, 4);
    EXPECT_FLOAT_EQ(start, float(-1.0 / 31999.0));
    // Switching fog off clears only the enabling state; the colour set earlier stays.
    d3d_set_fog_direct(false, 0x0000FF, 0, 0);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsFog), 0u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsFogColour), 0xFFFF0000u);
}

TEST_F(RenderStateCacheTest, FogStartAndEndArriveAsSixteenBitIntegers) {
    g_graphics.transforms.three_d.orthographic = false;
    // 70000 does not fit in 16 bits and wraps to 70000 - 65536 = 4464. With the orthographic flag
    // off, distances are kept as given and not scaled to the depth range.
    d3d_set_fog_direct(true, 0xFFFFFF, int16_t(70000), 200);
    EXPECT_FLOAT_EQ(g_graphics.draw_state.fog_start, 4464.0f);
    EXPECT_FLOAT_EQ(g_graphics.draw_state.fog_end, 200.0f);
    uint32_t bits = RenderStateCache::get_render_state(kRsFogEnd);
    float end;
    std::memcpy(&end, &bits, 4);
    EXPECT_FLOAT_EQ(end, 200.0f);
    // SetUp does not reset g_graphics, so the flag is put back for the tests that follow.
    g_graphics.transforms.three_d.orthographic = true;
}

}  // namespace
