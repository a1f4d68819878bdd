// A fake Steam client for the tests: it implements the client interface the engine binds to with
// canned answers and records every call. Asynchronous answers are queued when the call is made and
// delivered, in order, by the next run-callbacks call.
//
// Settings (fake_steam_set): "init_ok" 1, "logged_on" 1, "app_id" 480, "interfaces" 20 (how many
// interfaces are supplied), "store_ok" 1, "find_io_failures" 0 (leaderboard lookups that fail on
// I/O first), "entry_count" 2, "detail_words" -1 (the second entry's detail count; -1: one word of
// value 1), "query_results" 2, "subscribed" 2, "long_name" 0 (a persona name of 5000 characters),
// "short_results" 0 (results delivered one byte short).
// Texts (fake_steam_set_text): "workshop_root", the folder that install folders are named under.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/steam/steam_client_api.h"
#include "tests/engine/steam/fake_client/fake_client_control.h"

// The operations, declared from the interface so that a definition of another shape fails to build.
extern "C" {
// C linkage allows no overloads, so a definition below whose parameters differ from this prototype
// is a conflict the compiler rejects, not a second function.
#define FAKE_DECLARE(name, result, parameters) result steamclient_##name parameters;
STEAM_CLIENT_FUNCTIONS(FAKE_DECLARE)
#undef FAKE_DECLARE
}

namespace {

// One answer or notification waiting for the next SteamAPI_RunCallbacks. The bytes are the queue's
// own copy, so the struct they were taken from may be gone by then.
struct Delivery {
    int32_t callbackId;
    uint64_t call;  // 0: a notification
    std::vector<unsigned char> bytes;
    // Reaches the handler of a call result as its failure argument; notifications are run with 0
    // there.
    bool ioFailure;
};

// All the state of the fake sits in this one struct, so assigning a fresh one resets everything at
// once.
struct FakeClient {
    std::string log;
    std::map<std::string, int64_t> settings{{"init_ok", 1},     {"logged_on", 1},     {"app_id", 480},
                                            {"interfaces", 20}, {"store_ok", 1},      {"find_io_failures", 0},
                                            {"entry_count", 2}, {"detail_words", -1}, {"query_results", 2},
                                            {"subscribed", 2},  {"long_name", 0},     {"short_results", 0}};
    std::map<std::string, std::string> texts;
    // Not owned. A handler must stay alive while it is listed, because delivery reads its
    // callback_id and calls its run.
    std::vector<SteamClientHandler*> callbacks;
    // Call handle to the one handler waiting for it. The entry goes when the answer is delivered
    // or the handler is unregistered.
    std::map<uint64_t, SteamClientHandler*> callResults;
    std::vector<Delivery> queue;
    // Starts at 1 because a Delivery with call 0 is taken for a notification.
    uint64_t nextCall = 1;
    // The board at index i has the handle 100 + i. Names are only appended, so a handle stays good
    // until the reset.
    std::vector<std::string> boards;
    std::map<std::string, std::string> files;
    // Only the addresses count: each granted interface is a distinct non-null pointer into this
    // array, and the operations ignore the pointer they are given.
    unsigned char interfaces[20] = {};
    // Counts refused requests too and goes back to 0 only with a full reset, so binding again
    // without one continues from the old count.
    int64_t interfacesAsked = 0;
    // Holds the long persona name after the call returns, since the caller gets just a pointer to
    // it.
    std::string longName;
};
FakeClient g;

// A name that was never set is added with the value 0, so a misspelt setting reads as 0 and raises
// no error.
int64_t setting(const char* name) {
    return g.settings[name];
}

// The attribute has the compiler check the arguments of each call against its format string.
void record(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Adds one line to the log. Text past 1023 characters is cut off by vsnprintf, so a very long
// argument is logged in part.
void record(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g.log += line;
    g.log += '\n';
}

// Queues the raw bytes of the result struct, so Result must be a plain struct without pointers to
// anything that dies before delivery. No handler runs here.
template <typename Result>
void deliver(int32_t callback_id, uint64_t call, const Result& result, bool io_failure = false) {
    Delivery d{callback_id, call, {}, io_failure};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&result);
    size_t size = sizeof result;
    // The receiver is then told a size of sizeof(Result) - 1 and gets that many bytes, the last
    // byte of the struct missing.
    if (setting("short_results") != 0) --size;
    d.bytes.assign(bytes, bytes + size);
    g.queue.push_back(std::move(d));
}

// An asynchronous call: a new handle whose answer is queued.
template <typename Result>
uint64_t answer(int32_t callback_id, const Result& result, bool io_failure = false) {
    // The caller has the handle before the answer can arrive, which leaves it time to register a
    // handler ahead of the next run-callbacks call.
    const uint64_t call = g.nextCall++;
    deliver(callback_id, call, result, io_failure);
    return call;
}

// N is deduced from the array, so the text is cut to N - 1 characters and always terminated.
template <size_t N>
void put_text(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

// The reverse of board_handle. The test for 100 comes first because the unsigned subtraction would
// wrap for smaller handles. With two boards, 101 names the second and 102 gives an empty string.
const char* board_name(uint64_t board) {
    return board >= 100 && board - 100 < g.boards.size() ? g.boards[board - 100].c_str() : "";
}

// Returns the same handle each time for the same name and adds a new name at the end: the first
// board is 100, the next 101.
uint64_t board_handle(const char* name) {
    for (size_t i = 0; i < g.boards.size(); ++i)
        if (g.boards[i] == name) return 100 + i;
    g.boards.push_back(name);
    return 100 + g.boards.size() - 1;
}

// Both lookup operations end here, so a plain find also creates the board. The name "missing" is
// answered with found 0 and board 0 but no I/O failure, which keeps "no such board" apart from
// "the lookup failed".
uint64_t find_board(const char* name) {
    SteamLeaderboardFound found{};
    bool io_failure = false;
    if (setting("find_io_failures") > 0) {
        // Each failure uses up one count, so with the setting at 2 the first two lookups fail and
        // the third gets a real answer.
        --g.settings["find_io_failures"];
        io_failure = true;
    } else if (std::strcmp(name, "missing") != 0) {
        found.board = board_handle(name);
        found.found = 1;
    }
    return answer(kSteamLeaderboardFound, found, io_failure);
}

// Shared by the single-item request and the query results, which differ just in item id and title.
// The application ids are fixed at 480 and do not follow the "app_id" setting.
void fill_details(SteamItemDetails* d, uint64_t item, const std::string& title) {
    *d = SteamItemDetails{};
    d->item = item;
    d->result = 1;
    d->creator_app = 480;
    d->consumer_app = 480;
    put_text(d->title, title);
    put_text(d->description, "about " + title);
    // The same id that steamclient_user_steam_id returns, so the logged-on player owns every item.
    d->owner = 0x0110000100000007ull;
    d->time_created = 1000;
    d->accepted = 1;
    put_text(d->tags, "a,b");
    d->file = 31;
    d->votes_up = 3;
    d->score = 0.75f;
}

}  // namespace

extern "C" {

// Test controls.
const char* fake_steam_log() {
    return g.log.c_str();
}
// Also forgets registered handlers and queued answers without running them. The struct is assigned
// in place, so the pointer from SteamClient and the interface pointers stay valid.
void fake_steam_reset() {
    g = FakeClient{};
}
// Settings, files, handlers and queued answers are kept, so a test can drop the start-up lines and
// go on.
void fake_steam_clear_log() {
    g.log.clear();
}
void fake_steam_set(const char* name, int64_t value) {
    g.settings[name] = value;
}
void fake_steam_set_text(const char* name, const char* text) {
    g.texts[name] = text;
}
// Queues a notification with any bytes the test chooses. They are copied here, and "short_results"
// does not shorten them.
void fake_steam_notify(int32_t callback_id, const void* bytes, uint32_t size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    g.queue.push_back(Delivery{callback_id, 0, std::vector<unsigned char>(b, b + size), false});
}

// Start-up entry points.
uint8_t SteamAPI_Init() {
    return 1;
}
uint8_t SteamAPI_InitSafe() {
    record("init");
    return uint8_t(setting("init_ok"));
}
void* SteamClient() {
    return &g;
}
void SteamAPI_RunCallbacks() {
    std::vector<Delivery> due;
    // Emptying the queue first lets handlers make new calls: their answers go into g.queue and
    // wait for the next run, and the vector being walked does not change.
    due.swap(g.queue);
    for (const Delivery& d : due) {
        // A notification goes to every listed handler with a matching callback_id, in order of
        // registration. One registered during the delivery is not in the copy and misses it.
        if (d.call == 0) {
            // A handler may unregister itself (or another) while it runs: walk a copy.
            const std::vector<SteamClientHandler*> listeners = g.callbacks;
            for (SteamClientHandler* h : listeners)
                if (h->callback_id == d.callbackId &&
                    std::find(g.callbacks.begin(), g.callbacks.end(), h) != g.callbacks.end())
                    h->run(h, d.bytes.data(), uint32_t(d.bytes.size()), 0, 0);
            continue;
        }
        const auto found = g.callResults.find(d.call);
        // An answer nobody waits for is dropped, not kept for a later registration.
        if (found == g.callResults.end()) continue;
        SteamClientHandler* h = found->second;
        // Erased before the handler runs, so a registration is good for one answer and the handler
        // may register new calls freely. The pointer is read first because the erase invalidates
        // the iterator.
        g.callResults.erase(found);
        h->run(h, d.bytes.data(), uint32_t(d.bytes.size()), d.ioFailure ? 1 : 0, d.call);
    }
}
void SteamAPI_Shutdown() {
    // Logs how many callbacks and call results are still registered: "shutdown 0 0" means that
    // everything was unregistered beforehand. The lists themselves are left as they are.
    record("shutdown %zu %zu", g.callbacks.size(), g.callResults.size());
}
int32_t SteamAPI_GetHSteamUser() {
    return 1;
}
int32_t SteamAPI_GetHSteamPipe() {
    return 2;
}
// The id argument is only logged; delivery matches on the handler's own callback_id field, which
// has to be set by then.
void SteamAPI_RegisterCallback(SteamClientHandler* handler, int32_t callback_id) {
    record("register %d", callback_id);
    g.callbacks.push_back(handler);
}
// Removes every entry of this handler and does nothing for one that is not listed. Unlike
// registering, it leaves no log line.
void SteamAPI_UnregisterCallback(SteamClientHandler* handler) {
    g.callbacks.erase(std::remove(g.callbacks.begin(), g.callbacks.end(), handler), g.callbacks.end());
}
// A second registration for the same call replaces the first handler.
void SteamAPI_RegisterCallResult(SteamClientHandler* handler, uint64_t call) {
    g.callResults[call] = handler;
}
// The call handle alone is the key. An answer already queued stays there and is dropped when its
// turn comes.
void SteamAPI_UnregisterCallResult(SteamClientHandler*, uint64_t call) {
    g.callResults.erase(call);
}

// Operations.
void* steamclient_interface(void*, int32_t, int32_t, const char* version) {
    // The binding asks in table order; the first "interfaces" requests are answered.
    const int64_t index = g.interfacesAsked++;
    // With "interfaces" at 3, requests 0, 1 and 2 get pointers and all later ones null. The fixed
    // limit of 20 keeps the index inside the array if the setting is larger. Refused requests are
    // not logged.
    if (index >= setting("interfaces") || index >= 20) return nullptr;
    record("interface %s", version);
    return &g.interfaces[index];
}
// The hook is called before this function returns, so whatever it uses must be ready before it is
// installed.
void steamclient_set_warning_hook(void*, SteamClientWarningHook hook) {
    hook(0, "fake client warning\n");
}
uint8_t steamclient_user_logged_on(void*) {
    return uint8_t(setting("logged_on"));
}
uint64_t steamclient_user_steam_id(void*) {
    return 0x0110000100000007ull;
}
const char* steamclient_friends_persona_name(void*) {
    if (setting("long_name") != 0) {
        g.longName.assign(5000, 'n');
        return g.longName.c_str();
    }
    return "Player One";
}
// Users 1 and 2 are the ids given by the first two leaderboard entries. The name of user 3
// contains double quotes, which need escaping wherever names are written into quoted text.
const char* steamclient_friends_user_persona_name(void*, uint64_t user) {
    switch (user) {
        case 1:
            return "A";
        case 2:
            return "B";
        case 3:
            return "say \"hi\"";
        default:
            return "someone";
    }
}
// Returns 0 and queues nothing, so no notification follows this request.
uint8_t steamclient_friends_request_user_information(void*, uint64_t user, uint8_t names_only) {
    record("request_user_information %llu %d", (unsigned long long)user, names_only);
    return 0;
}
void steamclient_friends_activate_overlay(void*, const char* dialog) {
    record("overlay %s", dialog);
}
void steamclient_friends_activate_overlay_web_page(void*, const char* url) {
    record("overlay_web_page %s", url);
}
void steamclient_friends_activate_overlay_user(void*, const char* dialog, uint64_t user) {
    record("overlay_user %s %llu", dialog, (unsigned long long)user);
}
void steamclient_friends_activate_overlay_store(void*, uint32_t app, int32_t flag) {
    record("overlay_store %u %d", app, flag);
}
uint32_t steamclient_utils_app_id(void*) {
    return uint32_t(setting("app_id"));
}
uint8_t steamclient_utils_overlay_enabled(void*) {
    return 1;
}
const char* steamclient_apps_current_language(void*) {
    return "english";
}
const char* steamclient_apps_available_languages(void*) {
    return "english,german";
}
// The answer is a notification, not a call result: it reaches handlers registered for
// kSteamStatsReceived at the next run. It carries the "app_id" setting as it stands now.
uint8_t steamclient_stats_request_current(void*) {
    record("request_stats");
    const SteamStatsNotice received{uint64_t(setting("app_id")), 1};
    deliver(kSteamStatsReceived, 0, received);
    return 1;
}
#ifndef FAKE_CLIENT_WITHOUT_STORE
// Left out of the build when FAKE_CLIENT_WITHOUT_STORE is defined, which gives a client that lacks
// this one operation.
uint8_t steamclient_stats_store(void*) {
    record("store %d", int(setting("store_ok")));
    return uint8_t(setting("store_ok"));
}
#endif
uint8_t steamclient_stats_set_achievement(void*, const char* name) {
    record("set_achievement %s", name);
    return 1;
}
// Fixed answer: "won" is achieved and any other name is not, whatever was set or cleared before.
// Setting and clearing are only logged.
uint8_t steamclient_stats_get_achievement(void*, const char* name, uint8_t* achieved) {
    *achieved = std::strcmp(name, "won") == 0 ? 1 : 0;
    return 1;
}
uint8_t steamclient_stats_clear_achievement(void*, const char* name) {
    record("clear_achievement %s", name);
    return 1;
}
uint8_t steamclient_stats_set_int(void*, const char* name, int32_t value) {
    record("set_int %s %d", name, value);
    return 1;
}
uint8_t steamclient_stats_set_float(void*, const char* name, float value) {
    record("set_float %s %g", name, double(value));
    return 1;
}
uint8_t steamclient_stats_update_avg_rate(void*, const char* name, float count, double seconds) {
    record("avg_rate %s %g %g", name, double(count), seconds);
    return 1;
}
// Always 12, as the float below is always 2.5; values written with the set operations are not
// kept.
uint8_t steamclient_stats_get_int(void*, const char*, int32_t* value) {
    *value = 12;
    return 1;
}
uint8_t steamclient_stats_get_float(void*, const char*, float* value) {
    *value = 2.5f;
    return 1;
}
uint8_t steamclient_stats_reset_all(void*, uint8_t achievements_too) {
    record("reset_all %d", achievements_too);
    return 1;
}
uint64_t steamclient_stats_find_leaderboard(void*, const char* name) {
    record("find %s", name);
    return find_board(name);
}
uint64_t steamclient_stats_find_or_create_leaderboard(void*, const char* name, int32_t sort,
                                                      int32_t display) {
    record("find_or_create %s %d %d", name, sort, display);
    return find_board(name);
}
const char* steamclient_stats_leaderboard_name(void*, uint64_t board) {
    return board_name(board);
}
uint64_t steamclient_stats_upload_score(void*, uint64_t board, int32_t method, int32_t score,
                                        const int32_t* details, int32_t count) {
    std::string words;
    // The words are logged as unsigned, so a detail of -1 appears as 4294967295.
    for (int32_t i = 0; i < count; ++i) words += " " + std::to_string(uint32_t(details[i]));
    record("upload %s method %d score %d details %d%s", board_name(board), method, score, count,
           words.c_str());
    // Echoes the score just sent; no best score is kept. The last field is 1 for method 2 and 0
    // for any other.
    return answer(kSteamScoreUploaded, SteamScoreUploaded{board, score, 1, uint8_t(method == 2 ? 1 : 0)});
}
uint64_t steamclient_stats_download_entries(void*, uint64_t board, int32_t kind, int32_t start, int32_t end) {
    record("download %s kind %d %d..%d", board_name(board), kind, start, end);
    // 55 is the entries handle that steamclient_stats_downloaded_entry accepts. The count comes
    // from "entry_count" and does not depend on the range asked for.
    return answer(kSteamScoresDownloaded, SteamScoresDownloaded{board, 55, int32_t(setting("entry_count"))});
}
uint8_t steamclient_stats_downloaded_entry(void*, uint64_t entries, int32_t index,
                                           SteamLeaderboardEntry* entry, int32_t* details,
                                           int32_t max_details) {
    // Outputs are left untouched on refusal. Otherwise index 0 fills the first three fields with
    // 1, 1, 1200 and index 1 with 2, 2, 900.
    if (entries != 55 || index < 0 || index >= setting("entry_count")) return 0;
    *entry = SteamLeaderboardEntry{uint64_t(index + 1), index + 1, 1200 - 300 * index, 0, 0};
    if (index == 1) {
        const int64_t words = setting("detail_words");
        // The full count is reported even if it exceeds max_details, while the copy stops at the
        // limit: 100 words into room for 64 writes 1 to 64 and still reports 100. The caller has
        // to clamp before reading.
        entry->detail_count = words < 0 ? 1 : int32_t(words);
        for (int32_t i = 0; i < entry->detail_count && i < max_details; ++i) details[i] = i + 1;
    }
    return 1;
}
uint8_t steamclient_storage_cloud_enabled_for_app(void*) {
    return 1;
}
// Differs from the answer for the app, so code that needs both finds cloud storage turned off.
uint8_t steamclient_storage_cloud_enabled_for_account(void*) {
    return 0;
}
uint8_t steamclient_storage_file_persisted(void*, const char* name) {
    return g.files.count(name) != 0 ? 1 : 0;
}
// Available space shrinks with the files held: after writing 300 bytes in all it is 99700.
uint8_t steamclient_storage_quota(void*, int32_t* total, int32_t* available) {
    size_t used = 0;
    for (const auto& file : g.files) used += file.second.size();
    *total = 100000;
    *available = 100000 - int32_t(used);
    return 1;
}
// Only logged: the file stays readable and still counts against the quota.
uint8_t steamclient_storage_file_forget(void*, const char* name) {
    record("forget %s", name);
    return 1;
}
uint8_t steamclient_storage_file_write(void*, const char* name, const void* bytes, int32_t count) {
    record("write %s %d", name, count);
    // A write to this name is logged and then fails, leaving the stored files as they were.
    if (std::strcmp(name, "refused") == 0) return 0;
    // Replaces the whole old content. The count must not be negative, since it is converted to
    // size_t.
    g.files[name].assign(static_cast<const char*>(bytes), size_t(count));
    return 1;
}
uint8_t steamclient_storage_set_sync_platforms(void*, const char* name, uint32_t platforms) {
    record("sync %s %x", name, platforms);
    return 1;
}
// Copies at most count bytes and returns the number copied. A missing file gives 0, the same as an
// empty one, so callers tell them apart with steamclient_storage_file_exists.
int32_t steamclient_storage_file_read(void*, const char* name, void* bytes, int32_t count) {
    const auto found = g.files.find(name);
    if (found == g.files.end()) return 0;
    const int32_t n = std::min(count, int32_t(found->second.size()));
    std::memcpy(bytes, found->second.data(), size_t(n));
    return n;
}
uint8_t steamclient_storage_file_delete(void*, const char* name) {
    record("delete %s", name);
    // Returns 1 only if the file was there; the attempt is logged either way.
    return g.files.erase(name) != 0 ? 1 : 0;
}
uint8_t steamclient_storage_file_exists(void*, const char* name) {
    return g.files.count(name) != 0 ? 1 : 0;
}
int32_t steamclient_storage_file_size(void*, const char* name) {
    const auto found = g.files.find(name);
    return found == g.files.end() ? 0 : int32_t(found->second.size());
}
uint64_t steamclient_storage_file_share(void*, const char* name) {
    record("share %s", name);
    // Any name containing "fail" gets result 2 instead of 1, without the I/O failure flag. The
    // file need not exist.
    return answer(kSteamFileShared, SteamFileShared{std::strstr(name, "fail") != nullptr ? 2 : 1});
}
uint64_t steamclient_storage_publish_workshop_file(void*, const char* file, const char* preview, uint32_t app,
                                                   const char* title, const char* description,
                                                   int32_t visibility, int32_t file_type) {
    // The brackets keep an empty preview visible in the log, as "[]".
    record("publish %s [%s] %u %s / %s %d %d", file, preview, app, title, description, visibility, file_type);
    return answer(kSteamFilePublished, SteamFilePublished{1, 555});
}
// The path is logged but no file is written there; only the answer is produced.
uint64_t steamclient_storage_download_content(void*, uint64_t content, const char* path, uint32_t priority) {
    record("download_content %llu %s %u", (unsigned long long)content, path, priority);
    SteamContentDownloaded result{1, content, {}};
    put_text(result.file_name, "original.bin");
    return answer(kSteamContentDownloaded, result);
}
uint32_t steamclient_screenshots_add(void*, const char* path, const char* thumbnail, int32_t width,
                                     int32_t height) {
    // A null thumbnail is logged as "-", because %s needs a valid string.
    record("screenshot %s %s %d %d", path, thumbnail != nullptr ? thumbnail : "-", width, height);
    return 77;
}
void steamclient_screenshots_hook(void*, uint8_t hook) {
    record("hook_screenshots %d", hook);
}
uint64_t steamclient_ugc_create_item(void*, uint32_t app, int32_t file_type) {
    record("create_item %u %d", app, file_type);
    return answer(kSteamItemCreated, SteamItemCreated{1, 9001, 1});
}
// The setters below do not check this handle but log it, so their lines show whether 4242 was
// passed on.
uint64_t steamclient_ugc_start_item_update(void*, uint32_t app, uint64_t item) {
    record("start_item_update %u %llu", app, (unsigned long long)item);
    return 4242;
}
uint8_t steamclient_ugc_set_item_title(void*, uint64_t update, const char* text) {
    record("title %llu %s", (unsigned long long)update, text);
    return 1;
}
uint8_t steamclient_ugc_set_item_description(void*, uint64_t update, const char* text) {
    record("description %llu %s", (unsigned long long)update, text);
    return 1;
}
uint8_t steamclient_ugc_set_item_visibility(void*, uint64_t update, int32_t visibility) {
    record("visibility %llu %d", (unsigned long long)update, visibility);
    return 1;
}
uint8_t steamclient_ugc_set_item_tags(void*, uint64_t update, const char* const* tags, int32_t count) {
    std::string all;
    // Each tag brings its own leading space: tags "a" and "b" log "tags 4242 a b", and an empty
    // list ends after the handle.
    for (int32_t i = 0; i < count; ++i) all += std::string(" ") + tags[i];
    record("tags %llu%s", (unsigned long long)update, all.c_str());
    return 1;
}
uint8_t steamclient_ugc_set_item_content(void*, uint64_t update, const char* folder) {
    record("content %llu %s", (unsigned long long)update, folder);
    return 1;
}
uint8_t steamclient_ugc_set_item_preview(void*, uint64_t update, const char* file) {
    record("preview %llu %s", (unsigned long long)update, file);
    return 1;
}
uint64_t steamclient_ugc_submit_item_update(void*, uint64_t update, const char* note) {
    record("submit %llu %s", (unsigned long long)update, note);
    return answer(kSteamItemSubmitted, SteamItemSubmitted{1, 0});
}
// The same progress, 50 of 200 in state 3, for any handle, even before a submit.
int32_t steamclient_ugc_item_update_progress(void*, uint64_t, uint64_t* processed, uint64_t* total) {
    *processed = 50;
    *total = 200;
    return 3;
}
// Does not change the subscribed list, which follows the "subscribed" setting alone.
uint64_t steamclient_ugc_subscribe_item(void*, uint64_t item) {
    record("subscribe %llu", (unsigned long long)item);
    return answer(kSteamItemSubscribeAnswer, SteamItemSubscription{1, item});
}
uint64_t steamclient_ugc_unsubscribe_item(void*, uint64_t item) {
    record("unsubscribe %llu", (unsigned long long)item);
    return answer(kSteamItemUnsubscribeAnswer, SteamItemSubscription{1, item});
}
uint32_t steamclient_ugc_num_subscribed_items(void*) {
    return uint32_t(setting("subscribed"));
}
uint32_t steamclient_ugc_subscribed_items(void*, uint64_t* items, uint32_t max_items) {
    // Writes no more than the caller has room for. The ids run from 11 upwards, so the default
    // setting of 2 gives 11 and 12, the two installed items.
    const uint32_t count = std::min(uint32_t(setting("subscribed")), max_items);
    for (uint32_t i = 0; i < count; ++i) items[i] = 11 + i;
    return count;
}
// Item 11 is installed in a folder, item 12 is a legacy item installed as a file.
uint32_t steamclient_ugc_item_state(void*, uint64_t item) {
    // 6 is 4 with 2 added: both items carry the installed bit, and the 2 marks item 12 as the
    // legacy one.
    return item == 11 ? 4u : item == 12 ? 6u : 0u;
}
uint8_t steamclient_ugc_item_install_info(void*, uint64_t item, uint64_t* size_on_disk, char* folder,
                                          uint32_t folder_size, uint32_t* time_stamp) {
    if (item != 11 && item != 12) return 0;
    const std::string root = g.texts["workshop_root"];
    // With the root "/tmp/w", item 11 gives the folder "/tmp/w/11" and item 12 the file
    // "/tmp/w/12/item.bin". Only the path is made up here; a test that opens it must create it. An
    // unset root gives "/11".
    const std::string path = root + (item == 11 ? "/11" : "/12/item.bin");
    std::snprintf(folder, folder_size, "%s", path.c_str());
    *size_on_disk = 4096;
    *time_stamp = 5;
    return 1;
}
uint8_t steamclient_ugc_item_download_info(void*, uint64_t item, uint64_t* downloaded, uint64_t* total) {
    // Item 12 is installed but has no download progress; the outputs are left untouched for it.
    if (item != 11) return 0;
    *downloaded = 30;
    *total = 100;
    return 1;
}
uint64_t steamclient_ugc_request_details(void*, uint64_t item, uint32_t max_age) {
    record("request_details %llu %u", (unsigned long long)item, max_age);
    SteamItemDetailsAnswer result{};
    fill_details(&result.details, item, "Item " + std::to_string(item));
    result.cached = 1;
    return answer(kSteamItemDetailsAnswer, result);
}
uint64_t steamclient_ugc_create_query_user(void*, uint32_t account, int32_t list, int32_t matching,
                                           int32_t sort, uint32_t creator, uint32_t consumer, uint32_t page) {
    record("query_user %u %d %d %d %u %u %u", account, list, matching, sort, creator, consumer, page);
    // User queries get 700 and queries over all items 701, so later log lines tell which kind a
    // filter was applied to. The filters are only logged and do not narrow the results.
    return 700;
}
uint64_t steamclient_ugc_create_query_all(void*, int32_t query, int32_t matching, uint32_t creator,
                                          uint32_t consumer, uint32_t page) {
    record("query_all %d %d %u %u %u", query, matching, creator, consumer, page);
    return 701;
}
uint8_t steamclient_ugc_query_set_cloud_filename_filter(void*, uint64_t query, const char* text) {
    record("filter %llu %s", (unsigned long long)query, text);
    return 1;
}
uint8_t steamclient_ugc_query_set_match_any_tag(void*, uint64_t query, uint8_t on) {
    record("match_any %llu %d", (unsigned long long)query, on);
    return 1;
}
uint8_t steamclient_ugc_query_set_search_text(void*, uint64_t query, const char* text) {
    record("search %llu %s", (unsigned long long)query, text);
    return 1;
}
uint8_t steamclient_ugc_query_set_ranked_by_trend_days(void*, uint64_t query, uint32_t days) {
    record("trend_days %llu %u", (unsigned long long)query, days);
    return 1;
}
uint8_t steamclient_ugc_query_add_required_tag(void*, uint64_t query, const char* tag) {
    record("required %llu %s", (unsigned long long)query, tag);
    return 1;
}
uint8_t steamclient_ugc_query_add_excluded_tag(void*, uint64_t query, const char* tag) {
    record("excluded %llu %s", (unsigned long long)query, tag);
    return 1;
}
uint8_t steamclient_ugc_query_set_return_long_description(void*, uint64_t query, uint8_t on) {
    record("long_description %llu %d", (unsigned long long)query, on);
    return 1;
}
uint8_t steamclient_ugc_query_set_return_total_only(void*, uint64_t query, uint8_t on) {
    record("total_only %llu %d", (unsigned long long)query, on);
    return 1;
}
uint8_t steamclient_ugc_query_set_allow_cached_response(void*, uint64_t query, uint32_t max_age) {
    record("cached %llu %u", (unsigned long long)query, max_age);
    return 1;
}
uint64_t steamclient_ugc_send_query(void*, uint64_t query) {
    record("send_query %llu", (unsigned long long)query);
    // The same setting limits steamclient_ugc_query_result, so the announced count matches the
    // readable results as long as the setting is not changed in between.
    const uint32_t results = uint32_t(setting("query_results"));
    return answer(kSteamQueryCompleted, SteamQueryCompleted{query, 1, results, 5, 0});
}
uint8_t steamclient_ugc_query_result(void*, uint64_t, uint32_t index, SteamItemDetails* details) {
    if (index >= uint32_t(setting("query_results"))) return 0;
    // Index 0 gives item 100 titled "Result 0", index 1 item 101, and so on, whichever query is
    // asked.
    fill_details(details, 100 + index, "Result " + std::to_string(index));
    return 1;
}
// Only logged, so a test finds a forgotten release by the absence of this line.
uint8_t steamclient_ugc_release_query(void*, uint64_t query) {
    record("release_query %llu", (unsigned long long)query);
    return 1;
}

}  // extern "C"
