// The stage-6 mid-boss's wreck.

#include "game/stage6_boss/stage6.h"

WRECK_OBJECT(obj_brannicfried, stage6::kWreck)
