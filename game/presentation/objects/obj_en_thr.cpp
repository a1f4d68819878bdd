// An exhaust flame of an item carrier: one run of its animation.

#include "game/common/game_code.h"

GAME_EVENT(obj_en_thr, Other, 7) {
    instance_destroy();
}
