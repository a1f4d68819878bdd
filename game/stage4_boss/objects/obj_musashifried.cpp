// The stage-4 boss: the third form's wreck, falling from rest.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_musashifried, falling_wreck::kDownward)
