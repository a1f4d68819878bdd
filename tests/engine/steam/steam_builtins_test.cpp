/*
 * Checks how the Steam script built-ins behave when no client library is there to answer them.
 * Each test resets the engine, starts the layer with Steam_Init, registers the built-ins with the
 * test registrar, then calls them by name or through their routine pointer and compares kind and
 * value with a fixed neutral answer. Application id 0 means the layer does not try to load
 * anything, while 480 makes it try and fail. The console text collected in log_ is the shared
 * evidence of which path ran, so tests clear it before the step they want to judge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/code/script_value.h"
#include "engine/runner/engine_reset.h"
#include "engine/steam/steam_binding.h"
#include "engine/steam/steam_state.h"
#include "tests/engine/code/test_registrar.h"

namespace {

class SteamAbsent : public ::testing::Test {
protected:
    // The reset runs before the capture begins, so log_ holds only what the test itself causes.
    void SetUp() override {
        engine_reset();
        DebugConsole.CaptureInto(&log_);
    }
    // The console keeps a pointer to log_, so it has to let go of it before the fixture, and the
    // string with it, is destroyed.
    void TearDown() override {
        DebugConsole.CaptureInto(nullptr);
        engine_reset();
    }
    std::string log_;
};

TEST_F(SteamAbsent, NoApplicationIdLoadsNothingAndLogsNothing) {
    Steam_Init(0u);
    collect_builtins(register_steam_functions);
    // Not ready and not failed together mean that no start was attempted. A failed load differs in
    // the second answer, as the next test shows.
    EXPECT_FALSE(steam_is_ready());
    EXPECT_FALSE(steam_start_failed());
    EXPECT_EQ(log_, "");
    // The count pins the whole registration and the first and last names pin its order, so adding,
    // removing or moving a built-in at either end means changing these lines.
    EXPECT_EQ(registered_builtins().size(), 82u);
    EXPECT_EQ(registered_builtins().front().name, "steam_activate_overlay");
    EXPECT_EQ(registered_builtins().back().name, "steam_ugc_send_query");
}

TEST_F(SteamAbsent, MissingLibraryTakesTheFailurePathOnce) {
    Steam_Init(480u);
    collect_builtins(register_steam_functions);
    EXPECT_FALSE(steam_is_ready());
    EXPECT_TRUE(steam_start_failed());
    EXPECT_STREQ(steam_failure_reason(), "Error loading steam_api.dll");
    EXPECT_NE(log_.find("Steam_Init\n"), std::string::npos);
    // The fragment stops before the end of its line, so the text that follows "error" is left
    // open. The other fragments include their newline and are therefore exact to the end of the
    // line.
    EXPECT_NE(log_.find("ERROR: Failed to load steam_api.dll error"), std::string::npos);
    EXPECT_NE(log_.find("Failed LoadSteamLib() call: Error loading steam_api.dll\n"), std::string::npos);
    EXPECT_NE(log_.find("SteamInit failed: Error loading steam_api.dll\n"), std::string::npos);
    log_.clear();
    // A failed start still counts as a start: the second call reports that and does not try the
    // library again.
    Steam_Init(480);
    EXPECT_EQ(log_, "Steam already initialised\n");
    steam_tick();
    Steam_Shutdown();
    // The log was not cleared after the second start, so the same text here proves that the tick
    // and the shutdown after a failed start print nothing.
    EXPECT_EQ(log_, "Steam already initialised\n");
}

TEST_F(SteamAbsent, EveryBuiltInGivesItsNeutralResult) {
    Steam_Init(0u);
    collect_builtins(register_steam_functions);
    struct Case {
        const char* name;
        uint32_t kind;
        double real;
    };
    // The neutral number is not the same everywhere: some built-ins answer 0 and others -1, and
    // scripts can tell the two apart, so each row states its own.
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
        // Every row gets the same three arguments, whatever its built-in expects, because without
        // a client the answer must not depend on them.
        ScriptValue result = call_builtin(c.name, {ScriptValue("x"), ScriptValue(1), ScriptValue(2)});
        EXPECT_EQ(result.kind_of(), c.kind) << c.name;
        EXPECT_EQ(result.real, c.real) << c.name;
    }
    // Ids and handles answer -1 as a 64-bit integer, which is held in i64 and not in real, so the
    // kind is checked along with the number.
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

// The leaderboard, workshop and cloud built-ins without a client: registered with their argument
// counts, each gives its neutral answer, calls nothing and logs nothing, whatever it is given.
TEST_F(SteamAbsent, LeaderboardWorkshopAndCloudBuiltInsAnswerNeutrally) {
    // Unlike the test above, this one uses a real application id, so the answers are checked after
    // a failed load. The messages of that failure are cleared below, and the final log check then
    // covers the built-in calls alone.
    Steam_Init(480u);
    collect_builtins(register_steam_functions);
    log_.clear();
    // kLeftAsPreset stands for a routine that does not write its result at all, so the caller's
    // value comes through unchanged.
    enum Answer { kMinusOne, kInt64MinusOne, kEmptyText, kLeftAsPreset };
    const struct {
        const char* name;
        int32_t argument_count;
        Answer answer;
    } cases[] = {
        {"steam_create_leaderboard", 3, kMinusOne},
        {"steam_upload_score", 2, kMinusOne},
        {"steam_upload_score_ext", 3, kMinusOne},
        {"steam_upload_score_buffer", 3, kMinusOne},
        {"steam_upload_score_buffer_ext", 4, kMinusOne},
        {"steam_download_scores", 3, kMinusOne},
        {"steam_download_scores_around_user", 3, kMinusOne},
        {"steam_download_friends_scores", 1, kMinusOne},
        {"steam_ugc_download", 2, kMinusOne},
        {"steam_ugc_create_item", 2, kMinusOne},
        {"steam_ugc_start_item_update", 2, kLeftAsPreset},
        {"steam_ugc_set_item_title", 2, kMinusOne},
        {"steam_ugc_set_item_description", 2, kMinusOne},
        {"steam_ugc_set_item_visibility", 2, kMinusOne},
        {"steam_ugc_set_item_tags", 2, kMinusOne},
        {"steam_ugc_set_item_content", 2, kMinusOne},
        {"steam_ugc_set_item_preview", 2, kMinusOne},
        {"steam_ugc_submit_item_update", 2, kMinusOne},
        {"steam_ugc_get_item_update_progress", 2, kMinusOne},
        {"steam_ugc_subscribe_item", 1, kMinusOne},
        {"steam_ugc_unsubscribe_item", 1, kMinusOne},
        {"steam_ugc_num_subscribed_items", 0, kMinusOne},
        {"steam_ugc_get_subscribed_items", 1, kMinusOne},
        {"steam_ugc_get_item_install_info", 2, kMinusOne},
        {"steam_ugc_get_item_update_info", 2, kMinusOne},
        {"steam_ugc_request_item_details", 2, kMinusOne},
        {"steam_ugc_create_query_user", 4, kInt64MinusOne},
        {"steam_ugc_create_query_user_ex", 7, kInt64MinusOne},
        {"steam_ugc_create_query_all", 3, kInt64MinusOne},
        {"steam_ugc_create_query_all_ex", 5, kInt64MinusOne},
        {"steam_ugc_query_set_cloud_filename_filter", 2, kMinusOne},
        {"steam_ugc_query_set_match_any_tag", 2, kMinusOne},
        {"steam_ugc_query_set_search_text", 2, kMinusOne},
        {"steam_ugc_query_set_ranked_by_trend_days", 2, kMinusOne},
        {"steam_ugc_query_add_required_tag", 2, kMinusOne},
        {"steam_ugc_query_add_excluded_tag", 2, kMinusOne},
        {"steam_ugc_query_set_return_long_description", 2, kMinusOne},
        {"steam_ugc_query_set_return_total_only", 2, kMinusOne},
        {"steam_ugc_query_set_allow_cached_response", 2, kMinusOne},
        {"steam_ugc_send_query", 1, kMinusOne},
        {"steam_is_cloud_enabled_for_app", 0, kMinusOne},
        {"steam_is_cloud_enabled_for_account", 0, kMinusOne},
        {"steam_file_persisted", 1, kMinusOne},
        {"steam_get_quota_total", 0, kMinusOne},
        {"steam_get_quota_free", 0, kMinusOne},
        {"steam_file_write", 3, kMinusOne},
        {"steam_file_write_file", 2, kMinusOne},
        {"steam_file_read", 1, kEmptyText},
        {"steam_file_delete", 1, kMinusOne},
        {"steam_file_exists", 1, kMinusOne},
        {"steam_file_size", 1, kMinusOne},
        {"steam_file_share", 1, kMinusOne},
        {"steam_publish_workshop_file", 4, kMinusOne},
    };
    for (const auto& c : cases) {
        const RegisteredBuiltin* builtin = find_builtin(c.name);
        // A fatal check, because the lines below dereference the pointer.
        ASSERT_NE(builtin, nullptr) << c.name;
        EXPECT_EQ(builtin->argumentCount, c.argument_count) << c.name;
        EXPECT_EQ(builtin->flag, 0) << c.name;
        // Texts and numbers: none of them is read.
        std::vector<ScriptValue> args;
        // The kinds repeat in threes: four arguments become "board", 5, 7.5, "board". Some
        // built-ins thus get a text where they take a number, and the reverse.
        for (int32_t a = 0; a < c.argument_count; ++a)
            args.push_back(a % 3 == 0   ? ScriptValue("board")
                           : a % 3 == 1 ? ScriptValue(5)
                                        : ScriptValue(7.5));
        // 42 is none of the neutral answers, so a routine that forgets to write its result cannot
        // pass for one that answers -1.
        ScriptValue result(42);
        // The routine is called directly so that the result can be preset. With no arguments the
        // vector is empty and its data pointer may be null, which is fine as long as the count of
        // 0 is respected.
        builtin->routine(result, nullptr, nullptr, c.argument_count, args.data());
        switch (c.answer) {
            case kMinusOne:
                // A wrong kind ends the whole test here, so the value is not read from a field
                // that the kind does not use.
                ASSERT_EQ(result.kind_of(), VALUE_REAL) << c.name;
                EXPECT_EQ(result.real, -1) << c.name;
                break;
            case kInt64MinusOne:
                ASSERT_EQ(result.kind_of(), VALUE_INT64) << c.name;
                EXPECT_EQ(result.i64, -1) << c.name;
                break;
            case kEmptyText:
                ASSERT_EQ(result.kind_of(), VALUE_STRING) << c.name;
                EXPECT_STREQ(value_get_text(&result), "") << c.name;
                break;
            case kLeftAsPreset:
                ASSERT_EQ(result.kind_of(), VALUE_REAL) << c.name;
                EXPECT_EQ(result.real, 42) << c.name;
                break;
        }
    }
    // Checked once after the loop, so a message from any row fails the test, though without naming
    // the row.
    EXPECT_EQ(log_, "");
}

}  // namespace
