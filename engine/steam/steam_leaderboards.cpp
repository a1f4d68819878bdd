/*
 * Sends leaderboard uploads and downloads to the Steam client and turns its answers into script
 * events. Scripts name a board but the client wants a handle, so board_lookup either takes the
 * handle from the table or starts a FindHandler while the request waits in the queue. The answer
 * to that lookup drains the queue or drops the board's requests. Sent requests have handlers that
 * delete themselves once answered: an upload posts its event directly, while a download fills its
 * request record and leaves the event to leaderboard_entries_to_json. Table and queue live in
 * g_steam.boards between start and stop.
 */
#include "engine/steam/steam_leaderboards.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/buffer/base64.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/result_values.h"
#include "engine/io/async_request.h"
#include "engine/steam/steam_binding.h"
#include "engine/steam/steam_layers.h"
#include "engine/steam/steam_state.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

LeaderboardDetails leaderboard_details_from_buffer(int32_t buffer_index) {
    LeaderboardDetails details;
    // Uploads without a buffer pass -1, so a negative index is an ordinary case and stays silent.
    if (buffer_index < 0) return details;
    const IBuffer* buffer = buffer_get(buffer_index);
    if (buffer == nullptr) {
        DebugConsole.Output("buffer index %d does not exist - no data will be uploaded\n", buffer_index);
        return details;
    }
    // Never more than the buffer holds.
    int32_t bytes = std::min(buffer->m_position, buffer->m_size);
    if (bytes < 1 || buffer->m_data == nullptr) return details;
    if (bytes > kLeaderboardDetailBytes) {
        DebugConsole.Output(
            "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 bytes\n",
            bytes);
        bytes = kLeaderboardDetailBytes;
    }
    // The words start out as zero, so whatever the copy leaves of the last word is already its
    // padding.
    std::memcpy(details.words, buffer->m_data, size_t(bytes));
    // Rounds up to whole words: 10 bytes give (10 + 3) / 4 = 3 words, the last with 2 bytes of
    // padding, and the full 256 bytes give 64.
    details.count = (bytes + 3) / 4;
    return details;
}

std::string EscapeJsonText(const char* text) {
    std::string escaped;
    if (text == nullptr) return escaped;
    for (const char* c = text; *c != '\0'; ++c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test
        // below as a control character; the unsigned copy prevents that.
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 0x20) {
            // Names come from other players: a control character would make the text invalid JSON.
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", unsigned(u));
            escaped += code;
            continue;
        }
        if (*c == '"' || *c == '\\') escaped += '\\';
        escaped += *c;
    }
    return escaped;
}

// An entry named abc with score 50, rank 2 and no details becomes { "name":"abc" , "score":50 ,
// "rank":2 }. A count of 0 still gives a valid text with an empty array.
std::string leaderboard_entries_json(const LeaderboardEntryText* entries, int32_t count) {
    std::string text = "{\n\"entries\": [\n";
    // Declared outside the loop so that its storage is reused from entry to entry.
    std::vector<char> data;
    char numbers[64];
    for (int32_t i = 0; i < count; ++i) {
        const LeaderboardEntryText& e = entries[i];
        text += "{ \"name\":\"" + EscapeJsonText(e.name.c_str()) + "\" , \"score\":";
        // Two numbers of at most 11 characters and the 10 characters between them make 32, so the
        // 64-byte buffer cannot cut them.
        std::snprintf(numbers, sizeof numbers, "%d , \"rank\":%d", e.score, e.rank);
        text += numbers;
        // The lower bound matters as much as the upper one: a negative count would turn into a
        // huge size_t below.
        const int32_t words = std::clamp(e.detail_count, 0, kLeaderboardDetailWords);
        if (words >= 1 && e.details != nullptr) {
            const size_t bytes = size_t(words) * 4;
            // Base64 writes four characters for every three bytes, padded at the end: 2 words are
            // 8 bytes and give 12 characters.
            data.resize(base64_encoded_size(bytes));
            base64_encode_bytes(reinterpret_cast<const uint8_t*>(e.details), bytes, data.data());
            text += ", \"data\":\"";
            text += data.data();
            text += "\" }";
        } else {
            text += " }";
        }
        // JSON allows no comma after the last element, so only entries with a successor get one.
        text += i + 1 < count ? ",\n" : "\n";
    }
    text += "]}";
    return text;
}

// The board table, the queued requests and the leaderboard built-ins.

namespace {

constexpr size_t kBoardNameLength = 128;
constexpr int32_t kMaxDownloadedEntries = 100;
// A lookup that keeps failing on I/O is given up after this many retries, as if the board were
// not found, so that its queued downloads end instead of waiting for the rest of the run.
constexpr int32_t kMaxLookupRetries = 10;

// One board by name. A record is first unknown (found is false, a lookup is under way) and then
// either becomes found or is removed when the lookup fails.
struct BoardRecord {
    std::string name;
    // Means something only once found is true.
    uint64_t handle = 0;
    bool found = false;
    // Keeps repeated create calls from asking the client again while the first one is still open.
    bool create_requested = false;
};

// A request waiting for its board's handle. Uploads use force, score, post_id and details;
// downloads use kind, start, end and record.
struct PendingRequest {
    std::string board;
    bool upload = false;
    bool force = false;
    int32_t kind = 0;
    int32_t score = 0;
    int32_t start = 0;
    int32_t end = 0;
    // Stays null for uploads, which is how queue_drop_board tells the two apart.
    HTTP_REQ_CONTEXT* record = nullptr;  // downloads
    int32_t post_id = 0;
    LeaderboardDetails details;
};

// An entry as the client gave it; the user stays an id here, and the name is looked up when the
// event is built.
struct DownloadedEntry {
    uint64_t user = 0;
    int32_t rank = 0;
    int32_t score = 0;
    int32_t detail_count = 0;
    int32_t details[kLeaderboardDetailWords] = {};
};

// What a download request record receives.
struct DownloadBlock {
    uint64_t board = 0;
    std::string name;
    std::vector<DownloadedEntry> entries;
};

}  // namespace

// Stands outside the unnamed namespaces because g_steam, which is declared elsewhere, points to
// it.
struct LeaderboardLayer {
    std::vector<BoardRecord> boards;
    std::vector<PendingRequest> queue;  // newest first
    // Belongs to the layer, so ids are unique only from one start to the next.
    int32_t next_post_id = 1;
};

namespace {

const SteamClientFunctions& api() {
    return steam_client();
}

void* stats_interface() {
    return steam_interface(kSteamUserStats);
}

std::string board_name(const char* name) {
    // Names from scripts and names from the client get the same length limit, so the table never
    // holds an unbounded name.
    return steam_client_text(name, kBoardNameLength);
}

// The name of a board as the client gives it.
std::string client_board_name(uint64_t handle) {
    void* stats = stats_interface();
    return stats != nullptr ? board_name(api().stats_leaderboard_name(stats, handle)) : std::string();
}

// The pointer leads into the vector: adding or removing a board can make it stale, so use it
// before either happens.
BoardRecord* find_board(const std::string& name) {
    for (BoardRecord& board : g_steam.boards->boards)
        if (board.name == name) return &board;
    return nullptr;
}

// Table order is not kept. Stopping at the first match is enough, because a record is only added
// after find_board has missed its name.
void remove_board(const std::string& name) {
    std::vector<BoardRecord>& boards = g_steam.boards->boards;
    for (size_t i = 0; i < boards.size(); ++i) {
        if (boards[i].name != name) continue;
        // The last record moves into its place.
        boards[i] = std::move(boards.back());
        boards.pop_back();
        return;
    }
}

// Declared ahead because queue_drain sends requests before the handlers' send functions are
// defined.
void send_upload(uint64_t handle, int32_t method, int32_t score, const LeaderboardDetails& details,
                 int32_t post);
void send_download(uint64_t handle, int32_t kind, int32_t start, int32_t end, int32_t request_id);

// Waits for one board lookup, with or without creation. It holds its own copy of the name and
// finds the record again when the answer comes, since table entries may move or vanish in between.
class FindHandler final : public SteamHandler {
public:
    FindHandler(std::string name, bool create, int32_t sort, int32_t display)
        : SteamHandler(kSteamLeaderboardFound, sizeof(SteamLeaderboardFound)),
          name_(std::move(name)),
          create_(create),
          sort_(sort),
          display_(display) {}

    // Asks the client for the board and waits for the answer.
    void ask() {
        void* stats = stats_interface();
        set_call(create_ ? api().stats_find_or_create_leaderboard(stats, name_.c_str(), sort_, display_)
                         : api().stats_find_leaderboard(stats, name_.c_str()));
    }

private:
    void on_result(const void* result, bool io_failure) override;

    std::string name_;
    bool create_;
    int32_t sort_;
    int32_t display_;
    // Counted per handler, and the same handler asks again, so the limit holds for one lookup as a
    // whole.
    int32_t retries_ = 0;
};

// Turns the answer to one upload into a "leaderboard_upload" event, carrying the post id that the
// script got when it made the call.
class upload_handler final : public SteamHandler {
public:
    explicit upload_handler(int32_t post_id)
        : SteamHandler(kSteamScoreUploaded, sizeof(SteamScoreUploaded)), post_id_(post_id) {}

private:
    void on_result(const void* result, bool io_failure) override {
        const auto& answer = *static_cast<const SteamScoreUploaded*>(result);
        // The answer carries only the handle, so the name for the log and the event is asked from
        // the client.
        const std::string name = client_board_name(answer.board);
        bool success = false;
        bool updated = false;
        if (io_failure) {
            DebugConsole.Output("IO Error uploading score %d to \"%s\"\n", answer.score, name.c_str());
        } else if (answer.success == 0) {
            DebugConsole.Output("Failed to upload score %d to \"%s\"\n", answer.score, name.c_str());
        } else {
            success = true;
            // A successful upload may leave the stored score as it was, so success 1 with updated
            // 0 is a normal outcome.
            updated = answer.changed != 0;
            DebugConsole.Output(updated ? "uploaded score %d to lb %s - score was updated\n"
                                        : "uploaded score %d to lb %s - score was not updated\n",
                                answer.score, name.c_str());
        }
        const int32_t map = call_ds_map_create();
        call_ds_map_add_string(map, "event_type", "leaderboard_upload");
        call_ds_map_add_string(map, "lb_name", name.c_str());
        call_ds_map_add_real(map, "success", success ? 1 : 0);
        call_ds_map_add_real(map, "updated", updated ? 1 : 0);
        call_ds_map_add_real(map, "post_id", post_id_);
        call_ds_map_add_real(map, "score", answer.score);
        steam_post_event(map);
        // Nothing else frees an answered handler in this file, so each path through on_result must
        // end here exactly once.
        delete this;
    }

    int32_t post_id_;
};

// Copies the downloaded entries into the request's record. It keeps the request id rather than a
// pointer, so a record that is gone by then is noticed instead of touched.
class download_handler final : public SteamHandler {
public:
    explicit download_handler(int32_t request_id)
        : SteamHandler(kSteamScoresDownloaded, sizeof(SteamScoresDownloaded)), request_id_(request_id) {}

private:
    void on_result(const void* result, bool io_failure) override {
        HTTP_REQ_CONTEXT* record = async_request_find(request_id_);
        if (record == nullptr) {
            DebugConsole.Output("ERROR: failed to identify context for leaderboard download result\n");
            delete this;
            return;
        }
        if (io_failure) {
            DebugConsole.Output("Download leaderboard scores: IO Failure\n");
            // The sign of http_status carries the outcome to leaderboard_entries_to_json: negative
            // is failure, 1 is success.
            record->http_status = -1;
        } else {
            const auto& answer = *static_cast<const SteamScoresDownloaded*>(result);
            auto* block = static_cast<DownloadBlock*>(record->user_data);
            record->http_status = 1;
            // Also guards the allocation below: a count of 250 is cut to 100, and a negative one
            // becomes 0.
            const int32_t count = std::clamp(answer.count, 0, kMaxDownloadedEntries);
            block->board = answer.board;
            block->name = client_board_name(answer.board);
            DebugConsole.Output("got scores for lb:%s %d entries\n", block->name.c_str(), count);
            // Fills in blank entries first, so without a stats interface the list still has its
            // length, with zeros in it.
            block->entries.assign(size_t(count), DownloadedEntry{});
            void* stats = stats_interface();
            for (int32_t i = 0; i < count && stats != nullptr; ++i) {
                DownloadedEntry& entry = block->entries[size_t(i)];
                SteamLeaderboardEntry got{};
                api().stats_downloaded_entry(stats, answer.entries, i, &got, entry.details,
                                             kLeaderboardDetailWords);
                entry.user = got.user;
                entry.rank = got.rank;
                entry.score = got.score;
                // The client was given room for 64 words, so a larger count must not get through
                // to the code that reads them.
                entry.detail_count = std::clamp(got.detail_count, 0, kLeaderboardDetailWords);
            }
        }
        // Set last, so that the outcome and the entries are complete when the record is marked
        // done.
        record->status = ASYNC_STATUS_DONE;
        delete this;
    }

    int32_t request_id_;
};

// Sends every queued request whose board is known.
void queue_drain() {
    std::vector<PendingRequest>& queue = g_steam.boards->queue;
    // The index moves on only past a request that stays; erasing one brings the next into the same
    // place. As new requests go in at the front, posts 1, 2 and 3 leave as 3, 2, 1.
    for (size_t i = 0; i < queue.size();) {
        const BoardRecord* board = find_board(queue[i].board);
        if (board == nullptr || !board->found) {
            ++i;
            continue;
        }
        // Taken out of the queue before sending, as the erase below would destroy the element it
        // came from.
        const PendingRequest request = std::move(queue[i]);
        queue.erase(queue.begin() + std::ptrdiff_t(i));
        const std::string name = client_board_name(board->handle);
        if (request.upload) {
            DebugConsole.Output("Sending queued LB post: %s, %d \n", name.c_str(), request.score);
            send_upload(board->handle, request.force ? 2 : 1, request.score, request.details,
                        request.post_id);
        } else {
            DebugConsole.Output("Sending queued LB get: %s, %d, %d, %d, %d \n", name.c_str(),
                                request.record->id, request.kind, request.start, request.end);
            send_download(board->handle, request.kind, request.start, request.end, request.record->id);
        }
    }
}

// Drops the queued requests of a board that does not exist; their downloads report failure.
void queue_drop_board(const std::string& name) {
    std::vector<PendingRequest>& queue = g_steam.boards->queue;
    for (size_t i = 0; i < queue.size();) {
        if (queue[i].board != name) {
            ++i;
            continue;
        }
        // Only downloads have a record to finish. Queued uploads are dropped without an event.
        if (HTTP_REQ_CONTEXT* record = queue[i].record) {
            record->http_status = -1;
            record->status = ASYNC_STATUS_DONE;
        }
        queue.erase(queue.begin() + std::ptrdiff_t(i));
    }
}

void FindHandler::on_result(const void* result, bool io_failure) {
    const auto& answer = *static_cast<const SteamLeaderboardFound*>(result);
    // The layer may have been stopped while the lookup was open, so the table itself is checked
    // before the search.
    BoardRecord* board = g_steam.boards != nullptr ? find_board(name_) : nullptr;
    if (board == nullptr) {
        DebugConsole.Output("ERROR: failed to find entry for leaderboard: %s\n", name_.c_str());
        delete this;
        return;
    }
    // Failures 1 to 10 each ask again and the 11th falls through to the failure branch, so a board
    // is asked for at most 11 times.
    if (io_failure && retries_ < kMaxLookupRetries) {
        DebugConsole.Output("IO Error finding leaderboard \"%s\" - retrying\n", name_.c_str());
        ++retries_;
        ask();
        // Leaves without deleting: this same handler is now waiting for the new answer.
        return;
    }
    if (!io_failure && answer.found != 0) {
        DebugConsole.Output("found leaderboard: %s\n", name_.c_str());
        // Handle and flag must be set before the drain, which sends only requests whose board is
        // marked found.
        board->handle = answer.board;
        board->found = true;
        queue_drain();
    } else {
        DebugConsole.Output("Failed to find leaderboard \"%s\"\n", name_.c_str());
        queue_drop_board(name_);
        // With the record gone, the next request for this name starts a fresh lookup. The name
        // passed is the handler's own copy, so moving records about cannot change it.
        remove_board(name_);
    }
    delete this;
}

void send_upload(uint64_t handle, int32_t method, int32_t score, const LeaderboardDetails& details,
                 int32_t post) {
    // Not freed here; the handler deletes itself when the answer arrives.
    auto* handler = new upload_handler(post);
    handler->set_call(
        api().stats_upload_score(stats_interface(), handle, method, score, details.words, details.count));
}

void send_download(uint64_t handle, int32_t kind, int32_t start, int32_t end, int32_t request_id) {
    auto* handler = new download_handler(request_id);
    handler->set_call(api().stats_download_entries(stats_interface(), handle, kind, start, end));
}

// The board's handle when it is known; otherwise starts a lookup (once) and gives nothing.
bool board_lookup(const std::string& name, uint64_t* handle) {
    // A record that is not found yet means a lookup is already open, so the caller just queues its
    // request. The handle is left untouched then.
    if (const BoardRecord* board = find_board(name)) {
        if (board->found) *handle = board->handle;
        return board->found;
    }
    // The record goes in before the question is asked: it stops a second lookup, and on_result
    // gives up when it is missing.
    g_steam.boards->boards.push_back(BoardRecord{name, 0, false, false});
    auto* finder = new FindHandler(name, false, 0, 0);
    finder->ask();
    return false;
}

// Builds the script event for a finished download. The map goes back through async_load, and the
// return value says which event it is for.
int32_t leaderboard_entries_to_json(HTTP_REQ_CONTEXT* record, void* user_data, int32_t* async_load) {
    const auto* block = static_cast<const DownloadBlock*>(user_data);
    const int32_t map = call_ds_map_create();
    call_ds_map_add_string(map, "event_type", "leaderboard_download");
    call_ds_map_add_real(map, "id", record->id);
    // A failed download keeps the same keys, with status -1 and zeros, so a script can read them
    // in either case.
    if (record->http_status < 0 || block == nullptr) {
        call_ds_map_add_real(map, "status", -1);
        call_ds_map_add_real(map, "lb_name", 0);
        call_ds_map_add_real(map, "num_entries", 0);
        call_ds_map_add_real(map, "entries", 0);
    } else {
        std::vector<LeaderboardEntryText> texts(block->entries.size());
        void* friends = steam_interface(kSteamFriends);
        for (size_t i = 0; i < texts.size(); ++i) {
            const DownloadedEntry& entry = block->entries[i];
            // Without the friends interface the names stay empty, and scores and ranks are still
            // delivered.
            if (friends != nullptr)
                texts[i].name =
                    steam_client_text(api().friends_user_persona_name(friends, entry.user), kBoardNameLength);
            texts[i].score = entry.score;
            texts[i].rank = entry.rank;
            // Points into the block rather than copying, so the block must stay alive until the
            // text below is built.
            texts[i].details = entry.details;
            texts[i].detail_count = entry.detail_count;
        }
        const std::string json = leaderboard_entries_json(texts.data(), int32_t(texts.size()));
        call_ds_map_add_real(map, "status", 0);
        call_ds_map_add_string(map, "lb_name", block->name.c_str());
        call_ds_map_add_real(map, "num_entries", double(block->entries.size()));
        call_ds_map_add_string(map, "entries", json.c_str());
    }
    *async_load = map;
    return kSteamAsyncEvent;
}

// Handed to the request record as its clean-up; clearing the pointer keeps a second call from
// deleting the block twice.
void download_block_free(HTTP_REQ_CONTEXT* record) {
    delete static_cast<DownloadBlock*>(record->user_data);
    record->user_data = nullptr;
}

// Shared by the four upload built-ins. Sends at once when the board is known, queues otherwise,
// and returns the same kind of post id either way.
double score_upload(const std::string& name, int32_t score, int32_t buffer_index, bool force) {
    if (!steam_logged_on()) {
        DebugConsole.Output("Upload score failed: must be logged on\n");
        return -1;
    }
    // Read now rather than at sending time, so a queued upload keeps the bytes the buffer held at
    // the call.
    const LeaderboardDetails details = leaderboard_details_from_buffer(buffer_index);
    // Taken only after the log-on check, so a refused upload uses up no id.
    const int32_t post = g_steam.boards->next_post_id++;
    uint64_t handle = 0;
    if (board_lookup(name, &handle)) {
        // Method 2 goes with a forced upload and 1 with an ordinary one, as in queue_drain; both
        // places must agree.
        send_upload(handle, force ? 2 : 1, score, details, post);
    } else {
        PendingRequest request;
        request.board = name;
        request.upload = true;
        request.force = force;
        request.score = score;
        request.post_id = post;
        request.details = details;
        g_steam.boards->queue.insert(g_steam.boards->queue.begin(), std::move(request));
    }
    return post;
}

// Shared by the three download built-ins, which differ only in the kind and range they pass on.
double scores_download(const std::string& name, int32_t kind, int32_t start, int32_t end) {
    if (!steam_logged_on()) {
        DebugConsole.Output("Download scores failed: must be logged on\n");
        return -1;
    }
    // The record owns the new block through download_block_free and exists before the lookup, so
    // the script has its id even while the request is queued.
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, leaderboard_entries_to_json, download_block_free,
                                        new DownloadBlock, false);
    record->http_status = 0;
    uint64_t handle = 0;
    if (board_lookup(name, &handle)) {
        send_download(handle, kind, start, end, record->id);
    } else {
        PendingRequest request;
        request.board = name;
        request.kind = kind;
        request.start = start;
        request.end = end;
        request.record = record;
        g_steam.boards->queue.insert(g_steam.boards->queue.begin(), std::move(request));
    }
    return record->id;
}

}  // namespace

void steam_leaderboards_start() {
    // Deleting first makes a repeated start begin afresh; on a first start a null pointer is
    // harmless to delete.
    delete g_steam.boards;
    g_steam.boards = new LeaderboardLayer;
    // Room for the first 64 boards without regrowth, not a limit.
    g_steam.boards->boards.reserve(64);
}

void steam_leaderboards_stop() {
    delete g_steam.boards;
    g_steam.boards = nullptr;
}

namespace steam_boards {

void create(ScriptValue& result, int, ScriptValue* args) {
    const std::string name = board_name(arg_string(args, 0));
    const int32_t sort = arg_int32(args, 1);
    const int32_t display = arg_int32(args, 2);
    if (!steam_logged_on()) {
        DebugConsole.Output("Create leaderboard failed: must be logged on\n");
        value_set_real(&result, 0);
        return;
    }
    BoardRecord* board = find_board(name);
    if (board == nullptr) {
        g_steam.boards->boards.push_back(BoardRecord{name, 0, false, false});
        board = &g_steam.boards->boards.back();
    }
    // Also reached when an upload or a download has already started a plain lookup: the creating
    // call is still sent, once. The sort and display values of later create calls are ignored.
    if (!board->found && !board->create_requested) {
        board->create_requested = true;
        auto* finder = new FindHandler(name, true, sort, display);
        finder->ask();
    }
    value_set_real(&result, 1);
}

void upload(ScriptValue& result, int, ScriptValue* args) {
    const std::string name = board_name(arg_string(args, 0));
    const int32_t score = arg_int32(args, 1);
    value_set_real(&result, score_upload(name, score, -1, false));
}

void upload_ext(ScriptValue& result, int, ScriptValue* args) {
    const std::string name = board_name(arg_string(args, 0));
    const int32_t score = arg_int32(args, 1);
    const bool force = arg_bool(args, 2);
    value_set_real(&result, score_upload(name, score, -1, force));
}

void upload_buffer(ScriptValue& result, int, ScriptValue* args) {
    const std::string name = board_name(arg_string(args, 0));
    const int32_t score = arg_int32(args, 1);
    const int32_t buffer = arg_int32(args, 2);
    value_set_real(&result, score_upload(name, score, buffer, false));
}

void upload_buffer_ext(ScriptValue& result, int, ScriptValue* args) {
    const std::string name = board_name(arg_string(args, 0));
    const int32_t score = arg_int32(args, 1);
    const int32_t buffer = arg_int32(args, 2);
    const bool force = arg_bool(args, 3);
    value_set_real(&result, score_upload(name, score, buffer, force));
}

void download(ScriptValue& result, int, ScriptValue* args) {
    const std::string name = board_name(arg_string(args, 0));
    const int32_t start = arg_int32(args, 1);
    const int32_t end = arg_int32(args, 2);
    value_set_real(&result, scores_download(name, 0, start, end));
}

void download_around_user(ScriptValue& result, int, ScriptValue* args) {
    const std::string name = board_name(arg_string(args, 0));
    const int32_t start = arg_int32(args, 1);
    const int32_t end = arg_int32(args, 2);
    value_set_real(&result, scores_download(name, 1, start, end));
}

void download_friends(ScriptValue& result, int, ScriptValue* args) {
    const std::string name = board_name(arg_string(args, 0));
    // Takes no range from the script and passes 0 for both ends.
    value_set_real(&result, scores_download(name, 2, 0, 0));
}

}  // namespace steam_boards
