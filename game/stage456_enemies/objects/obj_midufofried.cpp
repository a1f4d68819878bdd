// The medium saucer's wreck, falling.

#include "game/stage456_enemies/falling_wreck.h"

FALLING_WRECK(obj_midufofried, falling_wreck::kDownward)
