#pragma once
// Asynchronous results that carry a buffer.

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// Queues a finished record that fires `subtype` with the map (post_async_result); the buffer (when
// the index is 0 or more) is freed after the event.
HTTP_REQ_CONTEXT* post_async_result_with_buffer(int32_t ds_map, int32_t buffer, int32_t subtype);
