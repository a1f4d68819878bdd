#pragma once
// Request records of asynchronous work: every piece of work whose result reaches the scripts as an
// asynchronous event is one record on one engine-wide list, guarded by DsMutex. Producers make a
// record (or post an already finished result); the per-frame pump turns finished records into
// asynchronous Other events with the result map in `async_load`, then destroys the map and the
// record.

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/io/io_hooks.h"

struct HTTP_REQ_CONTEXT;

// Status values of a record.
constexpr int32_t ASYNC_STATUS_NEW = 1;
constexpr int32_t ASYNC_STATUS_PROGRESS = 3;
constexpr int32_t ASYNC_STATUS_DONE = 7;

// Asynchronous Other event subtypes.
constexpr int32_t ASYNC_EVENT_FIRST = 60;
constexpr int32_t ASYNC_EVENT_HTTP = 62;
constexpr int32_t ASYNC_EVENT_SAVE_LOAD = 72;

// May store a new ds_map's handle through `async_load`; returns the event subtype to fire (below 60
// fires nothing).
using AsyncProcessCallback = int32_t (*)(HTTP_REQ_CONTEXT* record, void* user_data, int32_t* async_load);
// Frees the user data and whatever else the maker owns.
using AsyncCleanupCallback = void (*)(HTTP_REQ_CONTEXT* record);
// Called by the pump every frame before the status is looked at.
using AsyncFrameHook = void (*)(HTTP_REQ_CONTEXT* record);

struct HTTP_REQ_CONTEXT {
    // Makes the record (status 1, id from the engine-wide counter, a new header map) and links it at
    // the end of the list with `append`, else at the front. `url` may be null.
    HTTP_REQ_CONTEXT(const char* url, int32_t data_size, AsyncProcessCallback process,
                     AsyncCleanupCallback cleanup, void* user_data, bool append);
    // Frees the data block and destroys the header map.
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* next = nullptr;
    uint8_t active = 1;
    // Written by worker threads; the pump acts once it reads 7.
    std::atomic<int32_t> status{ASYNC_STATUS_NEW};
    AsyncProcessCallback process = nullptr;
    AsyncCleanupCallback cleanup = nullptr;
    AsyncFrameHook frame_hook = nullptr;
    void* user_data = nullptr;
    std::string url;
    int32_t id = 0;
    int32_t http_status = 200;
    int32_t header_map = -1;
    uint8_t* data = nullptr;
    int32_t data_size = 0;
    std::atomic<int32_t> data_received{0};
    std::atomic<int32_t> content_length{-1};
};

// Takes the next id of the engine-wide request counter (shared by every kind of asynchronous work).
int32_t async_request_next_id();

// Queues a finished record that fires `subtype` with the map; the map is destroyed after the event.
HTTP_REQ_CONTEXT* post_async_result(int32_t ds_map, int32_t subtype);
// The same; `release` (when not null) is given the resource after the event, or when the record is
// cleared before it fires.
using AsyncResourceRelease = void (*)(int32_t resource);
HTTP_REQ_CONTEXT* post_async_result_releasing(int32_t ds_map, int32_t subtype, AsyncResourceRelease release,
                                              int32_t resource);

// Stores every "key: value" line of a response header text in the record's header map (the first
// value of a key stays). The text is cut in place.
void http_parse_response_headers(HTTP_REQ_CONTEXT* record, char* text);

// The current asynchronous event's map handle; -1 outside such events.
int32_t async_load_get();

// The runner of the asynchronous Other events (io_hooks.h), installed by the event dispatcher.
AsyncEventRunner async_set_event_runner(AsyncEventRunner runner);
void run_async_events(int32_t subtype);
// Runs them at once with `async_load` naming the map for their duration (the map stays).
void run_async_event_with_map(int32_t map, int32_t subtype);

// The per-frame pump of the asynchronous pass (holds DsMutex for the whole walk).
void process_http_requests();

// Unlinks a record from the list without deleting it.
void async_request_remove(HTTP_REQ_CONTEXT* record);

// Records on the list (tests and diagnostics).
int32_t async_request_count();
HTTP_REQ_CONTEXT* async_request_head();
// The record on the list with the id, or null.
HTTP_REQ_CONTEXT* async_request_find(int32_t id);
// Deletes every record through its clean-up callback and destructor, firing nothing (shut-down and
// tests).
void async_requests_clear();

// The id the next request will take; the counter is not advanced.
int32_t async_request_peek_id();
