#include "engine/code/gc_collect.h"

#include "engine/code/code_state.h"

bool gc_collect(VQObjectBase*) {
    if (!g_code.script_object_mode) return false;
    return false;  // the object runtime's collection is not part of this game
}

bool script_object_mode() {
    return g_code.script_object_mode;
}

void script_object_mode_set(bool on) {
    g_code.script_object_mode = on;
}
