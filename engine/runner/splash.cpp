/*
 * Shows a bundled picture for about two seconds, centred in the window with its proportions kept.
 * Splash_Show drives the frames, and Splash_DrawFrame loads the picture on the first one and
 * releases it when given a negative number. The file's bytes and the texture live in
 * g_runner.splash between frames, and a texture of -1 means that nothing is loaded.
 */
#include "engine/runner/splash.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_primitive.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/io/load_save.h"
#include "engine/runner/runner_state.h"
#include "engine/support/support_file.h"
#include "platform/window/game_window.h"
#include "platform/window/process_messages.h"

namespace {

constexpr int kSplashFrames = 5;
constexpr int32_t kTriangleList = 4;

bool load_splash() {
    const std::string path = BundlePath_Map("splash.png");
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::vector<uint8_t> data;
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) data.insert(data.end(), block, block + n);
    std::fclose(file);
    // The bytes move to their lasting place before the texture is made, since the texture is
    // created from that buffer and needs it for as long as it lives.
    g_runner.splash.data = std::move(data);
    g_runner.splash.texture =
        GR_Texture_CreateFromChunkData(g_runner.splash.data.data(), g_runner.splash.data.size());
    return g_runner.splash.texture >= 0;
}

// The texture goes before the bytes it was made from. The -1 left behind makes a second call
// harmless and lets a later frame load again.
void free_splash() {
    if (g_runner.splash.texture >= 0) GR_Texture_Free(g_runner.splash.texture);
    g_runner.splash.texture = -1;
    g_runner.splash.data.clear();
    g_runner.splash.data.shrink_to_fit();
}

}  // namespace

// Fits the image by comparing width-to-height ratios and splitting the spare space into two equal
// margins. A 200 x 100 image (ratio 2) in a 400 x 400 window (ratio 1) gets (1 - 1/2) / 2 * 400 =
// 100 above and below, so it spans 100 to 300. Equal ratios, or a size that is not positive, give
// the whole window.
SplashRect splash_rectangle(float image_w, float image_h, float window_w, float window_h) {
    SplashRect r{0, 0, window_w, window_h};
    if (image_w <= 0 || image_h <= 0 || window_w <= 0 || window_h <= 0) return r;
    const float a = image_w / image_h, w = window_w / window_h;
    if (w > a) {
        const float margin = (1 - a / w) / 2 * window_w;
        r.left = margin;
        r.right = window_w - margin;
    } else if (w < a) {
        const float margin = (1 - w / a) / 2 * window_h;
        r.top = margin;
        r.bottom = window_h - margin;
    }
    return r;
}

bool Splash_IsAvailable() {
    if (CommandLine_Options().headless) return false;
    return File_IsPlainFile(BundlePath_Map("splash.png").c_str());
}

void Splash_DrawFrame(int frame) {
    if (frame < 0) {
        free_splash();
        return;
    }
    // A failed load leaves the frame without a picture, and the next frame tries again.
    if (g_runner.splash.texture < 0 && !load_splash()) return;
    const float window_w = float(g_game_window.client_w), window_h = float(g_game_window.client_h);
    d3d_set_projection_ortho_direct(0, 0, window_w, window_h, 0);
    const SplashRect r = splash_rectangle(GR_Texture_GetWidth(g_runner.splash.texture),
                                          GR_Texture_GetHeight(g_runner.splash.texture), window_w, window_h);
    draw_primitive_begin_direct(kTriangleList, g_runner.splash.texture);
    const auto corner = [](float x, float y, float u, float v) {
        draw_vertex_texture_colour_direct(x, y, u, v, 0xFFFFFF, 1.0);
    };
    // Two triangles sharing the diagonal from top right to bottom left, so those two corners are
    // sent twice.
    corner(r.left, r.top, 0, 0);
    corner(r.right, r.top, 1, 0);
    corner(r.left, r.bottom, 0, 1);
    corner(r.right, r.top, 1, 0);
    corner(r.right, r.bottom, 1, 1);
    corner(r.left, r.bottom, 0, 1);
    draw_primitive_end_direct();
}

void Splash_Show() {
    if (!Splash_IsAvailable()) return;
    // The filter setting is shared with other drawing, so it is saved here and put back after the
    // last frame.
    const bool interpolation = texture_get_interpolation_flag();
    texture_set_interpolation_direct(true);
    for (int frame = 0; frame < kSplashFrames; ++frame) {
        // The wait comes before every frame but the first, so five frames take four waits, 2
        // seconds in all.
        if (frame > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Start_Frame();
        device_clear(0xFF000000u, 1.0f, 0, 1);
        Splash_DrawFrame(frame);
        End_Frame(true);
        // Pumped once per frame, so window events are handled during the splash as well.
        ProcessMessages();
    }
    texture_set_interpolation_direct(interpolation);
    Splash_DrawFrame(-1);
}
