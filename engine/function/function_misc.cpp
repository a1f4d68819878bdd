/*
 * Gives scripts external library calls, debug output and control of the game speed, and registers
 * these with the event, alarm, variable and date built-ins of the same group. An external function
 * is first defined, which yields an id, and then called with that id. The general pair takes a
 * variable number of arguments and checks it; the numbered pairs have a fixed count built into
 * their names and share small helpers. Both routes end in DLL_Define and DLL_Call. A failed
 * definition yields a negative id, which the general call answers with -1.
 */
#include "engine/function/function_misc.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/base/command_line.h"
#include "engine/base/frame_timer.h"
#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/value_text.h"
#include "engine/event/event_builtins.h"
#include "engine/extension/external_call.h"
#include "engine/io/date_builtins.h"
#include "engine/variable/variable_builtins.h"

namespace {

// Shared by the numbered define built-ins. The kinds may be null when count is 0. A negative id is
// reported as an error and still returned, so the script receives it as the result.
int32_t define(const char* library, const char* name, int32_t count, const int32_t* kinds, bool text_result) {
    const int32_t id =
        DLL_Define(library, name, 0, count, kinds, text_result ? DLL_TYPE_TEXT : DLL_TYPE_REAL);
    if (id < 0) builtin_error("Error defining an external function.");
    return id;
}

// external_define1 .. 4: kinds after the name, result kind last.
void define_fixed(ScriptValue& result, ScriptValue* args, int32_t count) {
    // The arguments are library, name, count kinds, then the result kind. With count 2 the kinds
    // are arguments 2 and 3 and the result kind is argument 4, five in all, which matches the
    // count registered for external_define2.
    int32_t kinds[DLL_MAX_ARGUMENTS] = {};
    for (int32_t i = 0; i < count; ++i)
        kinds[i] = arg_int32(args, 2 + i) == 1 ? DLL_TYPE_TEXT : DLL_TYPE_REAL;
    result_set_real(result, define(arg_string(args, 0), arg_string(args, 1), count, kinds,
                                   arg_int32(args, 2 + count) == 1));
}

// external_define5 .. 8: all reals.
void define_reals(ScriptValue& result, ScriptValue* args, int32_t count) {
    // The kinds stay zero, so this relies on zero meaning a real argument. The script passes no
    // kinds here, which puts the result kind at argument 2 whatever the count is.
    const int32_t kinds[DLL_MAX_ARGUMENTS] = {};
    result_set_real(result,
                    define(arg_string(args, 0), arg_string(args, 1), count, kinds, arg_int32(args, 2) == 1));
}

// Argument 0 is the id, so the values for the library start at args + 1. The result is a real 0
// beforehand, and that is what the script gets if the call writes nothing.
void call_fixed(ScriptValue& result, ScriptValue* args, int32_t count) {
    value_set_real(&result, 0);
    DLL_Call(arg_int32(args, 0), count, args + 1, &result);
}

BUILTIN_ROUTINE(show_debug_overlay) {
    // The reference makes the change land in the shared options. Only bit 2 is set or cleared; the
    // other debug flags keep their state.
    uint32_t& flags = CommandLine_Options().debug_flags;
    flags = arg_bool(args, 0) ? (flags | 2u) : (flags & ~2u);
}

BUILTIN_ROUTINE(debug_event) {
    const char* text = arg_string(args, 0);
    // The text goes to %s and strncmp below, and neither accepts a null pointer.
    if (text == nullptr) return;
    MemLog_Event("%s", text);
    debug_add_event_tag(1, "%s", text);
    if (std::strncmp(text, "DumpMemory", 6) == 0) MemReportTotal();
}

// Members whose machinery is not there yet.
BUILTIN_ROUTINE(misc_unavailable) {}

}  // namespace

// Prints a value to the output console and records the same text as a debug event tag. Strings are
// used directly, other kinds are first turned into text. The text is passed as an argument to %s,
// so a percent sign in a message is printed as it is.
void show_debug_message_direct(const ScriptValue* value) {
    if (value->kind_of() == VALUE_STRING) {
        const char* text = value_get_text(value);
        OutputConsole.Output("%s\n", text != nullptr ? text : "");
        debug_add_event_tag(1, "%s", text != nullptr ? text : "");
        return;
    }
    // The builder grows its block with the memory manager: the block must come from it too.
    char* start = nullptr;
    char* cursor = nullptr;
    int capacity = 0;
    value_to_text(&cursor, &start, &capacity, value);
    OutputConsole.Output("%s\n", start != nullptr ? start : "");
    debug_add_event_tag(1, "%s", start != nullptr ? start : "");
    // The block is released through start, which marks its beginning; cursor is the builder's
    // writing position.
    MemFree(start);
}

BUILTIN_ROUTINE(external_define) {
    // Set first so that each early return below leaves -1, an id that external_call recognises as
    // undefined.
    result_set_real(result, -1);
    // The size test comes first because argument 4 exists only from five arguments on. The second
    // test ties the declared count to the real one: a count of 2 needs 7 arguments. Together they
    // also rule out a negative count.
    if (argc < 5 || argc != arg_int32(args, 4) + 5) {
        builtin_error("Wrong number of arguments to external_define()");
        return;
    }
    const int32_t count = arg_int32(args, 4);
    // Must come before the loop, which writes one entry of the fixed-size kinds array for each
    // argument.
    if (count > DLL_MAX_ARGUMENTS) {
        builtin_error("DLL functions can have at most 16 arguments");
        return;
    }
    int32_t kinds[DLL_MAX_ARGUMENTS] = {};
    for (int32_t i = 0; i < count; ++i) {
        const double kind = arg_real(args, 5 + i);
        // Up to four arguments may mix strings and reals. From five on, a single kind other than 0
        // refuses the whole definition.
        if (count > 4 && kind != 0) {
            builtin_error("DLL functions with more than 4 arguments cannot have string arguments");
            return;
        }
        kinds[i] = kind == 1 ? DLL_TYPE_TEXT : DLL_TYPE_REAL;
    }
    // The order differs from the numbered forms: argument 2 is handed on to DLL_Define, where they
    // pass 0, and the result kind is argument 3, ahead of the count.
    const int32_t id = DLL_Define(arg_string(args, 0), arg_string(args, 1), arg_int32(args, 2), count, kinds,
                                  arg_real(args, 3) == 1 ? DLL_TYPE_TEXT : DLL_TYPE_REAL);
    if (id == -1) builtin_error("Error defining an external function.");
    result_set_real(result, id);
}

BUILTIN_ROUTINE(external_call) {
    const int32_t id = arg_int32(args, 0);
    // A negative id, such as the -1 of a failed definition, gives -1 back without reaching the
    // library code.
    if (id < 0) {
        result_set_real(result, -1);
        return;
    }
    value_set_real(&result, 0);
    // More than 17 arguments after the id match no definition.
    if (argc - 1 > DLL_MAX_ARGUMENTS + 1) return;
    // The id is left out of the list, so list[0] is args[1]. The check above keeps the loop within
    // the array's 17 places.
    ScriptValue list[DLL_MAX_ARGUMENTS + 1];
    for (int i = 1; i < argc; ++i) list[i - 1] = args[i];
    ScriptValue answer(0.0);
    DLL_Call(id, argc - 1, list, &answer);
    value_assign(&result, &answer);
}

BUILTIN_ROUTINE(external_free) {
    const char* library = arg_string(args, 0);
    if (library != nullptr) DLL_Free(library);
}

BUILTIN_ROUTINE(show_debug_message) {
    show_debug_message_direct(&args[0]);
}

BUILTIN_ROUTINE(game_set_speed) {
    const double value = arg_real(args, 0);
    const int32_t type = arg_int32(args, 1);
    // Refused before anything is changed, so the current speed stays in force.
    if (value < 0) {
        ReportError("game_set_speed() - game time can't run backwards", false);
        return;
    }
    // Zero is handled apart from the types because type 1 divides by the value. Type 0 is frames
    // per second and type 1 is microseconds per frame: 20000 gives 1000000 / 20000 = 50 frames per
    // second. Another type leaves the speed as it is.
    if (value == 0)
        Timer_SetFps(0);
    else if (type == 0)
        Timer_SetFps(value);
    else if (type == 1)
        Timer_SetFps(1000000.0 / value);
}

BUILTIN_ROUTINE(game_get_speed) {
    const double fps = Timer_TargetFps();
    // A target of 0 is returned as 0 for either type, which avoids a division by zero. Otherwise
    // type 0 gives frames per second and other types give microseconds per frame, so 50 becomes
    // 20000.
    result_set_real(result, fps > 0 ? (arg_int32(args, 0) == 0 ? fps : 1000000.0 / fps) : 0);
}

// Makes the define and call built-ins for k arguments. The number is pasted into both names and
// also passed as the count, so the two cannot disagree; how selects the helper that reads the
// kinds.
#define FIXED_DEFINE(k, how)              \
    BUILTIN_ROUTINE(external_define##k) { \
        how(result, args, k);             \
    }                                     \
    BUILTIN_ROUTINE(external_call##k) {   \
        call_fixed(result, args, k);      \
    }
namespace {
// Written out because there are no kinds to read: the list is null, the count 0, and the result
// kind follows the name directly.
BUILTIN_ROUTINE(external_define0) {
    result_set_real(result,
                    define(arg_string(args, 0), arg_string(args, 1), 0, nullptr, arg_int32(args, 2) == 1));
}
BUILTIN_ROUTINE(external_call0) {
    call_fixed(result, args, 0);
}
FIXED_DEFINE(1, define_fixed)
FIXED_DEFINE(2, define_fixed)
FIXED_DEFINE(3, define_fixed)
FIXED_DEFINE(4, define_fixed)
FIXED_DEFINE(5, define_reals)
FIXED_DEFINE(6, define_reals)
FIXED_DEFINE(7, define_reals)
FIXED_DEFINE(8, define_reals)
}  // namespace
#undef FIXED_DEFINE

// The compiled-code call stack, innermost first: "name" for a record without line, else
// "name:line" (lines from 1); a last element real 0 ends the array.
static void f_debug_get_callstack(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    int32_t count = 0;
    // The stack is walked twice, first to learn its depth, then to fill the array.
    for (const CompiledCallRecord* r = g_hot.code.call_stack(); r != nullptr; r = r->previous) ++count;
    value_set_undefined(&result);
    const ScriptValue zero(0.0);
    // The closing 0 is stored first, at the index after the last record. With three records it
    // sits at index 3 and the second walk fills 0 to 2; an empty stack gives an array holding just
    // the 0.
    value_set_indexed(&result, &zero, count);
    int32_t i = 0;
    std::string text;
    for (const CompiledCallRecord* r = g_hot.code.call_stack(); r != nullptr; r = r->previous, ++i) {
        const char* name = call_record_name(*r);
        text = name != nullptr ? name : "";
        if (const int line = call_record_line(*r); line >= 0) text += ":" + std::to_string(line + 1);
        const ScriptValue element(text.c_str());
        value_set_indexed(&result, &element, i);
    }
}

void register_misc_functions(const BuiltinContext& builtins) {
    // An argument count of -1 marks a built-in that takes a varying number and checks argc itself.
    // Entries that point to F_misc_unavailable can be called by a script but have no effect.
    static constexpr BuiltinEntry kEntries[] = {
        {"event_inherited", F_event_inherited, 0, 0},
        {"event_perform", F_event_perform, 2, 0},
        {"event_user", F_event_user, 1, 0},
        {"event_perform_object", F_event_perform_object, 3, 0},
        {"external_define", F_external_define, -1, 1},
        {"external_call", F_external_call, -1, 1},
        {"external_free", F_external_free, 1, 1},
        {"external_define0", F_external_define0, 3, 1},
        {"external_call0", F_external_call0, 1, 1},
        {"external_define1", F_external_define1, 4, 1},
        {"external_call1", F_external_call1, 2, 1},
        {"external_define2", F_external_define2, 5, 1},
        {"external_call2", F_external_call2, 3, 1},
        {"external_define3", F_external_define3, 6, 1},
        {"external_call3", F_external_call3, 4, 1},
        {"external_define4", F_external_define4, 7, 1},
        {"external_call4", F_external_call4, 5, 1},
        {"external_define5", F_external_define5, 3, 1},
        {"external_call5", F_external_call5, 6, 1},
        {"external_define6", F_external_define6, 3, 1},
        {"external_call6", F_external_call6, 7, 1},
        {"external_define7", F_external_define7, 3, 1},
        {"external_call7", F_external_call7, 8, 1},
        {"external_define8", F_external_define8, 3, 1},
        {"external_call8", F_external_call8, 9, 1},
        {"window_handle", F_misc_unavailable, 0, 0},
        {"window_device", F_misc_unavailable, 0, 0},
        {"show_debug_message", F_show_debug_message, 1, 0},
        {"show_debug_overlay", F_show_debug_overlay, 1, 0},
        {"debug_event", F_debug_event, 1, 0},
        {"debug_get_callstack", f_debug_get_callstack, 0, 0},
        {"set_program_priority", F_misc_unavailable, 1, 0},
        {"set_application_title", F_misc_unavailable, 1, 0},
        {"alarm_set", F_alarm_set, 2, 0},
        {"alarm_get", F_alarm_get, 1, 0},
        {"variable_global_exists", F_variable_global_exists, 1, 0},
        {"variable_global_get", F_variable_global_get, 1, 0},
        {"variable_global_set", F_variable_global_set, 2, 0},
        {"variable_instance_exists", F_variable_instance_exists, 2, 0},
        {"variable_instance_get", F_variable_instance_get, 2, 0},
        {"variable_instance_set", F_variable_instance_set, 3, 0},
        {"variable_instance_get_names", F_variable_instance_get_names, 1, 0},
        {"clipboard_has_text", F_misc_unavailable, 0, 0},
        {"clipboard_set_text", F_misc_unavailable, 1, 0},
        {"clipboard_get_text", F_misc_unavailable, 0, 0},
    };
    // Kept apart from the first table so that the date functions can be registered between the
    // two.
    static constexpr BuiltinEntry kSpeed[] = {
        {"game_set_speed", F_game_set_speed, 2, 1},
        {"game_get_speed", F_game_get_speed, 1, 1},
    };
    // Checked at compile time: 45 entries above, 49 dates and 2 here make 96. Adding or removing a
    // built-in means changing this number too.
    static_assert(std::size(kEntries) + kDateBuiltinCount + std::size(kSpeed) == 96,
                  "the Misc.. group has 96 members");
    add_builtins(builtins, kEntries);
    register_date_functions(builtins);
    add_builtins(builtins, kSpeed);
}
