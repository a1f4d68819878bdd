// The medium saucer's wreck, falling.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_midufofried, falling_wreck::kDownward)
