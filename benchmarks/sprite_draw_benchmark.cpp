// Drawing 5,000 sprites of one texture page per frame through the real device on the offscreen
// driver; each iteration is one frame, waited for by reading a pixel back.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/window_setup.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_draw.h"
#include "platform/window/game_window.h"

namespace {

constexpr int kWidth = 240, kHeight = 320, kSprites = 5000;

// The static runs its initialiser on the first call only, so one window and device serve later
// calls, and a failed start is remembered instead of retried. The device is initialised only once
// the window has a handle.
bool DeviceReady() {
    static const bool ready = [] {
        create_game_window(kWidth, kHeight, 0, "benchmark");
        return g_game_window.handle != nullptr && GR_D3D_Init(kWidth, kHeight, 0);
    }();
    return ready;
}

void BM_SpriteDraw5000(benchmark::State& state) {
    if (!DeviceReady()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // One 256 x 256 page holding a 32 x 32 frame.
    std::vector<uint32_t> page(256 * 256, 0xFF40C080);
    const int texture = GR_Texture_CreateFromData(256, 256, page.data(), page.size() * 4);
    // The entry lives on the stack and the sprite holds just a pointer to it, so it has to outlast
    // the drawing loop.
    TexturePageEntry entry{32, 32, 32, 32, 0, 0, 32, 32, 32, 32, int16_t(texture)};
    CSprite sprite;
    sprite.frame_count = 1;
    sprite.xorigin = sprite.yorigin = 16;
    sprite.cull_radius = sprite_cull_radius(32, 32, 16, 16);
    sprite.page_entries.push_back(&entry);

    set_viewport(0, 0, kWidth, kHeight);
    set_view_area(0, 0, kWidth, kHeight, 0);
    for (auto _ : state) {
        Start_Frame();
        device_clear(0xFF000000, 1.0f, 0, 7);
        // The two strides scatter the sprites: sprite 7 is drawn at (19, 51). Positions repeat
        // after 960 sprites, the least common multiple of 240 and 320, so the 5,000 overlap
        // heavily.
        for (int i = 0; i < kSprites; ++i)
            SpriteDrawSimple(sprite, 0, float((i * 37) % kWidth), float((i * 53) % kHeight));
        GraphicsFlush();
        int w = 1, h = 1;
        // The readback hands over a buffer that is released here in each frame, or memory would
        // grow with the iteration count.
        MemFree(screen_read_pixels(kWidth, kHeight, 0, 0, &w, &h));
        End_Frame(false);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    // Emptied before the sprite is destroyed, so that its destructor finds no pointer to the stack
    // entry.
    sprite.page_entries.clear();
    GR_Texture_Free(texture);
}
// Wall-clock time is used because time spent waiting for the device would not show up as CPU time
// of this thread.
BENCHMARK(BM_SpriteDraw5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
