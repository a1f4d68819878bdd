/*
 * Passes buffer_free as the release function only for an index of 0 or more, otherwise null.
 */
#include "engine/buffer/buffer_async_result.h"

#include "engine/buffer/buffer_manager.h"
#include "engine/io/async_request.h"

HTTP_REQ_CONTEXT* post_async_result_with_buffer(int32_t ds_map, int32_t buffer, int32_t subtype) {
    return post_async_result_releasing(ds_map, subtype, buffer >= 0 ? buffer_free : nullptr, buffer);
}
