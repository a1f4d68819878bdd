// The little mecha's wreck, flying on along its heading.

#include "game/stage456_enemies/falling_wreck.h"

FALLING_WRECK(obj_littlemechafried, falling_wreck::kAlongHeading)
