// The final boss's first form's wreck: it sinks ever faster, shrinks, fades and trails smoke, and
// blinks out at a quarter of its size.

#include "game/final_boss/final_boss.h"

WRECK_OBJECT(obj_rakugafried, final_boss::kSinking)
