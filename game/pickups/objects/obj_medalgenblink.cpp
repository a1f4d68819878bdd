// The half-transparent blink of a medal release or a wreck's end: 9 steps.

#include "game/common/game_code.h"

GAME_EVENT(obj_medalgenblink, Create, 0) {
    self[var::timer] = 0;
    image_alpha(self) = 0.5;
}

GAME_EVENT(obj_medalgenblink, Step, 0) {
    if (self[var::timer] == 8) instance_destroy();
    self[var::timer] += 1;
}
