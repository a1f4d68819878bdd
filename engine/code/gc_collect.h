#pragma once
// Collection of unreachable script objects. Only the script-object mode collects; without it the
// collection returns at once.

class VQObjectBase;

// Set from the game header's info flags.
extern bool g_scriptObjectMode;

// With null collects; with an object answers whether it is unreachable. False outside the mode.
bool gc_collect(VQObjectBase* object);
