#pragma once
// What the explosion and smoke objects share: one run of the animation, started at a random alpha
// with a random or a fixed size, and the generator's explosions set going when their alarm rings.

#include "game/common/game_code.h"

namespace explosions {

// A random alpha and speed, a size between low and high, mirrored at random on each axis.
inline void start_random(Inst self, double low, double high) {
    image_alpha(self) = choose(0.2, 0.3, 0.4, 0.5, 0.6);
    image_speed(self) = choose(0.5, 1);
    const ScriptValue size = random_range(low, high);
    image_xscale(self) = size * choose(-1, 1);
    image_yscale(self) = size * choose(-1, 1);
}

// A random alpha at half speed and one and a half times the size.
inline void start_fixed(Inst self) {
    image_alpha(self) = choose(0.2, 0.3, 0.4, 0.5, 0.6);
    image_speed(self) = 0.5;
    image_xscale(self) = 1.5;
    image_yscale(self) = 1.5;
}

// A generator's explosion shows and drifts at its speed from its alarm on.
inline void set_going(Inst self) {
    speed(self) = self[var::spx];
    image_alpha(self) = 1;
    image_speed(self) = 0.5;
}

}  // namespace explosions
