/*
 * Connects the error channel to the engine parts it names things from or acts on, by storing
 * functions in the one hooks object; none of them is called here.
 */
#include "engine/event/error_report_wiring.h"

#include "engine/code/error_channel.h"
#include "engine/code/error_report_hooks.h"
#include "engine/event/event_names.h"
#include "engine/event/event_state.h"
#include "engine/event/game_run.h"
#include "engine/graphics/display_device.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/object/object_table.h"
#include "engine/timeline/timeline_table.h"

void error_report_hooks_install() {
    ErrorReportHooks& hooks = error_report_hooks();
    hooks.event_name = event_name;
    hooks.object_name = Object_GetName;
    hooks.leave_fullscreen = display_leave_fullscreen_for_dialog;
    hooks.clear_input = IO_ClearState;
    hooks.end_game = game_end_direct;
    // Leaves only a request in the pending room; the call itself returns to its caller.
    hooks.abort_game = [] { pending_room_set(ROOM_ABORT); };
    error_set_timeline_namer(TimeLine_GetName);
}
