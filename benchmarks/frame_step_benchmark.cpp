// The frame step of a room of 10,000 active instances, each with a step event.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/variable_names.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_run.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/run/frame_step.h"
#include "engine/variable/global_variables.h"

namespace {

// Times DoAStep on a room of 10,000 instances whose step event is a compiled function. BenchRoom
// registers the function and the object directly, without packing a game, and makes its own room
// the current one. Each event raises g_stepEvents, and the total is checked after the loop so that
// a step that skips instances cannot pass as a fast one.
constexpr int kInstances = 10000;

int64_t g_stepEvents = 0;

void StepEvent(CInstance* self, CInstance*) {
    ++g_stepEvents;
    self->x() += 1;
}

const CompiledFunction kFunctions[] = {{"pvl_Object_obj_bench_Step_0", &StepEvent, nullptr}};

class BenchRoom {
public:
    BenchRoom() {
        error_state().headless = true;
        Console_SetPrintSuppressed(true);
        Variable_NamesInit(8, 8);
        global_object_create();
        Code_SetCompiledFunctions(kFunctions, 1);
        Object_Add(0, "obj_bench", -1)->add_event(EV_STEP, 0, 0);
        object_lists_build();
        frame_step_install_hooks();  // the motion and collision passes, as a started game has them
        draw_set_events_enabled(false);
        pending_room_set(ROOM_NONE);
        Run_Room = &room_;
        for (int i = 0; i < kInstances; ++i) {
            // Lays the instances out in rows of 100, 8 apart: number 250 lands at x 400, y 16 and
            // gets id 100250.
            auto instance =
                std::make_unique<CInstance>(float(i % 100) * 8, float(i / 100) * 8, 100000 + i, 0, true);
            // The room list and the id map receive plain pointers, while instances_ owns the
            // objects, so the move into it comes last.
            room_.active.insert_by_depth(instance.get());
            InstanceStore::map_id(instance->id, instance.get());
            instances_.push_back(std::move(instance));
        }
    }
    // Run_Room points at the member room_, so it is cleared before that room goes away. The
    // objects and name tables are freed only after the instances.
    ~BenchRoom() {
        Run_Room = nullptr;
        instances_.clear();
        InstanceStore::clear_ids();
        object_lists_free();
        Object_Finish();
        Code_SetCompiledFunctions(nullptr, 0);
        global_object_free();
        Variable_NamesFree();
        Console_SetPrintSuppressed(false);
    }

private:
    CRoom room_;
    std::vector<std::unique_ptr<CInstance>> instances_;
};

void BM_FrameStep10000InstancesWithStepEvents(benchmark::State& state) {
    BenchRoom room;
    g_stepEvents = 0;
    for (auto _ : state) DoAStep();
    if (g_stepEvents != int64_t(state.iterations()) * kInstances)
        state.SkipWithError("step events were lost");
    state.SetItemsProcessed(int64_t(state.iterations()) * kInstances);
    state.counters["instances"] = kInstances;
}
BENCHMARK(BM_FrameStep10000InstancesWithStepEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
