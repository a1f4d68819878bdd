// F9 in a drawn run on the offscreen driver, after the game has sized its window (1280 x 720 with
// the default settings): the picture holds the whole frame the window shows, not the corner of the
// window's first size with black around it.

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"

namespace {

TEST(ScreenshotRun, F9SavesTheWholeFrameOfTheResizedWindow) {
    harness::RunOptions options;
    options.drawn = true;
    options.steps = 220;
    options.script = "200 press 120\n202 release 120\n";  // F9 on the title menu
    const harness::RunResult run = harness::Run(options);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string* file = nullptr;
    for (const auto& [path, bytes] : run.savedFiles)
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) file = &bytes;
    ASSERT_NE(file, nullptr) << "no picture saved";

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file->data(), file->size()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    const int w = int(image.width), h = int(image.height);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The wallpaper with its stars and beams around the playfield fills every quarter.
    int lit[2][2] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            lit[y >= h / 2][x >= w / 2] += p[0] + p[1] + p[2] > 24;
        }
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_GT(lit[row][column], w * h / 4 * 9 / 10) << "quarter " << row << ", " << column;
}

}  // namespace
