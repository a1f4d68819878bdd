// The stage-5 boss: the second form's wreck.

#include "game/stage5_boss/stage5_wreck.h"

WRECK_OBJECT(obj_st5boss2fried, stage5_boss::kWreck)
