// The stage-4 boss: the third form's wreck, falling from rest.

#include "game/stage456_enemies/falling_wreck.h"

FALLING_WRECK(obj_musashifried, falling_wreck::kDownward)
