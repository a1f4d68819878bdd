// The stage-4 boss: the wreck of the second form's lower half, falling from rest; a timed-out third
// form leaves one too.

#include "game/stage456_enemies/falling_wreck.h"

WRECK_OBJECT(obj_bfo2bottomfried, falling_wreck::kDownward)
