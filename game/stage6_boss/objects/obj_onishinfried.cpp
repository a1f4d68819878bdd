// The wreck of the stage-6 boss's first form.

#include "game/stage6_boss/stage6.h"

WRECK_OBJECT(obj_onishinfried, stage6::kWreck)
