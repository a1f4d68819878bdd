/*
 * Releases the exception state and the objects while the record still holds them, then replaces
 * the record with a fresh one.
 */
#include "engine/script_object/script_object_reset.h"

#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/script_object_state.h"

constinit ScriptObjectState g_script_object;

void script_object_state_reset() {
    JS_ExceptionReset();
    JS_FreeObjects();
    g_script_object = ScriptObjectState{};
}
