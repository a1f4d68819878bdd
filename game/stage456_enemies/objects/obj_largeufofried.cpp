// The large saucer's wreck, falling.

#include "game/stage456_enemies/falling_wreck.h"

FALLING_WRECK(obj_largeufofried, falling_wreck::kDownward)
