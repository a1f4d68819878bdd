#pragma once
// Making and destroying instances while the game runs, as the instance commands and the game
// code do it.

#include <cstdint>

class CInstance;

// A new instance of the object in the current room, with the next id; it performs Pre-Create and
// Create at once. An object that does not exist is reported (non-fatal); null then, and without
// a current room.
CInstance* create_instance(int32_t object, float x, float y);
// Destroy, then Clean Up (once in an instance's life), and the instance is marked for the purge.
void destroy_instance(CInstance* instance);
