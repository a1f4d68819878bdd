#pragma once
// A small packed game run through the real loader: objects with events, rooms with placed
// instances, compiled test events bound by name through a compiled-function table.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/current_event.h"
#include "engine/code/error_channel.h"
#include "engine/code/game_descriptor.h"
#include "engine/event/error_report_wiring.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_run.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_counters.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/room/particle_layer_wiring.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"
#include "engine/room/sprite_room_wiring.h"
#include "engine/run/frame_step.h"
#include "engine/runner/game_loader.h"
#include "tests/engine/run/quit_request.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

// What the test events did, in order.
inline std::vector<std::string>& event_log() {
    static std::vector<std::string> log;
    return log;
}

// "<event type>.<number>@<object name>:<instance id>" for the running event.
inline void LogEvent(CInstance* self, CInstance*) {
    event_log().push_back(std::to_string(g_hot.code.current_event().type) + "." +
                          std::to_string(g_hot.code.current_event().number) + "@" +
                          Object_GetName(g_hot.code.current_event().object) + ":" + std::to_string(self->id));
}

class RoomFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        event_log().clear();
        clear_quit_requests();
        ErrorChannelState& e = error_state();
        e = ErrorChannelState{};
        code_clear_error_occurred();
        e.headless = true;
        Console_SetPrintSuppressed(true);
        pending_room_set(ROOM_NONE);
        object_restart_passes();
        draw_set_events_enabled(false);
        InstanceStore::clear_queues();
        saved_hooks_ = frame_step_hooks();
        frame_step_install_services();
        // The hooks start-up fills for rooms in play: error reports, particle layers, sprites.
        error_report_hooks_install();
        particle_layer_hooks_install();
        sprite_room_hooks_install();
    }

    void TearDown() override {
        end_game();
        code_table_free();
        Room_Finish();
        Object_Finish();
        object_lists_free();
        GameData_Unload();
        InstanceStore::clear_ids();
        pending_room_set(ROOM_NONE);
        code_set_current_event(CurrentEvent{});
        ErrorChannelState& e = error_state();
        if (e.last_text != nullptr) SharedText::Delete(e.last_text);
        e = ErrorChannelState{};
        code_clear_error_occurred();
        Console_SetPrintSuppressed(false);
        frame_step_hooks() = saved_hooks_;
    }

    ObjectResource& object(const std::string& name, int32_t parent = -100) {
        ObjectResource o;
        o.name = name;
        o.parent = parent;
        project_.objects.push_back(o);
        return project_.objects.back();
    }

    // An event whose compiled routine is fn (LogEvent when null), with run as its run entry when
    // given.
    void on(size_t object, int32_t type, int32_t subtype, EventRoutine fn = nullptr,
            EventRunRoutine run = nullptr) {
        project_.objects[object].events.push_back({type, subtype, -1});
        const ObjectResource& o = project_.objects[object];
        static const char* const kinds[] = {"Create",     "Destroy", "Alarm",   "Step",    "Collision",
                                            "Keyboard",   "Mouse",   "Other",   "Draw",    "KeyPress",
                                            "KeyRelease", "",        "CleanUp", "Gesture", "PreCreate"};
        const std::string name = "pvl_Object_" + o.name + "_" + kinds[type] + "_" + std::to_string(subtype);
        routines_[name] = fn != nullptr ? fn : &LogEvent;
        if (run != nullptr) run_entries_[name] = run;
    }

    // A sprite of 2 x 2 white frames; returns its index.
    int32_t sprite(const std::string& name, size_t frames) {
        SpriteResource sprite;
        sprite.name = name;
        sprite.width = sprite.height = 2;
        Image frame;
        frame.width = frame.height = 2;
        frame.rgba.assign(16, 255);
        sprite.frames.assign(frames, frame);
        project_.sprites.push_back(sprite);
        return int32_t(project_.sprites.size() - 1);
    }

    RoomResource& room(const std::string& name) {
        RoomResource r;
        r.name = name;
        r.speed = 60;
        project_.rooms.push_back(name);
        project_.roomResources.push_back(r);
        return project_.roomResources.back();
    }

    void place(size_t room, int32_t object, int32_t x = 0, int32_t y = 0,
               EventRoutine creation_code = nullptr) {
        RoomInstance i;
        i.object = object;
        i.x = x;
        i.y = y;
        i.hasCreationCode = creation_code != nullptr;
        project_.roomResources[room].instances.push_back(i);
        if (creation_code != nullptr) {
            const size_t n = project_.roomResources[room].instances.size() - 1;
            pending_instance_codes_.push_back({room, n, creation_code});
        }
    }

    // Packs, loads and binds the game; then starts it unless asked not to.
    void Load(bool start = true) {
        NumberPlacedIds(project_);
        project_.header.roomOrder = project_.rooms;
        for (const auto& p : pending_instance_codes_)
            routines_["pvl_Room_" + project_.roomResources[p.room].name + "_Instance_" +
                      std::to_string(project_.roomResources[p.room].instances[p.index].id)] = p.fn;
        AssignCodeIndices(project_);
        compiled_.clear();
        for (const CodeEntry& entry : project_.code) {
            auto it = routines_.find(entry.name);
            auto run = run_entries_.find(entry.name);
            compiled_.push_back({entry.name.c_str(), it != routines_.end() ? it->second : nullptr, nullptr,
                                 run != run_entries_.end() ? run->second : nullptr});
        }
        bytes_ = PackGame(project_);
        static NameRecord none[] = {{nullptr, 0}};
        names_.clear();
        if (name_instance_variables_)
            for (const std::string& name : project_.instanceVariables)
                names_.push_back({name.c_str(), int32_t(names_.size())});
        names_.push_back({nullptr, 0});
        const GameDescriptor descriptor{bytes_.data(),
                                        uint32_t(bytes_.size()),
                                        0,
                                        int32_t(names_.size()) - 1,
                                        int32_t(compiled_.size()),
                                        names_.data(),
                                        none,
                                        compiled_.data(),
                                        fixed_slot_layouts_,
                                        int32_t(project_.objects.size()),
                                        fixed_slot_lists_.empty() ? nullptr : fixed_slot_lists_.data()};
        RunnerLoadGame(descriptor);
        ASSERT_TRUE(LoadGameData());
        if (start) start_game();
    }

    // Instances of the current room's active list, in list order.
    std::vector<CInstance*> active() const {
        std::vector<CInstance*> out;
        if (Run_Room != nullptr)
            for (CInstance* i : Run_Room->active) out.push_back(i);
        return out;
    }

    struct PendingCode {
        size_t room, index;
        EventRoutine fn;
    };
    GameProject project_;
    // Whether the descriptor names the project's instance variables (slots 0, 1, ...), as the
    // game's generated descriptor does.
    bool name_instance_variables_ = false;
    std::vector<NameRecord> names_;
    // The objects' fixed variables, as the generated descriptor gives them: where their layouts
    // are published (a place for each object), and the lists (object, count, slots; then -1).
    SlotLayout** fixed_slot_layouts_ = nullptr;
    std::vector<int32_t> fixed_slot_lists_;
    std::map<std::string, EventRoutine> routines_;
    std::map<std::string, EventRunRoutine> run_entries_;
    std::vector<PendingCode> pending_instance_codes_;
    std::vector<CompiledFunction> compiled_;
    std::vector<uint8_t> bytes_;
    // The step's hooks before the test; during it the step calls the services a started game has.
    FrameStepHooks saved_hooks_;
};
