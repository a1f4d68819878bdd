// The wreck of the stage-6 boss's second form.

#include "game/stage6_boss/stage6.h"

WRECK_OBJECT(obj_onishin2fried, stage6::kWreck)
