// The wreck of a sailor (one also from each hover tank, two from each flying tank).

#include "game/stage3_enemies/sea_wreck.h"

WRECK_OBJECT(obj_sailorfried, sea_wreck::kDesign)
