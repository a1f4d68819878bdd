// The bullet scene through the real frame (step, motion, collisions, drawing) of a small packed
// game: a player sweeping the bottom of a 240 x 320 room and N bullets of 8 x 8 sprites drawn by
// the default drawing, leaving an emitter, each colliding with the player and going back to the
// emitter when it leaves the room's surroundings. Arguments: bullets, drawn (1) or invisible (0,
// the frame is still cleared and presented), and the form: 0 moves each bullet in its step event,
// 1 by built-in motion, 2 by built-in motion with the Outside Room event sending it back. Reports
// the time per frame, the hits and the heap bytes each bullet instance holds. Beside it: a screen
// cleared of its bullets, and a room ended with them in it; and the memory a bullet takes, by the
// process's resident pages.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "benchmarks/allocation_counter.h"
#include "benchmarks/in_process_game.h"
#include "benchmarks/scene_frames.h"
#include "engine/base/mapped_blocks.h"
#include "engine/code/variable_names.h"
#include "engine/event/game_run.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/object/instance.h"
#include "engine/object/instance_pool.h"
#include "engine/object/instance_store.h"
#include "engine/object/object_table.h"
#include "engine/room/instance_create.h"
#include "engine/room/room_life.h"
#include "engine/run/frame_step.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"

namespace {

void SetVar(CInstance* instance, const char* name, double value) {
    ScriptValue v(value);
    variable_set(instance, Variable_IdFromName(name), ARRAY_INDEX_NONE, &v);
}

// The bench game started and run two frames; false, with the benchmark skipped, if it did not start.
bool StartBenchGame(benchmark::State& state) {
    if (!start_game_in_process("bullet_benchmarks_save")) {
        state.SkipWithError("the bench game did not start");
        return false;
    }
    run_frames(2);
    return true;
}

// The player seeds the scene's generator, so it comes before the bullets.
CInstance* MakePlayer() {
    return create_instance(Object_FindByName("obj_player"), 120, 280);
}

// Each bullet draws its own start in its create event.
std::vector<CInstance*> MakeBullets(const char* bullet, int count) {
    std::vector<CInstance*> made;
    made.reserve(size_t(count));
    const int32_t object = Object_FindByName(bullet);
    for (int i = 0; i < count; ++i) made.push_back(create_instance(object, 0, 0));
    return made;
}

void BM_BulletScene(benchmark::State& state) {
    const int bullets = int(state.range(0));
    const bool drawing = state.range(1) != 0;
    const int64_t form = state.range(2);
    if (!StartBenchGame(state)) return;
    CInstance* player = MakePlayer();
    const size_t heapBefore = instance_pool::memory_in_use() + mapped_block_bytes();
    const char* const objects[] = {"obj_bullet", "obj_bullet_motion", "obj_bullet_outside"};
    const std::vector<CInstance*> made = MakeBullets(objects[form], bullets);
    const size_t heapAfter = instance_pool::memory_in_use() + mapped_block_bytes();
    if (!drawing)
        for (CInstance* b : made) SetVar(b, "visible", 0);
    const uint64_t allocations = allocation_count();
    FrameTimes times(state);
    for (auto _ : state) times.time([] { run_frames(1); });
    times.report(state);
    ScriptValue hits;
    global_variable_get(Variable_IdFromName("hits"), ARRAY_INDEX_NONE, &hits);
    if (hits.kind_of() != VALUE_REAL || hits.real <= 0) state.SkipWithError("no bullet met the player");
    state.counters["hits"] = hits.real;
    state.counters["bytes_per_instance"] = double(heapAfter - heapBefore) / double(bullets);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocation_count() - allocations), benchmark::Counter::kAvgIterations);
    for (CInstance* b : made) destroy_instance(b);
    destroy_instance(player);
    run_frames(1);
}
// The process's resident bytes, as the kernel counts them (0 when it cannot be read).
size_t resident_bytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// The resident bytes each bullet adds from 10,000 bullets to 100,000, not drawn, each count run a
// few frames: everything a bullet holds, the engine's own lists and the pages of its fields among
// it. Pages once used stay resident, so the figure holds only in a process that ran no bigger
// scene before it (bytes_per_bullet.sh runs each form alone).
void BM_BulletBytes(benchmark::State& state) {
    const int64_t form = state.range(0);
    if (!StartBenchGame(state)) return;
    CInstance* player = MakePlayer();
    const char* const objects[] = {"obj_bullet", "obj_bullet_motion"};
    const int32_t object = Object_FindByName(objects[form]);
    constexpr int kFew = 10000, kMany = 100000, kFrames = 3;
    size_t before = 0, after = 0;
    for (auto _ : state) {
        // The bullets are kept by the engine's lists alone, so that no list of the benchmark's own
        // counts among their bytes.
        int made = 0;
        for (const int count : {kFew, kMany}) {
            for (; made < count; ++made) SetVar(create_instance(object, 0, 0), "visible", 0);
            run_frames(kFrames);
            (count == kFew ? before : after) = resident_bytes();
        }
    }
    state.counters["bytes_per_bullet"] = double(after - before) / double(kMany - kFew);
    const std::vector<CInstance*> bullets = InstanceStore::of_object(Object_Get(object)).instances();
    for (CInstance* b : bullets) destroy_instance(b);
    destroy_instance(player);
    run_frames(1);
}

// A screen cleared of its bullets at once: every bullet destroyed, then the frame that removes them.
void BM_BulletClear(benchmark::State& state) {
    const int bullets = int(state.range(0));
    if (!StartBenchGame(state)) return;
    CInstance* player = MakePlayer();
    draw_set_events_enabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<CInstance*> made = MakeBullets("obj_bullet", bullets);
        run_frames(1);
        state.ResumeTiming();
        for (CInstance* b : made) destroy_instance(b);
        run_frames(1);
    }
    draw_set_events_enabled(true);
    destroy_instance(player);
    run_frames(1);
}

// A room ended with its bullets in it: the frame that restarts the room and so deletes them all.
void BM_BulletRoomEnd(benchmark::State& state) {
    const int bullets = int(state.range(0));
    if (!StartBenchGame(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        MakePlayer();
        MakeBullets("obj_bullet", bullets);
        run_frames(1);
        pending_room_set(room_current_index());
        state.ResumeTiming();
        run_frames(1);
    }
}

BENCHMARK(BM_BulletBytes)->ArgName("motion")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BulletRoomEnd)->ArgName("bullets")->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BulletClear)
    ->ArgName("bullets")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// As many frames as the other side of the comparison runs, so the hits can be compared too; the
// processor time is the whole process's, the GL driver's threads included.
BENCHMARK(BM_BulletScene)
    ->ArgNames({"bullets", "draw", "motion"})
    ->ArgsProduct({{1000, 10000, 50000, 100000}, {1, 0}, {0, 1}})
    ->Iterations(scene_frames(600))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// The built-in motion form whose bullets go back by their Outside Room event (motion 2).
BENCHMARK(BM_BulletScene)
    ->ArgNames({"bullets", "draw", "motion"})
    ->ArgsProduct({{10000, 50000}, {0}, {2}})
    ->Iterations(scene_frames(600))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
