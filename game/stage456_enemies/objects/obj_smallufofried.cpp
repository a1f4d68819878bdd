// The small saucer's wreck, falling.

#include "game/stage456_enemies/falling_wreck.h"

FALLING_WRECK(obj_smallufofried, falling_wreck::kDownward)
