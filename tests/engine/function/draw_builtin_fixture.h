#pragma once
// Drawing built-ins under a real device on the offscreen driver: a 240 x 320 frame cleared to
// opaque black, a save area for written files, reported errors captured, and an optional small
// packed game (sprites and backgrounds on texture pages) loaded through the loader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/draw_shapes.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/runner/game_loader.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/function/save_area_fixture.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

// An image whose pixels come from a row of letters: r red, g green, b blue, w white, y yellow,
// anything else transparent.
inline Image ImageOfRows(const std::vector<std::string>& rows) {
    Image image;
    image.width = int32_t(rows[0].size());
    image.height = int32_t(rows.size());
    for (const std::string& row : rows)
        for (char c : row) {
            switch (c) {
                case 'r':
                    image.rgba.insert(image.rgba.end(), {255, 0, 0, 255});
                    break;
                case 'g':
                    image.rgba.insert(image.rgba.end(), {0, 255, 0, 255});
                    break;
                case 'b':
                    image.rgba.insert(image.rgba.end(), {0, 0, 255, 255});
                    break;
                case 'w':
                    image.rgba.insert(image.rgba.end(), {255, 255, 255, 255});
                    break;
                case 'y':
                    image.rgba.insert(image.rgba.end(), {255, 255, 0, 255});
                    break;
                default:
                    image.rgba.insert(image.rgba.end(), {0, 0, 0, 0});
                    break;
            }
        }
    return image;
}

// Expected frame pixel (0xRRGGBB) of a letter of ImageOfRows over black.
inline uint32_t PixelOfLetter(char c) {
    switch (c) {
        case 'r':
            return 0xFF0000;
        case 'g':
            return 0x00FF00;
        case 'b':
            return 0x0000FF;
        case 'w':
            return 0xFFFFFF;
        case 'y':
            return 0xFFFF00;
        default:
            return 0;
    }
}

class DrawBuiltinTest : public BuiltinSaveAreaTest {
protected:
    void SetUp() override {
        BuiltinSaveAreaTest::SetUp();
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        RenderStateCache::reset();
        render_state_defaults_apply();
        set_viewport(0, 0, 240, 320);
        set_view_area(0, 0, 240, 320, 0);
        ASSERT_TRUE(Start_Frame());
        draw_clear_direct(0xFF000000);
        draw_colour_reset();
        draw_init_circle_precision();
        texture_set_interpolation_direct(false);
    }
    void TearDown() override {
        if (loaded_) chunk_dispatch(nullptr, 0);  // empties the resource tables and frees the textures
        blend_mode_set_preset(0);
        draw_colour_reset();
        if (display_device_exists()) End_Frame(false);
        BuiltinSaveAreaTest::TearDown();
    }

    // Packs the project and reads it through the loader.
    void LoadPacked(GameProject& project) {
        project.header.projectName = "DrawTest";
        NumberPlacedIds(project);
        AssignCodeIndices(project);
        bytes_ = PackGame(project);
        chunk_first_pass(bytes_.data(), bytes_.size());
        loaded_ = true;
        ASSERT_TRUE(chunk_dispatch(bytes_.data(), bytes_.size()));
    }

public:
    // The frame pixel as 0xRRGGBB.
    static uint32_t At(int x, int y) {
        GraphicsFlush();
        uint32_t p = 0;
        EXPECT_TRUE(g_gpu_device.ReadPixels(x, y, 1, 1, &p));
        return p & 0xFFFFFF;
    }
    static uint32_t ArgbAt(int x, int y) {
        GraphicsFlush();
        uint32_t p = 0;
        EXPECT_TRUE(g_gpu_device.ReadPixels(x, y, 1, 1, &p));
        return p;
    }
    static ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
        for (int s = 0; s < 32; s += 8)
            if (std::abs(int((actual >> s) & 0xFF) - int((expected >> s) & 0xFF)) > tolerance)
                return ::testing::AssertionFailure()
                       << std::hex << "0x" << actual << " is not near 0x" << expected;
        return ::testing::AssertionSuccess();
    }
    // Whether the rows of letters appear with their top-left at (x, y), and black just around them.
    static ::testing::AssertionResult ShowsRows(int x, int y, const std::vector<std::string>& rows) {
        const int w = int(rows[0].size()), h = int(rows.size());
        for (int j = -1; j <= h; ++j)
            for (int i = -1; i <= w; ++i) {
                const bool inside = i >= 0 && j >= 0 && i < w && j < h;
                const uint32_t expected = inside ? PixelOfLetter(rows[size_t(j)][size_t(i)]) : 0;
                const uint32_t actual = At(x + i, y + j);
                if (actual != expected)
                    return ::testing::AssertionFailure()
                           << std::hex << "pixel (" << std::dec << x + i << ", " << y + j << ") is 0x"
                           << std::hex << actual << ", expected 0x" << expected;
            }
        return ::testing::AssertionSuccess();
    }

protected:
    std::vector<uint8_t> bytes_;
    bool loaded_ = false;
};
