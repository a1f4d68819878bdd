// The little mecha's wreck, flying on along its heading.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_littlemechafried, falling_wreck::kAlongHeading)
