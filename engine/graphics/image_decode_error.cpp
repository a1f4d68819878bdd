/*
 * Keeps one message per thread, cut to 199 bytes; null is stored as empty.
 */
#include <cstdio>

#include "engine/graphics/image_decode.h"

namespace {
thread_local char last_error[200] = "";
}

const char* image_decode_error() {
    return last_error;
}

void image_decode_set_error(const char* text) {
    std::snprintf(last_error, sizeof last_error, "%s", text != nullptr ? text : "");
}
