#pragma once
// The execution contexts, frames, exception state and error kinds of the object runtime's
// exceptions, as the runtime's record holds them.

#include <cstdint>

#include "engine/code/script_value.h"

struct JSTryRecord {
    JSTryRecord* next;  // the older record of the same frame
    int32_t catch_offset;
    int32_t finally_offset;
};

struct JSFrame {
    JSFrame* caller = nullptr;
    JSTryRecord* tries = nullptr;  // newest first; freed with the frame
    int32_t stack_position = 0;    // the context's stack position when the frame began
};

// One entry into script code: its base frame (call depth 0), the frames called from it, the code
// position and the stack position.
struct JSExecutionContext {
    JSExecutionContext* older = nullptr;
    JSFrame* frame = nullptr;
    int32_t call_depth = 0;
    int32_t code_position = 0;
    int32_t stack_position = 0;
};

struct JSExceptionState {
    ScriptValue current;
    bool in_flight = false;
    bool unwinding = false;
    JSExecutionContext* handler_context = nullptr;
    int32_t handler_stack_position = 0;
};

enum JSErrorKind : int32_t {
    JS_ERROR = 0,
    JS_EVAL_ERROR,
    JS_RANGE_ERROR,
    JS_REFERENCE_ERROR,
    JS_SYNTAX_ERROR,
    JS_TYPE_ERROR,
    JS_URI_ERROR,
    JS_ERROR_KIND_COUNT
};
