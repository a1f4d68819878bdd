#pragma once
// Collection of unreachable script objects. Only the script-object mode collects; without it the
// collection returns at once.

class VQObjectBase;

// The script-object mode, set from the game header's info flags.
bool script_object_mode();
void script_object_mode_set(bool on);

// With null collects; with an object answers whether it is unreachable. False outside the mode.
bool gc_collect(VQObjectBase* object);
