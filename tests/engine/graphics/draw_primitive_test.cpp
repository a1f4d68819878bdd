// The primitive builder: counts, limits, texture values, and primitives drawn offscreen.
#include "engine/graphics/draw_primitive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/code/error_channel.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Global because the report handler is a plain function without a context argument; SetUp empties
// it for each test.
std::string g_draw_primitive_reports;
void RecordDrawReport(const char* text, bool fatal) {
    // The prefix lets one string comparison check the text and the fatal flag together.
    g_draw_primitive_reports += std::string(fatal ? "fatal: " : "") + text + "\n";
}

// Draws primitives into the offscreen frame of the base fixture while error reports are collected
// as text, so a test can check pixels and reports side by side.
class DrawPrimitiveTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        g_draw_primitive_reports.clear();
        previous_ = error_set_report_handler(RecordDrawReport);
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        GraphicsFrameTest::TearDown();
    }
    static uint32_t At(int x, int y) {  // 0xRRGGBB
        // Drops the alpha byte. Pixels have red in the high byte while script colours have it in
        // the low one, so 0x0000FF drawn reads back as 0xFF0000.
        return ReadPixel(x, y) & 0xFFFFFF;
    }
    static bool Near(uint32_t a, uint32_t e) { return ChannelsNear(a, e, 3); }
    ErrorReportHandler previous_ = nullptr;
};

TEST_F(DrawPrimitiveTest, TriangleListUsesWholeTrianglesOfTheHeldVertices) {
    draw_set_colour_direct(0x0000FF);  // red
    // Kind 4 is a triangle list and -1 means no texture. Seven vertices make two triangles, and
    // the seventh is left over.
    draw_primitive_begin_direct(4, -1);
    const float points[7][2] = {{10, 10}, {60, 10}, {10, 60}, {100, 10}, {150, 10}, {100, 60}, {200, 200}};
    for (const auto& p : points) draw_vertex_direct(p[0], p[1]);
    draw_primitive_end_direct();
    EXPECT_EQ(draw_primitive_vertex_count(), 7);  // end keeps them
    EXPECT_TRUE(Near(At(15, 15), 0xFF0000));
    EXPECT_TRUE(Near(At(105, 15), 0xFF0000));
    // Inside the first triangle's bounding box but beyond its slanted edge, where x + y = 70.
    EXPECT_TRUE(Near(At(55, 55), 0));
    EXPECT_TRUE(g_draw_primitive_reports.empty());
}

TEST_F(DrawPrimitiveTest, VertexColoursCarryTheirOwnAlpha) {
    // Kind 6 is a fan, so the corners go round the square; the strip of kind 5 below needs them in
    // zigzag order.
    draw_primitive_begin_direct(6, -1);
    draw_vertex_colour_direct(20, 100, 0x00FF00, 1.0);
    draw_vertex_colour_direct(80, 100, 0x00FF00, 1.0);
    draw_vertex_colour_direct(80, 160, 0x00FF00, 1.0);
    draw_vertex_colour_direct(20, 160, 0x00FF00, 1.0);
    draw_primitive_end_direct();
    EXPECT_TRUE(Near(At(50, 130), 0x00FF00));
    draw_primitive_begin_direct(5, -1);  // half-transparent white strip over black
    draw_vertex_colour_direct(100, 100, 0xFFFFFF, 0.5);
    draw_vertex_colour_direct(160, 100, 0xFFFFFF, 0.5);
    draw_vertex_colour_direct(100, 160, 0xFFFFFF, 0.5);
    draw_vertex_colour_direct(160, 160, 0xFFFFFF, 0.5);
    draw_primitive_end_direct();
    // White at alpha 0.5 over black: 255 * 0.5 truncates to 127, which is 0x7F.
    EXPECT_TRUE(Near(At(130, 130), 0x7F7F7F));
}

TEST_F(DrawPrimitiveTest, TooFewVerticesOrAnUnknownKindDrawNothing) {
    draw_set_colour_direct(0xFFFFFF);
    draw_primitive_begin_direct(4, -1);
    draw_vertex_direct(10, 10);
    draw_vertex_direct(60, 10);
    draw_primitive_end_direct();
    draw_primitive_begin_direct(9, -1);
    // Gives (10, 10), (60, 10) and (10, 60), a triangle that would cover (15, 15) if kind 9 were
    // drawn.
    for (int i = 0; i < 3; ++i) draw_vertex_direct(float(10 + 50 * (i & 1)), float(10 + 50 * (i >> 1)));
    draw_primitive_end_direct();
    EXPECT_TRUE(Near(At(15, 15), 0));
}

TEST_F(DrawPrimitiveTest, VerticesBeyondTheLimitAreDropped) {
    draw_primitive_begin_direct(1, -1);
    for (int i = 0; i < 1005; ++i) draw_vertex_direct(0, 0);
    // The builder keeps 1001 vertices, so the last four of the 1005 are ignored without an error.
    // The next begin starts again from 0, even though this primitive was never ended.
    EXPECT_EQ(draw_primitive_vertex_count(), 1001);
    draw_primitive_begin_direct(1, -1);
    EXPECT_EQ(draw_primitive_vertex_count(), 0);
}

TEST_F(DrawPrimitiveTest, IllegalTextureValuesAreFatal) {
    // -1 is left out because it is the legal value for no texture. The reports are emptied on each
    // pass, so the comparison also proves that there is exactly one.
    for (intptr_t value : {intptr_t(-2), intptr_t(9999), intptr_t(16384)}) {
        g_draw_primitive_reports.clear();
        draw_primitive_begin_direct(4, value);
        EXPECT_EQ(g_draw_primitive_reports, "fatal: Illegal texture supplied.\n") << value;
    }
}

TEST_F(DrawPrimitiveTest, PageEntryMapsUvsIntoItsRectangle) {
    // A 4 x 2 texture: left half red, right half green.
    std::vector<uint32_t> pixels(8);
    // Four texels to a row: columns 0 and 1 are red, 2 and 3 green.
    for (int i = 0; i < 8; ++i) pixels[size_t(i)] = (i % 4) < 2 ? 0xFFFF0000u : 0xFF00FF00u;
    const int id = GR_Texture_CreateFromData(4, 2, pixels.data(), pixels.size() * 4);
    ASSERT_GE(id, 0);
    // The entry names the green half.
    TexturePageEntry entry{2, 0, 2, 2, 0, 0, 2, 2, 2, 2, int16_t(id)};
    // White leaves the texture's own colours unchanged.
    draw_set_colour_direct(0xFFFFFF);
    // The texture argument holds either an id or the address of a page entry. The address is that
    // of a local, so the entry has to stay alive while the primitive is built.
    draw_primitive_begin_direct(6, reinterpret_cast<intptr_t>(&entry));
    draw_vertex_texture_direct(10, 200, 0, 0);
    draw_vertex_texture_direct(90, 200, 1, 0);
    draw_vertex_texture_direct(90, 280, 1, 1);
    draw_vertex_texture_direct(10, 280, 0, 1);
    draw_primitive_end_direct();
    // With the entry, u from 0 to 1 spans only texels 2 to 4. If its rectangle were ignored, this
    // left end would be red.
    EXPECT_TRUE(Near(At(15, 205), 0x00FF00));
    EXPECT_TRUE(Near(At(85, 275), 0x00FF00));
    // The texture id itself: u and v as given, the whole texture.
    draw_primitive_begin_direct(6, id);
    draw_vertex_texture_direct(110, 200, 0, 0);
    draw_vertex_texture_direct(190, 200, 1, 0);
    draw_vertex_texture_direct(190, 280, 1, 1);
    draw_vertex_texture_direct(110, 280, 0, 1);
    draw_primitive_end_direct();
    // Both samples lie well away from x = 150, where red meets green, so filtering at the seam
    // cannot affect them.
    EXPECT_TRUE(Near(At(115, 240), 0xFF0000));
    EXPECT_TRUE(Near(At(185, 240), 0x00FF00));
    // Freed only after the pixels that depend on it have been read.
    GR_Texture_Free(id);
    EXPECT_TRUE(g_draw_primitive_reports.empty());
}

}  // namespace
