/*
 * Keeps a linked list of asynchronous requests and turns finished ones into script events. A
 * record links itself in when constructed; process_http_requests walks the list, fires progress
 * events and, once a record is done, lets its process callback supply a map and an event subtype,
 * runs the event, then cleans up and deletes the record. The current event's map sits in
 * g_io.async.async_load, where -1 means none. Results that are complete from the start take the
 * same path through post_async_result.
 */
#include "engine/io/async_request.h"

#include <cstring>

#include "engine/code/script_value.h"
#include "engine/io/io_state.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

struct PostedResult {
    int32_t map;  // -1 once handed to the pump
    int32_t subtype;
    AsyncResourceRelease release;
    int32_t resource;
};

// Passes the map to finish through async_load. With map 7, finish runs the event and frees 7, and
// the cleanup then sees -1 and frees nothing.
int32_t posted_result_process(HTTP_REQ_CONTEXT*, void* user_data, int32_t* async_load) {
    auto* posted = static_cast<PostedResult*>(user_data);
    *async_load = posted->map;
    // The pump destroys the map after the event: it is no longer the record's.
    posted->map = -1;
    return posted->subtype;
}

// Destroys the map only when the pump never took it (a record cleared at shut-down), so a slot
// reused in between is never destroyed by mistake.
void posted_result_cleanup(HTTP_REQ_CONTEXT* record) {
    auto* posted = static_cast<PostedResult*>(record->user_data);
    if (posted == nullptr) return;
    if (posted->map >= 0) ds_map_free_slot(posted->map);
    // Runs after the event, or when the list is cleared, so the resource is still there while the
    // event's code uses it.
    if (posted->release != nullptr) posted->release(posted->resource);
    delete posted;
    record->user_data = nullptr;
}

// Takes the record out without freeing it; callers hold the lock. A record that isn't listed
// leaves the list unchanged.
void unlink(HTTP_REQ_CONTEXT* record) {
    if (g_io.async.head == record) {
        g_io.async.head = record->next;
    } else {
        for (HTTP_REQ_CONTEXT* r = g_io.async.head; r != nullptr; r = r->next) {
            if (r->next == record) {
                r->next = record->next;
                break;
            }
        }
    }
    record->next = nullptr;
}

// The map lives for this one event only, so event code must copy whatever it wants to keep.
void fire_progress(HTTP_REQ_CONTEXT* record) {
    const DsPair pairs[] = {
        {"id", double(record->id), nullptr},
        {"status", 1, nullptr},
        {"url", 0, record->url.c_str()},
        {"contentLength", double(record->content_length.load()), nullptr},
        {"sizeDownloaded", double(record->data_received.load()), nullptr},
    };
    const int32_t map = ds_map_from_pairs(pairs, 5);
    g_io.async.async_load = map;
    run_async_events(ASYNC_EVENT_HTTP);
    ds_map_free_slot(map);
    g_io.async.async_load = -1;
}

void finish(HTTP_REQ_CONTEXT* record) {
    // Unlinked before any callback runs, so event code that clears the list can't reach this
    // record and delete it a second time.
    unlink(record);
    g_io.async.async_load = -1;
    const int32_t subtype =
        record->process != nullptr ? record->process(record, record->user_data, &g_io.async.async_load) : 0;
    if (subtype >= ASYNC_EVENT_FIRST) run_async_events(subtype);
    if (g_io.async.async_load >= 0) ds_map_free_slot(g_io.async.async_load);
    g_io.async.async_load = -1;
    if (record->cleanup != nullptr) record->cleanup(record);
    delete record;
}

}  // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url_text, int32_t size, AsyncProcessCallback process_callback,
                                   AsyncCleanupCallback cleanup_callback, void* user, bool append) {
    DsLock lock;
    if (size > 0) {
        data = new uint8_t[size_t(size)];
        std::memset(data, 0xFF, size_t(size));
        data_size = size;
    }
    // Appending keeps records in creation order; otherwise the newest goes first.
    if (append && g_io.async.head != nullptr) {
        HTTP_REQ_CONTEXT* last = g_io.async.head;
        while (last->next != nullptr) last = last->next;
        last->next = this;
    } else {
        next = g_io.async.head;
        g_io.async.head = this;
    }
    process = process_callback;
    cleanup = cleanup_callback;
    user_data = user;
    if (url_text != nullptr) url = url_text;
    id = async_request_next_id();
    http_status = 200;
    header_map = ds_map_alloc_slot(256);
}

// Does not unlink, so the record must have left the list before it is deleted. The lock is taken
// here while process_http_requests may already hold it, so it has to be re-entrant.
HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
    delete[] data;
    data = nullptr;
    if (header_map != -1) {
        DsLock lock;
        ds_map_free_slot(header_map);
        header_map = -1;
    }
}

int32_t async_request_next_id() {
    return g_io.async.next_id.fetch_add(1);
}

// The record owns the PostedResult, which its cleanup deletes. Appending delivers results in the
// order they were posted.
HTTP_REQ_CONTEXT* post_async_result_releasing(int32_t ds_map, int32_t subtype, AsyncResourceRelease release,
                                              int32_t resource) {
    auto* posted = new PostedResult{ds_map, subtype, release, resource};
    auto* record =
        new HTTP_REQ_CONTEXT(nullptr, 0, posted_result_process, posted_result_cleanup, posted, true);
    record->status = ASYNC_STATUS_DONE;
    return record;
}

HTTP_REQ_CONTEXT* post_async_result(int32_t ds_map, int32_t subtype) {
    return post_async_result_releasing(ds_map, subtype, nullptr, -1);
}

// Cuts the text up in place, so the buffer must be writable. "A: 1\r\nB: 2" stores A as 1, skips
// the empty piece between \r and \n, then stores B as 2. A line without ": ", such as a status
// line, is skipped.
void http_parse_response_headers(HTTP_REQ_CONTEXT* record, char* text) {
    if (record == nullptr || text == nullptr) return;
    DsLock lock;
    CDS_Map* map = ds_map_lookup(record->header_map);
    char* piece = text;
    while (*piece != '\0') {
        char* end = piece + std::strcspn(piece, "\r\n");
        // Read before the terminator is written, since afterwards every piece would look like the
        // last.
        const bool last = *end == '\0';
        *end = '\0';
        if (end != piece && map != nullptr) {
            if (char* colon = std::strstr(piece, ": ")) {
                *colon = '\0';
                const ScriptValue key(piece);
                const ScriptValue value(colon + 2);
                map->add(&key, &value);
            }
        }
        if (last) break;
        piece = end + 1;
    }
}

int32_t async_load_get() {
    return g_io.async.async_load;
}

AsyncEventRunner async_set_event_runner(AsyncEventRunner runner) {
    const AsyncEventRunner previous = g_io.async.event_runner;
    g_io.async.event_runner = runner;
    return previous;
}

void run_async_events(int32_t subtype) {
    if (g_io.async.event_runner != nullptr) g_io.async.event_runner(subtype);
}

// Puts the previous map back, so it can be called from inside another event. The map is not freed
// here.
void run_async_event_with_map(int32_t map, int32_t subtype) {
    const int32_t previous = g_io.async.async_load;
    g_io.async.async_load = map;
    run_async_events(subtype);
    g_io.async.async_load = previous;
}

void process_http_requests() {
    DsLock lock;
    HTTP_REQ_CONTEXT* record = g_io.async.head;
    while (record != nullptr) {
        if (record->active == 0) {
            record = record->next;
            continue;
        }
        if (record->frame_hook != nullptr) record->frame_hook(record);
        const int32_t status = record->status.load();
        if (status == ASYNC_STATUS_DONE) {
            finish(record);
            // Callbacks may have added or removed records, so a next pointer saved earlier could
            // dangle; the walk restarts at the head. Earlier records still waiting can therefore
            // have frame_hook called again in the same pass.
            record = g_io.async.head;
            continue;
        }
        if (status == ASYNC_STATUS_PROGRESS && record->process != nullptr) fire_progress(record);
        record = record->next;
    }
}

// Neither cleanup nor delete runs, so freeing the record is left to the caller.
void async_request_remove(HTTP_REQ_CONTEXT* record) {
    DsLock lock;
    unlink(record);
}

int32_t async_request_count() {
    DsLock lock;
    int32_t count = 0;
    for (HTTP_REQ_CONTEXT* r = g_io.async.head; r != nullptr; r = r->next) ++count;
    return count;
}

HTTP_REQ_CONTEXT* async_request_head() {
    return g_io.async.head;
}

HTTP_REQ_CONTEXT* async_request_find(int32_t id) {
    DsLock lock;
    for (HTTP_REQ_CONTEXT* record = g_io.async.head; record != nullptr; record = record->next)
        if (record->id == id) return record;
    return nullptr;
}

void async_requests_clear() {
    DsLock lock;
    while (HTTP_REQ_CONTEXT* record = g_io.async.head) {
        // The head moves on before cleanup, so the list never points at a record being destroyed.
        // No process callback or event runs here, which is why posted maps still belong to their
        // records and cleanup frees them.
        g_io.async.head = record->next;
        record->next = nullptr;
        if (record->cleanup != nullptr) record->cleanup(record);
        delete record;
    }
    g_io.async.async_load = -1;
}

// Gives the id the next request would take, without using it up.
int32_t async_request_peek_id() {
    return g_io.async.next_id.load();
}
