// With-blocks in the real game, started in-process: a with-block over the enemy bullets that only
// counts them, and the game's bullet clear (scr_clearbullets: every bullet changed into a cancel
// spark), at 1k to 50k bullets.
#include <benchmark/benchmark.h>

#include <vector>

#include "benchmarks/allocation_counter.h"
#include "benchmarks/in_process_game.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/object/instance.h"
#include "engine/object/instance_store.h"
#include "engine/object/object_table.h"
#include "engine/room/instance_create.h"

ScriptValue& pvl_Script_scr_clearbullets(CInstance* self, CInstance* other, ScriptValue& result, int count,
                                         ScriptValue** arguments);

namespace {

// Destroys the object's instances (and its descendants') and lets a frame purge them.
void ClearObjects(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const CObject* o = Object_Get(Object_FindByName(name));
        if (o == nullptr) continue;
        const std::vector<CInstance*> instances = InstanceStore::of_object_tree(o).instances();
        for (CInstance* instance : instances)
            if (instance->is_live()) destroy_instance(instance);
    }
    run_frames(1);
}

// Bullets spread over the view, made as the game makes them.
void MakeBullets(int count) {
    const int32_t bullet = Object_FindByName("obj_bullet1");
    for (int i = 0; i < count; ++i)
        create_instance(bullet, 8 + float(i % 224), 8 + float((i / 224) * 3 % 300));
}

// A with-block that only counts its instances (run by no instance).
int64_t CountWith(int32_t object) {
    code::Frame frame_("bm_with_count", nullptr, nullptr, __LINE__);
    int64_t n = 0;
    WITH(object) {
        ++n;
    }
    return n;
}

void BM_WithBlockOverBullets(benchmark::State& state) {
    if (!start_game_in_process("game_benchmarks_save")) {
        state.SkipWithError("the game did not start");
        return;
    }
    const int bullets = int(state.range(0));
    run_frames(3);
    MakeBullets(bullets);
    const int32_t target = Object_FindByName("obj_bullettarget");
    const uint64_t allocations = allocation_count();
    int64_t seen = 0;
    for (auto _ : state) seen += CountWith(target);
    if (seen != int64_t(state.iterations()) * bullets) state.SkipWithError("instances were missed");
    state.counters["allocs_per_block"] =
        benchmark::Counter(double(allocation_count() - allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(int64_t(state.iterations()) * bullets);
    ClearObjects({"obj_bullettarget"});
}
BENCHMARK(BM_WithBlockOverBullets)
    ->ArgName("bullets")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

// The bullet clear of a bomb: scr_clearbullets on a field of bullets; with argument 1 the frame
// after it too, which moves the changed bullets to their new object.
void BM_ScrClearbullets(benchmark::State& state) {
    if (!start_game_in_process("game_benchmarks_save")) {
        state.SkipWithError("the game did not start");
        return;
    }
    const int bullets = int(state.range(0));
    const bool frame_after = state.range(1) != 0;
    run_frames(3);
    const int32_t target = Object_FindByName("obj_bullettarget");
    int64_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MakeBullets(bullets);
        state.ResumeTiming();
        ScriptValue result;
        pvl_Script_scr_clearbullets(nullptr, nullptr, result, 0, nullptr);
        state.PauseTiming();
        if (frame_after) {
            state.ResumeTiming();
            run_frames(1);
            state.PauseTiming();
            // Moved to their new object: none is left a bullet.
            left += CountWith(target);
        }
        ClearObjects({"obj_bullettarget", "obj_bulletcancel"});
        state.ResumeTiming();
    }
    if (left != 0) state.SkipWithError("bullets were left");
    state.SetItemsProcessed(int64_t(state.iterations()) * bullets);
}
BENCHMARK(BM_ScrClearbullets)
    ->ArgNames({"bullets", "frame"})
    ->ArgsProduct({{1000, 5000, 10000, 50000}, {0, 1}})
    ->Iterations(8)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
