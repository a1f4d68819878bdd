#pragma once
// HTTP built-ins of the "File.." group: each answers the request id, whose result later reaches the
// asynchronous HTTP event, or -1 when no request was made.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(http_post_string);
BUILTIN_ROUTINE(http_get);
BUILTIN_ROUTINE(http_get_file);
BUILTIN_ROUTINE(http_request);

struct BuiltinContext;
// Adds the HTTP built-ins of the "File.." group to the function table.
void register_http_functions(const BuiltinContext& builtins);
