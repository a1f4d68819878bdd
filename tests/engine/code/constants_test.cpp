/*
 * Exercises the table of named script constants and the look-ups that read it. Registration,
 * single adds and the game's own definitions append to one shared table, which is then read in two
 * ways: constant_find ignores case and knows constants alone, while asset_value_by_name matches
 * case exactly and asks the registered asset look-ups first. In both, a later entry hides an
 * earlier one that matches. Because the table, the look-ups and the game options outlive a test,
 * the fixture clears them between tests.
 */
#include "engine/code/constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/memory_manager.h"
#include "engine/data/game_options.h"

namespace {

// Both counts are checked only as a sum, 461 + 93 = 554 entries, so adding or removing a
// registered constant means changing one of them here.
constexpr int32_t kBuiltinCount = 461;
constexpr int32_t kPlatformCount = 93;

class ConstantsTest : public ::testing::Test {
protected:
    // The counts asserted below are absolute, so each test has to start from an empty table.
    void SetUp() override { constants_free(); }
    void TearDown() override {
        constants_free();
        // A null look-up unregisters the kind. Without this, object_named_everything would go on
        // answering 4 for names looked up in later tests.
        for (int32_t k = 0; k < ASSET_LOOKUP_KIND_COUNT; ++k) asset_lookup_set(AssetLookupKind(k), nullptr);
        GameOptions_Get().constants.clear();
    }
    // Gives NaN for a missing name. NaN equals nothing, so the caller's own comparison fails too,
    // and the null pointer is never read. ASSERT_NE can't be used here because it needs a function
    // returning void.
    static double real_of(const char* name) {
        const ScriptValue* value = constant_find(name);
        EXPECT_NE(value, nullptr) << name;
        if (value == nullptr) return NAN;
        EXPECT_EQ(value->kind, uint32_t(VALUE_REAL)) << name;
        return value->real;
    }
};

TEST_F(ConstantsTest, RegistersEveryBuiltinAndPlatformConstant) {
    constants_register_builtin();
    EXPECT_EQ(constants_count(), kBuiltinCount + kPlatformCount);
}

TEST_F(ConstantsTest, KnownBuiltinValues) {
    constants_register_builtin();
    const struct {
        const char* name;
        double value;
    } cases[] = {
        {"self", -1},
        {"other", -2},
        {"all", -3},
        {"noone", -4},
        {"global", -5},
        {"local", -7},
        {"true", 1},
        {"false", 0},
        {"pr_trianglefan", 6},
        {"c_aqua", 16776960},
        {"c_white", 16777215},
        {"c_orange", 4235519},
        {"c_ltgray", 12632256},
        {"c_silver", 12632256},
        {"bm_subtract", 3},
        {"bm_src_color", 3},
        {"bm_inv_src_color", 4},
        {"bm_inv_src_colour", 4},
        {"bm_dest_color", 9},
        {"bm_dest_colour", 9},
        {"bm_inv_dest_colour", 10},
        {"bm_src_alpha_sat", 11},
        {"se_equalizer", 64},
        {"fa_bottom", 2},
        {"mb_any", -1},
        {"mb_middle", 3},
        {"vk_space", 32},
        {"vk_enter", 13},
        {"vk_f12", 123},
        {"vk_numpad9", 105},
        {"vk_ralt", 165},
        {"gp_face1", 32769},
        {"gp_axisrv", 32788},
        {"ev_step", 3},
        {"ev_keyrelease", 10},
        {"ev_global_release", 13},
        {"ev_joystick1_button8", 28},
        {"ev_joystick2_left", 31},
        {"ev_global_middle_release", 58},
        {"ev_user15", 25},
        {"ev_close_button", 30},
        {"ev_step_end", 2},
        {"ev_gesture_rotate_end", 12},
        {"ev_global_gesture_rotate_end", 76},
        {"ev_gui", 64},
        {"ev_system_event", 75},
        {"cr_size_all", -22},
        {"pt_shape_snow", 13},
        {"ps_change_motion", 2},
        {"ef_snow", 11},
        {"phy_joint_angle", 8},
        {"phy_joint_motor_speed", 7},
        {"phy_joint_frequency", 18},
        {"phy_debug_render_collision_pairs", 64},
        {"audio_falloff_exponent_distance_clamped", 6},
        {"audio_3d", 2},
        {"ov_achievements", 5},
        {"lb_disp_time_ms", 3},
        {"ugc_query_RankedByTextSearch", 11},
        {"ugc_sortorder_ForModeration", 6},
        {"ugc_list_Followed", 8},
        {"ugc_match_ControllerBindings", 11},
        {"timezone_utc", 1},
        {"os_windows", 0},
        {"os_psp", 2},
        {"os_amazon", 19},
        {"os_llvm_win32", 65536},
        {"os_llvm_winphone", 65543},
        {"device_emulator", 256},
        {"browser_not_a_browser", -1},
        {"achievement_challenge_launched", 1011},
        {"asset_timeline", 8},
        {"ds_type_priority", 6},
        {"fb_login_forcing_safari", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(real_of(c.name), c.value) << c.name;
    // The single-precision pi widened to a double.
    EXPECT_EQ(real_of("pi"), double(3.14159265358979f));
    // Only the "colour" spelling of this one is registered, as the table above shows with
    // bm_inv_dest_colour, whereas bm_inv_src_color exists in both spellings.
    EXPECT_EQ(constant_find("bm_inv_dest_color"), nullptr);
}

TEST_F(ConstantsTest, BuiltinsComeFirstInListedOrder) {
    constants_register_builtin();
    ScriptValue result;
    // Exact look-up over the same table; "self" is the very first entry, "timezone_utc" the last built-in.
    EXPECT_TRUE(asset_value_by_name("self", &result));
    EXPECT_EQ(result.real, -1.0);
    EXPECT_TRUE(asset_value_by_name("timezone_utc", &result));
    EXPECT_EQ(result.real, 1.0);
}

TEST_F(ConstantsTest, FindIgnoresCaseButAssetLookupDoesNot) {
    constants_register_builtin();
    EXPECT_EQ(real_of("NOONE"), -4.0);
    EXPECT_EQ(real_of("Vk_Space"), 32.0);
    // Starts out as a text so that the checks below prove a failed look-up overwrites the result
    // with the real -1 and doesn't leave it untouched.
    ScriptValue result("stale");
    EXPECT_FALSE(asset_value_by_name("NOONE", &result));
    EXPECT_EQ(result.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(result.real, -1.0);
    EXPECT_TRUE(asset_value_by_name("noone", &result));
    EXPECT_EQ(result.real, -4.0);
    EXPECT_EQ(constant_find("no_such_constant"), nullptr);
    EXPECT_EQ(constant_find(nullptr), nullptr);
}

TEST_F(ConstantsTest, LaterDefinitionWins) {
    constant_add_real("speed_cap", 1);
    constant_add_real("SPEED_CAP", 2);
    // Names differing only in case are not merged: both entries stay, and the case-blind search
    // meets the newer one, 2, first.
    EXPECT_EQ(constants_count(), 2);
    EXPECT_EQ(real_of("speed_cap"), 2.0);
    // The exact look-up skips the later entry whose case differs.
    ScriptValue result;
    EXPECT_TRUE(asset_value_by_name("speed_cap", &result));
    EXPECT_EQ(result.real, 1.0);
    constant_add_real("speed_cap", 3);
    EXPECT_TRUE(asset_value_by_name("speed_cap", &result));
    EXPECT_EQ(result.real, 3.0);
}

// The look-ups follow one convention: the asset's index when the name is theirs, -1 when it is
// not, which passes the search on to the next kind.
int32_t sprite_named_c_red(const char* name) {
    return std::strcmp(name, "c_red") == 0 ? 7 : -1;
}
int32_t room_named_start(const char* name) {
    return std::strcmp(name, "rm_start") == 0 ? 2 : -1;
}
int32_t object_named_everything(const char*) {
    return 4;
}

TEST_F(ConstantsTest, AssetsComeBeforeConstantsInKindOrder) {
    constants_register_builtin();
    asset_lookup_set(ASSET_LOOKUP_SPRITE, sprite_named_c_red);
    asset_lookup_set(ASSET_LOOKUP_ROOM, room_named_start);
    ScriptValue result;
    EXPECT_TRUE(asset_value_by_name("c_red", &result));
    EXPECT_EQ(result.real, 7.0);
    EXPECT_TRUE(asset_value_by_name("rm_start", &result));
    EXPECT_EQ(result.real, 2.0);
    // The sprite and room look-ups both answer -1 for this name, so the search falls through to
    // the constant, 255 * 65536 = 16711680.
    EXPECT_TRUE(asset_value_by_name("c_blue", &result));
    EXPECT_EQ(result.real, 16711680.0);
    // Objects are searched before rooms.
    asset_lookup_set(ASSET_LOOKUP_OBJECT, object_named_everything);
    EXPECT_TRUE(asset_value_by_name("rm_start", &result));
    EXPECT_EQ(result.real, 4.0);
    // Sprites are asked before objects, so the sprite's 7 wins although the object look-up would
    // answer 4 for this name as well.
    EXPECT_TRUE(asset_value_by_name("c_red", &result));
    EXPECT_EQ(result.real, 7.0);
}

TEST_F(ConstantsTest, StringValuesAreShared) {
    ScriptValue text("hello");
    constant_add("greeting", &text);
    // One reference is held by the local value and one by the table. The text is shared, not
    // duplicated, and the look-up below adds a third.
    EXPECT_EQ(text.text->ref_count, 2);
    ScriptValue result;
    ASSERT_TRUE(asset_value_by_name("greeting", &result));
    EXPECT_STREQ(value_get_text(&result), "hello");
    EXPECT_EQ(text.text->ref_count, 3);
    // Growing the table keeps the values intact.
    for (int i = 0; i < 50; ++i) constant_add_real(("filler" + std::to_string(i)).c_str(), i);
    EXPECT_STREQ(value_get_text(constant_find("GREETING")), "hello");
    // The result's reference has to go before the final count: 3 drops to 2 here, and to 1 when
    // the table is freed.
    value_set_undefined(&result);
    constants_free();
    EXPECT_EQ(text.text->ref_count, 1);
}

TEST_F(ConstantsTest, DefineTrimsAndValidates) {
    EXPECT_TRUE(constant_define(" my_const ", "42"));
    const ScriptValue* value = constant_find("my_const");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->real, 0.0);  // the value text is not used
    // Trimming covers control characters and the byte 0x81 as well as spaces, and leaves "_x9".
    EXPECT_TRUE(constant_define("\t_x9\r\n\x81", "1"));
    EXPECT_NE(constant_find("_x9"), nullptr);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(constant_define(" 2fast", "1"));
    const std::string shown = testing::internal::GetCapturedStderr();
    // The name is shown trimmed, and the message has two spaces after it.
    EXPECT_NE(shown.find("Constant name 2fast  is not valid."), std::string::npos) << shown;
    EXPECT_EQ(constant_find("2fast"), nullptr);
    // Only my_const and _x9 are counted, since a refused name adds no entry.
    EXPECT_EQ(constants_count(), 2);
}

TEST_F(ConstantsTest, IdentifierRule) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"a", true},    {"_", true},    {"Z_9", true},       {"", false},          {"9a", false},
        {"a-b", false}, {"a b", false}, {"\xc3\xa9", false}, {"a\xc3\xa9", false}, {"__init__", true},
    };
    // Letters, digits and underscores are accepted, with no digit in front and at least one
    // character. The bytes c3 a9 are an accented letter in UTF-8 and are refused in any position.
    for (const auto& c : cases) EXPECT_EQ(constant_name_is_valid(c.name), c.valid) << c.name;
}

TEST_F(ConstantsTest, PrepareDefinesGameConstantsInOrderAndStopsAtFailure) {
    auto& constants = GameOptions_Get().constants;
    constants = {{"level_cap", "3"}};
    EXPECT_TRUE(Code_Constant_Prepare());
    EXPECT_NE(constant_find("level_cap"), nullptr);

    // Emptied so that the level_cap found after the failing run must come from that run.
    constants_free();
    constants = {{"level_cap", "3"}, {" bad name", "4"}, {"never", "5"}};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Code_Constant_Prepare());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Constant name bad name  is not valid."),
              std::string::npos);
    EXPECT_NE(constant_find("level_cap"), nullptr);
    // The definitions before the bad name stay in the table, and those after it are never reached.
    EXPECT_EQ(constant_find("never"), nullptr);

    // A restart defines them again behind the earlier ones.
    constants = {{"level_cap", "3"}};
    EXPECT_TRUE(Code_Constant_Prepare());
    // One level_cap is left from the failed run and one is new. Preparing again appends and does
    // not replace, so a caller wanting a single copy must free the table first.
    EXPECT_EQ(constants_count(), 2);
}

}  // namespace
