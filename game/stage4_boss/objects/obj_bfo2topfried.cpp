// The stage-4 boss: the wreck of the second form's upper half, falling from rest.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_bfo2topfried, falling_wreck::kDownward)
