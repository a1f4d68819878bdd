/*
 * Keeps script exceptions as state in g_script_object instead of using a C++ throw. JS_Throw
 * stores the value and calls JS_FindHandler, which searches from the newest context to older ones
 * and leaves the chosen catch or finally offset in that context's code_position. Control then
 * returns normally through the native callers, which have to look at JS_ExceptionUnwinding and
 * stop, until JS_ResumeAtHandler ends that phase. in_flight lasts longer than unwinding, so that
 * JS_FinishFinally can tell whether the exception still has to travel on. Try records hang on
 * frames, so hooks and unhooks must stay paired within a frame.
 */
#include "engine/script_object/js_exceptions.h"

#include <cstdlib>
#include <string>

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/script_object_state.h"

namespace {

// The head moves on before its record is freed, because next lives inside that record. tries ends
// up null, so a second call on the same frame does nothing.
void free_tries(JSFrame* frame) {
    while (frame->tries != nullptr) {
        JSTryRecord* record = frame->tries;
        frame->tries = record->next;
        std::free(record);
    }
}

// Indexed by JSErrorKind, so the order has to follow that enum: JS_SYNTAX_ERROR is 4 and picks
// "SyntaxError".
constexpr const char* kKindNames[JS_ERROR_KIND_COUNT] = {
    "Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError"};

// When a handler is found, JS_Throw returns normally and so does this, so the code that raised the
// error must itself stop and return. kind is used as an index without a check and must be a real
// kind, not JS_ERROR_KIND_COUNT.
void throw_kind(JSErrorKind kind, const char* message) {
    ScriptValue text(message != nullptr ? message : "");
    ScriptValue error;
    JS_NewError(kKindNames[kind], js_error_prototype(kind), &error, 1, &text);
    ScriptValue unused;
    JS_Throw(unused, nullptr, nullptr, 1, &error);
}

void construct(JSErrorKind kind, ScriptValue& result, int argc, ScriptValue* args) {
    JS_NewError(kKindNames[kind], js_error_prototype(kind), &result, argc, args);
}

// The text an exception without handler is shown with.
std::string exception_text(const ScriptValue* exception) {
    ScriptValue text;
    // The fallback below is reached when the conversion fails or gives something other than a
    // string. There, name "TypeError" and message "bad" give "TypeError: bad", and an empty or
    // absent message leaves the name alone.
    if (JS_ToString(&text, exception) == 0 && text.kind_of() == VALUE_STRING) return value_get_text(&text);
    // An error object without its library toString: its name and message as that toString gives them.
    if (JS_IsObjectValue(exception) && JS_ClassIs(exception->object, "Error")) {
        const ScriptValue* name = JS_FindOwnValue(exception->object, "name");
        const ScriptValue* message = JS_FindOwnValue(exception->object, "message");
        std::string shown = name != nullptr ? value_get_text(name) : "Error";
        const char* message_text = message != nullptr ? value_get_text(message) : "";
        if (message_text != nullptr && *message_text != '\0') shown = shown + ": " + message_text;
        return shown;
    }
    return "[[unknown]]";
}

}  // namespace

void JS_ContextEnter(JSExecutionContext* context, JSFrame* base) {
    context->older = g_script_object.current_context;
    context->frame = base;
    context->call_depth = 0;
    // The base frame copies the context's stack position, so that has to be set before entering.
    if (base != nullptr) base->stack_position = context->stack_position;
    g_script_object.current_context = context;
}

void JS_ContextLeave(JSExecutionContext* context) {
    while (context->call_depth > 0) JS_FramePop(context);
    // JS_FramePop refuses the base frame, so its records are freed here.
    if (context->frame != nullptr) free_tries(context->frame);
    JSExceptionState& state = js_exception_state();
    if (state.handler_context == context) state.handler_context = nullptr;
    // Normally the newest; one left out of order is unlinked where it stands.
    for (JSExecutionContext** link = &g_script_object.current_context; *link != nullptr;
         link = &(*link)->older) {
        // Walking over the links rather than the contexts lets one assignment unlink the head as
        // well as an entry in the middle.
        if (*link != context) continue;
        *link = context->older;
        break;
    }
    context->older = nullptr;
}

// The frame's memory stays with the caller; only its try records are owned here. tries is
// overwritten without being freed, so a frame that still holds records must not be pushed.
void JS_FramePush(JSExecutionContext* context, JSFrame* frame) {
    frame->caller = context->frame;
    frame->tries = nullptr;
    frame->stack_position = context->stack_position;
    context->frame = frame;
    ++context->call_depth;
}

void JS_FramePop(JSExecutionContext* context) {
    if (context->call_depth < 1 || context->frame == nullptr) return;
    JSFrame* frame = context->frame;
    free_tries(frame);
    // Gives up whatever was put on the stack since JS_FramePush saved this position.
    context->stack_position = frame->stack_position;
    context->frame = frame->caller;
    --context->call_depth;
}

JSExecutionContext* JS_CurrentContext() {
    return g_script_object.current_context;
}

JSExceptionState& js_exception_state() {
    return g_script_object.exception;
}

bool JS_ExceptionUnwinding() {
    return js_exception_state().unwinding;
}

void JS_ResumeAtHandler(ScriptValue* exception) {
    JSExceptionState& state = js_exception_state();
    // in_flight stays set: finally code entered this way needs it in JS_FinishFinally to know that
    // the exception was not caught.
    state.unwinding = false;
    if (exception != nullptr) value_assign(exception, &state.current);
}

void JS_ExceptionReset() {
    JSExceptionState& state = js_exception_state();
    value_set_undefined(&state.current);
    state.in_flight = false;
    state.unwinding = false;
    state.handler_context = nullptr;
    state.handler_stack_position = 0;
}

// Frames popped here are gone for good, also in contexts that turn out to have no handler.
// Example: a base frame holds a record with catch offset 40 and two frames without records lie
// above it. Both are popped, call_depth goes from 2 to 0, code_position becomes 40 and the context
// becomes handler_context.
void JS_FindHandler() {
    JSExceptionState& state = js_exception_state();
    for (JSExecutionContext* context = g_script_object.current_context; context != nullptr;
         context = context->older) {
        while (context->call_depth >= 1 && context->frame != nullptr && context->frame->tries == nullptr)
            JS_FramePop(context);
        // Read after the pops, so it is the position of the frame that will run the handler and
        // not of the one that threw.
        state.handler_stack_position = context->stack_position;
        state.unwinding = true;
        const JSTryRecord* record = context->frame != nullptr ? context->frame->tries : nullptr;
        if (record == nullptr) continue;
        // An offset of -1 means that the try has no such block. Catch wins when both are present,
        // and the record stays on the frame until JS_TryUnhook takes it off.
        if (record->catch_offset != -1) {
            context->code_position = record->catch_offset;
        } else if (record->finally_offset != -1) {
            context->code_position = record->finally_offset;
        } else {
            continue;
        }
        state.handler_context = context;
        return;
    }
    // Also reached when there is no context at all. No handler is going to resume, so the flag
    // raised during the search has to drop again.
    state.unwinding = false;
    state.handler_context = nullptr;
    const std::string text = exception_text(&state.current);
    runtime_error("Unable to find a handler for exception %s", text.c_str());
}

void JS_TryHook(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (g_script_object.current_context == nullptr || g_script_object.current_context->frame == nullptr)
        return;
    // Allocated with malloc because free_tries and JS_TryUnhook give records back with std::free.
    auto* record = static_cast<JSTryRecord*>(std::malloc(sizeof(JSTryRecord)));
    if (record == nullptr) return;
    // Going in at the head makes the innermost try the one JS_FindHandler meets first.
    record->next = g_script_object.current_context->frame->tries;
    record->catch_offset = argc > 0 ? arg_int32(args, 0) : -1;
    record->finally_offset = argc > 1 ? arg_int32(args, 1) : -1;
    g_script_object.current_context->frame->tries = record;
}

void JS_TryUnhook(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    if (g_script_object.current_context == nullptr || g_script_object.current_context->frame == nullptr)
        return;
    JSTryRecord* record = g_script_object.current_context->frame->tries;
    if (record == nullptr) return;
    g_script_object.current_context->frame->tries = record->next;
    std::free(record);
}

void JS_Throw(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JSExceptionState& state = js_exception_state();
    ScriptValue thrown;
    if (argc > 0) value_assign(&thrown, &args[0]);
    value_assign(&state.current, &thrown);
    state.in_flight = true;
    JS_FindHandler();
}

// Clearing in_flight makes a later JS_FinishFinally return at once instead of sending the caught
// value on.
void JS_FinishCatch(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    JSExceptionState& state = js_exception_state();
    state.in_flight = false;
    state.handler_context = nullptr;
}

void JS_FinishFinally(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    JSExceptionState& state = js_exception_state();
    if (!state.in_flight) return;
    // The finished try must be unhooked by now: the search takes the newest record of the frame
    // and would otherwise enter the same finally again.
    JS_FindHandler();
    value_assign(&result, &state.current);
}

void JS_ThrowTypeError(const char* message) {
    throw_kind(JS_TYPE_ERROR, message);
}

void JS_ThrowSyntaxError(const char* message) {
    throw_kind(JS_SYNTAX_ERROR, message);
}

void JS_ThrowRangeError(const char* message) {
    throw_kind(JS_RANGE_ERROR, message);
}

void JS_ThrowReferenceError(const char* message) {
    throw_kind(JS_REFERENCE_ERROR, message);
}

const char* JS_ErrorKindName(JSErrorKind kind) {
    return kind >= 0 && kind < JS_ERROR_KIND_COUNT ? kKindNames[kind] : "Error";
}

// Returns a reference, so the prototype can be stored through it as well as read. A kind out of
// range shares the entry of JS_ERROR, so 9 gives entry 0.
VQObjectBase*& js_error_prototype(JSErrorKind kind) {
    return g_script_object.error_prototypes[kind >= 0 && kind < JS_ERROR_KIND_COUNT ? kind : 0];
}

void JS_NewError(const char* kind_name, VQObjectBase* prototype, ScriptValue* out, int argc,
                 ScriptValue* args) {
    const char* message_text = argc > 0 ? arg_string(args, 0) : "";
    ScriptValue message(message_text != nullptr ? message_text : "");
    ScriptValue name(kind_name);
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* error = made.object;
    error->set_prototype(prototype);
    // The class name is the same for each kind, and exception_text tests for it. The kind itself
    // shows in the name property and the prototype.
    error->set_class_name("Error");
    JS_SetOwnValue(error, "message", &message, 0);
    JS_SetOwnValue(error, "name", &name, 0);
    // Slot 0 receives a fresh object whose constructor property points back at the error, so the
    // two refer to each other.
    VQObjectBase* holder = JS_AllocObject(0, VALUE_UNSET);
    holder->set_prototype(js_realm().object_prototype);
    JS_SetOwnValue(holder, "constructor", &made, JS_WRITABLE | JS_CONFIGURABLE);
    ScriptValue holder_value;
    JS_SetObject(&holder_value, holder);
    JS_SetSlot(error, 0, &holder_value, JS_WRITABLE | JS_CONFIGURABLE);
    value_assign(out, &made);
}

// Like the constructors below, it hands the new error back in result and throws nothing.
void JS_ConstructError(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    construct(JS_ERROR, result, argc, args);
}

void JS_ConstructEvalError(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    construct(JS_EVAL_ERROR, result, argc, args);
}

void JS_ConstructRangeError(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    construct(JS_RANGE_ERROR, result, argc, args);
}

void JS_ConstructReferenceError(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    construct(JS_REFERENCE_ERROR, result, argc, args);
}

void JS_ConstructSyntaxError(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    construct(JS_SYNTAX_ERROR, result, argc, args);
}

void JS_ConstructTypeError(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    construct(JS_TYPE_ERROR, result, argc, args);
}

void JS_ConstructURIError(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    construct(JS_URI_ERROR, result, argc, args);
}
