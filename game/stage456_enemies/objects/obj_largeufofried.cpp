// The large saucer's wreck, falling.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_largeufofried, falling_wreck::kDownward)
