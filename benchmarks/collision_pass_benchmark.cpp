// The collision pass over a shoot-'em-up scene: 5,000 bullets against one player and 50 enemies,
// in the pair-list mode and in the spatial-index mode.

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/game_descriptor.h"
#include "engine/data/data_counters.h"
#include "engine/data/game_options.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_run.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/motion/collision_pass.h"
#include "engine/motion/motion_pass.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/object/spatial_index.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"
#include "engine/run/frame_step.h"
#include "engine/runner/game_loader.h"
#include "engine/sprite/sprite_table.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {

// Times HandleCollision on one generated scene under two collision modes. A Scene describes a
// small game in a GameProject, packs it to bytes, loads it through the runner and fills the room.
// Each timed turn shifts the bullets and runs one pass, whose collision events reach CountHit and
// so g_events. Scenes work on process-wide engine state, so one must be destroyed before the next
// is built.
int64_t g_events = 0;

void CountHit(CInstance*, CInstance*) {
    ++g_events;
}

// Packs and loads a game with the three objects and their sprites, starts it, and fills the
// room: bullets spread over the play field, enemies in the upper half, the player near the foot.
class Scene {
public:
    explicit Scene(bool spatial) {
        ErrorChannelState& e = error_state();
        e = ErrorChannelState{};
        e.headless = true;
        Console_SetPrintSuppressed(true);
        draw_set_events_enabled(false);
        motion_install_frame_hooks();
        // AddObject picks sprites by their position here. The objects are added in the same order,
        // so 0, 1 and 2 also stand for bullet, player and enemy in On and create_instance.
        project_.sprites = {Square("spr_bullet", 4), Square("spr_player", 8), Square("spr_enemy", 24)};
        AddObject("obj_bullet", 0);
        AddObject("obj_player", 1);
        AddObject("obj_enemy", 2);
        // Bullets hit the player; enemies are hit by bullets.
        On(0, 1);
        On(2, 0);
        RoomResource room;
        room.name = "rm_bench";
        room.width = 480;
        room.height = 640;
        project_.rooms.push_back(room.name);
        project_.roomResources.push_back(room);
        // The flag must be set before Load, because that is where PackGame turns the project into
        // bytes.
        if (spatial) project_.options.flags |= uint64_t(1) << 26;
        Load();
        // The fixed seed gives both modes the same layout, so their events_per_pass can be
        // compared. All positions draw from this one generator, so an extra draw shifts every
        // later one.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0, 480), y(0, 640), upper(0, 320);
        player_ = Run_Room->create_instance(240, 560, 1);
        for (int n = 0; n < 50; ++n) Run_Room->create_instance(x(random), upper(random), 2);
        for (int n = 0; n < 5000; ++n) bullets_.push_back(Run_Room->create_instance(x(random), y(random), 0));
    }

    // Runs before the members are destroyed, so the engine lets go of the game while the packed
    // bytes and routine table still exist.
    ~Scene() {
        end_game();
        code_table_free();
        Room_Finish();
        Object_Finish();
        object_lists_free();
        GameData_Unload();
        InstanceStore::clear_ids();
        spatial_index_reset();
        data_set_spatial_collisions(false);
        pending_room_set(ROOM_NONE);
    }

    // Every bullet moves a little, as in a frame.
    void MoveBullets(int step) {
        // The direction flips with each step: a bullet at y 100 goes to 99 on step 0 and back to
        // 100 on step 1. The scene therefore keeps its density however many iterations run.
        const float dy = (step & 1) != 0 ? 1.0f : -1.0f;
        for (CInstance* b : bullets_) b->set_position(b->x(), b->y() + dy);
    }

private:
    static SpriteResource Square(const char* name, int32_t size) {
        SpriteResource s;
        s.name = name;
        s.width = s.height = size;
        // The box ends on the last pixel: size 4 gives right and bottom 3, with the origin at 2,
        // 2.
        s.bboxRight = s.bboxBottom = size - 1;
        s.bboxMode = 1;
        s.xOrigin = s.yOrigin = size / 2;
        Image frame;
        frame.width = frame.height = size;
        frame.rgba.assign(size_t(size) * size_t(size) * 4, 255);
        s.frames.push_back(frame);
        return s;
    }

    void AddObject(const char* name, int32_t sprite) {
        ObjectResource o;
        o.name = name;
        o.sprite = sprite;
        project_.objects.push_back(o);
    }

    // The key must equal the name the event's code entry has after AssignCodeIndices, since Load
    // looks routines up by it. On(0, 1) registers pvl_Object_obj_bullet_Collision_1.
    void On(size_t object, int32_t other) {
        project_.objects[object].events.push_back({EV_COLLISION, other, -1});
        routines_["pvl_Object_" + project_.objects[object].name + "_Collision_" + std::to_string(other)] =
            CountHit;
    }

    void Load() {
        NumberPlacedIds(project_);
        project_.header.roomOrder = project_.rooms;
        AssignCodeIndices(project_);
        // compiled_ follows the order of project_.code, so a position means the same entry in
        // both. An entry without a registered routine still takes its slot, with a null pointer.
        // The names point into project_, whose code list must not change afterwards.
        for (const CodeEntry& entry : project_.code) {
            auto it = routines_.find(entry.name);
            compiled_.push_back({entry.name.c_str(), it != routines_.end() ? it->second : nullptr, nullptr});
        }
        bytes_ = PackGame(project_);
        static NameRecord none[] = {{nullptr, 0}};
        const GameDescriptor descriptor{
            bytes_.data(), uint32_t(bytes_.size()), 0, 0, int32_t(compiled_.size()), none,
            none,          compiled_.data()};
        RunnerLoadGame(descriptor);
        LoadGameData();
        start_game();
    }

    GameProject project_;
    std::map<std::string, EventRoutine> routines_;
    std::vector<CompiledFunction> compiled_;
    std::vector<uint8_t> bytes_;
    CInstance* player_ = nullptr;
    std::vector<CInstance*> bullets_;
};

void BM_CollisionPassPairList(benchmark::State& state) {
    Scene scene(false);
    // Zeroed after the scene is built, so the average covers only the timed passes.
    g_events = 0;
    int step = 0;
    for (auto _ : state) {
        scene.MoveBullets(step++);
        HandleCollision();
    }
    state.counters["events_per_pass"] = double(g_events) / double(state.iterations());
}
BENCHMARK(BM_CollisionPassPairList)->Unit(benchmark::kMicrosecond);

void BM_CollisionPassSpatialIndex(benchmark::State& state) {
    Scene scene(true);
    g_events = 0;
    int step = 0;
    for (auto _ : state) {
        scene.MoveBullets(step++);
        HandleCollision();
    }
    state.counters["events_per_pass"] = double(g_events) / double(state.iterations());
}
BENCHMARK(BM_CollisionPassSpatialIndex)->Unit(benchmark::kMicrosecond);

}  // namespace
