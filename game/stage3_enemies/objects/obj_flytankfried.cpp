// The wreck of a flying tank.

#include "game/stage3_enemies/sea_wreck.h"

WRECK_OBJECT(obj_flytankfried, sea_wreck::kDesign)
