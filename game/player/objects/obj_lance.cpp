// Karin's lance.

#include "game/player/player_shots.h"

// The shared shot events with piercing off; their collision number 0 must be obj_en_parent.
static_assert(obj_en_parent == 0);

PLAYER_SHOT_EVENTS(obj_lance, false)
