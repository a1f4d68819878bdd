// The wreck of a hover tank.

#include "game/stage3_enemies/sea_wreck.h"

WRECK_OBJECT(obj_hovertankfried, sea_wreck::kDesign)
