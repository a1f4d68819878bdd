#include "engine/base/base_reset.h"

#include "engine/base/base_state.h"
#include "engine/base/hot_counters.h"

constinit BaseState g_base;

void base_state_reset() {
    // The memory manager's part is left as it is: other threads may be allocating meanwhile.
    g_base.report = BaseReportState{};
    g_base.command_line = CommandLineState{};
    g_base.frame_timer = FrameTimerState{};
    g_base.game_change = GameChangeState{};
    g_base.process_command_line = ProcessCommandLineState{};
    g_base.profile = ProfileMarkerState{};
    g_hot.base = {};
    g_base.random = RandomState{};
    g_base.thread = ThreadState{};
    g_base.utf8_cursor = RememberedCursor{};
}
