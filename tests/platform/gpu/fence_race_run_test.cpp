// The software GL driver's rasteriser threads and the drawing thread: a drawn run of the real
// program with the driver's threads, each made to hold a signalled fence's lock for half a
// millisecond (which without the device's own hold on the fences frees several of them under a
// thread's lock in a few hundred steps, and often crashes), frees none; nor do frames of more quads
// than the driver takes in one scene, drawn through the device, nor frames of many draws: every
// scene the driver ends is one the device ended under a fence of its own.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/font/graphics_text.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/draw_shapes.h"
#include "platform/gpu/gpu_program.h"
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
    if (test_paths::kAddressSanitizer)
        GTEST_SKIP() << "the watch library cannot be preloaded before the sanitizer's runtime";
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

// Runs the child test under the watch library with two rasteriser threads; it passes and no fence
// is freed while a thread holds its lock.
void ExpectChildFreesNoHeldFence(const char* test) {
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(length, 0);
    exe[length] = '\0';
    // The watch library and two rasteriser threads, then the child's own variable.
    const std::string environment = std::string("LD_PRELOAD=") + FENCE_WATCH_PATH +
                                    " FENCE_WATCH_DELAY_US=500 LP_NUM_THREADS=2 FENCE_RACE_CHILD";
    const harness::ChildTestRun run = harness::RunTestInChild(exe, test, environment.c_str());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "fence watch: lock destroyed while another thread holds it"), 0u)
        << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

TEST(FenceRaceRun, NoFenceIsFreedUnderARasteriserThreadsLockDrawingManyQuadsAFrame) {
    if (test_paths::kAddressSanitizer)
        GTEST_SKIP() << "the watch library cannot be preloaded before the sanitizer's runtime";
    ExpectChildFreesNoHeldFence("FenceRaceRun.ChildDrawsManyQuadsAFrame");
}

struct ColourVertex {
    float x, y, z;
    uint32_t colour;
};

// The driver's rasteriser threads of this process, by their names.
int RasteriserThreads() {
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("llvmpipe-", 0) == 0) ++threads;
    }
    return threads;
}

// What the frames of the matrix draw from.
struct MatrixScene {
    std::vector<ColourVertex> quads;  // small quads over the target, four vertices each
    std::vector<ColourVertex> fan;    // a hub, then the rim
    DeviceTexture pages[2];
    GpuProgram program;  // a game's program with 64 KiB of uniforms
    std::vector<float> uniforms;
};

// The program's uniforms fill what a fragment stage may have.
constexpr int kUniformVectors = 4000;
const char* const kUniformsVertex = R"(
in vec3 in_Position;
in vec4 in_Colour;
out vec4 v_colour;
void main() {
    gl_Position = vec4(in_Position.xy / vec2(640.0, 360.0) - 1.0, 0.0, 1.0);
    v_colour = in_Colour;
})";
const char* const kUniformsFragment = R"(
in vec4 v_colour;
uniform vec4 u_table[4000];
out vec4 o_colour;
void main() {
    o_colour = u_table[int(gl_FragCoord.x) % 4000] * v_colour;
})";

void DrawOneQuadDraws(MatrixScene& scene, int draws) {
    for (int i = 0; i < draws; ++i)
        g_gpu_device.DrawQuadsUP(1, &scene.quads[size_t(i) * 4], kGpuFvfXyz | kGpuFvfDiffuse,
                                 int(sizeof(ColourVertex)));
}

// The cases of the matrix, each one frame's drawing.
const struct MatrixCase {
    const char* name;
    void (*draw)(MatrixScene& scene);
} kMatrix[] = {
    {"1000 one-quad draws", [](MatrixScene& scene) { DrawOneQuadDraws(scene, 1000); }},
    {"3000 one-quad draws", [](MatrixScene& scene) { DrawOneQuadDraws(scene, 3000); }},
    {"500 rectangle and line pairs",
     [](MatrixScene&) {
         for (int i = 0; i < 500; ++i) {
             const float x = float(i % 50 * 25), y = float(i / 50 * 70);
             draw_rectangle_direct(x, y, x + 20, y + 4, false);
             draw_line_direct(x, y + 6, x + 20, y + 6);
         }
     }},
    {"500 text labels over rectangles",
     [](MatrixScene&) {
         char label[] = "HP 100";
         for (int i = 0; i < 500; ++i) {
             const float x = float(i % 20 * 60), y = float(i / 20 * 28);
             draw_set_colour_direct(0x404040);
             draw_rectangle_direct(x, y, x + 50, y + 14, false);
             draw_set_colour_direct(0xFFFFFF);
             text_draw(x + 2, y + 2, label, -1, -1);
         }
     }},
    {"1000 sprites of two pages in turn",
     [](MatrixScene& scene) {
         for (int i = 0; i < 1000; ++i) {
             const float x = float(i % 40 * 30), y = float(i / 40 * 28);
             batch_put_flat_rect(&scene.pages[i % 2], x, y, x + 24, y + 24, 0, 0, 1, 1, 0xFFFFFFFF);
         }
     }},
    {"500 draws of a program, its uniforms changed before each",
     [](MatrixScene& scene) {
         g_gpu_device.SetProgram(&scene.program);
         for (int i = 0; i < 500; ++i) {
             scene.uniforms[0] = float(i) / 500.0f;
             gpu_program_set_floats(scene.program, scene.program.uniforms[0], kUniformVectors,
                                    scene.uniforms.data(), false);
             g_gpu_device.DrawQuadsUP(1, &scene.quads[size_t(i) * 4], kGpuFvfXyz | kGpuFvfDiffuse,
                                      int(sizeof(ColourVertex)));
         }
         g_gpu_device.SetProgram(nullptr);
     }},
    {"a fan of 200000 triangles",
     [](MatrixScene& scene) {
         g_gpu_device.DrawPrimitiveUP(6, int(scene.fan.size()) - 2, scene.fan.data(),
                                      kGpuFvfXyz | kGpuFvfDiffuse, int(sizeof(ColourVertex)));
     }},
    {"150000 small quads in one draw",
     [](MatrixScene& scene) {
         g_gpu_device.DrawQuadsUP(150000, scene.quads.data(), kGpuFvfXyz | kGpuFvfDiffuse,
                                  int(sizeof(ColourVertex)));
     }},
};

// Runs in a child process of the next test, under the watch library: ten frames of each case at
// 1280 x 720, after which the driver has ended no more scenes than the device took fences for.
TEST(FenceRaceRun, ChildDrawsAMatrixOfFrames) {
    if (std::getenv("FENCE_RACE_CHILD") == nullptr) GTEST_SKIP() << "runs only as the child of the next test";
    const auto broadcasts =
        reinterpret_cast<long (*)()>(dlsym(RTLD_DEFAULT, "fence_watch_rasteriser_broadcasts"));
    ASSERT_NE(broadcasts, nullptr) << "the watch library is not loaded";
    ASSERT_TRUE(graphics_test_device_ready(1280, 720));
    constexpr int kFrames = 10;
    MatrixScene scene;
    scene.quads.resize(size_t(150000) * 4);
    for (int i = 0; i < 150000; ++i) {
        const float x = float((i * 37) % 1277), y = float((i * 53 / 7) % 717);
        const uint32_t c = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        ColourVertex* v = &scene.quads[size_t(i) * 4];
        v[0] = {x, y, 0, c}, v[1] = {x + 2, y, 0, c}, v[2] = {x + 2, y + 2, 0, c}, v[3] = {x, y + 2, 0, c};
    }
    scene.fan.push_back({640, 360, 0, 0xFFFFFFFF});
    for (int i = 0; i <= 200000; ++i) {
        const float a = float(i) * 6.2831853f / 200000.0f;
        scene.fan.push_back({640 + 300 * std::cos(a), 360 + 300 * std::sin(a), 0, 0xFF000000u | uint32_t(i)});
    }
    const uint32_t texels[2][4] = {{0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000},
                                   {0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF0000FF}};
    for (int page = 0; page < 2; ++page) {
        scene.pages[page].width = scene.pages[page].height = 2;
        ASSERT_TRUE(g_gpu_device.CreateTexture(scene.pages[page].gpu, 2, 2, texels[page]));
    }
    std::string error;
    int stage = 0;
    ASSERT_TRUE(gpu_program_build(scene.program, kUniformsVertex, kUniformsFragment, error, stage)) << error;
    ASSERT_EQ(scene.program.uniforms.size(), 1u);
    scene.uniforms.assign(size_t(kUniformVectors) * 4, 0.5f);
    text_set_font(-1);
    for (const MatrixCase& matrix_case : kMatrix) {
        const uint64_t fences_before = g_gpu_device.FencesTaken();
        const long broadcasts_before = broadcasts();
        for (int frame = 0; frame < kFrames; ++frame) {
            ASSERT_TRUE(Start_Frame());
            RenderStateCache::reset();
            render_state_defaults_apply();
            set_viewport(0, 0, 1280, 720);
            set_view_area(0, 0, 1280, 720, 0);
            device_clear(0xFF000000, 1.0f, 0, 7);
            draw_colour_reset();
            matrix_case.draw(scene);
            End_Frame(true);
        }
        // Waits for the driver's threads to end every scene.
        uint32_t pixel = 0;
        EXPECT_TRUE(g_gpu_device.ReadPixels(0, 0, 1, 1, &pixel));
        const uint64_t fences = g_gpu_device.FencesTaken() - fences_before;
        const long scenes = (broadcasts() - broadcasts_before) / std::max(1, RasteriserThreads());
        std::printf("%s: %llu fences, %ld scenes\n", matrix_case.name,
                    static_cast<unsigned long long>(fences), scenes);
        EXPECT_GE(fences, uint64_t(scenes)) << matrix_case.name;
    }
    for (DeviceTexture& page : scene.pages) g_gpu_device.ReleaseTexture(page.gpu);
    gpu_program_release(scene.program);
    text_reset_state();
}

TEST(FenceRaceRun, NoFenceIsFreedUnderARasteriserThreadsLockDrawingAMatrixOfFrames) {
    if (test_paths::kAddressSanitizer)
        GTEST_SKIP() << "the watch library cannot be preloaded before the sanitizer's runtime";
    ExpectChildFreesNoHeldFence("FenceRaceRun.ChildDrawsAMatrixOfFrames");
}

}  // namespace
