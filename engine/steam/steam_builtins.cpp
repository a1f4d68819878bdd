// The steam_* built-ins. Each asks steam_is_ready first and, when Steam is not running, calls
// nothing and gives its neutral result; otherwise its ready-case answer runs.
#include <cstddef>
#include <utility>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/result_values.h"
#include "engine/steam/steam_binding.h"
#include "engine/steam/steam_layers.h"

namespace {

enum class Neutral { MinusOne, Zero, MinusOneInt64, EmptyText, Undefined };

struct SteamBuiltin {
    const char* name;
    int32_t argument_count;
    Neutral neutral;
    SteamReadyAnswer ready;
};

constexpr Neutral M1 = Neutral::MinusOne;
constexpr Neutral Z = Neutral::Zero;
constexpr Neutral I64 = Neutral::MinusOneInt64;
constexpr Neutral TXT = Neutral::EmptyText;
constexpr Neutral UND = Neutral::Undefined;

constexpr SteamBuiltin kSteamBuiltins[] = {
    {"steam_activate_overlay", 1, M1, steam_user::activate_overlay},
    {"steam_is_overlay_enabled", 0, M1, steam_user::overlay_enabled},
    {"steam_is_overlay_activated", 0, M1, steam_user::overlay_activated},
    {"steam_get_persona_name", 0, TXT, steam_user::persona_name},
    {"steam_initialised", 0, Z, steam_user::initialised},
    {"steam_is_cloud_enabled_for_app", 0, M1, steam_cloud::enabled_for_app},
    {"steam_is_cloud_enabled_for_account", 0, M1, steam_cloud::enabled_for_account},
    {"steam_file_persisted", 1, M1, steam_cloud::file_persisted},
    {"steam_get_quota_total", 0, M1, steam_cloud::quota_total},
    {"steam_get_quota_free", 0, M1, steam_cloud::quota_free},
    {"steam_file_write", 3, M1, steam_cloud::file_write},
    {"steam_file_write_file", 2, M1, steam_cloud::file_write_file},
    {"steam_file_read", 1, TXT, steam_cloud::file_read},
    {"steam_file_delete", 1, M1, steam_cloud::file_delete},
    {"steam_file_exists", 1, M1, steam_cloud::file_exists},
    {"steam_file_size", 1, M1, steam_cloud::file_size},
    {"steam_file_share", 1, M1, steam_cloud::file_share},
    {"steam_publish_workshop_file", 4, M1, steam_cloud::publish_workshop_file},
    {"steam_is_screenshot_requested", 0, M1, steam_user::screenshot_requested},
    {"steam_send_screenshot", 3, M1, steam_user::send_screenshot},
    {"steam_is_user_logged_on", 0, M1, steam_user::logged_on},
    {"steam_get_user_steam_id", 0, I64, steam_user::user_steam_id},
    {"steam_current_game_language", 1, TXT, steam_user::current_language},
    {"steam_available_languages", 1, TXT, steam_user::available_languages},
    {"steam_activate_overlay_browser", 1, Z, steam_user::overlay_browser},
    {"steam_activate_overlay_user", 2, Z, steam_user::overlay_user},
    {"steam_activate_overlay_store", 1, Z, steam_user::overlay_store},
    {"steam_get_user_persona_name", 1, Z, steam_user::user_persona_name},
    {"steam_set_achievement", 1, M1, steam_user::set_achievement},
    {"steam_get_achievement", 1, M1, steam_user::get_achievement},
    {"steam_clear_achievement", 1, M1, steam_user::clear_achievement},
    {"steam_set_stat_int", 2, M1, steam_user::set_stat_int},
    {"steam_set_stat_float", 2, M1, steam_user::set_stat_float},
    {"steam_set_stat_avg_rate", 3, M1, steam_user::set_stat_avg_rate},
    {"steam_get_stat_int", 1, M1, steam_user::get_stat_int},
    {"steam_get_stat_float", 1, M1, steam_user::get_stat_float},
    {"steam_get_stat_avg_rate", 1, M1, steam_user::get_stat_float},
    {"steam_reset_all_stats", 0, UND, steam_user::reset_all_stats},
    {"steam_reset_all_stats_achievements", 0, UND, steam_user::reset_all_stats_achievements},
    {"steam_stats_ready", 0, M1, steam_user::stats_ready},
    {"steam_create_leaderboard", 3, M1, steam_boards::create},
    {"steam_upload_score", 2, M1, steam_boards::upload},
    {"steam_download_scores_around_user", 3, M1, steam_boards::download_around_user},
    {"steam_download_scores", 3, M1, steam_boards::download},
    {"steam_download_friends_scores", 1, M1, steam_boards::download_friends},
    {"steam_upload_score_buffer", 3, M1, steam_boards::upload_buffer},
    {"steam_upload_score_ext", 3, M1, steam_boards::upload_ext},
    {"steam_upload_score_buffer_ext", 4, M1, steam_boards::upload_buffer_ext},
    {"steam_get_app_id", 0, M1, steam_user::app_id},
    {"steam_get_user_account_id", 0, M1, steam_user::account_id},
    {"steam_ugc_download", 2, M1, steam_workshop::download},
    {"steam_ugc_create_item", 2, M1, steam_workshop::create_item},
    {"steam_ugc_start_item_update", 2, UND, steam_workshop::start_item_update},
    {"steam_ugc_set_item_title", 2, M1, steam_workshop::set_item_title},
    {"steam_ugc_set_item_description", 2, M1, steam_workshop::set_item_description},
    {"steam_ugc_set_item_visibility", 2, M1, steam_workshop::set_item_visibility},
    {"steam_ugc_set_item_tags", 2, M1, steam_workshop::set_item_tags},
    {"steam_ugc_set_item_content", 2, M1, steam_workshop::set_item_content},
    {"steam_ugc_set_item_preview", 2, M1, steam_workshop::set_item_preview},
    {"steam_ugc_submit_item_update", 2, M1, steam_workshop::submit_item_update},
    {"steam_ugc_get_item_update_progress", 2, M1, steam_workshop::item_update_progress},
    {"steam_ugc_subscribe_item", 1, M1, steam_workshop::subscribe_item},
    {"steam_ugc_unsubscribe_item", 1, M1, steam_workshop::unsubscribe_item},
    {"steam_ugc_num_subscribed_items", 0, M1, steam_workshop::num_subscribed_items},
    {"steam_ugc_get_subscribed_items", 1, M1, steam_workshop::subscribed_items},
    {"steam_ugc_get_item_install_info", 2, M1, steam_workshop::item_install_info},
    {"steam_ugc_get_item_update_info", 2, M1, steam_workshop::item_update_info},
    {"steam_ugc_request_item_details", 2, M1, steam_workshop::request_item_details},
    {"steam_ugc_create_query_user", 4, I64, steam_workshop::create_query_user},
    {"steam_ugc_create_query_user_ex", 7, I64, steam_workshop::create_query_user_ex},
    {"steam_ugc_create_query_all", 3, I64, steam_workshop::create_query_all},
    {"steam_ugc_create_query_all_ex", 5, I64, steam_workshop::create_query_all_ex},
    {"steam_ugc_query_set_cloud_filename_filter", 2, M1, steam_workshop::query_set_cloud_filename_filter},
    {"steam_ugc_query_set_match_any_tag", 2, M1, steam_workshop::query_set_match_any_tag},
    {"steam_ugc_query_set_search_text", 2, M1, steam_workshop::query_set_search_text},
    {"steam_ugc_query_set_ranked_by_trend_days", 2, M1, steam_workshop::query_set_ranked_by_trend_days},
    {"steam_ugc_query_add_required_tag", 2, M1, steam_workshop::query_add_required_tag},
    {"steam_ugc_query_add_excluded_tag", 2, M1, steam_workshop::query_add_excluded_tag},
    {"steam_ugc_query_set_return_long_description", 2, M1, steam_workshop::query_set_return_long_description},
    {"steam_ugc_query_set_return_total_only", 2, M1, steam_workshop::query_set_return_total_only},
    {"steam_ugc_query_set_allow_cached_response", 2, M1, steam_workshop::query_set_allow_cached_response},
    {"steam_ugc_send_query", 1, M1, steam_workshop::send_query},
};
constexpr size_t kSteamBuiltinCount = sizeof kSteamBuiltins / sizeof kSteamBuiltins[0];

void set_neutral(ScriptValue& result, Neutral neutral) {
    switch (neutral) {
        case Neutral::MinusOne:
            value_set_real(&result, -1.0);
            break;
        case Neutral::Zero:
            value_set_real(&result, 0.0);
            break;
        case Neutral::MinusOneInt64:
            value_set_int64(&result, -1);
            break;
        case Neutral::EmptyText:
            value_set_text(&result, "");
            break;
        case Neutral::Undefined:
            break;
    }
}

template <size_t I>
void steam_routine(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const SteamBuiltin& builtin = kSteamBuiltins[I];
    if (!steam_is_ready()) {
        set_neutral(result, builtin.neutral);
    } else {
        builtin.ready(result, argc, args);
    }
}

template <size_t... I>
void add_all(const BuiltinContext& builtins, std::index_sequence<I...>) {
    (builtins.add(kSteamBuiltins[I].name, steam_routine<I>, kSteamBuiltins[I].argument_count, 0), ...);
}

}  // namespace

void register_steam_functions(const BuiltinContext& builtins) {
    add_all(builtins, std::make_index_sequence<kSteamBuiltinCount>{});
}
