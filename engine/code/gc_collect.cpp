#include "engine/code/gc_collect.h"

bool g_scriptObjectMode = false;

bool gc_collect(VQObjectBase*) {
    if (!g_scriptObjectMode) return false;
    return false;  // the object runtime's collection is not part of this game
}
