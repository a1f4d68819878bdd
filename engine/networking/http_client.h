#pragma once
// HTTP requests over libcurl: each request runs on a worker thread of its own, at most eight at a
// time (later ones wait in order), and its record reaches the asynchronous pump once the worker
// has ended. Only "http" and "https" addresses are fetched, also after redirects. The response
// grows as it arrives, up to kHttpMaxResponseBytes; a larger one is cut off as a failure.

#include <cstdint>

#include "engine/io/async_request.h"

constexpr int32_t kHttpMaxRunning = 8;
constexpr int32_t kHttpMaxResponseBytes = 16 * 1024 * 1024;

// Statuses beyond the pump's own: request sent, and the three waiting kinds.
constexpr int32_t HTTP_STATUS_SENT = 5;
constexpr int32_t HTTP_STATUS_SENT_POST = 6;
constexpr int32_t HTTP_STATUS_WAITING_POST = 8;
constexpr int32_t HTTP_STATUS_WAITING_GET = 9;
constexpr int32_t HTTP_STATUS_WAITING_REQUEST = 10;

// Each answers the record it made (started, or waiting for a free worker), or null when nothing
// will ever report: an address of another scheme, or a worker that could not be started. On null
// the user data stays the caller's.
HTTP_REQ_CONTEXT* Http_StartGet(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                                void* user_data);
HTTP_REQ_CONTEXT* Http_StartPost(const char* url, const char* body, AsyncProcessCallback process,
                                 AsyncCleanupCallback cleanup, void* user_data);
// A body length below 0 takes the body as a text.
HTTP_REQ_CONTEXT* Http_StartRequest(const char* url, const char* method, const char* headers,
                                    const void* body, AsyncProcessCallback process,
                                    AsyncCleanupCallback cleanup, void* user_data, int32_t body_length);

// The error text of a finished request ("" when none).
const char* Http_ErrorText(const HTTP_REQ_CONTEXT* record);
// Workers running now.
int32_t Http_RunningCount();

// True once a script has called an HTTP built-in (failed requests are then logged).
bool http_used_by_scripts();
// Switches that logging on (also for downloads the engine starts for scripts, such as web images).
void http_set_used_by_scripts();
