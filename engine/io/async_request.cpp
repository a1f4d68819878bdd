#include "engine/io/async_request.h"

#include "engine/io/async_request_ids.h"

namespace {

HTTP_REQ_CONTEXT* g_requests = nullptr;
AsyncMapBuilder g_mapBuilder = nullptr;

struct PostedResult {
    int32_t map;
    int subtype;
};

int posted_result_process(HTTP_REQ_CONTEXT*, void* userData, int32_t* asyncLoad) {
    auto* posted = static_cast<PostedResult*>(userData);
    *asyncLoad = posted->map;
    return posted->subtype;
}

void posted_result_cleanup(HTTP_REQ_CONTEXT* record) {
    delete static_cast<PostedResult*>(record->userData);
    record->userData = nullptr;
}

void unlink(HTTP_REQ_CONTEXT* record) {
    for (HTTP_REQ_CONTEXT** link = &g_requests; *link != nullptr; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            record->next = nullptr;
            return;
        }
    }
}

}  // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url_, int32_t dataSize, AsyncProcessCallback process_,
                                   AsyncCleanupCallback cleanup_, void* userData_, bool append)
    : process(process_), cleanup(cleanup_), userData(userData_), url(url_ != nullptr ? url_ : "") {
    if (dataSize > 0) data.assign(size_t(dataSize), 0xFF);
    if (append && g_requests != nullptr) {
        HTTP_REQ_CONTEXT* last = g_requests;
        while (last->next != nullptr) last = last->next;
        last->next = this;
    } else {
        next = g_requests;
        g_requests = this;
    }
    id = async_request_take_id();
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() = default;

HTTP_REQ_CONTEXT* async_request_find(int32_t id) {
    for (HTTP_REQ_CONTEXT* record = g_requests; record != nullptr; record = record->next)
        if (record->id == id) return record;
    return nullptr;
}

HTTP_REQ_CONTEXT* async_request_list_head() {
    return g_requests;
}

void async_set_map_builder(AsyncMapBuilder builder) {
    g_mapBuilder = builder;
}

int32_t async_map_from_pairs(const std::vector<AsyncPair>& pairs) {
    return g_mapBuilder != nullptr ? g_mapBuilder(pairs.data(), int(pairs.size())) : -1;
}

HTTP_REQ_CONTEXT* post_async_result(int32_t map, int subtype) {
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, posted_result_process, posted_result_cleanup,
                                        new PostedResult{map, subtype}, true);
    record->status = kAsyncStatusDone;
    return record;
}

void process_async_requests(AsyncEventFire fire) {
    HTTP_REQ_CONTEXT* record = g_requests;
    while (record != nullptr) {
        if (!record->active || record->status != kAsyncStatusDone) {
            record = record->next;
            continue;
        }
        unlink(record);
        int32_t asyncLoad = -1;
        const int subtype =
            record->process != nullptr ? record->process(record, record->userData, &asyncLoad) : 0;
        if (subtype >= kAsyncFirstEventSubtype && fire != nullptr) fire(subtype, asyncLoad);
        if (record->cleanup != nullptr) record->cleanup(record);
        delete record;
        record = g_requests;
    }
}

void async_requests_clear() {
    while (g_requests != nullptr) {
        HTTP_REQ_CONTEXT* record = g_requests;
        g_requests = record->next;
        if (record->cleanup != nullptr) record->cleanup(record);
        delete record;
    }
}
