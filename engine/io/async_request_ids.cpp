/*
 * An atomic counter hands out request ids, so concurrent callers get distinct ones.
 */
#include "engine/io/async_request_ids.h"

#include <atomic>

namespace {
std::atomic<int32_t> g_nextRequestId{0};
}

int32_t async_request_take_id() {
    return g_nextRequestId.fetch_add(1);
}

int32_t async_request_peek_id() {
    return g_nextRequestId.load();
}
