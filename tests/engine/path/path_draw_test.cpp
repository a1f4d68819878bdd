// Paths drawn offscreen as line strips.
#include <gtest/gtest.h>

#include "engine/graphics/draw_colour.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/path/path.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Opens a frame with black behind and white as the draw colour. View and viewport are both 240 x
// 320, so path coordinates can be read back as pixel coordinates.
class PathDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        RenderStateCache::reset();
        render_state_defaults_apply();
        set_viewport(0, 0, 240, 320);
        set_view_area(0, 0, 240, 320, 0);
        ASSERT_TRUE(Start_Frame());
        draw_clear_direct(0xFF000000);
        draw_colour_reset();
        draw_set_colour_direct(0xFFFFFF);
    }
    void TearDown() override {
        // TearDown also runs after a skip, when there may be no device and no frame to end.
        if (display_device_exists()) End_Frame(false);
    }
    // Lit on the row or the one above it (line rasterisation may take either).
    static bool Lit(int x, int y) {
        // Lines may still be waiting in the vertex batch, so they are flushed before pixels are
        // read.
        GraphicsFlush();
        for (int row : {y, y - 1}) {
            uint32_t p = 0;
            EXPECT_TRUE(g_gpu_device.ReadPixels(x, row, 1, 1, &p));
            if ((p & 0xFFFFFF) == 0xFFFFFF) return true;
        }
        return false;
    }
};

TEST_F(PathDrawTest, RelativeDrawsStartAtThePointAndAbsoluteOnesWhereThePathLies) {
    CPath path;
    path.set_closed(false);
    path.add_point(100, 100, 100);
    path.add_point(200, 100, 100);
    // The path's first point moves to (20, 50), so it ends at (120, 50) and is lit halfway at x
    // 70. Its stored place stays dark until the absolute draw below.
    path.draw(20, 50, false);
    EXPECT_TRUE(Lit(70, 50));
    EXPECT_FALSE(Lit(150, 100));
    path.draw(0, 0, true);
    EXPECT_TRUE(Lit(150, 100));
    EXPECT_FALSE(Lit(150, 200));
}

TEST_F(PathDrawTest, ALongPathIsDrawnToItsEnd) {
    CPath path;
    path.set_closed(false);
    // A serpentine of 30 rows: about 6,900 pixels, more than one strip can hold.
    for (int row = 0; row < 30; ++row) {
        const float y = 10 + 10 * float(row);
        path.add_point(row % 2 == 0 ? 10.0f : 230.0f, y, 100);
        path.add_point(row % 2 == 0 ? 230.0f : 10.0f, y, 100);
    }
    ASSERT_GT(path.get_length() / 4, 1001);
    path.draw(0, 0, true);
    EXPECT_TRUE(Lit(120, 10));
    // The last row lies at y = 10 + 10 * 29 = 300, so this pixel is lit only if drawing reaches
    // the end.
    EXPECT_TRUE(Lit(120, 300));
}

}  // namespace
