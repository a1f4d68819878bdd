#pragma once
// Asynchronous request records: every piece of work whose outcome reaches the scripts later as an
// asynchronous event. Records sit on one engine-wide list, are finished by their worker (status 7)
// and handed to the scripts by the asynchronous pump, which then deletes them.
// The header map of HTTP requests and the DsMutex guard come with the data-structure area; until
// then results reach the pump as key/value pairs turned into a map by the installed builder.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/code/script_value.h"

constexpr int32_t kAsyncStatusNew = 1;
constexpr int32_t kAsyncStatusInProgress = 3;
constexpr int32_t kAsyncStatusDone = 7;
constexpr int kAsyncFirstEventSubtype = 60;

struct HTTP_REQ_CONTEXT;
// Returns the event subtype to fire (below 60: none); may store a map index in *asyncLoad.
using AsyncProcessCallback = int (*)(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
using AsyncCleanupCallback = void (*)(HTTP_REQ_CONTEXT* record);

struct HTTP_REQ_CONTEXT {
    // Makes the record and links it (at the end with `append`, else at the front).
    HTTP_REQ_CONTEXT(const char* url, int32_t dataSize, AsyncProcessCallback process,
                     AsyncCleanupCallback cleanup, void* userData, bool append);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* next = nullptr;
    bool active = true;
    int32_t status = kAsyncStatusNew;
    AsyncProcessCallback process = nullptr;
    AsyncCleanupCallback cleanup = nullptr;
    void* userData = nullptr;
    std::string url;
    int32_t id = 0;
    int32_t httpStatus = 200;
    std::vector<uint8_t> data;
    int32_t dataReceived = 0;
    int32_t contentLength = -1;
};

// The record with this id on the list, or null.
HTTP_REQ_CONTEXT* async_request_find(int32_t id);
HTTP_REQ_CONTEXT* async_request_list_head();

// One entry of a result map.
struct AsyncPair {
    const char* key;
    ScriptValue value;
};
// Makes a new map from pairs and returns its index (the data-structure area installs it).
using AsyncMapBuilder = int32_t (*)(const AsyncPair* pairs, int count);
void async_set_map_builder(AsyncMapBuilder builder);
// -1 without a builder.
int32_t async_map_from_pairs(const std::vector<AsyncPair>& pairs);

// Queues a finished record that fires `subtype` with the map as async_load.
HTTP_REQ_CONTEXT* post_async_result(int32_t map, int subtype);

// Runs the asynchronous event (subtype, async_load map); the map is the receiver's to destroy.
using AsyncEventFire = void (*)(int subtype, int32_t asyncLoad);
// Hands every finished record to its process callback and the event, then deletes it.
void process_async_requests(AsyncEventFire fire);
// Deletes every record (shut-down, tests).
void async_requests_clear();
