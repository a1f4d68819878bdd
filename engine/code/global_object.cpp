/*
 * Defines the g_GlobalObject pointer, which starts out null.
 */
#include "engine/code/global_object.h"

VQObjectBase* g_GlobalObject = nullptr;
