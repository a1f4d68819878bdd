// Scenes of the real game through its real frame (step, motion, collisions, drawing): the game
// started in-process from its embedded data, then the scene's instances made as the game code
// makes them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmarks/allocation_counter.h"
#include "benchmarks/in_process_game.h"
#include "benchmarks/scene_frames.h"
#include "engine/base/mapped_blocks.h"
#include "engine/code/value_conversions.h"
#include "engine/code/variable_names.h"
#include "engine/event/game_run.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/object/instance.h"
#include "engine/object/instance_pool.h"
#include "engine/object/instance_store.h"
#include "engine/object/object_table.h"
#include "engine/room/instance_create.h"
#include "engine/room/room_life.h"
#include "engine/room/run_command.h"
#include "engine/run/frame_step.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"

namespace {

void SetVar(CInstance* instance, const char* name, double value) {
    ScriptValue v(value);
    variable_set(instance, Variable_IdFromName(name), ARRAY_INDEX_NONE, &v);
}

void SetGlobalVar(const char* name, double value) {
    ScriptValue v(value);
    global_variable_set(Variable_IdFromName(name), ARRAY_INDEX_NONE, &v);
}

// Destroys the object's instances in one walk over a copy of its list (a destroyed instance stays
// on the list until the frame purges it).
void ClearObject(int32_t object) {
    const CObject* o = Object_Get(object);
    if (o == nullptr) return;
    const std::vector<CInstance*> instances = InstanceStore::of_object_tree(o).instances();
    for (CInstance* instance : instances)
        if (instance->is_live()) destroy_instance(instance);
}

// Enemy bullets drifting down over the view around the ship, whose hitbox they touch (it is kept
// invincible, so the hits are tested and the scene stays). Reports the heap bytes each bullet
// instance holds as it is made.
void BulletsAgainstTheShip(benchmark::State& state, int bullets, bool drawing) {
    if (!start_game_in_process("game_benchmarks_save")) {
        state.SkipWithError("the game did not start");
        return;
    }
    run_frames(3);
    SetGlobalVar("xview", 0);
    SetGlobalVar("yview", 0);
    SetGlobalVar("rank", 0);
    SetGlobalVar("imageframe", 0);
    CInstance* hitbox = create_instance(Object_FindByName("obj_hitbox"), 120, 280);
    create_instance(Object_FindByName("obj_makoto"), 120, 280);
    SetVar(hitbox, "invincible", 1e9);
    const int32_t bullet = Object_FindByName("obj_bullet1");
    const size_t heapBefore = instance_pool::memory_in_use() + mapped_block_bytes();
    for (int i = 0; i < bullets; ++i) {
        CInstance* b = create_instance(bullet, 60 + float(i % 120), float((i / 120) * 7 % 320));
        SetVar(b, "speed", 0.25);
        SetVar(b, "direction", 240 + (i * 7) % 60);
    }
    const size_t heapAfter = instance_pool::memory_in_use() + mapped_block_bytes();
    run_frames(1);
    draw_set_events_enabled(drawing);
    const uint64_t allocations = allocation_count();
    FrameTimes times(state);
    for (auto _ : state) times.time([] { run_frames(1); });
    times.report(state);
    draw_set_events_enabled(true);
    const int64_t left = count_instances(bullet);
    state.counters["bullets_left"] = double(left);
    state.counters["bytes_per_bullet"] = double(heapAfter - heapBefore) / double(bullets);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocation_count() - allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(int64_t(state.iterations()) * bullets);
    ClearObject(bullet);
    ClearObject(Object_FindByName("obj_player"));
    ClearObject(Object_FindByName("obj_player_shot"));
    ClearObject(Object_FindByName("obj_hitbox"));
    run_frames(1);
}

// 5,000 bullets; argument 1 draws the frames too, 0 runs the step alone.
void BM_BulletSceneFiveThousandAgainstTheShip(benchmark::State& state) {
    BulletsAgainstTheShip(state, 5000, state.range(0) != 0);
}
BENCHMARK(BM_BulletSceneFiveThousandAgainstTheShip)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(scene_frames(300))
    ->Unit(benchmark::kMicrosecond);

// The same scene at 1k to 100k bullets, so the cost per bullet can be read across the counts.
void BM_BulletSceneAgainstTheShip(benchmark::State& state) {
    BulletsAgainstTheShip(state, int(state.range(0)), state.range(1) != 0);
}
BENCHMARK(BM_BulletSceneAgainstTheShip)
    ->ArgNames({"bullets", "draw"})
    ->ArgsProduct({{1000, 10000, 50000, 100000}, {1, 0}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The room ended with its bullets in it: the frame that restarts the room deletes them all.
void BM_RoomEndWithBullets(benchmark::State& state) {
    if (!start_game_in_process("game_benchmarks_save")) {
        state.SkipWithError("the game did not start");
        return;
    }
    run_frames(3);
    const int32_t bullet = Object_FindByName("obj_bullet1");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < int(state.range(0)); ++i) {
            CInstance* b = create_instance(bullet, 60 + float(i % 120), float((i / 120) * 7 % 320));
            SetVar(b, "speed", 0.25);
        }
        run_frames(1);
        pending_room_set(room_current_index());
        state.ResumeTiming();
        run_frames(1);
    }
}
BENCHMARK(BM_RoomEndWithBullets)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
