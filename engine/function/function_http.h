#pragma once
// HTTP built-ins of the "File.." group. Requests need the request machinery; until it exists every
// request is refused with -1 (no id is handed out for a request that would never complete).

#include "engine/function/function_common.h"

// True for a URL that begins with "http://" or "https://" (case-sensitive).
bool http_url_allowed(const char* url);
// True once a script has called an HTTP built-in (failed requests are then logged).
bool http_used_by_scripts();

BUILTIN_ROUTINE(http_post_string);
BUILTIN_ROUTINE(http_get);
BUILTIN_ROUTINE(http_get_file);
BUILTIN_ROUTINE(http_request);
