// A page entry tiled over the view at whole and fractional positions: where two copies meet, every
// pixel shows a texel of the entry, never the page around it, on the screen and in a surface alike;
// at whole positions each pixel shows the texel under it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/surface.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

constexpr int kPage = 16, kBorder = 4, kSide = 8;
constexpr uint32_t kOpaqueBlack = 0xFF000000u, kAround = 0xFFFF00FFu;

// The entry's texels are shades of green; the page around it is magenta.
uint32_t PageTexel(int i, int j) {
    const bool inside = i >= kBorder && i < kBorder + kSide && j >= kBorder && j < kBorder + kSide;
    return inside ? kOpaqueBlack | uint32_t(0x40 + 0x10 * (i - kBorder)) << 8 | uint32_t(0x10 * (j - kBorder))
                  : kAround;
}

class TiledPageDrawTest : public GraphicsFrameTest {
protected:
    // The page, made once the device is there and freed with the case.
    int Page() {
        if (texture_ < 0) {
            std::vector<uint32_t> texels(kPage * kPage);
            for (int j = 0; j < kPage; ++j)
                for (int i = 0; i < kPage; ++i) texels[size_t(j * kPage + i)] = PageTexel(i, j);
            texture_ = GR_Texture_CreateFromData(kPage, kPage, texels.data(), texels.size() * 4);
        }
        return texture_;
    }
    ~TiledPageDrawTest() override {
        if (texture_ >= 0) GR_Texture_Free(texture_);
    }

    // The entry tiled both ways at (x, y) over a w x h target cleared black; the pixels that show
    // the page around the entry, nothing at all or (at whole positions) another texel than the
    // one under them, the first few named.
    ::testing::AssertionResult TilesCover(float x, float y, int w, int h) {
        device_clear(kOpaqueBlack, 1.0f, 0, 7);
        const int page = Page();
        if (page < 0) return ::testing::AssertionFailure() << "no texture";
        TexturePageEntry e{kBorder, kBorder, kSide, kSide, 0, 0, kSide, kSide, kSide, kSide, int16_t(page)};
        if (!GR_TexturePage_DrawTiled(&e, 0, 0, x, y, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1))
            return ::testing::AssertionFailure() << "not drawn";
        GraphicsFlush();
        std::vector<uint32_t> pixels(size_t(w * h));
        if (!g_gpu_device.ReadPixels(0, 0, w, h, pixels.data()))
            return ::testing::AssertionFailure() << "not read";
        int wrong = 0;
        std::string named;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const uint32_t got = pixels[size_t(py * w + px)];
                // At whole positions each pixel shows the texel under its centre.
                const bool whole = x == float(int(x)) && y == float(int(y));
                const auto wrap = [](int v) { return ((v % kSide) + kSide) % kSide + kBorder; };
                if (whole ? got == PageTexel(wrap(px - int(x)), wrap(py - int(y)))
                          : got != kAround && got != kOpaqueBlack)
                    continue;
                if (++wrong <= 3) named += " (" + std::to_string(px) + ", " + std::to_string(py) + ")";
            }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << wrong << " pixels at (" << x << ", " << y << ") show the wrong texel:" << named;
    }

    int texture_ = -1;
};

const float kOffsets[] = {0.0f, 0.25f, 0.5f, 0.75f, 3.0f, 3.5f, -2.5f, -5.0f, 100.5f, -1000.5f};

TEST_F(TiledPageDrawTest, CopiesMeetWithoutAGapOnTheScreen) {
    for (const float x : kOffsets)
        for (const float y : kOffsets) EXPECT_TRUE(TilesCover(x, y, 240, 320));
}

TEST_F(TiledPageDrawTest, CopiesMeetWithoutAGapInASurface) {
    const int id = surface_create_direct(64, 48, -1);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(surface_target_push(0, id));
    for (const float x : kOffsets)
        for (const float y : kOffsets) EXPECT_TRUE(TilesCover(x, y, 64, 48));
    ASSERT_TRUE(surface_target_pop());
    surface_free_direct(id, false);
}

}  // namespace
