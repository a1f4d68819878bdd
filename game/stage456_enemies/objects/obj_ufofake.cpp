// Stage-4 scenery: the boss's saucer at a quarter of its size on the ground; once the view has
// scrolled 80 pixels past it, it climbs ever faster and grows to full width.

#include "game/stage456_enemies/saucer.h"

GAME_EVENT(obj_ufofake, Create, 0) {
    self[var::go] = 0;
    image_xscale(self) = 0.25;
    image_yscale(self) = 0.25;
}

// Both growth tests read the x scale, so the y scale stops one step short, at 0.995.
GAME_EVENT(obj_ufofake, Step, 0) {
    if (saucer::on_screen() && y(self) > global[var::yview] + 80) self[var::go] = 1;
    if (self[var::go] == 1) {
        vspeed(self) -= 0.3;
        if (image_xscale(self) < 1) image_xscale(self) += 0.005;
        if (image_xscale(self) < 1) image_yscale(self) += 0.005;
    }
}
