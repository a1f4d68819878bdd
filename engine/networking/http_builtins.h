#pragma once
// HTTP built-ins of the "File.." group: each answers the request id, whose result later reaches the
// asynchronous HTTP event, or -1 when no request was made.

#include "engine/code/function_common.h"

// True for a URL that begins with "http://" or "https://", in any letter case.
bool http_url_allowed(const char* url);
// True once a script has called an HTTP built-in (failed requests are then logged).
bool http_used_by_scripts();
// Switches that logging on (downloads the engine starts for scripts, such as web images).
void http_set_used_by_scripts();

BUILTIN_ROUTINE(http_post_string);
BUILTIN_ROUTINE(http_get);
BUILTIN_ROUTINE(http_get_file);
BUILTIN_ROUTINE(http_request);

struct BuiltinContext;
// Adds the HTTP built-ins of the "File.." group to the function table.
void register_http_functions(const BuiltinContext& builtins);
