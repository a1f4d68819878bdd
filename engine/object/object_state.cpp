/*
 * Defines g_object with constant initialization, ready before any dynamic initializer runs.
 */
#include "engine/object/object_state.h"

#include "engine/object/rtree.h"
#include "engine/object/slot_layout.h"

constinit ObjectState g_object;
