#include <gtest/gtest.h>

#include <string>

#include "engine/code/consoles.h"
#include "engine/code/script_value.h"
#include "engine/steam/steam_binding.h"
#include "tests/engine/code/test_registrar.h"

namespace {

class SteamAbsent : public ::testing::Test {
protected:
    void SetUp() override {
        steam_reset_for_tests();
        DebugConsole.CaptureInto(&log_);
    }
    void TearDown() override {
        DebugConsole.CaptureInto(nullptr);
        steam_reset_for_tests();
    }
    std::string log_;
};

TEST_F(SteamAbsent, NoApplicationIdLoadsNothingAndLogsNothing) {
    collect_builtins(register_steam_functions, 0u);
    EXPECT_FALSE(steam_is_ready());
    EXPECT_FALSE(steam_start_failed());
    EXPECT_EQ(log_, "");
    EXPECT_EQ(registered_builtins().size(), 82u);
    EXPECT_EQ(registered_builtins().front().name, "steam_activate_overlay");
    EXPECT_EQ(registered_builtins().back().name, "steam_ugc_send_query");
}

TEST_F(SteamAbsent, MissingLibraryTakesTheFailurePathOnce) {
    collect_builtins(register_steam_functions, 480u);
    EXPECT_FALSE(steam_is_ready());
    EXPECT_TRUE(steam_start_failed());
    EXPECT_STREQ(steam_failure_reason(), "Error loading steam_api.dll");
    EXPECT_NE(log_.find("Steam_Init\n"), std::string::npos);
    EXPECT_NE(log_.find("ERROR: Failed to load steam_api.dll error"), std::string::npos);
    EXPECT_NE(log_.find("Failed LoadSteamLib() call: Error loading steam_api.dll\n"), std::string::npos);
    EXPECT_NE(log_.find("SteamInit failed: Error loading steam_api.dll\n"), std::string::npos);
    log_.clear();
    Steam_Init(480);
    EXPECT_EQ(log_, "Steam already initialised\n");
    steam_tick();
    Steam_Shutdown();
    EXPECT_EQ(log_, "Steam already initialised\n");
}

TEST_F(SteamAbsent, EveryBuiltInGivesItsNeutralResult) {
    collect_builtins(register_steam_functions, 0u);
    struct Case {
        const char* name;
        uint32_t kind;
        double real;
    };
    const Case cases[] = {
        {"steam_initialised", VALUE_REAL, 0},
        {"steam_stats_ready", VALUE_REAL, -1},
        {"steam_get_achievement", VALUE_REAL, -1},
        {"steam_set_achievement", VALUE_REAL, -1},
        {"steam_is_screenshot_requested", VALUE_REAL, -1},
        {"steam_send_screenshot", VALUE_REAL, -1},
        {"steam_activate_overlay_store", VALUE_REAL, 0},
        {"steam_get_user_persona_name", VALUE_REAL, 0},
        {"steam_ugc_send_query", VALUE_REAL, -1},
    };
    for (const Case& c : cases) {
        ScriptValue result = call_builtin(c.name, {ScriptValue("x"), ScriptValue(1), ScriptValue(2)});
        EXPECT_EQ(result.kind_of(), c.kind) << c.name;
        EXPECT_EQ(result.real, c.real) << c.name;
    }
    for (const char* name : {"steam_get_user_steam_id", "steam_ugc_create_query_all"}) {
        ScriptValue result = call_builtin(name, {ScriptValue(1), ScriptValue(2), ScriptValue(3)});
        EXPECT_EQ(result.kind_of(), VALUE_INT64) << name;
        EXPECT_EQ(result.i64, -1) << name;
    }
    for (const char* name : {"steam_get_persona_name", "steam_file_read", "steam_available_languages"}) {
        ScriptValue result = call_builtin(name, {ScriptValue("a")});
        EXPECT_EQ(result.kind_of(), VALUE_STRING) << name;
        EXPECT_STREQ(value_get_text(&result), "") << name;
    }
    for (const char* name : {"steam_reset_all_stats", "steam_ugc_start_item_update"}) {
        ScriptValue result = call_builtin(name, {ScriptValue(1), ScriptValue(2)});
        EXPECT_EQ(result.kind_of(), VALUE_UNDEFINED) << name;
    }
}

}  // namespace
