/*
 * Funnels the four HTTP built-ins through one helper that reads only their first argument, the
 * URL, and sets a flag that nothing here clears.
 */
#include "engine/function/function_http.h"

#include <cstring>

#include "engine/code/argument_getters.h"

namespace {
bool g_httpUsed = false;

// Marks the use and checks the URL; the request itself waits for the request machinery.
void refuse_request(ScriptValue& result, const char* url) {
    g_httpUsed = true;
    (void)http_url_allowed(url);
    result_set_real(result, -1);
}
}  // namespace

bool http_url_allowed(const char* url) {
    // The counts 7 and 8 are the prefix lengths, so nothing after the scheme is examined; a null
    // URL gives false.
    return url != nullptr && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

bool http_used_by_scripts() {
    return g_httpUsed;
}

BUILTIN_ROUTINE(http_post_string) {
    refuse_request(result, arg_string(args, 0));
}

BUILTIN_ROUTINE(http_get) {
    refuse_request(result, arg_string(args, 0));
}

BUILTIN_ROUTINE(http_get_file) {
    refuse_request(result, arg_string(args, 0));
}

BUILTIN_ROUTINE(http_request) {
    refuse_request(result, arg_string(args, 0));
}
