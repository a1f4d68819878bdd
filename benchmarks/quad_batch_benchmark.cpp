// 10,000 textured quads drawn through the vertex batch in one frame.

#include <benchmark/benchmark.h>

#include "benchmarks/allocation_counter.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Each iteration is one frame: fill the batch, flush it, read a pixel back. The texture and the
// render state are set up before the loop, so their cost stays out of the timing. Without a device
// the run is reported as skipped with an error.
void BM_TexturedQuadsInOneFrame(benchmark::State& state) {
    if (!graphics_test_device_ready()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    uint32_t texels[16 * 16];
    for (uint32_t& t : texels) t = 0xFFFFFFFF;
    DeviceTexture texture;
    g_gpu_device.CreateTexture(texture.gpu, 16, 16, texels);
    RenderStateCache::reset();
    render_state_defaults_apply();
    const int quads = int(state.range(0));
    uint64_t allocations = 0;
    for (auto _ : state) {
        Start_Frame();
        set_viewport(0, 0, 240, 320);
        set_view_area(0, 0, 240, 320, 0);
        device_clear(0xFF000000, 1.0f, 0, 7);
        // Only filling the batch and flushing it are counted; frame start, clear, readback and
        // frame end lie outside the two readings, though the timer still covers them.
        const uint64_t before = allocation_count();
        for (int i = 0; i < quads; ++i) {
            // Quads step one pixel across and wrap to the next row after 224: quad 9999 lands at
            // (143, 44). With x at most 223 and y at most 303, a 16-pixel quad stays inside the
            // 240 by 320 view.
            const float x = float(i % 224), y = float((i / 224) % 304);
            auto* v = static_cast<VertexTextured*>(batch_alloc_vertices(4, &texture, kVertexKindTextured, 6));
            const uint32_t c = 0xFFFFFFFF;
            // Two triangles per quad, so the corners on the shared diagonal are written twice, as
            // v[1] and v[3], and as v[2] and v[5].
            v[0] = {x, y, 0, c, 0, 0};
            v[1] = {x + 16, y, 0, c, 1, 0};
            v[2] = {x, y + 16, 0, c, 0, 1};
            v[3] = {x + 16, y, 0, c, 1, 0};
            v[4] = {x + 16, y + 16, 0, c, 1, 1};
            v[5] = {x, y + 16, 0, c, 0, 1};
        }
        GraphicsFlush();
        allocations += allocation_count() - before;
        uint32_t pixel = 0;
        g_gpu_device.ReadPixels(0, 0, 1, 1, &pixel);  // waits for the device to finish
        benchmark::DoNotOptimize(pixel);
        End_Frame(false);
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(int64_t(state.iterations()) * quads);
    g_gpu_device.ReleaseTexture(texture.gpu);
}
BENCHMARK(BM_TexturedQuadsInOneFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
