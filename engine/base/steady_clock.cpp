/*
 * Reads the monotonic clock and cuts its count to whole microseconds.
 */
#include "engine/base/steady_clock.h"

#include <chrono>

int64_t steady_microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
