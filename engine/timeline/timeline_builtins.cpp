#include "engine/timeline/timeline_builtins.h"

#include "engine/code/builtin_registrar.h"

#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/timeline/timeline_table.h"

BUILTIN_ROUTINE(timeline_exists) {
    result_set_real(result, TimeLine_IsValid(arg_int32(args, 0)) ? 1 : 0);
}

BUILTIN_ROUTINE(timeline_get_name) {
    result_set_text(result, TimeLine_GetName(arg_int32(args, 0)));
}

BUILTIN_ROUTINE(timeline_add) {
    result_set_real(result, timeline_add_direct());
}

BUILTIN_ROUTINE(timeline_delete) {
    const int32_t index = arg_int32(args, 0);
    if (!TimeLine_IsValid(index)) {
        builtin_error("Trying to delete non-existing timeline.");
        result_set_real(result, 0);
        return;
    }
    result_set_real(result, timeline_delete_direct(index) ? 1 : 0);
}

BUILTIN_ROUTINE(timeline_moment_clear) {
    if (CTimeLine* t = TimeLine_Get(arg_int32(args, 0))) t->delete_moment(arg_int32(args, 1));
}

BUILTIN_ROUTINE(timeline_clear) {
    if (CTimeLine* t = TimeLine_Get(arg_int32(args, 0))) t->clear();
}

BUILTIN_ROUTINE(timeline_moment_add) {
    DebugConsole.Output("timeline_moment_add :: deprecated function\n");
}

BUILTIN_ROUTINE(timeline_moment_add_script) {
    CTimeLine* t = TimeLine_Get(arg_int32(args, 0));
    if (t == nullptr) return;
    const int32_t step = arg_int32(args, 1), script = arg_int32(args, 2);
    if (t->find_moment(step) >= 0)
        t->set_moment_script(step, script);
    else
        t->add_moment_script(step, script);
}

BUILTIN_ROUTINE(timeline_size) {
    const CTimeLine* t = TimeLine_Get(arg_int32(args, 0));
    result_set_real(result, t != nullptr ? t->get_moment_count() : -1);
}

BUILTIN_ROUTINE(timeline_max_moment) {
    const CTimeLine* t = TimeLine_Get(arg_int32(args, 0));
    result_set_real(result, t != nullptr ? t->step_at(t->get_moment_count() - 1) : -1);
}

void register_timeline_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"timeline_exists", F_timeline_exists, 1, 0},
        {"timeline_get_name", F_timeline_get_name, 1, 0},
        {"timeline_name", F_timeline_get_name, 1, 0},
        {"timeline_add", F_timeline_add, 0, 1},
        {"timeline_delete", F_timeline_delete, 1, 1},
        {"timeline_moment_clear", F_timeline_moment_clear, 2, 1},
        {"timeline_clear", F_timeline_clear, 1, 1},
        {"timeline_moment_add", F_timeline_moment_add, 3, 1},
        {"timeline_moment_add_script", F_timeline_moment_add_script, 3, 1},
        {"timeline_size", F_timeline_size, 1, 0},
        {"timeline_max_moment", F_timeline_max_moment, 1, 0},
    };
    add_builtins(builtins, kEntries);
}
