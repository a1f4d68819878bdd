// An explosion that shows on every second step only.

#include "game/presentation/explosions.h"

// Counts steps in frame so the explosion blinks: at 1 it shows, at 2 it hides and the count
// returns to 0, until the animation ends.
GAME_EVENT(boomx_obj, Create, 0) {
    self[var::frame] = 0;
    self[var::spx] = 0;
}

GAME_EVENT(boomx_obj, Alarm, 0) {
    explosions::set_going(self);
}

GAME_EVENT(boomx_obj, Step, 0) {
    self[var::frame] += 1;
    if (self[var::frame] < 2) {
        visible(self) = 1;
    } else {
        visible(self) = 0;
        self[var::frame] = 0;
    }
}

GAME_EVENT(boomx_obj, Other, 7) {
    instance_destroy();
}
