#pragma once
// Making and destroying instances while the game runs, as the instance commands and the game
// code do it.

#include <cstdint>

class CInstance;
struct ScriptValue;

// A new instance of the object in the current room, with the next id; it performs Pre-Create and
// Create at once. Null without a current room or for an object that does not exist.
CInstance* instance_create_direct(float x, float y, int32_t object);
// Destroy, then Clean Up (each once in an instance's life), and the instance is marked for the
// purge.
void instance_destroy_direct(CInstance* instance);

// instance_create(x, y, obj) -> id; instance_destroy([target]).
void F_InstanceCreate(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_InstanceDestroy(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// Adds both to the function table.
void InstanceCreate_Register();
