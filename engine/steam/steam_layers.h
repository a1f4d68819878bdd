/*
 * Ties the parts of the Steam area together: start and stop pairs for the sub-layers, one way to
 * post an event to the scripts, and the functions that answer script calls. The answering
 * functions have the shape of SteamReadyAnswer, so they can be held as plain function pointers;
 * each reads its arguments from the array and leaves its answer in the result. Leaderboard and
 * cloud sharing calls work in two steps: an id or a flag comes back at once, and the outcome
 * follows later as an event or a log line. The leaderboard functions use the board table, so its
 * start must have run before them.
 */
#pragma once
// Inside the Steam area: the sub-layers' starts and stops, and the ready-case answers of the
// steam_* built-ins (each runs only while the layer is ready).

#include <cstdint>

#include "engine/code/script_value.h"

void steam_userstats_start();
void steam_userstats_stop();
// Makes the one publish handler that later workshop publishes reuse; without it a publish ends
// after its shares.
void steam_remotestorage_start();
// Deletes the publish handler and resets the publish state, so a publish still under way is
// forgotten.
void steam_remotestorage_stop();
void steam_screenshots_start();
void steam_screenshots_stop();
void steam_friends_start();
void steam_friends_stop();
void steam_ugc_start();
void steam_ugc_stop();
// Deletes every handler still waiting for the client (shut-down).
void steam_delete_waiting_handlers();

// The board table and the queued requests of the leaderboard layer.
void steam_leaderboards_start();
// Leaves the table pointer null; a board lookup answered after this notices it and ends itself.
void steam_leaderboards_stop();

// Delivers a result map to the scripts as an asynchronous Steam event.
constexpr int32_t kSteamAsyncEvent = 69;
// Upload answers go out this way. Download answers do not: their request callback hands back its
// map and returns kSteamAsyncEvent instead.
void steam_post_event(int32_t map);

using SteamReadyAnswer = void (*)(ScriptValue& result, int argc, ScriptValue* args);

// Overlay, user, application, statistics, achievements and screenshots.
namespace steam_user {
void activate_overlay(ScriptValue&, int, ScriptValue*);
void overlay_enabled(ScriptValue&, int, ScriptValue*);
void overlay_activated(ScriptValue&, int, ScriptValue*);
void persona_name(ScriptValue&, int, ScriptValue*);
void initialised(ScriptValue&, int, ScriptValue*);
void screenshot_requested(ScriptValue&, int, ScriptValue*);
void send_screenshot(ScriptValue&, int, ScriptValue*);
void logged_on(ScriptValue&, int, ScriptValue*);
void user_steam_id(ScriptValue&, int, ScriptValue*);
void current_language(ScriptValue&, int, ScriptValue*);
void available_languages(ScriptValue&, int, ScriptValue*);
void overlay_browser(ScriptValue&, int, ScriptValue*);
void overlay_user(ScriptValue&, int, ScriptValue*);
void overlay_store(ScriptValue&, int, ScriptValue*);
void user_persona_name(ScriptValue&, int, ScriptValue*);
void set_achievement(ScriptValue&, int, ScriptValue*);
void get_achievement(ScriptValue&, int, ScriptValue*);
void clear_achievement(ScriptValue&, int, ScriptValue*);
void set_stat_int(ScriptValue&, int, ScriptValue*);
void set_stat_float(ScriptValue&, int, ScriptValue*);
void set_stat_avg_rate(ScriptValue&, int, ScriptValue*);
void get_stat_int(ScriptValue&, int, ScriptValue*);
void get_stat_float(ScriptValue&, int, ScriptValue*);
void reset_all_stats(ScriptValue&, int, ScriptValue*);
void reset_all_stats_achievements(ScriptValue&, int, ScriptValue*);
void stats_ready(ScriptValue&, int, ScriptValue*);
void app_id(ScriptValue&, int, ScriptValue*);
void account_id(ScriptValue&, int, ScriptValue*);
}  // namespace steam_user

namespace steam_boards {
// Answers 1 once the board is known or its creation has been asked for, which does not yet mean
// that it exists; 0 when the user is not logged on.
void create(ScriptValue&, int, ScriptValue*);
// The four upload forms answer with a post id, repeated as "post_id" in the later event, or with
// -1 when the user is not logged on.
void upload(ScriptValue&, int, ScriptValue*);
void upload_ext(ScriptValue&, int, ScriptValue*);
void upload_buffer(ScriptValue&, int, ScriptValue*);
void upload_buffer_ext(ScriptValue&, int, ScriptValue*);
// The three download forms answer with a request id, repeated as "id" in the later event, or with
// -1 when the user is not logged on.
void download(ScriptValue&, int, ScriptValue*);
void download_around_user(ScriptValue&, int, ScriptValue*);
void download_friends(ScriptValue&, int, ScriptValue*);
}  // namespace steam_boards

namespace steam_cloud {
void enabled_for_app(ScriptValue&, int, ScriptValue*);
void enabled_for_account(ScriptValue&, int, ScriptValue*);
void file_persisted(ScriptValue&, int, ScriptValue*);
void quota_total(ScriptValue&, int, ScriptValue*);
void quota_free(ScriptValue&, int, ScriptValue*);
void file_write(ScriptValue&, int, ScriptValue*);
void file_write_file(ScriptValue&, int, ScriptValue*);
void file_read(ScriptValue&, int, ScriptValue*);
void file_delete(ScriptValue&, int, ScriptValue*);
void file_exists(ScriptValue&, int, ScriptValue*);
void file_size(ScriptValue&, int, ScriptValue*);
// Answers true as soon as the share has been sent; its outcome is only logged.
void file_share(ScriptValue&, int, ScriptValue*);
void publish_workshop_file(ScriptValue&, int, ScriptValue*);
}  // namespace steam_cloud

namespace steam_workshop {
void download(ScriptValue&, int, ScriptValue*);
void create_item(ScriptValue&, int, ScriptValue*);
void start_item_update(ScriptValue&, int, ScriptValue*);
void set_item_title(ScriptValue&, int, ScriptValue*);
void set_item_description(ScriptValue&, int, ScriptValue*);
void set_item_visibility(ScriptValue&, int, ScriptValue*);
void set_item_tags(ScriptValue&, int, ScriptValue*);
void set_item_content(ScriptValue&, int, ScriptValue*);
void set_item_preview(ScriptValue&, int, ScriptValue*);
void submit_item_update(ScriptValue&, int, ScriptValue*);
void item_update_progress(ScriptValue&, int, ScriptValue*);
void subscribe_item(ScriptValue&, int, ScriptValue*);
void unsubscribe_item(ScriptValue&, int, ScriptValue*);
void num_subscribed_items(ScriptValue&, int, ScriptValue*);
void subscribed_items(ScriptValue&, int, ScriptValue*);
void item_install_info(ScriptValue&, int, ScriptValue*);
void item_update_info(ScriptValue&, int, ScriptValue*);
void request_item_details(ScriptValue&, int, ScriptValue*);
void create_query_user(ScriptValue&, int, ScriptValue*);
void create_query_user_ex(ScriptValue&, int, ScriptValue*);
void create_query_all(ScriptValue&, int, ScriptValue*);
void create_query_all_ex(ScriptValue&, int, ScriptValue*);
void query_set_cloud_filename_filter(ScriptValue&, int, ScriptValue*);
void query_set_match_any_tag(ScriptValue&, int, ScriptValue*);
void query_set_search_text(ScriptValue&, int, ScriptValue*);
void query_set_ranked_by_trend_days(ScriptValue&, int, ScriptValue*);
void query_add_required_tag(ScriptValue&, int, ScriptValue*);
void query_add_excluded_tag(ScriptValue&, int, ScriptValue*);
void query_set_return_long_description(ScriptValue&, int, ScriptValue*);
void query_set_return_total_only(ScriptValue&, int, ScriptValue*);
void query_set_allow_cached_response(ScriptValue&, int, ScriptValue*);
void send_query(ScriptValue&, int, ScriptValue*);
}  // namespace steam_workshop
