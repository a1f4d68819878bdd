// The bullet scene through the real frame (step, motion, collisions, drawing) of a small packed
// game: a player sweeping the bottom of a 240 x 320 room and N bullets of 8 x 8 sprites drawn by
// the default drawing, each colliding with the player. Arguments: bullets, drawing (1) or the step
// alone (0), and the form: 0 moves each bullet in its step event, 1 by built-in speed and direction.
// Reports the time per frame and the heap bytes each bullet instance holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "benchmarks/allocation_counter.h"
#include "engine/function/variable_names.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/room/instance_create.h"
#include "engine/run/frame_step.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line.h"
#include "engine/runner/game_descriptor.h"
#include "engine/runner/process_messages.h"
#include "engine/runner/startup.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"

const GameDescriptor& GameDescriptor_Get();

namespace {

bool StartGame() {
    static const bool ok = [] {
        const auto folder = std::filesystem::temp_directory_path() / "bullet_benchmarks_save";
        std::filesystem::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        ParseCommandLine("");
        if (!Startup_EarlyInit()) return false;
        StartupSequence(GameDescriptor_Get());
        return true;
    }();
    return ok;
}

void Frames(int count) {
    g_sleepEnabled = false;
    for (int i = 0; i < count; ++i) {
        run_main_tick();
        ProcessMessages();
    }
}

void SetVar(CInstance* instance, const char* name, double value) {
    ScriptValue v(value);
    variable_set(instance, Variable_IdFromName(name), ARRAY_INDEX_NONE, &v);
}

void BM_BulletScene(benchmark::State& state) {
    const int bullets = int(state.range(0));
    const bool drawing = state.range(1) != 0;
    const bool motion = state.range(2) != 0;
    if (!StartGame()) {
        state.SkipWithError("the bench game did not start");
        return;
    }
    Frames(2);
    const int32_t object = Object_FindByName(motion ? "obj_bullet_motion" : "obj_bullet");
    std::vector<CInstance*> made;
    made.reserve(size_t(bullets));
    const size_t heapBefore = mallinfo2().uordblks;
    for (int i = 0; i < bullets; ++i) {
        CInstance* b = create_instance(object, float((i * 37) % 240), float((i * 53) % 320));
        if (motion) {
            SetVar(b, "speed", 0.5);
            SetVar(b, "direction", (i * 7) % 360);
        }
        made.push_back(b);
    }
    const size_t heapAfter = mallinfo2().uordblks;
    Frames(1);
    g_drawEnabled = drawing;
    const uint64_t allocations = allocation_count();
    for (auto _ : state) Frames(1);
    g_drawEnabled = true;
    ScriptValue hits;
    global_variable_get(Variable_IdFromName("hits"), ARRAY_INDEX_NONE, &hits);
    if (hits.kind_of() != VALUE_REAL || hits.real <= 0) state.SkipWithError("no bullet met the player");
    state.counters["bytes_per_instance"] = double(heapAfter - heapBefore) / double(bullets);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocation_count() - allocations), benchmark::Counter::kAvgIterations);
    for (CInstance* b : made) destroy_instance(b);
    Frames(1);
}
// A screen cleared of its bullets at once: every bullet destroyed, then the frame that removes them.
void BM_BulletClear(benchmark::State& state) {
    const int bullets = int(state.range(0));
    if (!StartGame()) {
        state.SkipWithError("the bench game did not start");
        return;
    }
    Frames(2);
    const int32_t object = Object_FindByName("obj_bullet");
    std::vector<CInstance*> made;
    made.reserve(size_t(bullets));
    g_drawEnabled = false;
    for (auto _ : state) {
        state.PauseTiming();
        made.clear();
        for (int i = 0; i < bullets; ++i)
            made.push_back(create_instance(object, float((i * 37) % 240), float((i * 53) % 320)));
        Frames(1);
        state.ResumeTiming();
        for (CInstance* b : made) destroy_instance(b);
        Frames(1);
    }
    g_drawEnabled = true;
}

BENCHMARK(BM_BulletClear)
    ->ArgName("bullets")
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BulletScene)
    ->ArgNames({"bullets", "draw", "motion"})
    ->ArgsProduct({{1000, 10000, 50000}, {1, 0}, {0, 1}})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
