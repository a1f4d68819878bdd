#pragma once
// The engine-wide counter of asynchronous request ids: starts at 0, one id per request, shared by
// every kind of asynchronous work so that ids never repeat within a run.

#include <cstdint>

// Takes the current id and advances the counter.
int32_t async_request_take_id();
// The id the next request will receive; the counter is not advanced.
int32_t async_request_peek_id();
