#pragma once
// The C interface this engine expects of a Steam client library found beside the executable. The
// library exports the start-up entry points and one function per operation below, each looked up
// by name ("steamclient_" followed by the operation's name). Interface arguments are the opaque
// pointers the library's interface getter hands out for a version string.
//
// Results of asynchronous calls and notifications reach the engine through handler records: the
// engine registers a record for a callback id (notifications) or for a call handle (the answer of
// one asynchronous call), and the library calls the record's routine from inside its
// run-callbacks entry point with the result's bytes. Every text the library returns is read up to
// a cap; every count it returns is capped before use.

#include <cstdint>

extern "C" {

struct SteamClientHandler;
// The routine a handler record carries: the result's bytes and their count, the I/O-failure flag,
// and the call handle the result answers (0 for a notification).
typedef void (*SteamClientHandlerRoutine)(struct SteamClientHandler* handler, const void* result,
                                          uint32_t size, uint8_t io_failure, uint64_t call);
struct SteamClientHandler {
    SteamClientHandlerRoutine run;
    void* owner;          // the engine's; the library never reads it
    int32_t callback_id;  // which result this record takes
    uint8_t flags;        // bit 0: registered (kept by the engine)
};

typedef void (*SteamClientWarningHook)(int32_t severity, const char* text);

// Start-up entry points, looked up first.
typedef uint8_t (*SteamApiInitFunction)();
typedef void* (*SteamApiClientFunction)();
typedef void (*SteamApiVoidFunction)();
typedef int32_t (*SteamApiHandleFunction)();
typedef void (*SteamApiRegisterCallbackFunction)(struct SteamClientHandler* handler, int32_t callback_id);
typedef void (*SteamApiUnregisterCallbackFunction)(struct SteamClientHandler* handler);
typedef void (*SteamApiCallResultFunction)(struct SteamClientHandler* handler, uint64_t call);

// Callback ids of the results.
enum SteamCallbackId : int32_t {
    kSteamOverlayActivated = 331,
    kSteamStatsReceived = 1101,
    kSteamStatsStored = 1102,
    kSteamAchievementStored = 1103,
    kSteamLeaderboardFound = 1104,
    kSteamScoresDownloaded = 1105,
    kSteamScoreUploaded = 1106,
    kSteamFileShared = 1307,
    kSteamFilePublished = 1309,
    kSteamItemSubscribeAnswer = 1313,
    kSteamItemUnsubscribeAnswer = 1315,
    kSteamContentDownloaded = 1317,
    kSteamItemSubscribed = 1321,
    kSteamItemUnsubscribed = 1322,
    kSteamScreenshotRequested = 2302,
    kSteamQueryCompleted = 3401,
    kSteamItemDetailsAnswer = 3402,
    kSteamItemCreated = 3403,
    kSteamItemSubmitted = 3404,
    kSteamItemInstalled = 3405,
};

// Notification results.
struct SteamStatsNotice {  // received (1101) and stored (1102)
    uint64_t game_id;
    int32_t result;
};
struct SteamAchievementStoredNotice {
    uint64_t game_id;
};
struct SteamOverlayNotice {
    uint8_t active;
};
struct SteamScreenshotNotice {
    uint8_t unused;
};
struct SteamItemNotice {  // subscribed, unsubscribed, installed
    uint32_t app_id;
    uint64_t item;
};

// Call results.
struct SteamLeaderboardFound {
    uint64_t board;
    uint8_t found;
};
struct SteamScoreUploaded {
    uint64_t board;
    int32_t score;
    uint8_t success;
    uint8_t changed;
};
struct SteamScoresDownloaded {
    uint64_t board;
    uint64_t entries;  // what the entry getter is asked with
    int32_t count;
};
struct SteamLeaderboardEntry {
    uint64_t user;
    int32_t rank;
    int32_t score;
    int32_t detail_count;
    uint64_t content;
};
struct SteamContentDownloaded {
    int32_t result;
    uint64_t content;
    char file_name[260];
};
struct SteamItemCreated {
    int32_t result;
    uint64_t item;
    uint8_t legal_agreement_required;
};
struct SteamItemSubmitted {
    int32_t result;
    uint8_t legal_agreement_required;
};
struct SteamItemSubscription {  // subscribe and unsubscribe answers
    int32_t result;
    uint64_t item;
};
struct SteamItemDetails {
    uint64_t item;
    int32_t result;
    int32_t file_type;
    uint32_t creator_app;
    uint32_t consumer_app;
    char title[129];
    char description[2048];
    uint64_t owner;
    uint32_t time_created;
    uint32_t time_updated;
    uint32_t time_added;
    int32_t visibility;
    uint8_t banned;
    uint8_t accepted;
    uint8_t tags_truncated;
    char tags[1025];
    uint64_t file;
    uint64_t preview_file;
    char file_name[260];
    int32_t file_size;
    int32_t preview_file_size;
    char url[256];
    uint32_t votes_up;
    uint32_t votes_down;
    float score;
    uint32_t children;
};
struct SteamItemDetailsAnswer {
    struct SteamItemDetails details;
    uint8_t cached;
};
struct SteamQueryCompleted {
    uint64_t query;
    int32_t result;
    uint32_t num_results;
    uint32_t total_matching;
    uint8_t cached;
};
struct SteamFileShared {
    int32_t result;
};
struct SteamFilePublished {
    int32_t result;
    uint64_t item;
};

}  // extern "C"

// The operations, as X(name, result type, parameter list). Asynchronous calls answer a call handle
// (0: refused).
#define STEAM_CLIENT_FUNCTIONS(X)                                                                            \
    X(interface, void*, (void* client, int32_t user, int32_t pipe, const char* version))                     \
    X(set_warning_hook, void, (void* client, SteamClientWarningHook hook))                                   \
    X(user_logged_on, uint8_t, (void* user))                                                                 \
    X(user_steam_id, uint64_t, (void* user))                                                                 \
    X(friends_persona_name, const char*, (void* friends))                                                    \
    X(friends_user_persona_name, const char*, (void* friends, uint64_t user))                                \
    X(friends_request_user_information, uint8_t, (void* friends, uint64_t user, uint8_t names_only))         \
    X(friends_activate_overlay, void, (void* friends, const char* dialog))                                   \
    X(friends_activate_overlay_web_page, void, (void* friends, const char* url))                             \
    X(friends_activate_overlay_user, void, (void* friends, const char* dialog, uint64_t user))               \
    X(friends_activate_overlay_store, void, (void* friends, uint32_t app, int32_t flag))                     \
    X(utils_app_id, uint32_t, (void* utils))                                                                 \
    X(utils_overlay_enabled, uint8_t, (void* utils))                                                         \
    X(apps_current_language, const char*, (void* apps))                                                      \
    X(apps_available_languages, const char*, (void* apps))                                                   \
    X(stats_request_current, uint8_t, (void* stats))                                                         \
    X(stats_store, uint8_t, (void* stats))                                                                   \
    X(stats_set_achievement, uint8_t, (void* stats, const char* name))                                       \
    X(stats_get_achievement, uint8_t, (void* stats, const char* name, uint8_t* achieved))                    \
    X(stats_clear_achievement, uint8_t, (void* stats, const char* name))                                     \
    X(stats_set_int, uint8_t, (void* stats, const char* name, int32_t value))                                \
    X(stats_set_float, uint8_t, (void* stats, const char* name, float value))                                \
    X(stats_update_avg_rate, uint8_t, (void* stats, const char* name, float count, double seconds))          \
    X(stats_get_int, uint8_t, (void* stats, const char* name, int32_t* value))                               \
    X(stats_get_float, uint8_t, (void* stats, const char* name, float* value))                               \
    X(stats_reset_all, uint8_t, (void* stats, uint8_t achievements_too))                                     \
    X(stats_find_leaderboard, uint64_t, (void* stats, const char* name))                                     \
    X(stats_find_or_create_leaderboard, uint64_t,                                                            \
      (void* stats, const char* name, int32_t sort, int32_t display))                                        \
    X(stats_leaderboard_name, const char*, (void* stats, uint64_t board))                                    \
    X(stats_upload_score, uint64_t,                                                                          \
      (void* stats, uint64_t board, int32_t method, int32_t score, const int32_t* details, int32_t count))   \
    X(stats_download_entries, uint64_t,                                                                      \
      (void* stats, uint64_t board, int32_t kind, int32_t start, int32_t end))                               \
    X(stats_downloaded_entry, uint8_t,                                                                       \
      (void* stats, uint64_t entries, int32_t index, SteamLeaderboardEntry* entry, int32_t* details,         \
       int32_t max_details))                                                                                 \
    X(storage_cloud_enabled_for_app, uint8_t, (void* storage))                                               \
    X(storage_cloud_enabled_for_account, uint8_t, (void* storage))                                           \
    X(storage_file_persisted, uint8_t, (void* storage, const char* name))                                    \
    X(storage_quota, uint8_t, (void* storage, int32_t* total, int32_t* available))                           \
    X(storage_file_forget, uint8_t, (void* storage, const char* name))                                       \
    X(storage_file_write, uint8_t, (void* storage, const char* name, const void* bytes, int32_t count))      \
    X(storage_set_sync_platforms, uint8_t, (void* storage, const char* name, uint32_t platforms))            \
    X(storage_file_read, int32_t, (void* storage, const char* name, void* bytes, int32_t count))             \
    X(storage_file_delete, uint8_t, (void* storage, const char* name))                                       \
    X(storage_file_exists, uint8_t, (void* storage, const char* name))                                       \
    X(storage_file_size, int32_t, (void* storage, const char* name))                                         \
    X(storage_file_share, uint64_t, (void* storage, const char* name))                                       \
    X(storage_publish_workshop_file, uint64_t,                                                               \
      (void* storage, const char* file, const char* preview, uint32_t app, const char* title,                \
       const char* description, int32_t visibility, int32_t file_type))                                      \
    X(storage_download_content, uint64_t,                                                                    \
      (void* storage, uint64_t content, const char* path, uint32_t priority))                                \
    X(screenshots_add, uint32_t,                                                                             \
      (void* screenshots, const char* path, const char* thumbnail, int32_t width, int32_t height))           \
    X(screenshots_hook, void, (void* screenshots, uint8_t hook))                                             \
    X(ugc_create_item, uint64_t, (void* ugc, uint32_t app, int32_t file_type))                               \
    X(ugc_start_item_update, uint64_t, (void* ugc, uint32_t app, uint64_t item))                             \
    X(ugc_set_item_title, uint8_t, (void* ugc, uint64_t update, const char* text))                           \
    X(ugc_set_item_description, uint8_t, (void* ugc, uint64_t update, const char* text))                     \
    X(ugc_set_item_visibility, uint8_t, (void* ugc, uint64_t update, int32_t visibility))                    \
    X(ugc_set_item_tags, uint8_t, (void* ugc, uint64_t update, const char* const* tags, int32_t count))      \
    X(ugc_set_item_content, uint8_t, (void* ugc, uint64_t update, const char* folder))                       \
    X(ugc_set_item_preview, uint8_t, (void* ugc, uint64_t update, const char* file))                         \
    X(ugc_submit_item_update, uint64_t, (void* ugc, uint64_t update, const char* note))                      \
    X(ugc_item_update_progress, int32_t, (void* ugc, uint64_t update, uint64_t* processed, uint64_t* total)) \
    X(ugc_subscribe_item, uint64_t, (void* ugc, uint64_t item))                                              \
    X(ugc_unsubscribe_item, uint64_t, (void* ugc, uint64_t item))                                            \
    X(ugc_num_subscribed_items, uint32_t, (void* ugc))                                                       \
    X(ugc_subscribed_items, uint32_t, (void* ugc, uint64_t* items, uint32_t max_items))                      \
    X(ugc_item_state, uint32_t, (void* ugc, uint64_t item))                                                  \
    X(ugc_item_install_info, uint8_t,                                                                        \
      (void* ugc, uint64_t item, uint64_t* size_on_disk, char* folder, uint32_t folder_size,                 \
       uint32_t* time_stamp))                                                                                \
    X(ugc_item_download_info, uint8_t, (void* ugc, uint64_t item, uint64_t* downloaded, uint64_t* total))    \
    X(ugc_request_details, uint64_t, (void* ugc, uint64_t item, uint32_t max_age))                           \
    X(ugc_create_query_user, uint64_t,                                                                       \
      (void* ugc, uint32_t account, int32_t list, int32_t matching, int32_t sort, uint32_t creator,          \
       uint32_t consumer, uint32_t page))                                                                    \
    X(ugc_create_query_all, uint64_t,                                                                        \
      (void* ugc, int32_t query, int32_t matching, uint32_t creator, uint32_t consumer, uint32_t page))      \
    X(ugc_query_set_cloud_filename_filter, uint8_t, (void* ugc, uint64_t query, const char* text))           \
    X(ugc_query_set_match_any_tag, uint8_t, (void* ugc, uint64_t query, uint8_t on))                         \
    X(ugc_query_set_search_text, uint8_t, (void* ugc, uint64_t query, const char* text))                     \
    X(ugc_query_set_ranked_by_trend_days, uint8_t, (void* ugc, uint64_t query, uint32_t days))               \
    X(ugc_query_add_required_tag, uint8_t, (void* ugc, uint64_t query, const char* tag))                     \
    X(ugc_query_add_excluded_tag, uint8_t, (void* ugc, uint64_t query, const char* tag))                     \
    X(ugc_query_set_return_long_description, uint8_t, (void* ugc, uint64_t query, uint8_t on))               \
    X(ugc_query_set_return_total_only, uint8_t, (void* ugc, uint64_t query, uint8_t on))                     \
    X(ugc_query_set_allow_cached_response, uint8_t, (void* ugc, uint64_t query, uint32_t max_age))           \
    X(ugc_send_query, uint64_t, (void* ugc, uint64_t query))                                                 \
    X(ugc_query_result, uint8_t, (void* ugc, uint64_t query, uint32_t index, SteamItemDetails* details))     \
    X(ugc_release_query, uint8_t, (void* ugc, uint64_t query))

// The resolved operations.
struct SteamClientFunctions {
#define STEAM_CLIENT_FIELD(name, result, parameters) result(*name) parameters = nullptr;
    STEAM_CLIENT_FUNCTIONS(STEAM_CLIENT_FIELD)
#undef STEAM_CLIENT_FIELD
};
