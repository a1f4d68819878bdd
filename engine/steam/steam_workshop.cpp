// The workshop layer: items of the player's own, subscriptions, install and download state, item
// queries and attached-file downloads. Answers of the client become asynchronous Steam events; the
// install folder of every installed item is added to the read allow-list of the file functions.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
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
#include "engine/support/runner_paths.h"
#include "engine/support/support_file.h"

namespace {

// The most items and query results taken from one answer of the client.
constexpr uint32_t kMaxSubscribedItems = 4096;
constexpr uint32_t kMaxQueryResults = 1000;
// Bits of the client's item state, which can be set together and are tested one by one with
// flag(). A state of 12 is installed (4) and needing an update (8).
constexpr uint32_t kLegacyItem = 2;
constexpr uint32_t kInstalled = 4;
constexpr uint32_t kNeedsUpdate = 8;
constexpr uint32_t kDownloading = 16;
constexpr uint32_t kDownloadPending = 32;

const SteamClientFunctions& steam_workshop_api() {
    return steam_client();
}

// Fetched again on each use and null while the interface is missing, so code that calls through it
// has to test it first.
void* ugc() {
    return steam_interface(kSteamUgc);
}

double flag(uint32_t state, uint32_t bit) {
    return (state & bit) != 0 ? 1 : 0;
}

void steam_workshop_set_bool(ScriptValue& result, bool value) {
    value_set_real(&result, value ? 1.0 : 0.0);
}

// Adds the install folder (for a legacy item, the folder of its file) to the allow-list once.
void ugc_whitelist_folder(const std::string& installed, uint32_t state) {
    std::string folder = installed;
    if ((state & kLegacyItem) != 0) {
        // A legacy item is a single file, so its path is cut back to the folder. File_PathPart
        // hands over a buffer, which is copied into the string before it is freed; a null part
        // becomes an empty folder.
        char* part = File_PathPart(installed.c_str());
        folder = part != nullptr ? part : "";
        MemFree(part);
    }
    // An empty folder is not added. The second test makes repeated calls harmless: a script may
    // ask about the same item many times and the list gains one entry.
    if (folder.empty() || LoadSave_ReadFolderAllowed(folder.c_str())) return;
    DebugConsole.Output("Adding Workshop Item to whitelist: %s\n", folder.c_str());
    LoadSave_AllowRead(folder.c_str(), true);
}

// The install folder of an item, read into a buffer of `size` bytes; false when not installed.
bool install_info(uint64_t item, uint32_t size, uint64_t* size_on_disk, std::string* folder) {
    // The last byte is written below, so `size` must be at least 1. The callers pass 1024 and 512.
    std::vector<char> text(size, '\0');
    uint32_t stamp = 0;
    const bool ok =
        steam_workshop_api().ugc_item_install_info(ugc(), item, size_on_disk, text.data(), size, &stamp) != 0;
    // Ends the text even if the client filled the whole buffer: with 512 bytes at most 511
    // characters of the path remain. The time stamp is fetched only because the client's call has
    // a place for it.
    text[size - 1] = '\0';
    *folder = steam_client_text(text.data(), size);
    // `folder` is written on failure too, so callers test this answer before they use it.
    return ok;
}

// Needs a workshop interface; both callers test for one first. The state is read along with the
// path because its legacy bit decides whether the path is a folder or a file.
void ugc_allow_item_folder(uint64_t item) {
    const uint32_t state = steam_workshop_api().ugc_item_state(ugc(), item);
    uint64_t size = 0;
    std::string folder;
    if (install_info(item, 1024, &size, &folder)) ugc_whitelist_folder(folder, state);
}

// Fills either the event's own map, for a details answer, or one map per row of a query. 64-bit
// ids and file handles go in as integers because a real is exact only up to 2^53; the 32-bit
// numbers fit a real. Client flags of any non-zero value become 1.
void add_item_details(int32_t map, const SteamItemDetails& d) {
    call_ds_map_add_int64(map, "published_file_id", int64_t(d.item));
    call_ds_map_add_real(map, "result", d.result);
    call_ds_map_add_real(map, "file_type", d.file_type);
    call_ds_map_add_real(map, "creator_app_id", d.creator_app);
    call_ds_map_add_real(map, "consumer_app_id", d.consumer_app);
    call_ds_map_add_string(map, "title", steam_client_text(d.title).c_str());
    call_ds_map_add_string(map, "description", steam_client_text(d.description).c_str());
    call_ds_map_add_int64(map, "steam_id_owner", int64_t(d.owner));
    call_ds_map_add_real(map, "time_created", d.time_created);
    call_ds_map_add_real(map, "time_updated", d.time_updated);
    call_ds_map_add_real(map, "time_added_to_user_list", d.time_added);
    call_ds_map_add_real(map, "visibility", d.visibility);
    call_ds_map_add_real(map, "banned", d.banned != 0 ? 1 : 0);
    call_ds_map_add_real(map, "accepted_for_use", d.accepted != 0 ? 1 : 0);
    call_ds_map_add_real(map, "tags_truncated", d.tags_truncated != 0 ? 1 : 0);
    call_ds_map_add_string(map, "tags", steam_client_text(d.tags).c_str());
    call_ds_map_add_int64(map, "handle_file", int64_t(d.file));
    call_ds_map_add_int64(map, "handle_preview_file", int64_t(d.preview_file));
    call_ds_map_add_string(map, "filename", steam_client_text(d.file_name).c_str());
    call_ds_map_add_real(map, "file_size", d.file_size);
    call_ds_map_add_real(map, "preview_file_size", d.preview_file_size);
    call_ds_map_add_string(map, "url", steam_client_text(d.url).c_str());
    call_ds_map_add_real(map, "votes_up", d.votes_up);
    call_ds_map_add_real(map, "votes_down", d.votes_down);
    call_ds_map_add_real(map, "score", double(d.score));
    call_ds_map_add_real(map, "num_children", d.children);
    // The low half of the owner's Steam id is the account number, the same cut that account_id()
    // makes for the player.
    call_ds_map_add_real(map, "account_id_owner", double(uint32_t(d.owner)));
}

// A map that starts {"id", "event_type", "result"}.
int32_t answer_map(int32_t id, const char* event_type, int32_t result) {
    // Made for the builder functions below, which add their own keys. The handler that called the
    // builder then posts the finished map.
    const int32_t map = call_ds_map_create();
    call_ds_map_add_real(map, "id", id);
    call_ds_map_add_string(map, "event_type", event_type);
    call_ds_map_add_real(map, "result", result);
    return map;
}

// Notifications of items subscribed, unsubscribed and installed, for the running application.
class item_notice_callback final : public SteamHandler {
public:
    // One class serves three notices. The id given here is what on_result later reads back through
    // callback_id() to tell them apart.
    explicit item_notice_callback(int32_t callback_id) : SteamHandler(callback_id, sizeof(SteamItemNotice)) {
        listen();
    }

private:
    void on_result(const void* result, bool) override {
        const auto& notice = *static_cast<const SteamItemNotice*>(result);
        // Notices that belong to another application are dropped before a folder is allowed or an
        // event is made.
        if (notice.app_id != steam_running_app_id()) return;
        const char* event_type = "ugc_item_installed";
        if (callback_id() == kSteamItemSubscribed) {
            DebugConsole.Output("Steam UGC - an item was subscribed (%ld)\n", long(notice.item));
            event_type = "ugc_item_subscribed";
        } else if (callback_id() == kSteamItemUnsubscribed) {
            DebugConsole.Output("Steam UGC - an item was unsubscribed (%ld)\n", long(notice.item));
            event_type = "ugc_item_unsubscribed";
        } else {
            DebugConsole.Output("SteamUGC - an item was installed (%x)\n", unsigned(notice.item));
            // The folder is allowed before the event is posted, so a script that reacts to the
            // event can already read the item's files.
            if (ugc() != nullptr) ugc_allow_item_folder(notice.item);
        }
        // Built by hand instead of with answer_map(), since no request of the script stands behind
        // a notice: the event has no "id" and no "result".
        const int32_t map = call_ds_map_create();
        call_ds_map_add_string(map, "event_type", event_type);
        call_ds_map_add_int64(map, "published_file_id", int64_t(notice.item));
        steam_post_event(map);
    }
};

}  // namespace

// Creating the record registers the three notices and deleting it drops them. It stands outside
// the unnamed namespace to match the global declaration in steam_state.h.
struct UgcCallbacks {
    item_notice_callback subscribed{kSteamItemSubscribed};
    item_notice_callback unsubscribed{kSteamItemUnsubscribed};
    item_notice_callback installed{kSteamItemInstalled};
};

namespace {

// One answer of the client for one request; the handler builds its event and deletes itself.
template <typename Result>
class AnswerHandler final : public SteamHandler {
public:
    using Build = int32_t (*)(int32_t id, const Result& answer, bool io_failure, const std::string& extra);
    // The request id is drawn here, before an answer exists, so the built-in can return it at once
    // and the later event carries the same number. There is no listen() here: start_request() ties
    // the handler to one call instead.
    AnswerHandler(int32_t callback_id, Build build, std::string extra = std::string())
        : SteamHandler(callback_id, sizeof(Result)),
          id_(async_request_next_id()),
          build_(build),
          extra_(std::move(extra)) {}
    int32_t id() const { return id_; }

private:
    void on_result(const void* result, bool io_failure) override {
        // The builder reads id_ and extra_, so the event is built and posted before the object
        // goes. Nothing may touch a member after the delete, and the handler has to be created
        // with new.
        steam_post_event(build_(id_, *static_cast<const Result*>(result), io_failure, extra_));
        delete this;
    }

    int32_t id_;
    Build build_;
    // An own copy, because the answer comes after the built-in has returned and its strings are
    // gone. It holds the file name of a download or the event type of a subscription; the other
    // requests leave it empty.
    std::string extra_;
};

// Starts an asynchronous call whose answer builds the event; the request id.
template <typename Result>
double start_request(int32_t callback_id, typename AnswerHandler<Result>::Build build, uint64_t call,
                     std::string extra = std::string()) {
    // The client's call has already been made by now, since `call` is its result. `Result` must be
    // the structure that belongs to `callback_id`, because on_result casts the raw answer to it
    // without a check. The handler has no owner here: it deletes itself once answered, and one
    // still waiting is removed at shut-down.
    auto* handler = new AnswerHandler<Result>(callback_id, build, std::move(extra));
    const int32_t id = handler->id();
    // The id was copied out first because the handler's life ends with its answer; after this call
    // the pointer is not used again.
    handler->set_call(call);
    return id;
}

int32_t result_code(int32_t code, bool io_failure) {
    // An answer that failed on the way becomes 0, so it cannot pass for success even if its code
    // field holds 1: (1, true) gives 0, while (8, false) keeps 8.
    return io_failure ? 0 : code;
}

int32_t download_event(int32_t id, const SteamContentDownloaded& a, bool io, const std::string& destination) {
    const int32_t map = answer_map(id, "ugc_download", result_code(a.result, io));
    call_ds_map_add_string(map, "original_filename", steam_client_text(a.file_name).c_str());
    // The name the script asked for, without the save folder in front, so it can be used directly
    // in the file functions. "original_filename" is the name the client reports for the content.
    call_ds_map_add_string(map, "dest_filename", destination.c_str());
    call_ds_map_add_int64(map, "ugc_handle", int64_t(a.content));
    return map;
}

int32_t create_event(int32_t id, const SteamItemCreated& a, bool io, const std::string&) {
    const int32_t map = answer_map(id, "ugc_create_item", result_code(a.result, io));
    call_ds_map_add_real(map, "legal_agreement_required", a.legal_agreement_required != 0 ? 1 : 0);
    // This is the item id that start_item_update() expects next.
    call_ds_map_add_int64(map, "published_file_id", int64_t(a.item));
    return map;
}

int32_t submit_event(int32_t id, const SteamItemSubmitted& a, bool io, const std::string&) {
    const int32_t map = answer_map(id, "ugc_update_item", result_code(a.result, io));
    call_ds_map_add_real(map, "legal_agreement_required", a.legal_agreement_required != 0 ? 1 : 0);
    return map;
}

// Serves both subscribing and unsubscribing, whose answers have the same structure. The event type
// comes in as the extra text chosen by the built-in.
int32_t subscribe_event(int32_t id, const SteamItemSubscription& a, bool io, const std::string& type) {
    const int32_t map = answer_map(id, type.c_str(), result_code(a.result, io));
    call_ds_map_add_int64(map, "published_file_id", int64_t(a.item));
    return map;
}

int32_t details_event(int32_t id, const SteamItemDetailsAnswer& a, bool io, const std::string&) {
    // Here the code sits inside the details record, not beside it as in the other answers.
    const int32_t result = result_code(a.details.result, io);
    const int32_t map = answer_map(id, "ugc_item_details", result);
    call_ds_map_add_real(map, "cached_data", a.cached != 0 ? 1 : 0);
    // The item's fields appear only on success, so a script has to check "result" before reading
    // them. The helper adds "result" again, with the same value 1.
    if (result == 1) add_item_details(map, a.details);
    return map;
}

int32_t query_event(int32_t id, const SteamQueryCompleted& a, bool io, const std::string&) {
    const int32_t result = result_code(a.result, io);
    const int32_t map = answer_map(id, "ugc_query", result);
    call_ds_map_add_real(map, "num_results", a.num_results);
    call_ds_map_add_real(map, "total_matching", a.total_matching);
    call_ds_map_add_int64(map, "ugc_query_handle", int64_t(a.query));
    call_ds_map_add_real(map, "cached_data", a.cached != 0 ? 1 : 0);
    void* workshop = ugc();
    // Without the interface neither the rows nor the handle can be dealt with, so the event
    // carries the counts alone.
    if (workshop == nullptr) return map;
    if (result == 1 && a.num_results > 0) {
        const int32_t list = call_ds_list_create();
        // "results_list" exists only for a successful answer with at least one result; a script
        // must test for the key.
        call_ds_map_add_list(map, "results_list", list);
        // Limits the rows read, not the number reported: an answer of 2500 results yields at most
        // 1000 rows while "num_results" still says 2500.
        const uint32_t count = std::min(a.num_results, kMaxQueryResults);
        // One record on the heap serves the whole loop and is emptied before each row, so a field
        // the client leaves unset cannot keep the previous item's value.
        auto details = std::make_unique<SteamItemDetails>();
        for (uint32_t i = 0; i < count; ++i) {
            *details = SteamItemDetails{};
            // A row the client does not deliver is skipped without a placeholder, so the list can
            // be shorter than "num_results" and its positions need not match the client's.
            if (steam_workshop_api().ugc_query_result(workshop, a.query, i, details.get()) == 0) continue;
            const int32_t item = call_ds_map_create();
            add_item_details(item, *details);
            call_ds_list_add_map(list, item);
        }
    }
    // The rows are read through the handle, so it is released only after the loop, and for failed
    // or empty answers as well. The handle in the event then serves to recognise the query, not to
    // send it again.
    steam_workshop_api().ugc_release_query(workshop, a.query);
    return map;
}

// Every built-in below runs only with the workshop entry filled; without it the answer is 0.
bool have_ugc(ScriptValue& result) {
    // When it returns false the script's result has already been written, so callers just return.
    if (ugc() != nullptr) return true;
    steam_workshop_set_bool(result, false);
    return false;
}

void set_handle(ScriptValue& result, uint64_t handle) {
    // The unsigned handle passes through a signed integer without losing bits: all 64 bits set
    // shows as -1 in the script and turns back into the same handle when a built-in converts it
    // again.
    value_set_int64(&result, int64_t(handle));
}

// A folder or file of the save area, else of the game's own files; "" in neither.
std::string resolve_local(const char* name, bool folder) {
    if (folder) {
        // The save area comes first, so a folder there hides one of the same name among the game's
        // files. The directory test keeps a plain file of that name from being taken for a folder.
        std::string path = SavePath_Map(name);
        if (!path.empty() && File_IsDirectory(path.c_str())) return path;
        path = BundlePath_Map(name);
        if (!path.empty() && File_IsDirectory(path.c_str())) return path;
        return std::string();
    }
    return file_resolve_read(name);
}

// The client writes a download where it is told: a destination that would leave the save area
// (absolute, or with a ".." part) is refused.
bool destination_stays_inside(const std::string& name) {
    // An empty name is refused too, since it would name the save folder itself and not a file in
    // it.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // Walks the parts between separators of either kind. "a/../b" gives "a" at 0, then the part
    // from 2 to 4, which is ".." and is refused; "a..b" is one part of four characters and passes.
    // The <= lets a name ending in a separator finish with an empty part.
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (end - start == 2 && name.compare(start, 2, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void steam_ugc_start() {
    // The notices register before the list of subscribed items is read, and even when the
    // interface turns out to be missing. As in the other sub-layers, the new record is made before
    // the old one is deleted.
    UgcCallbacks* fresh = new UgcCallbacks();
    delete g_steam.ugc_callbacks;
    g_steam.ugc_callbacks = fresh;
    if (steam_logged_on()) DebugConsole.Output("Logged in steam user id %ld\n", (long)steam_user_id());
    void* workshop = ugc();
    if (workshop == nullptr) {
        DebugConsole.Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t count = steam_workshop_api().ugc_num_subscribed_items(workshop);
    DebugConsole.Output("Found %d subscribed items\n", int32_t(count));
    if (count == 0) return;
    // The buffer is sized by the client's count but capped: 5000 subscriptions give room for 4096
    // ids.
    std::vector<uint64_t> items(std::min(count, kMaxSubscribedItems));
    // The client's answer is held to the buffer size, so the loop below cannot run past the ids
    // that fit.
    const uint32_t got =
        std::min(steam_workshop_api().ugc_subscribed_items(workshop, items.data(), uint32_t(items.size())),
                 uint32_t(items.size()));
    // Covers items that were installed before this start; those installed later are handled by the
    // notice callback. An item not yet installed adds nothing here.
    for (uint32_t i = 0; i < got; ++i) ugc_allow_item_folder(items[i]);
}

void steam_ugc_stop() {
    delete g_steam.ugc_callbacks;
    // Cleared so that a later stop or start does not delete the record twice.
    g_steam.ugc_callbacks = nullptr;
}

namespace steam_workshop {

// Works through remote storage, so it does not ask have_ugc(). The answer is 0 without that
// interface, -1 for a refused destination, and otherwise the id that the later "ugc_download"
// event carries.
void download(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t content = uint64_t(arg_int64(args, 0));
    const std::string name = steam_client_text(arg_string(args, 1), 1023);
    void* storage = steam_interface(kSteamRemoteStorage);
    if (storage == nullptr) {
        steam_workshop_set_bool(result, false);
        return;
    }
    // The script's name is tested before the save folder is put in front, because the joined path
    // may well begin with a separator itself.
    if (!destination_stays_inside(name)) {
        DebugConsole.Output("steam_ugc_download: refused destination %s\n", name.c_str());
        value_set_real(&result, -1.0);
        return;
    }
    // The name is appended directly with no separator added, so the prefix has to bring its own.
    // The joined path is cut to 2047 characters.
    const std::string path = (std::string(SavePrefix_Get()) + name).substr(0, 2047);
    value_set_real(
        &result, start_request<SteamContentDownloaded>(
                     kSteamContentDownloaded, download_event,
                     steam_workshop_api().storage_download_content(storage, content, path.c_str(), 0), name));
}

void create_item(ScriptValue& result, int, ScriptValue* args) {
    const uint32_t app = uint32_t(arg_int32(args, 0));
    const int32_t type = arg_int32(args, 1);
    if (!have_ugc(result)) return;
    // The number returned is the request id, not the item. The item's own id arrives in the
    // "ugc_create_item" event.
    value_set_real(&result,
                   start_request<SteamItemCreated>(kSteamItemCreated, create_event,
                                                   steam_workshop_api().ugc_create_item(ugc(), app, type)));
}

void start_item_update(ScriptValue& result, int, ScriptValue* args) {
    const uint32_t app = uint32_t(arg_int32(args, 0));
    const uint64_t item = uint64_t(arg_int64(args, 1));
    if (!have_ugc(result)) return;
    // Begins the update sequence: the handle returned here goes to the set_item_ built-ins, which
    // gather the changes, and then to submit_item_update(), which sends them. This step answers at
    // once, with no event.
    set_handle(result, steam_workshop_api().ugc_start_item_update(ugc(), app, item));
}

void set_item_title(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t update = uint64_t(arg_int64(args, 0));
    const char* text = arg_string(args, 1);
    if (have_ugc(result))
        steam_workshop_set_bool(result, steam_workshop_api().ugc_set_item_title(ugc(), update, text) != 0);
}

void set_item_description(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t update = uint64_t(arg_int64(args, 0));
    const char* text = arg_string(args, 1);
    if (have_ugc(result))
        steam_workshop_set_bool(result,
                                steam_workshop_api().ugc_set_item_description(ugc(), update, text) != 0);
}

void set_item_visibility(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t update = uint64_t(arg_int64(args, 0));
    const int32_t visibility = arg_int32(args, 1);
    if (have_ugc(result))
        steam_workshop_set_bool(result,
                                steam_workshop_api().ugc_set_item_visibility(ugc(), update, visibility) != 0);
}

// The texts of the array's first row; anything else than an array sends nothing.
void set_item_tags(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t update = uint64_t(arg_int64(args, 0));
    if (!have_ugc(result)) return;
    std::vector<const char*> tags;
    const ScriptValue& array = args[1];
    // The order matters: the kind is checked before the array pointer is read, and the pointer
    // before its row count, so the first row is reached only when it exists.
    if (array.kind_of() == VALUE_ARRAY && array.array != nullptr && array.array->row_count > 0) {
        const ArrayRow& row = array.array->rows[0];
        // Entries that are not strings are skipped, not converted: {"maps", 3, "co-op"} sends two
        // tags.
        for (int32_t i = 0; i < row.length; ++i)
            if (row.items[i].kind == VALUE_STRING) tags.push_back(value_get_text(&row.items[i]));
    }
    // With no tag left the client is not called and the answer is 0, so this built-in cannot be
    // used to send an empty tag list.
    steam_workshop_set_bool(
        result, !tags.empty() && steam_workshop_api().ugc_set_item_tags(ugc(), update, tags.data(),
                                                                        int32_t(tags.size())) != 0);
}

void set_item_content(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t update = uint64_t(arg_int64(args, 0));
    const char* name = arg_string(args, 1);
    if (!have_ugc(result)) return;
    // `true` asks for a folder, since an item's content is a whole directory. The client is given
    // the resolved path, while the error message shows the name as the script wrote it.
    const std::string path = resolve_local(name, true);
    if (path.empty()) {
        DebugConsole.Output("ERROR:failed to find content directory %s\n", name);
        steam_workshop_set_bool(result, false);
        return;
    }
    DebugConsole.Output("Found content directory: %s\n", path.c_str());
    const bool ok = steam_workshop_api().ugc_set_item_content(ugc(), update, path.c_str()) != 0;
    DebugConsole.Output("SetItemContent result=%d\n", ok ? 1 : 0);
    steam_workshop_set_bool(result, ok);
}

void set_item_preview(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t update = uint64_t(arg_int64(args, 0));
    const char* name = arg_string(args, 1);
    if (!have_ugc(result)) return;
    // `false` asks for a single file, found by the same lookup as the file functions use for
    // reading.
    const std::string path = resolve_local(name, false);
    if (path.empty()) {
        DebugConsole.Output("ERROR:failed to find preview file %s\n", name);
        steam_workshop_set_bool(result, false);
        return;
    }
    DebugConsole.Output("found preview file: %s\n", path.c_str());
    const bool ok = steam_workshop_api().ugc_set_item_preview(ugc(), update, path.c_str()) != 0;
    DebugConsole.Output("SetItemPreview result=%d\n", ok ? 1 : 0);
    steam_workshop_set_bool(result, ok);
}

void submit_item_update(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t update = uint64_t(arg_int64(args, 0));
    const char* note = arg_string(args, 1);
    if (!have_ugc(result)) return;
    // Ends the update sequence. The returned id comes back in a "ugc_update_item" event; meanwhile
    // item_update_progress() can be asked with the same update handle.
    value_set_real(&result, start_request<SteamItemSubmitted>(
                                kSteamItemSubmitted, submit_event,
                                steam_workshop_api().ugc_submit_item_update(ugc(), update, note)));
}

void item_update_progress(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t update = uint64_t(arg_int64(args, 0));
    const int32_t map = arg_int32(args, 1);
    if (!have_ugc(result)) return;
    uint64_t processed = 0;
    uint64_t total = 0;
    const int32_t status = steam_workshop_api().ugc_item_update_progress(ugc(), update, &processed, &total);
    // A negative map number means the script wants no details. Otherwise the map is emptied first,
    // so keys from an earlier call do not linger.
    if (map >= 0) {
        static constexpr const char* kNames[] = {
            "Invalid",          "PreparingConfig",      "PreparingContent",
            "UploadingContent", "UploadingPreviewFile", "CommittingChanges"};
        call_ds_map_clear(map);
        call_ds_map_add_real(map, "status_code", status);
        // The names are indexed by status: 3 gives "UploadingContent", and 6 or -1 gives "unknown"
        // without touching the table. "status_code" keeps the raw number either way.
        call_ds_map_add_string(map, "status_string", status >= 0 && status <= 5 ? kNames[status] : "unknown");
        call_ds_map_add_real(map, "bytes_processed", double(processed));
        call_ds_map_add_real(map, "bytes_total", double(total));
    }
    // The answer is 1 whatever the status, so an invalid update shows only in the map.
    steam_workshop_set_bool(result, true);
}

void subscribe_item(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t item = uint64_t(arg_int64(args, 0));
    if (!have_ugc(result)) return;
    // The text is the event type for subscribe_event(). This answer to the request is separate
    // from the "ugc_item_subscribed" notice, which carries no request id.
    value_set_real(&result, start_request<SteamItemSubscription>(
                                kSteamItemSubscribeAnswer, subscribe_event,
                                steam_workshop_api().ugc_subscribe_item(ugc(), item), "ugc_subscribe_item"));
}

void unsubscribe_item(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t item = uint64_t(arg_int64(args, 0));
    if (!have_ugc(result)) return;
    // Differs from subscribing in the callback id and the event type; the answer structure and the
    // builder are shared.
    value_set_real(
        &result, start_request<SteamItemSubscription>(kSteamItemUnsubscribeAnswer, subscribe_event,
                                                      steam_workshop_api().ugc_unsubscribe_item(ugc(), item),
                                                      "ugc_unsubscribe_item"));
}

void num_subscribed_items(ScriptValue& result, int, ScriptValue*) {
    if (have_ugc(result))
        value_set_real(&result, double(steam_workshop_api().ugc_num_subscribed_items(ugc())));
}

void subscribed_items(ScriptValue& result, int, ScriptValue* args) {
    const int32_t list = arg_int32(args, 0);
    if (!have_ugc(result)) return;
    const uint32_t count =
        std::min(steam_workshop_api().ugc_num_subscribed_items(ugc()), kMaxSubscribedItems);
    if (list < 0) {
        steam_workshop_set_bool(result, false);
        return;
    }
    // Emptied before the count is tested, so a player without subscriptions ends up with an empty
    // list and not the entries of an earlier call.
    call_ds_list_clear(list);
    if (count == 0) {
        steam_workshop_set_bool(result, false);
        return;
    }
    std::vector<uint64_t> items(count);
    // The client may deliver fewer ids than it counted: with a count of 10 and 8 delivered, 8 are
    // added and 8 is the answer. The limit keeps the loop inside the buffer if it reports more.
    const uint32_t got =
        std::min(steam_workshop_api().ugc_subscribed_items(ugc(), items.data(), count), count);
    for (uint32_t i = 0; i < got; ++i) call_ds_list_add_int64(list, int64_t(items[i]));
    value_set_real(&result, got);
}

void item_install_info(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t item = uint64_t(arg_int64(args, 0));
    const int32_t map = arg_int32(args, 1);
    if (!have_ugc(result)) return;
    const uint32_t state = steam_workshop_api().ugc_item_state(ugc(), item);
    uint64_t size = 0;
    std::string folder;
    // The buffer here is 512 bytes, half of what ugc_allow_item_folder() uses, so a path is cut
    // after 511 characters.
    const bool ok = install_info(item, 512, &size, &folder);
    if (map >= 0) {
        // Emptied even when the item is not installed, so the script finds no keys instead of
        // those of another item.
        call_ds_map_clear(map);
        if (ok) {
            call_ds_map_add_real(map, "size_on_disk", double(size));
            call_ds_map_add_real(map, "legacy_item", flag(state, kLegacyItem));
            call_ds_map_add_string(map, "folder", folder.c_str());
        }
    }
    // Done even when no map was given, so asking about an installed item is enough to make its
    // folder readable.
    if (ok) ugc_whitelist_folder(folder, state);
    steam_workshop_set_bool(result, ok);
}

void item_update_info(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t item = uint64_t(arg_int64(args, 0));
    const int32_t map = arg_int32(args, 1);
    if (!have_ugc(result)) return;
    uint64_t downloaded = 0;
    uint64_t total = 0;
    // This call alone decides the answer. When the client has no download information the map
    // stays empty, and the state bits, including "is_installed", are left out as well.
    const bool ok = steam_workshop_api().ugc_item_download_info(ugc(), item, &downloaded, &total) != 0;
    const uint32_t state = steam_workshop_api().ugc_item_state(ugc(), item);
    if (map >= 0) {
        call_ds_map_clear(map);
        if (ok) {
            call_ds_map_add_real(map, "needs_update", flag(state, kNeedsUpdate));
            call_ds_map_add_real(map, "is_downloading", flag(state, kDownloading));
            call_ds_map_add_real(map, "bytes_downloaded", double(downloaded));
            call_ds_map_add_real(map, "bytes_total", double(total));
            call_ds_map_add_real(map, "is_legacy", flag(state, kLegacyItem));
            call_ds_map_add_real(map, "is_download_pending", flag(state, kDownloadPending));
            call_ds_map_add_real(map, "is_installed", flag(state, kInstalled));
        }
    }
    steam_workshop_set_bool(result, ok);
}

void request_item_details(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t item = uint64_t(arg_int64(args, 0));
    const uint32_t max_age = uint32_t(arg_int32(args, 1));
    if (!have_ugc(result)) return;
    // `max_age` is how old, in seconds, a stored copy may be for the client to answer from it;
    // "cached_data" in the event tells whether it did.
    value_set_real(&result, start_request<SteamItemDetailsAnswer>(
                                kSteamItemDetailsAnswer, details_event,
                                steam_workshop_api().ugc_request_details(ugc(), item, max_age)));
}

void create_query_user(ScriptValue& result, int, ScriptValue* args) {
    const int32_t list = arg_int32(args, 0);
    const int32_t matching = arg_int32(args, 1);
    const int32_t sort = arg_int32(args, 2);
    const uint32_t page = uint32_t(arg_int32(args, 3));
    if (!have_ugc(result)) return;
    // The first step of a query: the handle comes back at once, the query_ built-ins refine it and
    // send_query() starts it. The account is the low half of the player's Steam id; the creator
    // application is 0 and the consumer is the running one.
    set_handle(result,
               steam_workshop_api().ugc_create_query_user(ugc(), uint32_t(steam_user_id()), list, matching,
                                                          sort, 0, steam_running_app_id(), page));
}

void create_query_user_ex(ScriptValue& result, int, ScriptValue* args) {
    const int32_t list = arg_int32(args, 0);
    const int32_t matching = arg_int32(args, 1);
    const int32_t sort = arg_int32(args, 2);
    const uint32_t page = uint32_t(arg_int32(args, 3));
    const uint32_t account = uint32_t(arg_int32(args, 4));
    const uint32_t creator = uint32_t(arg_int32(args, 5));
    const uint32_t consumer = uint32_t(arg_int32(args, 6));
    if (!have_ugc(result)) return;
    // The script chooses the account and both applications itself; nothing is filled in from the
    // player or the running game.
    set_handle(result, steam_workshop_api().ugc_create_query_user(ugc(), account, list, matching, sort,
                                                                  creator, consumer, page));
}

void create_query_all(ScriptValue& result, int, ScriptValue* args) {
    const int32_t query = arg_int32(args, 0);
    const int32_t matching = arg_int32(args, 1);
    const uint32_t page = uint32_t(arg_int32(args, 2));
    if (!have_ugc(result)) return;
    // Not bound to an account. As in create_query_user(), the creator application is 0 and the
    // consumer is the running one.
    set_handle(result, steam_workshop_api().ugc_create_query_all(ugc(), query, matching, 0,
                                                                 steam_running_app_id(), page));
}

void create_query_all_ex(ScriptValue& result, int, ScriptValue* args) {
    const int32_t query = arg_int32(args, 0);
    const int32_t matching = arg_int32(args, 1);
    const uint32_t page = uint32_t(arg_int32(args, 2));
    const uint32_t creator = uint32_t(arg_int32(args, 3));
    const uint32_t consumer = uint32_t(arg_int32(args, 4));
    if (!have_ugc(result)) return;
    set_handle(result,
               steam_workshop_api().ugc_create_query_all(ugc(), query, matching, creator, consumer, page));
}

// Generates a built-in that passes one text to a query that has not been sent yet. `operation` is
// a member of the client's function table, and the answer is 1 when the client accepts the value.
#define QUERY_TEXT_SETTER(builtin, operation)                                                         \
    void builtin(ScriptValue& result, int, ScriptValue* args) {                                       \
        const uint64_t query = uint64_t(arg_int64(args, 0));                                          \
        const char* text = arg_string(args, 1);                                                       \
        if (have_ugc(result))                                                                         \
            steam_workshop_set_bool(result, steam_workshop_api().operation(ugc(), query, text) != 0); \
    }
// `type` is an expression pasted into the body, where `number` is the script's second argument, so
// the uses below can refer to it. The switches compare with 0 before narrowing to a byte: 256
// becomes 1, where a bare cast would give 0.
#define QUERY_NUMBER_SETTER(builtin, operation, type)                                                 \
    void builtin(ScriptValue& result, int, ScriptValue* args) {                                       \
        const uint64_t query = uint64_t(arg_int64(args, 0));                                          \
        const int32_t number = arg_int32(args, 1);                                                    \
        if (have_ugc(result))                                                                         \
            steam_workshop_set_bool(result, steam_workshop_api().operation(ugc(), query, type) != 0); \
    }
QUERY_TEXT_SETTER(query_set_cloud_filename_filter, ugc_query_set_cloud_filename_filter)
QUERY_TEXT_SETTER(query_set_search_text, ugc_query_set_search_text)
QUERY_TEXT_SETTER(query_add_required_tag, ugc_query_add_required_tag)
QUERY_TEXT_SETTER(query_add_excluded_tag, ugc_query_add_excluded_tag)
QUERY_NUMBER_SETTER(query_set_match_any_tag, ugc_query_set_match_any_tag, uint8_t(number != 0))
QUERY_NUMBER_SETTER(query_set_return_long_description, ugc_query_set_return_long_description,
                    uint8_t(number != 0))
QUERY_NUMBER_SETTER(query_set_return_total_only, ugc_query_set_return_total_only, uint8_t(number != 0))
QUERY_NUMBER_SETTER(query_set_ranked_by_trend_days, ugc_query_set_ranked_by_trend_days, uint32_t(number))
QUERY_NUMBER_SETTER(query_set_allow_cached_response, ugc_query_set_allow_cached_response, uint32_t(number))
#undef QUERY_TEXT_SETTER
#undef QUERY_NUMBER_SETTER

void send_query(ScriptValue& result, int, ScriptValue* args) {
    const uint64_t query = uint64_t(arg_int64(args, 0));
    if (!have_ugc(result)) return;
    // The last step: the filters must be set before this. The "ugc_query" event carries the
    // returned id, and query_event() releases the handle while building it, so each search needs a
    // newly created query.
    value_set_real(&result,
                   start_request<SteamQueryCompleted>(kSteamQueryCompleted, query_event,
                                                      steam_workshop_api().ugc_send_query(ugc(), query)));
}

}  // namespace steam_workshop
