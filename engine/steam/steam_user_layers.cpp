// The user-statistics, friends and screenshot sub-layers and the ready-case answers of the
// overlay, user, application, statistics, achievement and screenshot built-ins.
#include <memory>
#include <string>

#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/result_values.h"
#include "engine/io/async_request.h"
#include "engine/io/file_builtins.h"
#include "engine/io/load_save.h"
#include "engine/steam/steam_binding.h"
#include "engine/steam/steam_layers.h"
#include "engine/steam/steam_state.h"
#include "engine/support/ds_tables.h"

namespace {

// The limit passed to steam_client_text for the persona names and language texts that the client
// returns.
constexpr size_t kNameCap = 1024;

const SteamClientFunctions& steam_user_layers_api() {
    return steam_client();
}

// Statistics notifications act only for the running application.
bool game_is_ours(uint64_t game_id) {
    // The low half of a game id is the application id, and a non-zero high half marks something
    // other than a plain application. With application 480 running, id 0x1E0 matches, while
    // 0x1000001E0 has the same low half and is turned away.
    return (game_id >> 32) == 0 && uint32_t(game_id) == steam_running_app_id();
}

// Registers itself on construction and stays registered after a notice. Its success opens the gate
// in received_stats(), through which the achievement and statistics built-ins reach the client.
class StatsReceivedCallback final : public SteamHandler {
public:
    StatsReceivedCallback() : SteamHandler(kSteamStatsReceived, sizeof(SteamStatsNotice)) { listen(); }

private:
    void on_result(const void* result, bool) override {
        const auto& notice = *static_cast<const SteamStatsNotice*>(result);
        if (!game_is_ours(notice.game_id)) return;
        // Only result 1 raises the flag. Another code is logged and leaves the flag as it was, so
        // a failed later request does not close statistics that were already received.
        if (notice.result == 1) {
            DebugConsole.Output("Received stats and achievements from Steam\n");
            steam_sublayer_state().stats_received = true;
        } else {
            DebugConsole.Output("RequestStats - failed: %d\n", notice.result);
        }
    }
};

// Reports how a store ended on the debug console and changes no state. Code 8 has its own message
// because then only some of the values were turned down.
class StatsStoredCallback final : public SteamHandler {
public:
    StatsStoredCallback() : SteamHandler(kSteamStatsStored, sizeof(SteamStatsNotice)) { listen(); }

private:
    void on_result(const void* result, bool) override {
        const auto& notice = *static_cast<const SteamStatsNotice*>(result);
        if (!game_is_ours(notice.game_id)) return;
        if (notice.result == 1)
            DebugConsole.Output("StoreStats - success\n");
        else if (notice.result == 8)
            DebugConsole.Output("StoreStats - some failed to validate\n");
        else
            DebugConsole.Output("Error storing stats\n");
    }
};

class AchievementStoredCallback final : public SteamHandler {
public:
    AchievementStoredCallback()
        : SteamHandler(kSteamAchievementStored, sizeof(SteamAchievementStoredNotice)) {
        listen();
    }

private:
    void on_result(const void* result, bool) override {
        if (!game_is_ours(static_cast<const SteamAchievementStoredNotice*>(result)->game_id)) return;
        DebugConsole.Output("achievement store SUCCESS\n");
    }
};

}  // namespace

// One allocation registers the three callbacks and one delete drops them. The type stands outside
// the unnamed namespace because steam_state.h declares it globally, and deleting it needs the full
// definition seen here.
struct UserStatCallbacks {
    StatsReceivedCallback received;
    StatsStoredCallback stored;
    AchievementStoredCallback achievement;
};

// Keeps the last overlay state the client reported, which overlay_activated() hands to the script
// without asking the client again. It is global for the same reason as UserStatCallbacks.
class OverlayCallback final : public SteamHandler {
public:
    OverlayCallback() : SteamHandler(kSteamOverlayActivated, sizeof(SteamOverlayNotice)) { listen(); }

private:
    void on_result(const void* result, bool) override {
        const bool active = static_cast<const SteamOverlayNotice*>(result)->active != 0;
        steam_sublayer_state().overlay_active = active;
        DebugConsole.Output(active ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    }
};

class ScreenshotCallback final : public SteamHandler {
public:
    ScreenshotCallback() : SteamHandler(kSteamScreenshotRequested, sizeof(SteamScreenshotNotice)) {
        listen();
    }

private:
    // Only a flag is raised, so several requests before the script looks count as one. It stays up
    // until screenshot_requested() reads it.
    void on_result(const void*, bool) override { steam_sublayer_state().screenshot_requested = true; }
};

namespace {

// The position is the script's dialog number: 0 opens "Friends" and 4 opens "OfficialGameGroup".
// The range test in activate_overlay() spells out the last index, 5, so a longer table needs that
// test changed as well.
constexpr const char* kOverlayDialogs[] = {"Friends",  "Community",         "Players",
                                           "Settings", "OfficialGameGroup", "Achievements"};

void steam_user_layers_set_bool(ScriptValue& result, bool value) {
    value_set_real(&result, value ? 1.0 : 0.0);
}

// The user-statistics interface, once the statistics are in; null otherwise.
void* received_stats() {
    // Callers need a single null test for two cases: statistics not yet received, and no interface
    // to ask.
    return steam_sublayer_state().stats_received ? steam_interface(kSteamUserStats) : nullptr;
}

// An accepted change marks the statistics for the next frame's store.
void set_changed_result(ScriptValue& result, bool accepted) {
    // The flag is only raised here. A refused change answers 0 but leaves an earlier accepted
    // change waiting for its store.
    if (accepted) steam_sublayer_state().stats_changed = true;
    steam_user_layers_set_bool(result, accepted);
}

}  // namespace

void steam_userstats_start() {
    // The new callbacks register before the old set is deleted, so starting twice replaces the set
    // without a gap or a leak. On a first start the delete meets a null pointer and does nothing.
    UserStatCallbacks* fresh = new UserStatCallbacks();
    delete g_steam.user_stats;
    g_steam.user_stats = fresh;
    steam_leaderboards_start();
    // Both flags drop before the request goes out, so this reset cannot wipe out the answer to it.
    // Until that answer comes, the statistics built-ins report 0.
    steam_sublayer_state().stats_received = false;
    steam_sublayer_state().stats_changed = false;
    if (void* stats = steam_interface(kSteamUserStats)) steam_user_layers_api().stats_request_current(stats);
}

void steam_userstats_stop() {
    delete g_steam.user_stats;
    // The pointer is cleared so that a second stop, or the delete in the next start, does not free
    // the same set again.
    g_steam.user_stats = nullptr;
    steam_leaderboards_stop();
}

void steam_friends_start() {
    // Cleared before the callback registers, so a notice that arrives afterwards is not
    // overwritten.
    steam_sublayer_state().overlay_active = false;
    OverlayCallback* fresh = new OverlayCallback();
    delete g_steam.friends;
    g_steam.friends = fresh;
}

void steam_friends_stop() {
    delete g_steam.friends;
    g_steam.friends = nullptr;
}

void steam_screenshots_start() {
    steam_sublayer_state().screenshot_requested = false;
    ScreenshotCallback* fresh = new ScreenshotCallback();
    delete g_steam.screenshots;
    g_steam.screenshots = fresh;
    // The hook tells the client to leave screenshots to the game and send a request instead. It
    // comes last so that the callback is already listening when such a request arrives.
    if (void* screenshots = steam_interface(kSteamScreenshots))
        steam_user_layers_api().screenshots_hook(screenshots, 1);
}

void steam_screenshots_stop() {
    delete g_steam.screenshots;
    g_steam.screenshots = nullptr;
}

// The common way out for Steam events, used by user_persona_name() here and by the notices and
// request answers of the workshop layer.
void steam_post_event(int32_t map) {
    post_async_result(map, kSteamAsyncEvent);
}

namespace steam_user {

void activate_overlay(ScriptValue& result, int, ScriptValue* args) {
    const int32_t index = arg_int32(args, 0);
    void* friends = steam_interface(kSteamFriends);
    // Numbers outside 0 to 5 are turned away before the table is indexed. An answer of 1 means the
    // client was asked; whether the overlay really opened is seen later through
    // overlay_activated().
    if (index < 0 || index > 5 || friends == nullptr) {
        steam_user_layers_set_bool(result, false);
        return;
    }
    steam_user_layers_api().friends_activate_overlay(friends, kOverlayDialogs[index]);
    steam_user_layers_set_bool(result, true);
}

void overlay_enabled(ScriptValue& result, int, ScriptValue*) {
    void* utils = steam_interface(kSteamUtils);
    steam_user_layers_set_bool(result,
                               utils != nullptr && steam_user_layers_api().utils_overlay_enabled(utils) != 0);
}

void overlay_activated(ScriptValue& result, int, ScriptValue*) {
    steam_user_layers_set_bool(result, steam_sublayer_state().overlay_active);
}

void persona_name(ScriptValue& result, int, ScriptValue*) {
    void* friends = steam_interface(kSteamFriends);
    if (friends == nullptr) {
        value_set_text(&result, "Unknown");
        return;
    }
    // The converted text is a temporary that lives to the end of this statement, so its c_str() is
    // valid during the call and must not be kept in a pointer of its own.
    value_set_text(
        &result, steam_client_text(steam_user_layers_api().friends_persona_name(friends), kNameCap).c_str());
}

void initialised(ScriptValue& result, int, ScriptValue*) {
    // Needs no test, because this is the answer given when the client is ready.
    steam_user_layers_set_bool(result, true);
}

void screenshot_requested(ScriptValue& result, int, ScriptValue*) {
    // Taken by reference because reading also clears: after one request the first call answers 1
    // and the next answers 0.
    bool& requested = steam_sublayer_state().screenshot_requested;
    steam_user_layers_set_bool(result, requested);
    requested = false;
}

// Three kinds of answer: -1 when the file is not found, 0 when there is no screenshot interface or
// the client gives no handle, and otherwise the client's handle. The null argument is the
// thumbnail path, so none is supplied.
void send_screenshot(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    const int32_t width = arg_int32(args, 1);
    const int32_t height = arg_int32(args, 2);
    const std::string path = file_resolve_read(name);
    if (path.empty()) {
        DebugConsole.Output("steam_send_screenshot: failed to find file %s\n", name);
        value_set_real(&result, -1.0);
        return;
    }
    void* screenshots = steam_interface(kSteamScreenshots);
    const uint32_t handle = screenshots != nullptr ? steam_user_layers_api().screenshots_add(
                                                         screenshots, path.c_str(), nullptr, width, height)
                                                   : 0;
    value_set_real(&result, double(handle));
}

void logged_on(ScriptValue& result, int, ScriptValue*) {
    steam_user_layers_set_bool(result, steam_logged_on());
}

void user_steam_id(ScriptValue& result, int, ScriptValue*) {
    // Passed as a 64-bit integer because Steam ids lie above 2^53, where a real no longer holds
    // each whole number exactly.
    value_set_int64(&result, int64_t(steam_user_id()));
}

void account_id(ScriptValue& result, int, ScriptValue*) {
    // The account number is the low half of the Steam id: 0x0110000100000005 gives 5. At 32 bits
    // it fits a real exactly.
    value_set_real(&result, double(uint32_t(steam_user_id())));
}

void app_id(ScriptValue& result, int, ScriptValue*) {
    value_set_real(&result, double(steam_running_app_id()));
}

void current_language(ScriptValue& result, int, ScriptValue*) {
    void* apps = steam_interface(kSteamApps);
    value_set_text(
        &result,
        apps != nullptr
            ? steam_client_text(steam_user_layers_api().apps_current_language(apps), kNameCap).c_str()
            : "");
}

// The client's comma-separated list is handed on as one text, so splitting it is left to the
// script. Without the applications interface the text is empty.
void available_languages(ScriptValue& result, int, ScriptValue*) {
    void* apps = steam_interface(kSteamApps);
    value_set_text(
        &result,
        apps != nullptr
            ? steam_client_text(steam_user_layers_api().apps_available_languages(apps), kNameCap).c_str()
            : "");
}

void overlay_browser(ScriptValue& result, int, ScriptValue* args) {
    const char* url = arg_string(args, 0);
    if (void* friends = steam_interface(kSteamFriends))
        steam_user_layers_api().friends_activate_overlay_web_page(friends, url);
    // The answer is 1 with or without a friends interface, so it does not tell the script whether
    // a page opened. overlay_user() and overlay_store() answer the same way.
    steam_user_layers_set_bool(result, true);
}

void overlay_user(ScriptValue& result, int, ScriptValue* args) {
    // The dialog is named by the script's own text and goes to the client as given, unlike the
    // numbered table of activate_overlay().
    const char* dialog = arg_string(args, 0);
    const int64_t user = arg_int64(args, 1);
    if (void* friends = steam_interface(kSteamFriends))
        steam_user_layers_api().friends_activate_overlay_user(friends, dialog, uint64_t(user));
    steam_user_layers_set_bool(result, true);
}

void overlay_store(ScriptValue& result, int, ScriptValue* args) {
    const uint32_t app = uint32_t(arg_int32(args, 0));
    if (void* friends = steam_interface(kSteamFriends))
        steam_user_layers_api().friends_activate_overlay_store(friends, app, 0);
    steam_user_layers_set_bool(result, true);
}

void user_persona_name(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t user = uint64_t(arg_int64(args, 0));
    void* friends = steam_interface(kSteamFriends);
    // The client answers non-zero when it has to fetch the user's data first, and zero when the
    // name is at hand and can be read right below.
    if (friends == nullptr ||
        steam_user_layers_api().friends_request_user_information(friends, user, 1) != 0) {
        // The client still has to fetch the name: no event follows for this id.
        value_set_real(&result, double(async_request_next_id()));
        return;
    }
    const std::string name =
        steam_client_text(steam_user_layers_api().friends_user_persona_name(friends, user), kNameCap);
    // The name is already known, yet it still travels as an event, so the script handles it like
    // other asynchronous answers and matches it by the id returned here.
    const int32_t id = async_request_next_id();
    const int32_t map = call_ds_map_create();
    call_ds_map_add_real(map, "id", id);
    call_ds_map_add_string(map, "event_type", "user_persona_name");
    call_ds_map_add_string(map, "persona_name", name.c_str());
    call_ds_map_add_int64(map, "steamid", int64_t(user));
    steam_post_event(map);
    value_set_real(&result, id);
}

void set_achievement(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    void* stats = received_stats();
    // Before the statistics have arrived the client is not called, the answer is 0 and nothing is
    // marked for storing.
    set_changed_result(result,
                       stats != nullptr && steam_user_layers_api().stats_set_achievement(stats, name) != 0);
}

void get_achievement(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    void* stats = received_stats();
    // The client reports success and the achieved state separately, and both must hold. An answer
    // of 0 can therefore mean locked, refused by the client or statistics not yet received.
    uint8_t achieved = 0;
    steam_user_layers_set_bool(
        result, stats != nullptr &&
                    steam_user_layers_api().stats_get_achievement(stats, name, &achieved) != 0 &&
                    achieved != 0);
}

void clear_achievement(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    void* stats = received_stats();
    set_changed_result(result,
                       stats != nullptr && steam_user_layers_api().stats_clear_achievement(stats, name) != 0);
}

void set_stat_int(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    const int32_t value = arg_int32(args, 1);
    void* stats = received_stats();
    set_changed_result(result,
                       stats != nullptr && steam_user_layers_api().stats_set_int(stats, name, value) != 0);
}

void set_stat_float(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    // Read as a whole number: a fraction is dropped.
    const float value = float(arg_int32(args, 1));
    void* stats = received_stats();
    set_changed_result(result,
                       stats != nullptr && steam_user_layers_api().stats_set_float(stats, name, value) != 0);
}

void set_stat_avg_rate(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    // The count is narrowed to single precision while the session length stays double. The client
    // works out the average itself from the two.
    const float count = float(arg_real(args, 1));
    const double seconds = arg_real(args, 2);
    void* stats = received_stats();
    set_changed_result(result, stats != nullptr && steam_user_layers_api().stats_update_avg_rate(
                                                       stats, name, count, seconds) != 0);
}

void get_stat_int(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    void* stats = received_stats();
    int32_t value = 0;
    // Set back to 0 on failure, so whatever the client may have left in the variable does not
    // reach the script. A true 0 and a failed read look alike.
    if (stats == nullptr || steam_user_layers_api().stats_get_int(stats, name, &value) == 0) value = 0;
    value_set_real(&result, value);
}

void get_stat_float(ScriptValue& result, int, ScriptValue* args) {
    const char* name = arg_string(args, 0);
    void* stats = received_stats();
    float value = 0;
    if (stats == nullptr || steam_user_layers_api().stats_get_float(stats, name, &value) == 0) value = 0;
    value_set_real(&result, double(value));
}

void reset_all_stats(ScriptValue&, int, ScriptValue*) {
    if (void* stats = received_stats()) {
        // The last argument decides about achievements: 0 keeps them and 1, in the next built-in,
        // resets them too. Both mark the statistics as changed, so the cleared values are stored
        // like other changes.
        steam_user_layers_api().stats_reset_all(stats, 0);
        steam_sublayer_state().stats_changed = true;
    }
}

void reset_all_stats_achievements(ScriptValue&, int, ScriptValue*) {
    if (void* stats = received_stats()) {
        steam_user_layers_api().stats_reset_all(stats, 1);
        steam_sublayer_state().stats_changed = true;
    }
}

void stats_ready(ScriptValue& result, int, ScriptValue*) {
    // Turns to 1 with the first successful notice for this application and goes back to 0 when the
    // sub-layer is started again.
    steam_user_layers_set_bool(result, steam_sublayer_state().stats_received);
}

}  // namespace steam_user
