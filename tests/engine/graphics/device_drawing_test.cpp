// Real drawing through the device on the offscreen driver, read back from the target; and the
// texture ids made before the device starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/device_clear.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/start_options.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/runner/engine_reset.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

constexpr uint32_t kBlueBgr = 0xFF0000;  // script colours are 0xBBGGRR
// Vertex colours and pixels read back are 0xAARRGGBB, so the digits FF0000 mean red here and blue
// in kBlueBgr.
constexpr uint32_t kRedArgb = 0xFFFF0000;
constexpr uint32_t kGreenArgb = 0xFF00FF00;

// Starts each test inside an open frame on a target cleared to blue, which reads back as
// 0xFF0000FF. Triangle and Rect put vertices in the batch and Pixel reads the target, so a read
// straight after a draw also checks that queued vertices reach the target first. Tests that call
// g_gpu_device directly go round the batch and flush it themselves.
class DeviceDrawingTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // checked again here before the device is used.
        if (IsSkipped() || HasFatalFailure()) return;
        device_clear(0xFF000000 | kBlueBgr, 1.0f, 0, 7);
    }

    static uint32_t Pixel(int x, int y) { return ReadPixel(x, y); }

    // Queues one untextured triangle at z 0. The batch hands out room for exactly three vertices,
    // and all three are filled in here.
    static void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t argb) {
        auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 3));
        v[0] = {x0, y0, 0, argb};
        v[1] = {x1, y1, 0, argb};
        v[2] = {x2, y2, 0, argb};
    }

    // Splits the rectangle along the diagonal from top right to bottom left. Both halves run the
    // same way round, so they face the same side. The right and bottom edges are exclusive: 10 to
    // 11 covers pixel 10.
    static void Rect(float x0, float y0, float x1, float y1, uint32_t argb) {
        Triangle(x0, y0, x1, y0, x0, y1, argb);
        Triangle(x1, y0, x1, y1, x0, y1, argb);
    }
};

// Channel-wise compare with a tolerance for rasteriser rounding.
::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    // One byte per pass, alpha included, so a pixel with the right colour and the wrong alpha
    // fails too.
    for (int shift = 0; shift < 32; shift += 8) {
        // The bytes become signed before the subtraction; unsigned, 0 - 1 would wrap to a huge
        // difference.
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DeviceDrawingTest, ClearThenTriangleShowsBothColoursWithRoomYDown) {
    // Read before anything is drawn, to show that the clear by itself reached the target.
    EXPECT_TRUE(ColourNear(Pixel(120, 160), 0xFF0000FF));  // the clear colour, blue
    Triangle(20, 20, 200, 20, 20, 300, kRedArgb);
    // This point tells the direction of y. On a target 320 high drawn upside down, row 30 would
    // show room y 289, where the triangle is less than 10 wide, and the pixel would be blue.
    EXPECT_TRUE(ColourNear(Pixel(30, 30), kRedArgb));
    EXPECT_TRUE(ColourNear(Pixel(25, 280), kRedArgb));     // near the bottom-left corner
    // Inside the triangle (x - 20) / 180 + (y - 20) / 280 stays below 1. Here it is 0.94 + 0.93,
    // well outside, while (25, 280) above gives 0.03 + 0.93.
    EXPECT_TRUE(ColourNear(Pixel(190, 280), 0xFF0000FF));  // across the hypotenuse
    EXPECT_TRUE(ColourNear(Pixel(230, 310), 0xFF0000FF));
}

// A fan of more triangles than one of the driver's scenes takes is drawn in parts, each from the
// fan's first vertex: the whole disc is covered, from memory and from a vertex buffer alike.
TEST_F(DeviceDrawingTest, AFanLongerThanAScenesRoomCoversItsWholeDisc) {
    constexpr int kTriangles = 150000;
    // A fan of n triangles takes n + 2 vertices: the centre and n + 1 on the rim.
    std::vector<VertexColour> fan(kTriangles + 2);
    fan[0] = {120, 160, 0, kRedArgb};
    // The loop includes kTriangles itself, so the last rim vertex lies at the full turn, on top of
    // the first, and closes the disc.
    for (int i = 0; i <= kTriangles; ++i) {
        const double a = double(i) * 6.283185307179586 / kTriangles;
        fan[size_t(i) + 1] = {float(120 + 100 * std::cos(a)), float(160 + 100 * std::sin(a)), 0, kRedArgb};
    }
    // Samples 64 directions at three radii inside the disc and one outside. Radii 95 and 105 stay
    // 5 pixels off the rim at 100, so cutting the coordinates to int cannot carry a sample across
    // it.
    const auto expect_disc = [](const char* from) {
        for (int step = 0; step < 64; ++step) {
            const double a = step * 6.283185307179586 / 64;
            for (const double r : {10.0, 50.0, 95.0})
                EXPECT_TRUE(
                    ColourNear(Pixel(int(120 + r * std::cos(a)), int(160 + r * std::sin(a))), kRedArgb))
                    << from << ": angle " << step << "/64, radius " << r;
            // The shift binds tighter than the or: 0xFF0000 >> 16 is 0xFF, which gives 0xFF0000FF,
            // the blue clear colour as it reads back.
            EXPECT_TRUE(ColourNear(Pixel(int(120 + 105 * std::cos(a)), int(160 + 105 * std::sin(a))),
                                   0xFF000000 | kBlueBgr >> 16))
                << from << ": outside at " << step << "/64";
        }
    };
    // The draws below go straight to the device, so anything still in the batch has to be sent
    // before them to keep the order.
    GraphicsFlush();
    const int stride = int(sizeof(VertexColour));
    g_gpu_device.DrawPrimitiveUP(6, kTriangles, fan.data(), kGpuFvfXyz | kGpuFvfDiffuse, stride);
    expect_disc("memory");
    // Wipes the first disc; otherwise its pixels would satisfy the second check even if the vertex
    // buffer drew nothing.
    device_clear(0xFF000000 | kBlueBgr, 1.0f, 0, 7);
    GpuVertexBuffer buffer;
    const size_t bytes = fan.size() * sizeof(VertexColour);
    // The 64 spare bytes let the vertices start at offset 64. The lock and the draw must name the
    // same offset, which also tests that a fan drawn in parts counts from it.
    ASSERT_TRUE(g_gpu_device.CreateVertexBuffer(buffer, bytes + 64, false));
    void* at = g_gpu_device.LockVertexBuffer(buffer, 64, bytes, 0);
    ASSERT_NE(at, nullptr);
    std::memcpy(at, fan.data(), bytes);
    ASSERT_TRUE(g_gpu_device.UnlockVertexBuffer(buffer));
    g_gpu_device.DrawPrimitive(6, kTriangles, buffer, 64, kGpuFvfXyz | kGpuFvfDiffuse, stride);
    expect_disc("vertex buffer");
    g_gpu_device.ReleaseVertexBuffer(buffer);
}

// The four neighbours catch a shift in any direction: a square moved by a whole pixel would colour
// one of them and leave (10, 10) blue.
TEST_F(DeviceDrawingTest, OnePixelSquareCoversExactlyOnePixel) {
    Rect(10, 10, 11, 11, kGreenArgb);
    EXPECT_TRUE(ColourNear(Pixel(10, 10), kGreenArgb));
    // The element type comes from the first entry, which is why that one alone spells out
    // std::pair.
    for (const auto& p : {std::pair{9, 10}, {11, 10}, {10, 9}, {10, 11}})
        EXPECT_TRUE(ColourNear(Pixel(p.first, p.second), 0xFF0000FF)) << p.first << "," << p.second;
}

TEST_F(DeviceDrawingTest, GetPixelSwapsRedAndBlue) {
    Rect(50, 50, 60, 60, kRedArgb);
    // The rectangle is still in the batch, and this test reads through draw_getpixel_ext_direct
    // instead of Pixel, so it is sent explicitly.
    GraphicsFlush();
    EXPECT_TRUE(ColourNear(draw_getpixel_ext_direct(55, 55), 0xFF0000FF));
    EXPECT_EQ(draw_getpixel_ext_direct(-1, 5), 0u);
    // The target is 240 wide, so column 239 is the last and 240 is the first one outside. Outside
    // reads answer 0, with zero alpha as well.
    EXPECT_EQ(draw_getpixel_ext_direct(240, 5), 0u);
}

TEST_F(DeviceDrawingTest, FogWithEqualStartAndEndPaintsTheFogColour) {
    // Start and end are both 0, so the fog range has no width to divide by; the expected result is
    // full fog, white instead of red.
    d3d_set_fog_direct(true, 0xFFFFFF, 0, 0);
    Rect(40, 40, 80, 80, kRedArgb);
    // Fog goes off while the first rectangle may still be queued. That one must keep its fog and
    // the next must have none, so the state change has to take its place between the two draws.
    d3d_set_fog_direct(false, 0xFFFFFF, 0, 0);
    Rect(100, 40, 140, 80, kRedArgb);
    EXPECT_TRUE(ColourNear(Pixel(60, 60), 0xFFFFFFFF));
    EXPECT_TRUE(ColourNear(Pixel(120, 60), kRedArgb));
}

TEST_F(DeviceDrawingTest, FogBlendsByDepthAcrossTheNormalisedRange) {
    // 2-D vertices sit half way into the orthographic depth range 1..32000.
    d3d_set_fog_direct(true, 0x00FF00, 0, 32000);  // green fog
    Rect(40, 40, 80, 80, kRedArgb);
    d3d_set_fog_direct(false, 0, 0, 0);
    // Half way through a range of 0 to 32000 the fog takes half: red falls from 255 to about 128
    // and green rises from 0 to about 128. The tolerance of 3 allows for depth and colour
    // rounding.
    EXPECT_TRUE(ColourNear(Pixel(60, 60), 0xFF808000, 3));
}

TEST_F(DeviceDrawingTest, AlphaTestDiscardsPixelsAtOrBelowTheReference) {
    draw_set_alpha_test_direct(true);
    draw_set_alpha_test_ref_value_direct(0x80);
    // Alpha 0x40 is below the reference 0x80, so the blue target must stay untouched; the next
    // rectangle has alpha 0xFF and passes.
    Rect(40, 40, 80, 80, 0x40FF0000);
    Rect(100, 40, 140, 80, 0xFF00FF00);
    EXPECT_TRUE(ColourNear(Pixel(60, 60), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(Pixel(120, 60), kGreenArgb));
    draw_set_alpha_test_direct(false);
}

TEST_F(DeviceDrawingTest, BlendModesCombineWithTheTarget) {
    blend_mode_set_preset(1);  // add
    Rect(40, 40, 80, 80, 0xFFFF0000);
    // The mode changes between two draws with no read in between, so each rectangle must be drawn
    // with the mode set when it was queued.
    blend_mode_set_preset(0);
    Rect(100, 40, 140, 80, 0x80FF0000);  // half-transparent red over blue
    // Red added to blue leaves both channels full, which is magenta.
    EXPECT_TRUE(ColourNear(Pixel(60, 60), 0xFFFF00FF));
    const uint32_t p = Pixel(120, 60);
    // Alpha 0x80 is 128/255: red becomes 255 x 128/255 = 128 and the blue behind keeps 255 x
    // 127/255 = 127.
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 3);
    EXPECT_NEAR(int(p & 0xFF), 127, 3);
}

// Factors that keep the source and drop the target write the source as it is, its alpha too; the
// blending modes after them combine with the target again.
TEST_F(DeviceDrawingTest, CopyingFactorsWriteTheSourceAndLaterModesBlendAgain) {
    blend_mode_set_factors(2, 1);  // one, zero
    Rect(40, 40, 80, 80, 0x80FF0000);
    // Tolerance 0, because a copy involves no arithmetic. Had it been blended, red would read
    // about 128 instead of 255.
    EXPECT_TRUE(ColourNear(Pixel(60, 60), 0x80FF0000, 0));
    blend_mode_set_preset(0);
    Rect(100, 40, 140, 80, 0x80FF0000);
    const uint32_t p = Pixel(120, 60);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 3);
    EXPECT_NEAR(int(p & 0xFF), 127, 3);
}

TEST_F(DeviceDrawingTest, TexturedQuadModulatesWithTheVertexColour) {
    const uint32_t texels[4] = {0xFFFFFFFF, 0xFF00FF00, 0xFF00FF00, 0xFFFFFFFF};
    DeviceTexture texture;
    ASSERT_TRUE(g_gpu_device.CreateTexture(texture.gpu, 2, 2, texels));
    // Without interpolation each texel fills a plain 50 x 50 block of the quad; with it the
    // samples below would be mixtures of white and green.
    texture_set_interpolation_direct(false);
    // The batch gets the address of a local texture, so everything queued with it must be drawn
    // before the release at the end. The Pixel reads see to that.
    auto* v = static_cast<VertexTextured*>(batch_alloc_vertices(4, &texture, kVertexKindTextured, 6));
    const uint32_t c = 0xFFFF00FF;  // magenta
    v[0] = {0, 0, 0, c, 0, 0};
    v[1] = {100, 0, 0, c, 1, 0};
    v[2] = {0, 100, 0, c, 0, 1};
    v[3] = {100, 0, 0, c, 1, 0};
    v[4] = {100, 100, 0, c, 1, 1};
    v[5] = {0, 100, 0, c, 0, 1};
    EXPECT_TRUE(ColourNear(Pixel(25, 25), 0xFFFF00FF));  // white texel x magenta
    // Modulation multiplies channel by channel: green (0, 1, 0) times magenta (1, 0, 1) leaves (0,
    // 0, 0), with alpha still full.
    EXPECT_TRUE(ColourNear(Pixel(75, 25), 0xFF000000));  // green texel x magenta
    texture_set_blending_direct(false);
    v = static_cast<VertexTextured*>(batch_alloc_vertices(4, &texture, kVertexKindTextured, 3));
    v[0] = {0, 0, 0, c, 0, 0};
    v[1] = {100, 0, 0, c, 1, 0};
    v[2] = {0, 100, 0, c, 0, 1};
    // With blending off the vertex colour is ignored and the texel shows as it is. The same texel
    // gave black above, so green proves that the new triangle was drawn over it.
    EXPECT_TRUE(ColourNear(Pixel(75, 10), kGreenArgb));
    texture_set_blending_direct(true);
    g_gpu_device.ReleaseTexture(texture.gpu);
}

TEST_F(DeviceDrawingTest, FlatQuadsKeepTheDepthEachWasQueuedAt) {
    // Two overlapping quads at different depths with the depth test on: the nearer one shows,
    // whichever is drawn first. Quads that lost their depth would let the later one win.
    const auto quad = [](float depth, uint32_t argb) {
        // The depth is passed once for the whole quad; the vertices below hold position, colour
        // and texture coordinates but no z.
        VertexFlat* v = batch_alloc_flat_quads(nullptr, depth, 1);
        ASSERT_NE(v, nullptr);
        v[0] = {40, 40, argb, 0, 0};
        v[1] = {80, 40, argb, 0, 0};
        v[2] = {80, 80, argb, 0, 0};
        v[3] = {40, 80, argb, 0, 0};
    };
    RenderStateCache::set_render_state(kRsDepthTest, 1);
    RenderStateCache::set_render_state(kRsDepthWrite, 1);
    quad(100, kRedArgb);
    quad(200, kGreenArgb);
    const uint32_t red_first = Pixel(60, 60);
    // The second order starts from a cleared target, so the first pair cannot decide what shows.
    device_clear(0xFF000000 | kBlueBgr, 1.0f, 0, 7);
    quad(200, kGreenArgb);
    quad(100, kRedArgb);
    const uint32_t green_first = Pixel(60, 60);
    RenderStateCache::set_render_state(kRsDepthTest, 0);
    // If drawing order decided, the first read would be green and the second red. Equal reads mean
    // that depth decided, and the next line rules out two blue reads, where neither quad was
    // drawn.
    EXPECT_TRUE(ColourNear(red_first, green_first));
    EXPECT_TRUE(ColourNear(red_first, kRedArgb) || ColourNear(red_first, kGreenArgb));
}

TEST_F(DeviceDrawingTest, ManualClearDrawsAQuadAndPutsEverythingBack) {
    g_graphics.start_options.manual_clears = true;
    // Additive blending and an alpha reference of 33 are set so that the clear has something to
    // disturb and put back. Blending left on would also show, as red mixed into the green at (5,
    // 5).
    blend_mode_set_preset(1);
    RenderStateCache::set_render_state(kRsAlphaRef, 33);
    float projection_before[16];
    get_transform_matrix(kSlotProjection, projection_before);
    Rect(0, 0, 10, 10, kRedArgb);
    device_clear(0x8000FF00, 1.0f, 0, 3);  // green, half alpha, no blending while clearing
    g_graphics.start_options.manual_clears = false;
    // Green with alpha reads the same in both byte orders, so the clear's own constant serves as
    // the expected pixel.
    EXPECT_TRUE(ColourNear(Pixel(5, 5), 0x8000FF00));
    // The bottom right pixel shows that the quad reaches the far corner of the target.
    EXPECT_TRUE(ColourNear(Pixel(239, 319), 0x8000FF00));
    EXPECT_EQ(RenderStateCache::get_render_state(kRsSrcBlend), 5u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsDestBlend), 2u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaRef), 33u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaBlend), 1u);
    EXPECT_TRUE(g_graphics.transforms.three_d.half_pixel_correction);
    float projection_after[16];
    get_transform_matrix(kSlotProjection, projection_after);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(projection_after[i], projection_before[i]) << i;
    blend_mode_set_preset(0);
}

TEST_F(DeviceDrawingTest, ClearOutsideASceneDoesNothing) {
    Rect(0, 40, 10, 50, kRedArgb);  // below the debug overlay's frame-rate line
    // Closes the scene without presenting; a clear that still worked here would turn the red
    // square green.
    End_Frame(false);
    device_clear(0xFF00FF00, 1.0f, 0, 7);
    EXPECT_TRUE(ColourNear(Pixel(5, 45), kRedArgb));
    // The fixture handed over an open frame, so one is opened again before its clean-up runs.
    Start_Frame();
}

}  // namespace

namespace {

TEST_F(DeviceDrawingTest, ClearCoversOnlyTheCurrentViewport) {
    set_viewport(0, 0, 120, 160);
    device_clear(0xFF00FF00, 1.0f, 0, 7);
    // The full viewport is restored before the reads. They take the last pixel inside the cleared
    // quarter, (119, 159), and the first column and row beyond it, 120 and 160.
    set_viewport(0, 0, 240, 320);
    EXPECT_TRUE(ColourNear(Pixel(60, 80), kGreenArgb));
    EXPECT_TRUE(ColourNear(Pixel(119, 159), kGreenArgb));
    EXPECT_TRUE(ColourNear(Pixel(120, 80), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(Pixel(60, 160), 0xFF0000FF));
}

TEST_F(DeviceDrawingTest, BackBufferKeepsItsContentsAcrossAPresent) {
    Rect(0, 40, 10, 50, kRedArgb);
    End_Frame(true);
    // The new frame is not cleared, so the red can only come from the contents kept across the
    // present.
    Start_Frame();
    EXPECT_TRUE(ColourNear(Pixel(5, 45), kRedArgb));
}

// A strip of more triangles than the device lets the software driver take in one scene (it ends the
// scene in the middle of the draw): every triangle drawn, facing as the whole strip faces, whichever
// side is culled.
TEST_F(DeviceDrawingTest, AStripLongerThanASceneKeepsEveryTriangleAndItsWinding) {
    // The fields lie in the order that the position and diffuse format flags ask for, and
    // sizeof(Vertex) is the stride.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    // Each column gives two vertices: 75001 columns make 150002, the triangle count plus 2 that a
    // strip needs.
    constexpr int kTriangles = 150000, kColumns = kTriangles / 2 + 1;
    std::vector<Vertex> strip;
    strip.reserve(size_t(kTriangles) + 2);
    for (int k = 0; k < kColumns; ++k) {
        const float x = 20.0f + 200.0f * float(k) / float(kColumns - 1);
        strip.push_back({x, 100, 0, kRedArgb});
        strip.push_back({x, 140, 0, kRedArgb});
    }
    int shown = 0;
    // Neighbouring triangles of a strip run opposite ways round, and the device allows for that by
    // their place in the strip. A later part begun on the wrong parity would face the other way,
    // so one cull mode would show a broken band.
    for (uint32_t cull : {2u, 3u}) {
        SCOPED_TRACE("cull mode " + std::to_string(cull));
        device_clear(0xFF000000 | kBlueBgr, 1.0f, 0, 7);
        // Sent before the cull mode changes, so that nothing queued earlier is drawn with it.
        GraphicsFlush();
        g_gpu_device.SetRenderState(GpuRenderState::CullMode, cull);
        g_gpu_device.DrawPrimitiveUP(5, kTriangles, strip.data(), kGpuFvfXyz | kGpuFvfDiffuse,
                                     int(sizeof(Vertex)));
        g_gpu_device.SetRenderState(GpuRenderState::CullMode, 1);
        // The strip spans x 20 to 220 and y 100 to 140, exactly the 8000 pixels read here. About
        // 750 triangles share a pixel column, so a lost run shows as missing columns.
        std::vector<uint32_t> band(200 * 40);
        ASSERT_TRUE(g_gpu_device.ReadPixels(20, 100, 200, 40, band.data()));
        const auto red = size_t(std::count(band.begin(), band.end(), kRedArgb));
        // All of the band or none of it.
        EXPECT_TRUE(red == 0 || red == band.size()) << red << " of " << band.size() << " pixels drawn";
        shown += red == band.size() ? 1 : 0;
        EXPECT_TRUE(ColourNear(Pixel(10, 120), 0xFF0000FF));
    }
    // The strip faces one way, so exactly one mode shows it. 0 would mean that it was never drawn,
    // 2 that culling had no effect.
    EXPECT_EQ(shown, 1);
}

// A multisampled back buffer smooths a diagonal edge; reads resolve it first.
TEST_F(DeviceDrawingTest, MultisampledBackBufferGivesPartialCoverageOnEdges) {
    if (g_gpu_device.Caps().max_samples < 4) GTEST_SKIP() << "no 4-sample back buffer here";
    auto edge_values = [] {
        device_clear(0xFF000000, 1.0f, 0, 7);
        Triangle(0, 0, 200, 0, 0, 200, 0xFFFFFFFF);
        GraphicsFlush();
        int partial = 0;
        for (int x = 40; x < 160; ++x) {
            // The long edge is the line x + y = 200, and the centre of pixel (x, 199 - x) lies
            // right on it. These 120 pixels are therefore the ones where partial coverage appears.
            const uint32_t g = (Pixel(x, 199 - x) >> 8) & 0xFF;
            if (g > 20 && g < 235) ++partial;
        }
        return partial;
    };
    // With one sample a pixel is either in or out, so no grey values are expected.
    EXPECT_EQ(edge_values(), 0);
    // The sample count is changed between frames, with the scene closed; the viewport is then set
    // again for the new frame.
    End_Frame(false);
    ASSERT_TRUE(g_gpu_device.SetBackBufferSamples(4));
    EXPECT_EQ(g_gpu_device.BackBufferSamples(), 4);
    Start_Frame();
    set_viewport(0, 0, 240, 320);
    EXPECT_GT(edge_values(), 20);
    End_Frame(false);
    ASSERT_TRUE(g_gpu_device.SetBackBufferSamples(0));
    Start_Frame();
    set_viewport(0, 0, 240, 320);
}

// A texture made before the device starts keeps its id when the device comes, and the device's
// blank texture takes one of its own: freeing the early texture leaves the blank one whole.
TEST(TextureTable, ATextureMadeBeforeTheDeviceKeepsItsIdWhenTheDeviceStarts) {
    engine_reset();
    ASSERT_FALSE(display_device_exists());
    const uint32_t red[4] = {kRedArgb, kRedArgb, kRedArgb, kRedArgb};
    const int id = GR_Texture_CreateFromData(2, 2, red, sizeof red);
    ASSERT_TRUE(GR_Texture_IsValid(id));
    DeviceTexture* early = GR_Texture_GetDevice(id);
    ASSERT_NE(early, nullptr);

    // This call starts the device, so the checks above it ran without one and those below run with
    // it.
    if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";

    EXPECT_TRUE(GR_Texture_IsValid(id));
    // The same pointer, not just a valid id: code that took the address before the start can go on
    // using it.
    EXPECT_EQ(GR_Texture_GetDevice(id), early);
    EXPECT_NE(blank_texture_id(), id);
    GR_Texture_Free(id);
    ASSERT_NE(blank_texture_device(), nullptr);
    // The early texture is 2 wide, so a width of 1 also shows that this is the blank one.
    EXPECT_EQ(blank_texture_device()->width, 1);
}

}  // namespace
