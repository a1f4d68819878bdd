#include "engine/run/main_loop.h"

#include <chrono>
#include <thread>

#include "engine/code/consoles.h"
#include "engine/room/room_table.h"
#include "engine/runner/command_line.h"

uint8_t run_state = 0;
int32_t pending_room = -1;

namespace {
std::chrono::steady_clock::time_point g_lastPass;
}

void Run_Start() {
    run_state = 1;
    pending_room = -1;
    g_lastPass = std::chrono::steady_clock::now();
    const std::vector<int32_t>& order = Room_Order();
    const int32_t first = order.empty() ? -1 : order.front();
    VerboseConsole.Output("First room: %d (%s)\n", first, Room_GetName(first));
    // Entering the first room (its creation code included) is the room module's; without it a
    // headless run stops where that room would be entered.
    if (CommandLine_Options().headless) pending_room = -100;
}

void run_main_tick() {
    if (!CommandLine_Options().headless && !CommandLine_Options().alternateSyncMethod) {
        const auto frame = std::chrono::microseconds(1000000 / 60);
        const auto used = std::chrono::steady_clock::now() - g_lastPass;
        if (used < frame) std::this_thread::sleep_for(frame - used);
    }
    g_lastPass = std::chrono::steady_clock::now();
    const int32_t code = pending_room;
    if (code == -100 || code == -400) {
        run_state = 0;
    } else if (code != -1) {
        pending_room = -1;
    }
}

void end_game() {
    pending_room = -1;
}
