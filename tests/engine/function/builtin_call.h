#pragma once
// Calls a built-in routine as the function table does: the result starts undefined and the
// routine's name is current while it runs.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/code/builtin_call.h"
#include "engine/code/script_value.h"
#include "tests/engine/code/error_capture.h"

inline ScriptValue call_builtin(TRoutine routine, std::vector<ScriptValue> args,
                                const char* name = "builtin") {
    ScriptValue result;
    builtin_call_name_set(name);
    routine(result, nullptr, nullptr, int(args.size()), args.data());
    builtin_call_name_set(nullptr);
    return result;
}

inline double call_real(TRoutine routine, std::vector<ScriptValue> args) {
    return call_builtin(routine, std::move(args)).real;
}

inline std::string call_text(TRoutine routine, std::vector<ScriptValue> args) {
    ScriptValue r = call_builtin(routine, std::move(args));
    const char* text = value_get_text(&r);
    return r.kind_of() == VALUE_STRING && text != nullptr ? text : std::string("<not a string>");
}
