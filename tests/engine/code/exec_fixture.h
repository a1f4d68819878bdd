#pragma once
// A clean engine for execution tests: empty registries and tables, a room in play, no dialogs.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/code_object.h"
#include "engine/code/code_state.h"
#include "engine/code/consoles.h"
#include "engine/code/current_event.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/variable_names.h"
#include "engine/event/error_report_wiring.h"
#include "engine/event/game_run.h"
#include "engine/extension/extension_package.h"
#include "engine/extension/external_call.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/sprite_room_wiring.h"
#include "engine/script/global_init.h"
#include "engine/script/script_table.h"
#include "engine/script_object/js_conversions.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"
#include "tests/engine/run/quit_request.h"

class ExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        ErrorChannelState& e = error_state();
        e = ErrorChannelState{};
        g_hot.code.error_occurred = false;
        e.headless = true;
        Console_SetPrintSuppressed(true);
        // The hooks start-up fills for running code: error reports, argument conversion, bytecode,
        // the sprites' reach into the room in play.
        error_report_hooks_install();
        argument_conversion_install();
        bytecode_entries_install();
        sprite_room_hooks_install();
        Variable_NamesInit(8, 8);
        global_object_create();
        Run_Room = &room_;
    }
    void TearDown() override {
        clear_quit_requests();
        instances_.clear();
        reset();
        ErrorChannelState& e = error_state();
        if (e.last_text != nullptr) SharedText::Delete(e.last_text);
        e = ErrorChannelState{};
        g_hot.code.error_occurred = false;
        Console_SetPrintSuppressed(false);
        Console_SetOutputFiles(nullptr, nullptr);
    }

    // An instance of the object in the room (depth order), with an id from 100000 up.
    CInstance* make(int32_t object_index, float depth = 0) {
        auto instance = std::make_unique<CInstance>(0.f, 0.f, next_id_++, object_index, true);
        instance->depth = depth;
        room_.active.insert_by_depth(instance.get());
        InstanceStore::map_id(instance->id, instance.get());
        instances_.push_back(std::move(instance));
        return instances_.back().get();
    }

    CRoom room_;
    std::vector<std::unique_ptr<CInstance>> instances_;
    int32_t next_id_ = 100000;

private:
    static void reset() {
        Run_Room = nullptr;
        InstanceStore::clear_ids();
        InstanceStore::clear_queues();
        Object_Finish();
        global_object_free();
        Variable_NamesFree();
        builtin_variables_free();
        Function_Free();
        Script_Finish();
        GlobalInit_Reset();  // a loaded game's codes would run at the next script preparation
        Extension_Reset();
        DLL_Reset();
        code_table_free();
        Code_SetCompiledFunctions(nullptr, 0);
        g_hot.code.call_stack = nullptr;
        g_hot.code.current_event = CurrentEvent{};
        pending_room_set(ROOM_NONE);
        variable_no_instance_clear();
    }
};
