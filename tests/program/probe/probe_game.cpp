// A small game run by the program tests: it steps through a first room, then enters a room whose
// creation code leaves a file open and prints what the comparisons answer. Its runs are checked by
// tests/program/check_probe_run.cmake.
#include "engine/interpreter/compiled_code.h"
#include "game_variables.h"

using namespace code;

GAME_EVENT(obj_probe, Create, 0) {
    self[var::steps] = 0;
}

GAME_EVENT(obj_probe, Step, 0) {
    self[var::steps] += 1;
    if (self[var::steps] == 10) call(builtin_fn::room_goto, 1);
}

GAME_EVENT(obj_probe, Other, 4) {
    if (global[var::ending] != 1) return;
    call(builtin_fn::show_debug_message, "room start after the creation code");
    call(builtin_fn::game_end);
}

void pvl_Room_rm_end_Create(CInstance* self_, CInstance* other_) {
    Frame frame_("pvl_Room_rm_end_Create", self_, other_, __LINE__);
    ScriptValue file = call(builtin_fn::file_text_open_write, "probe.txt");
    call(builtin_fn::file_text_write_string, file, "left open");
    call(builtin_fn::show_debug_message,
         ScriptValue(1.0) == 1.0 + 2e-10 ? "default: equal" : "default: apart");
    call(builtin_fn::math_set_epsilon, 0.0001);
    call(builtin_fn::show_debug_message, ScriptValue(0.00005) == 0 ? "0.0001: equal" : "0.0001: apart");
    call(builtin_fn::show_debug_message,
         call(builtin_fn::audio_system) == 1 ? "sound system: new" : "sound system: legacy or none");
    global[var::ending] = 1;
    call(builtin_fn::show_debug_message, "creation code done");
}
