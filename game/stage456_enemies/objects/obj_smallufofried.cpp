// The small saucer's wreck, falling.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_smallufofried, falling_wreck::kDownward)
