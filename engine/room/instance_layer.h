#pragma once
// Creating instances on a layer of the current room, by layer id or by layer name: the instance
// takes the layer's depth and joins it, then performs Pre-Create and Create.

#include <cstdint>

class CInstance;

// The object must exist ("Creating instance for non-existing object: " reported, null); then a
// layer id that no layer of the room has writes "Specified layer does not exist" to the debug
// output and gives null.
CInstance* create_instance_on_layer(int32_t object, float x, float y, int32_t layer);
// As above; an unknown name is the non-fatal error
// "instance_create_layer :: specified layer \"<name>\" does not exist".
CInstance* create_instance_on_named_layer(int32_t object, float x, float y, const char* name);
