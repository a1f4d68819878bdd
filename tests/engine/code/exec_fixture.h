#pragma once
// A clean engine for execution tests: empty registries and tables, a room in play, no dialogs.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/current_event.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/variable_names.h"
#include "engine/event/game_run.h"
#include "engine/extension/extension_package.h"
#include "engine/extension/external_call.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/runner/engine_reset.h"
#include "engine/script/global_init.h"
#include "engine/script/script_table.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"
#include "tests/engine/run/quit_request.h"

class ExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        error_state().headless = true;
        Console_SetPrintSuppressed(true);
        Variable_NamesInit(8, 8);
        global_object_create();
        Run_Room = &room_;
    }
    void TearDown() override {
        clear_quit_requests();
        instances_.clear();
        reset();
    }

    // An instance of the object in the room (depth order), with an id from 100000 up.
    CInstance* make(int32_t object_index, float depth = 0) {
        auto instance = std::make_unique<CInstance>(0.f, 0.f, next_id_++, object_index, true);
        instance->set_depth(depth);
        room_.active.insert_by_depth(instance.get());
        InstanceStore::map_id(instance->id, instance.get());
        instances_.push_back(std::move(instance));
        return instances_.back().get();
    }

    CRoom room_;
    std::vector<std::unique_ptr<CInstance>> instances_;
    int32_t next_id_ = 100000;

private:
    // The room in play is the fixture's own, not the reset's to destroy.
    static void reset() {
        Run_Room = nullptr;
        engine_reset();
    }
};
