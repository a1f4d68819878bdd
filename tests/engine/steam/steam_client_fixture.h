#pragma once
// A Steam layer started on the fake client library: the library is copied beside the "executable"
// of a scratch save area, where the binding's own lookup finds it. The test holds the library open
// too, for its settings and its call record; the asynchronous Steam events are collected as texts.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/consoles.h"
#include "engine/io/async_request.h"
#include "engine/runner/engine_reset.h"
#include "engine/steam/steam_binding.h"
#include "engine/steam/steam_reset.h"
#include "engine/steam/steam_state.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/io/save_area_fixture.h"
#include "tests/engine/steam/fake_client/fake_client_control.h"

// One asynchronous Steam event: every key with its value as text (int64 values as "i64:N", a nested
// list as "list:" followed by the titles of its maps).
using SteamEvent = std::map<std::string, std::string>;

inline std::vector<SteamEvent>& steam_events() {
    static std::vector<SteamEvent> events;
    return events;
}

inline std::string steam_value_text(const ScriptValue& value) {
    if (value.kind_of() == VALUE_STRING) return value_get_text(&value);
    if (value.kind_of() == VALUE_INT64) return "i64:" + std::to_string(value.i64);
    if ((value.kind & VALUE_MARK_LIST) != 0) {
        std::string text = "list:";
        CDS_List* list = ds_list_get(int32_t(value.real));
        for (int32_t i = 0; list != nullptr && i < list->size(); ++i) {
            CDS_Map* item = ds_map_lookup(int32_t(list->at(i)->real));
            const ScriptValue key("title");
            DsMapNode* title = item != nullptr ? item->find(&key) : nullptr;
            text += std::string(i > 0 ? "," : "") + (title != nullptr ? value_get_text(&title->value) : "?");
        }
        return text;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.17g", value.real);
    return number;
}

inline void record_steam_event(int32_t subtype) {
    if (subtype != 69) return;
    SteamEvent event;
    DsLock lock;
    if (CDS_Map* map = ds_map_lookup(async_load_get()))
        for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node))
            event[value_get_text(&node->key)] = steam_value_text(node->value);
    steam_events().push_back(event);
}

class SteamClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_reset();
        UseLibrary(STEAM_FAKE_CLIENT_PATH);
        async_set_event_runner(record_steam_event);
        steam_events().clear();
    }
    void TearDown() override {
        engine_reset();
        DebugConsole.CaptureInto(nullptr);
        if (fake_ != nullptr) dlclose(fake_);
        area_.reset();
    }

    // Puts the library beside the executable of a new scratch area and opens it for its controls.
    // The loader knows a library by its path, and the first one it loaded stays mapped: another
    // library at a path once loaded would not be read.
    void UseLibrary(const char* built) {
        if (fake_ != nullptr) dlclose(fake_);
        fake_ = nullptr;
        area_.reset();
        area_ = std::make_unique<ScratchSaveArea>("steam_client_" + std::to_string(++libraries_));
        DebugConsole.CaptureInto(&console_);  // the area's start took the console for itself
        const std::string path = area_->bin + "/libsteam_api.so";
        std::filesystem::copy_file(built, path);
        fake_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(fake_, nullptr) << dlerror();
        reinterpret_cast<FakeSteamResetFunction>(dlsym(fake_, "fake_steam_reset"))();
    }
    void Set(const char* name, int64_t value) {
        reinterpret_cast<FakeSteamSetFunction>(dlsym(fake_, "fake_steam_set"))(name, value);
    }
    void SetText(const char* name, const std::string& text) {
        reinterpret_cast<FakeSteamSetTextFunction>(dlsym(fake_, "fake_steam_set_text"))(name, text.c_str());
    }
    template <typename Notice>
    void Notify(int32_t callback_id, const Notice& notice) {
        reinterpret_cast<FakeSteamNotifyFunction>(dlsym(fake_, "fake_steam_notify"))(callback_id, &notice,
                                                                                     sizeof notice);
    }
    // The client's call record since the last look (which clears it).
    std::string Calls() {
        const std::string calls = reinterpret_cast<FakeSteamLogFunction>(dlsym(fake_, "fake_steam_log"))();
        reinterpret_cast<FakeSteamClearLogFunction>(dlsym(fake_, "fake_steam_clear_log"))();
        return calls;
    }
    // What the debug console received since the last look (which clears it).
    std::string Console() {
        std::string text;
        text.swap(console_);
        return text;
    }

    // Starts the layer, registers the built-ins and runs the first frame (the statistics arrive);
    // the calls and messages so far are dropped.
    void Start() {
        Steam_Init(480u);
        collect_builtins(register_steam_functions);
        ASSERT_TRUE(steam_is_ready()) << console_;
        Frame();
        Calls();
        Console();
    }
    // One frame's Steam step and asynchronous pass; the events they raised.
    std::vector<SteamEvent> Frame() {
        steam_events().clear();
        steam_tick();
        process_http_requests();
        return steam_events();
    }
    static double Real(const char* name, std::vector<ScriptValue> args = {}) {
        const ScriptValue result = call_builtin(name, std::move(args));
        EXPECT_EQ(result.kind_of(), VALUE_REAL) << name;
        return result.real;
    }
    static std::string Text(const char* name, std::vector<ScriptValue> args = {}) {
        const ScriptValue result = call_builtin(name, std::move(args));
        EXPECT_EQ(result.kind_of(), VALUE_STRING) << name;
        return result.kind_of() == VALUE_STRING ? value_get_text(&result) : "";
    }
    static ScriptValue Int64(int64_t value) {
        ScriptValue v;
        v.kind = VALUE_INT64;
        v.i64 = value;
        return v;
    }

    std::unique_ptr<ScratchSaveArea> area_;
    void* fake_ = nullptr;
    int libraries_ = 0;
    std::string console_;
};
