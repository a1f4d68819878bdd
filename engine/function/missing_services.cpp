/*
 * Registers script built-ins for services that do nothing here, so that scripts naming them still
 * find a routine and get a predictable answer. Tables pair each name with its argument count and,
 * where answers differ, with a handler; three register functions pass them to a BuiltinContext.
 * Most handlers give a fixed answer, while some first check arguments, print a console line or
 * raise a runtime error. No handler keeps state of its own between calls. The cloud routines
 * answer with a peeked request id but start no request.
 */
#include "engine/function/missing_services.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/result_values.h"
#include "engine/io/async_request.h"
#include "engine/io/load_save.h"
#include "engine/io/save_area_paths.h"

namespace {

// Carries its own newline, because the handlers print it through a bare "%s".
constexpr const char* kPhoneNotSupported = "Windows Phone functionality not supported on this platform\n";
// Valid slots are therefore 0 to 4.
constexpr int kAdSlots = 5;

// Fixed answers.
void leave_undefined(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}
// Looks at no argument and answers the real 0. leave_undefined above differs in writing nothing at
// all: its answer is whatever result held on entry, so swapping the two in a table changes what
// scripts receive.
void missing_services_answer_zero(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, 0.0);
}
// Answers for the whole console table and for the push routines that look up or cancel a
// notification.
void missing_services_answer_minus_one(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, -1.0);
}
// Used where a script asks for an id, a token or a challenge, so that it gets a string kind even
// though there is nothing to tell.
void missing_services_answer_empty_text(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_text(&result, "");
}
// Serves facebook_status alone; the answer is a state name, not a number.
void answer_idle(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_text(&result, "IDLE");
}

// Cloud saves: the id the next asynchronous request would receive.
bool check_two_texts(int argc, ScriptValue* args) {
    // Tested before the kinds, so that args[0] and args[1] are read only when both are there.
    if (argc != 2) {
        ShowRuntimeError("Illegal argument count", false);
        return false;
    }
    if (args[0].kind_of() != VALUE_STRING && args[1].kind_of() != VALUE_STRING) {
        ShowRuntimeError("Illegal argument type", false);
        return false;
    }
    return true;
}

// Goes through the motions of a save: finds the file, reads it to the end and answers with a
// request id. An answer of 0 means that the arguments were refused or the file could not be found
// or opened.
void cloud_file_save(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Set first, so that each early return below answers 0 without setting it again.
    value_set_real(&result, 0.0);
    if (!check_two_texts(argc, args)) return;
    const char* name = args[0].kind_of() == VALUE_STRING ? value_get_text(&args[0]) : nullptr;
    std::string path;
    if (name != nullptr && SaveFile_Exists(name))
        path = SavePath_Map(name);
    else if (name != nullptr && BundleFile_Exists(name))
        path = BundlePath_Map(name);
    // Still empty when neither place holds the file. The save area is asked before the bundle, so
    // a saved file hides a bundled one of the same name.
    if (path.empty()) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", save_path_native(name).c_str());
        return;
    }
    // Binary mode, so that the bytes are read as they are, without newline translation or an early
    // end on Windows.
    FILE* file = File_OpenUtf8(path.c_str(), "rb");
    // The file may exist and still fail to open, for instance when access is denied; the line then
    // shows the mapped path.
    if (file == nullptr) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    // The service would send the bytes; here they are read once and dropped.
    char block[4096];
    // Ends at the first block that is not full, which covers both the end of the file and a read
    // error. A file of 10000 bytes gives 4096, 4096 and 1808; one of exactly 8192 bytes needs a
    // third read that returns 0.
    while (std::fread(block, 1, sizeof block, file) == sizeof block) {
    }
    std::fclose(file);
    // Reached only after the file was opened and closed again, so an id other than the initial 0
    // stands for a readable file.
    value_set_real(&result, async_request_peek_id());
}

// The string counterpart of cloud_file_save: the same argument check and the same kind of answer,
// but no file is involved and the contents of the strings are not used.
void cloud_string_save(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, 0.0);
    if (check_two_texts(argc, args)) value_set_real(&result, async_request_peek_id());
}

// Registered without arguments, so there is nothing to check and the id is the answer on every
// call.
void cloud_synchronise(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, async_request_peek_id());
}

// Advertising slot checks.
bool slot_ok(int argc, ScriptValue* args, int index) {
    // A slot that was not passed counts as valid. Quoxa_DisableAds needs this: it is registered
    // with 0 arguments but shares ads_disable, which asks for index 0, so argc = 0 must pass
    // without args[0] being read.
    if (index >= argc) return true;
    const int32_t slot = arg_int32(args, index);
    // Slots 0 and 4 pass; -1 and 5 raise the error.
    if (slot < 0 || slot >= kAdSlots) {
        ShowRuntimeError("Illegal advertising slot number", false);
        return false;
    }
    return true;
}

// The check is the whole effect: a bad slot raises an error, a good one does nothing, and result
// is not written in either case.
void ads_disable(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    slot_ok(argc, args, 0);
}
// The slot is the third argument here, hence index 2; the first two are not looked at.
void ads_move(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    slot_ok(argc, args, 2);
}
// Shared by the width and the height query, which both answer 0. The answer is set after the check
// and does not depend on it, so a refused slot gives 0 as well.
void ads_get_display_size(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    slot_ok(argc, args, 0);
    value_set_real(&result, 0.0);
}

// Checks the shape of the parameters and does nothing with them; result is left alone.
void analytics_event_ext(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Argument 0 stands before the pairs and is skipped. The test on i + 1 makes sure that the
    // second half of a pair exists before it is read: with argc = 5 the pairs start at 1 and 3.
    for (int i = 1; i + 1 < argc; i += 2) {
        // Only the real kind passes as the number, so an int32 or int64 value is refused.
        if (args[i].kind_of() != VALUE_STRING || args[i + 1].kind_of() != VALUE_REAL) {
            ShowRuntimeError("malformed analytics parameter must be string, number pair", false);
            // Leaves at the first bad pair, so one call raises at most one error.
            return;
        }
    }
}

// Phone tiles with one string argument; the wrong-arguments line names the tile built-in.
constexpr std::pair<const char*, const char*> kPhoneTiles[] = {
    {"winphone_tile_title", "title"},
    {"winphone_tile_back_title", "title"},
    {"winphone_tile_back_content", "content"},
    {"winphone_tile_back_content_wide", "content"},
    {"winphone_tile_front_image", "filename"},
    {"winphone_tile_front_image_small", "filename"},
    {"winphone_tile_front_image_wide", "filename"},
    {"winphone_tile_back_image", "filename"},
    {"winphone_tile_back_image_wide", "filename"},
    {"winphone_tile_icon_image", "filename"},
    {"winphone_tile_small_icon_image", "filename"},
    {"winphone_tile_small_background_image", "filename"},
};

template <size_t I>
void phone_tile(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // A correct call is told that the feature is not supported, a wrong one which arguments belong
    // there. Neither raises a runtime error.
    if (argc == 1 && args[0].kind_of() == VALUE_STRING)
        DebugConsole.Output("%s", kPhoneNotSupported);
    else
        DebugConsole.Output("incorrect arguments to %s( %s )\n", kPhoneTiles[I].first, kPhoneTiles[I].second);
    // Both branches answer 0, so a script cannot tell them apart by the result.
    value_set_real(&result, 0.0);
}

// The fold over the comma operator makes one add call per index, in table order. Name and handler
// are picked with the same I, so a handler cannot report the name of another row.
template <size_t... I>
void add_phone_tiles(const BuiltinContext& builtins, std::index_sequence<I...>) {
    (builtins.add(kPhoneTiles[I].first, phone_tile<I>, 1, 0), ...);
}

// Prints the line but leaves result as it was; used for the tile count and the background colour
// names.
void phone_line_undefined(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    DebugConsole.Output("%s", kPhoneNotSupported);
}
// Same line, but with 0 as the answer; used for winphone_tile_wide_content.
void phone_line_zero(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    DebugConsole.Output("%s", kPhoneNotSupported);
    value_set_real(&result, 0.0);
}
// Registered with a count of -1, so it checks the number of arguments itself: 1 to 9 are accepted,
// 0 and 10 are not.
void phone_cycle_images(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // The count is tested before the kind, so args[0] is not read in a call without arguments.
    if (argc >= 1 && argc <= 9 && args[0].kind_of() == VALUE_STRING) {
        DebugConsole.Output("%s", kPhoneNotSupported);
    } else {
        DebugConsole.Output(
            "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 "
            ")\n");
        // Comes on top of the console line, whereas phone_tile only prints.
        ShowRuntimeError("Illegal argument count", false);
    }
    // Also set after an error has been raised, so the answer is 0 in both branches.
    value_set_real(&result, 0.0);
}

// The one handler behind each name in kWin8Names. Arguments are ignored, and the line does not say
// which routine was called.
void win8_not_supported(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    DebugConsole.Output("Windows8 functionality not supported\n");
    value_set_real(&result, 0.0);
}

// Differs from the other push names, which answer -1 without printing anything.
void push_local_notification(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    DebugConsole.Output("Push notification functionality not supported on this platform\n");
    value_set_real(&result, 0.0);
}

// Each row gives the name, the handler, the argument count and a last number passed on to the
// registration. Several routines appear twice, under a current name and a Quoxa_ name; rows of
// such a pair share a handler but not necessarily a count, as ads_enable with 3 and
// Quoxa_EnableAds with 5 show. The count -1 goes with analytics_event_ext, whose handler walks
// argc itself. The handler column decides what a script receives, so choose between
// leave_undefined, zero and empty text with care.
constexpr BuiltinEntry kMobileAndSocial[] = {
    {"achievement_login", leave_undefined, 0, 0},
    {"Quoxa_LoginAchievements", leave_undefined, 0, 0},
    {"achievement_logout", leave_undefined, 0, 0},
    {"Quoxa_LogoutAchievements", leave_undefined, 0, 0},
    {"achievement_reset", leave_undefined, 0, 0},
    {"achievement_show_achievements", leave_undefined, 0, 0},
    {"achievement_show_leaderboards", leave_undefined, 0, 0},
    {"achievement_load_friends", leave_undefined, 0, 0},
    {"achievement_get_challenges", leave_undefined, 0, 0},
    {"achievement_show", leave_undefined, 2, 0},
    {"achievement_show_challenge_notifications", leave_undefined, 3, 0},
    {"achievement_load_leaderboard", missing_services_answer_zero, 4, 0},
    {"achievement_get_pic", leave_undefined, 1, 0},
    {"achievement_get_info", missing_services_answer_zero, 1, 0},
    {"achievement_load_progress", missing_services_answer_zero, 0, 0},
    {"achievement_send_challenge", missing_services_answer_zero, 5, 0},
    {"achievement_map_achievement", leave_undefined, 2, 0},
    {"Quoxa_OF_AddAchievement", leave_undefined, 2, 0},
    {"achievement_map_leaderboard", leave_undefined, 3, 0},
    {"Quoxa_OF_AddLeaderboard", leave_undefined, 3, 0},
    {"achievement_login_status", missing_services_answer_zero, 0, 0},
    {"Quoxa_OF_IsOnline", missing_services_answer_zero, 0, 0},
    {"openfeint_start", leave_undefined, 0, 0},
    {"Quoxa_OF_StartDashboard", leave_undefined, 0, 0},
    {"openfeint_send_challenge", leave_undefined, 3, 0},
    {"Quoxa_OF_SendChallenge", leave_undefined, 3, 0},
    {"openfeint_send_invite", leave_undefined, 1, 0},
    {"Quoxa_OF_SendInvite", leave_undefined, 1, 0},
    {"openfeint_send_social", leave_undefined, 3, 0},
    {"Quoxa_OF_SendSocial", leave_undefined, 3, 0},
    {"openfeint_set_url", leave_undefined, 1, 0},
    {"Quoxa_OF_SetURL", leave_undefined, 1, 0},
    {"openfeint_accept_challenge", missing_services_answer_empty_text, 0, 0},
    {"Quoxa_OF_AcceptChallenge", missing_services_answer_empty_text, 0, 0},
    {"openfeint_send_result", leave_undefined, 2, 0},
    {"Quoxa_OF_SendChallengeResult", leave_undefined, 2, 0},
    {"cloud_file_save", cloud_file_save, 2, 1},
    {"cloud_string_save", cloud_string_save, 2, 1},
    {"cloud_synchronise", cloud_synchronise, 0, 1},
    {"ads_enable", leave_undefined, 3, 0},
    {"Quoxa_EnableAds", leave_undefined, 5, 0},
    {"ads_disable", ads_disable, 1, 0},
    {"Quoxa_DisableAds", ads_disable, 0, 0},
    {"ads_move", ads_move, 3, 0},
    {"ads_get_display_width", ads_get_display_size, 1, 0},
    {"ads_get_display_height", ads_get_display_size, 1, 0},
    {"ads_event", leave_undefined, 1, 0},
    {"ads_event_preload", leave_undefined, 1, 0},
    {"ads_interstitial_available", missing_services_answer_zero, 0, 0},
    {"ads_interstitial_display", missing_services_answer_zero, 0, 0},
    {"ads_engagement_available", missing_services_answer_zero, 1, 0},
    {"ads_engagement_active", missing_services_answer_zero, 1, 0},
    {"ads_engagement_launch", leave_undefined, 1, 0},
    {"ads_setup", leave_undefined, 2, 0},
    {"ads_set_reward_callback", leave_undefined, 1, 0},
    {"clickable_add", leave_undefined, 6, 0},
    {"clickable_add_ext", leave_undefined, 8, 0},
    {"clickable_change", leave_undefined, 4, 0},
    {"clickable_change_ext", leave_undefined, 5, 0},
    {"clickable_delete", leave_undefined, 1, 0},
    {"clickable_exists", leave_undefined, 1, 0},
    {"clickable_set_style", leave_undefined, 2, 0},
    {"shop_leave_rating", leave_undefined, 4, 0},
    {"Quoxa_LeaveRating", leave_undefined, 4, 0},
    {"facebook_init", missing_services_answer_zero, 0, 0},
    {"facebook_login", missing_services_answer_zero, 2, 0},
    {"facebook_status", answer_idle, 0, 0},
    {"facebook_graph_request", missing_services_answer_zero, 4, 0},
    {"facebook_dialog", missing_services_answer_zero, 3, 0},
    {"facebook_logout", missing_services_answer_zero, 0, 0},
    {"facebook_user_id", missing_services_answer_empty_text, 0, 0},
    {"facebook_accesstoken", missing_services_answer_empty_text, 0, 0},
    {"facebook_launch_offerwall", missing_services_answer_zero, 1, 0},
    {"facebook_post_message", missing_services_answer_zero, 7, 0},
    {"facebook_send_invite", missing_services_answer_zero, 5, 0},
    {"facebook_check_permission", missing_services_answer_zero, 1, 0},
    {"facebook_request_read_permissions", missing_services_answer_zero, 1, 0},
    {"facebook_request_publish_permissions", missing_services_answer_zero, 1, 0},
    {"analytics_event", leave_undefined, 1, 0},
    {"analytics_event_ext", analytics_event_ext, -1, 0},
};

// Holds only names and counts, because register_missing_service_functions gives each row the same
// handler and last number. A routine that needs another answer has to move to a table with a
// handler column. The answer is -1 even for questions about a count or a state:
// xboxone_get_user_count and xboxone_user_is_active both give -1, not 0. The xboxone_ and
// xboxlive_ rows do not mirror each other fully; xboxlive_gamertag_for_user, for example, has no
// xboxone_ twin. The matchmaking_ and video_ names at the end get the same treatment.
constexpr std::pair<const char*, int32_t> kConsolePlatformNames[] = {
    {"ps4_share_screenshot_enable", 1},
    {"ps4_share_video_enable", 1},
    {"xboxone_get_user_count", 0},
    {"xboxone_get_user", 1},
    {"xboxone_get_activating_user", 1},
    {"xboxone_user_is_active", 1},
    {"xboxone_user_is_guest", 1},
    {"xboxone_user_is_signed_in", 1},
    {"xboxone_user_is_remote", 1},
    {"xboxone_gamedisplayname_for_user", 1},
    {"xboxone_appdisplayname_for_user", 1},
    {"xboxone_user_id_for_user", 1},
    {"xboxone_agegroup_for_user", 1},
    {"xboxone_gamerscore_for_user", 1},
    {"xboxone_reputation_for_user", 1},
    {"xboxone_user_for_pad", 1},
    {"xboxone_pad_count_for_user", 1},
    {"xboxone_pad_for_user", 2},
    {"xboxone_sponsor_for_user", 2},
    {"xboxone_show_account_picker", 2},
    {"xboxone_sprite_add_from_gamerpicture", 4},
    {"xboxone_show_profile_card_for_user", 2},
    {"xboxone_generate_player_session_id", 0},
    {"xboxone_set_savedata_user", 1},
    {"xboxone_get_savedata_user", 0},
    {"xboxone_get_file_error", 0},
    {"xboxone_was_terminated", 0},
    {"xboxone_is_suspending", 0},
    {"xboxone_is_constrained", 0},
    {"xboxone_suspend", 0},
    {"xboxone_show_help", 1},
    {"xboxone_check_privilege", 3},
    {"xboxone_fire_event", -1},
    {"xboxone_get_stats_for_user", -1},
    {"xboxone_stats_setup", 2},
    {"xboxone_set_rich_presence", 3},
    {"xboxone_matchmaking_create", 4},
    {"xboxone_matchmaking_find", 3},
    {"xboxone_matchmaking_start", 1},
    {"xboxone_matchmaking_stop", 1},
    {"xboxone_matchmaking_session_get_users", 1},
    {"xboxone_matchmaking_session_leave", 1},
    {"xboxone_matchmaking_send_invites", 3},
    {"xboxone_matchmaking_set_joinable_session", 2},
    {"xboxone_matchmaking_join_invite", 4},
    {"xboxone_chat_add_user_to_channel", 2},
    {"xboxone_chat_remove_user_from_channel", 2},
    {"xboxone_chat_set_muted", 1},
    {"xboxone_set_service_configuration_id", 1},
    {"xboxone_read_player_leaderboard", 4},
    {"xboxlive_get_user_count", 0},
    {"xboxlive_get_user", 1},
    {"xboxlive_get_activating_user", 1},
    {"xboxlive_user_is_active", 1},
    {"xboxlive_user_is_guest", 1},
    {"xboxlive_user_is_signed_in", 1},
    {"xboxlive_user_is_signing_in", 1},
    {"xboxlive_user_is_remote", 1},
    {"xboxlive_gamedisplayname_for_user", 1},
    {"xboxlive_appdisplayname_for_user", 1},
    {"xboxlive_gamertag_for_user", -1},
    {"xboxlive_user_id_for_user", 1},
    {"xboxlive_agegroup_for_user", 1},
    {"xboxlive_gamerscore_for_user", 1},
    {"xboxlive_reputation_for_user", 1},
    {"xboxlive_user_for_pad", 1},
    {"xboxlive_pad_count_for_user", 1},
    {"xboxlive_pad_for_user", 2},
    {"xboxlive_sponsor_for_user", 2},
    {"xboxlive_show_account_picker", 2},
    {"xboxlive_sprite_add_from_gamerpicture", 4},
    {"xboxlive_show_profile_card_for_user", 2},
    {"xboxlive_generate_player_session_id", 0},
    {"xboxlive_read_player_leaderboard", 4},
    {"xboxlive_set_savedata_user", 1},
    {"xboxlive_get_savedata_user", 0},
    {"xboxlive_get_file_error", 0},
    {"xboxlive_fire_event", -1},
    {"xboxlive_get_stats_for_user", -1},
    {"xboxlive_stats_setup", 2},
    {"xboxlive_set_rich_presence", 3},
    {"xboxlive_matchmaking_create", 4},
    {"xboxlive_matchmaking_find", 3},
    {"xboxlive_matchmaking_start", 1},
    {"xboxlive_matchmaking_stop", 1},
    {"xboxlive_matchmaking_session_get_users", 1},
    {"xboxlive_matchmaking_session_leave", 1},
    {"xboxlive_matchmaking_send_invites", 3},
    {"xboxlive_matchmaking_set_joinable_session", 2},
    {"xboxlive_matchmaking_join_invite", 4},
    {"xboxlive_chat_add_user_to_channel", 2},
    {"xboxlive_chat_remove_user_from_channel", 2},
    {"xboxlive_chat_set_muted", 2},
    {"xboxlive_set_service_configuration_id", 1},
    {"uwp_was_terminated", 0},
    {"uwp_is_suspending", 0},
    {"uwp_is_constrained", 0},
    {"uwp_suspend", 0},
    {"uwp_show_help", 1},
    {"uwp_check_privilege", 3},
    {"psn_get_leaderboard_score_range", 4},
    {"psn_default_user_name", 0},
    {"psn_name_for_pad", 1},
    {"psn_unlock_trophy", 2},
    {"psn_init_np_libs", 3},
    {"psn_exit_np_libs", 0},
    {"psn_get_leaderboard_score", 2},
    {"psn_post_leaderboard_score", 3},
    {"psn_post_leaderboard_score_comment", 4},
    {"psn_check_np_availability", 2},
    {"psn_tick_error_dialog", 0},
    {"psn_get_friends_scores", 4},
    {"psn_name_for_user", 1},
    {"psn_default_user", 0},
    {"psn_user_for_pad", 1},
    {"psn_set_content_restriction", 1},
    {"psn_load_modules", 0},
    {"psn_get_avatar_url", 1},
    {"psn_get_tus_data", 2},
    {"psn_set_tus_data", 4},
    {"psn_get_tus_variable", 2},
    {"psn_set_tus_variable", 3},
    {"psn_delete_tus_data", 2},
    {"psn_content_restriction_add", 2},
    {"psn_net_check", 1},
    {"psn_setup_trophies", 0},
    {"psn_tick", 0},
    {"psn_init_trophy", 1},
    {"psn_np_status", 1},
    {"psn_show_error_dialog", 1},
    {"psn_check_free_space", 2},
    {"matchmaking_reset_create_params", 0},
    {"matchmaking_add_create_param", 2},
    {"matchmaking_session_create", 2},
    {"matchmaking_session_get_users", 1},
    {"matchmaking_session_get_owner", 1},
    {"matchmaking_session_set_closed", 1},
    {"matchmaking_session_set_open", 1},
    {"matchmaking_reset_find_params", 0},
    {"matchmaking_add_find_param", 3},
    {"matchmaking_session_find", 0},
    {"matchmaking_session_join", 1},
    {"matchmaking_session_leave", 1},
    {"matchmaking_session_update", 1},
    {"matchmaking_start", 2},
    {"matchmaking_stop", 0},
    {"matchmaking_send_invites", 3},
    {"matchmaking_tick_invites", 0},
    {"matchmaking_join_invite", 1},
    {"video_open", 1},
    {"video_close", 0},
    {"video_draw", 0},
    {"video_set_volume", 1},
};

// Names and counts only, as win8_not_supported serves them all; the counts run from 0 to 8. These
// rows are registered by register_win8_functions, not together with the console names.
constexpr std::pair<const char*, int32_t> kWin8Names[] = {
    {"win8_livetile_tile_notification", 4},
    {"win8_livetile_tile_clear", 0},
    {"win8_livetile_badge_notification", 1},
    {"win8_livetile_badge_clear", 0},
    {"win8_livetile_queue_enable", 1},
    {"win8_appbar_enable", 1},
    {"win8_appbar_add_element", 6},
    {"win8_appbar_remove_element", 1},
    {"win8_share_image", 3},
    {"win8_share_screenshot", 2},
    {"win8_share_file", 3},
    {"win8_share_url", 3},
    {"win8_share_text", 3},
    {"win8_settingscharm_add_entry", 2},
    {"win8_settingscharm_add_html_entry", 3},
    {"win8_settingscharm_add_xaml_entry", 4},
    {"win8_settingscharm_set_xaml_property", 4},
    {"win8_settingscharm_get_xaml_property", 3},
    {"win8_settingscharm_remove_entry", 1},
    {"win8_search_enable", 1},
    {"win8_search_disable", 0},
    {"win8_search_add_suggestions", 1},
    {"win8_device_touchscreen_available", 0},
    {"win8_secondarytile_pin", 8},
    {"win8_secondarytile_delete", 1},
    {"win8_secondarytile_badge_notification", 2},
    {"win8_livetile_notification_begin", 1},
    {"win8_livetile_notification_secondary_begin", 2},
    {"win8_livetile_notification_expiry", 1},
    {"win8_livetile_notification_tag", 1},
    {"win8_livetile_notification_text_add", 1},
    {"win8_livetile_notification_image_add", 1},
    {"win8_livetile_notification_end", 0},
};

}  // namespace

// Adds the mobile and social names, the phone tiles and the console names. The push and Win8 names
// are not among them: they have register functions of their own, which must be called separately.
void register_missing_service_functions(const BuiltinContext& builtins) {
    add_builtins(builtins, kMobileAndSocial);
    // The division gives the number of rows at compile time, now 12, and the sequence runs from 0
    // to 11. A row added to kPhoneTiles thus gets its handler and registration without an edit
    // here.
    add_phone_tiles(builtins, std::make_index_sequence<sizeof kPhoneTiles / sizeof kPhoneTiles[0]>{});
    // Phone names that do not fit phone_tile, because they take another number of arguments or
    // leave the result alone. Both spellings of the background colour name lead to the same
    // handler.
    static constexpr BuiltinEntry kEntries[] = {
        {"winphone_tile_count", phone_line_undefined, 1, 0},
        {"winphone_tile_background_color", phone_line_undefined, 1, 0},
        {"winphone_tile_background_colour", phone_line_undefined, 1, 0},
        {"winphone_tile_wide_content", phone_line_zero, 2, 0},
        {"winphone_tile_cycle_images", phone_cycle_images, -1, 0},
    };
    add_builtins(builtins, kEntries);
    // Handler and last number are fixed for the whole table; only name and count come from the
    // row.
    for (const auto& [name, count] : kConsolePlatformNames)
        builtins.add(name, missing_services_answer_minus_one, count, 1);
}

// Registers the local notification names. Scheduling prints a line and answers 0; the two queries
// and the cancel call silently answer -1.
void register_push_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries2[] = {
        {"push_local_notification", push_local_notification, 4, 0},
        {"push_get_first_local_notification", missing_services_answer_minus_one, 1, 0},
        {"push_get_next_local_notification", missing_services_answer_minus_one, 1, 0},
        {"push_cancel_local_notification", missing_services_answer_minus_one, 1, 0},
    };
    add_builtins(builtins, kEntries2);
}

// Each name gets the same handler, so a new row in kWin8Names is enough to add a routine. The last
// number is 0 here, unlike the 1 used for the console names.
void register_win8_functions(const BuiltinContext& builtins) {
    for (const auto& [name, count] : kWin8Names) builtins.add(name, win8_not_supported, count, 0);
}
