/*
 * Measures microseconds from a start reading on the steady clock, which changes to the system time
 * do not move. A negative g_start means no start has been taken yet.
 */
#include "engine/io/time_clock.h"

#include <chrono>

namespace {

int64_t g_start = -1;

int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void time_init() {
    g_start = now_us();
}

int64_t time_start_reading() {
    if (g_start < 0) time_init();
    return g_start;
}

int64_t time_microseconds() {
    return now_us() - time_start_reading();
}
