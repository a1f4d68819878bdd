// The software GL driver's rasteriser threads and the drawing thread: a drawn run of the real
// program with the driver's threads, each made to hold a signalled fence's lock for half a
// millisecond (which without the device's own hold on the fences frees several of them under a
// thread's lock in a few hundred steps, and often crashes), frees none; nor do frames of more quads
// than the driver takes in one scene, drawn through the device.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/harness/child_test_run.h"
#include "tests/engine/harness/run_game.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(FenceRaceRun, NoFenceIsFreedUnderARasteriserThreadsLockInADrawnRun) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the watch library cannot be preloaded before the sanitizer's runtime";
#endif
    harness::RunOptions options;
    options.drawn = true;
    options.steps = 300;
    options.wrapper = {"/usr/bin/env", std::string("LD_PRELOAD=") + FENCE_WATCH_PATH,
                       "FENCE_WATCH_DELAY_US=500", "LP_NUM_THREADS=2"};
    // The intro skipped and the title menu's start chosen.
    options.script = "5 press z\n8 release z\n30 press z\n33 release z\n";
    const harness::RunResult run = harness::Run(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "fence watch: lock destroyed while another thread holds it"), 0u)
        << run.output;
    EXPECT_NE(run.trace.find("\nend 300\n"), std::string::npos) << run.trace;
}

// Runs in a child process of the next test, under the watch library: frames of 200,000 quads of a
// pixel at 1280 x 720 drawn through the device in one draw each, more than the driver's bins take in
// one scene, so that the driver would end scenes of its own within the draw (which without the
// device ending them first freed fences under a thread's lock in every such run, and often crashed).
TEST(FenceRaceRun, ChildDrawsManyQuadsAFrame) {
    if (std::getenv("FENCE_RACE_CHILD") == nullptr) GTEST_SKIP() << "runs only as the child of the next test";
    ASSERT_TRUE(graphics_test_device_ready(1280, 720));
    RenderStateCache::reset();
    render_state_defaults_apply();
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    constexpr int kQuads = 200000, kFrames = 40;
    std::vector<Vertex> vertices(size_t(kQuads) * 4);
    for (int i = 0; i < kQuads; ++i) {
        const float x = float((i * 37) % 1277), y = float((i * 53 / 7) % 717);
        const uint32_t c = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        Vertex* v = &vertices[size_t(i) * 4];
        v[0] = {x, y, 0, c}, v[1] = {x + 1, y, 0, c}, v[2] = {x + 1, y + 1, 0, c}, v[3] = {x, y + 1, 0, c};
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_TRUE(Start_Frame());
        set_viewport(0, 0, 1280, 720);
        set_view_area(0, 0, 1280, 720, 0);
        device_clear(0xFF000000, 1.0f, 0, 7);
        g_gpu_device.DrawQuadsUP(kQuads, vertices.data(), kGpuFvfXyz | kGpuFvfDiffuse, int(sizeof(Vertex)));
        End_Frame(true);
    }
    uint32_t pixel = 0;
    EXPECT_TRUE(g_gpu_device.ReadPixels(0, 0, 1, 1, &pixel));
}

TEST(FenceRaceRun, NoFenceIsFreedUnderARasteriserThreadsLockDrawingManyQuadsAFrame) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the watch library cannot be preloaded before the sanitizer's runtime";
#endif
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(length, 0);
    exe[length] = '\0';
    // The watch library and two rasteriser threads, then the child's own variable.
    const std::string environment = std::string("LD_PRELOAD=") + FENCE_WATCH_PATH +
                                    " FENCE_WATCH_DELAY_US=500 LP_NUM_THREADS=2 FENCE_RACE_CHILD";
    const harness::ChildTestRun run =
        harness::RunTestInChild(exe, "FenceRaceRun.ChildDrawsManyQuadsAFrame", environment.c_str());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "fence watch: lock destroyed while another thread holds it"), 0u)
        << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

}  // namespace
