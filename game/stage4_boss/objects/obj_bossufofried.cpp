// The stage-4 boss: the first form's wreck, falling from rest.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_bossufofried, falling_wreck::kDownward)
