// The last form's wreck: the first form's wreck with the last form's picture. Nothing makes one.

#include "game/final_boss/final_boss.h"

WRECK_OBJECT(obj_rakugafried2, final_boss::kSinking)
