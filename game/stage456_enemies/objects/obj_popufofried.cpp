// The small saucers' wreck, flying on along their heading.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_popufofried, falling_wreck::kAlongHeading)
