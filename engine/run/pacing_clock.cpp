/*
 * Reads time and waits through a replaceable pair of functions held in the run loop record.
 */
#include "engine/run/pacing_clock.h"

#include <chrono>
#include <thread>

#include "engine/base/steady_clock.h"
#include "engine/event/game_run.h"
#include "engine/io/clock.h"
#include "engine/run/run_loop_state.h"
#include "platform/window/process_messages.h"

void sleep_pumping(int64_t us) {
    if (us <= 0) return;
    if (us > 3000000) us = 3000000;
    // The deadline is fixed before the timed sleep, so however long that sleep really takes, the
    // loop below waits only for what remains.
    const int64_t end = steady_microseconds() + us;
    const int64_t timed = sleep_timed_part_us(us);
    if (timed > 0) std::this_thread::sleep_for(std::chrono::microseconds(timed));
    // A pumped message that ends the run also ends this wait early.
    while (steady_microseconds() < end && game_running() != 0) {
        ProcessMessages();
        std::this_thread::yield();
    }
}

namespace {
constexpr PacingClock kRealClock{steady_microseconds, sleep_pumping};
}  // namespace

int64_t pacing_now_us() {
    return g_run_loop.main_loop.clock.now_us();
}

void pacing_sleep_us(int64_t us) {
    g_run_loop.main_loop.clock.sleep_us(us);
}

void pacing_set_clock(const PacingClock* clock) {
    // The pair is copied, so the caller's struct need not outlive the call.
    g_run_loop.main_loop.clock = clock != nullptr ? *clock : kRealClock;
}
