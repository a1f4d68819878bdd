#pragma once
// The falling wrecks: they fly on gathering speed, along their launch heading or straight down,
// shrink and fade, trail a smoke puff every 10 steps at their size, and end in a blink at a
// quarter of their size.

#include <cstdint>

#include "game/combat/view_band.h"
#include "game/common/game_code.h"

namespace wreck {

// What the gain is added to: the speed along the heading, or the downward speed.
enum class Pull : uint8_t { kHeading, kDown };

struct Design {
    double gain;    // speed added per step
    double shrink;  // scale taken per step
    int32_t smoke;  // puff object
    bool upright;   // drawn at 270 whatever the heading (else turned to it)
    Pull pull = Pull::kHeading;
    bool angled = true;  // false: the image angle is left as created (upright ignored)
};

// Size and opacity both follow the scale (of self or of another instance).
template <class Who>
void set_scale(Who target, const ScriptValue& scale) {
    image_xscale(target) = scale;
    image_yscale(target) = scale;
    image_alpha(target) = scale;
}

inline void create(Inst self) {
    event_inherited();
    direction(self) = 270;
    image_speed(self) = 0;
    self[var::timer] = 0;
    self[var::scale] = 1;
    set_scale(self, self[var::scale]);
}

inline void step(Inst self, const Design& d) {
    if (d.angled) image_angle(self) = d.upright ? ScriptValue(270.0) : ScriptValue(direction(self));
    self[var::timer] += 1;
    if (self[var::timer] == 10) {
        // The spread is drawn before the speed.
        const ScriptValue spread = irandom_range(-10, 10);
        const ScriptValue puff_speed = choose(2, 3, 4, 5);
        self[var::a] = script(pvl_Script_scr_basicshot, x(self), y(self), d.smoke, puff_speed,
                              direction(self) + spread - 180);
        set_scale(on(ScriptValue(self[var::a])), self[var::scale]);
        self[var::timer] = 0;
    }
    if (d.pull == Pull::kDown)
        vspeed(self) += d.gain;
    else
        speed(self) += d.gain;
    self[var::scale] -= d.shrink;
    set_scale(self, self[var::scale]);
    if (self[var::scale] == 0.25) event_user(15);
    if (script(pvl_Script_scr_isonscreen_inline) == 0 && y(self) > global[var::yview] + sprite_width(self))
        instance_destroy();
}

// A coin at the wreck, as large as the wreck is now.
inline void shed_coin(Inst self) {
    self[var::a] = instance_create(x(self), y(self), obj_coin);
    const Target coin = on(ScriptValue(self[var::a]));
    image_xscale(coin) = self[var::scale];
    image_yscale(coin) = self[var::scale];
}

inline void end(Inst self) {
    instance_create(x(self), y(self), obj_medalgenblink);
    instance_destroy();
}

}  // namespace wreck

// The three events of a wreck object of the given design.
#define WRECK_OBJECT(object, design) \
    GAME_EVENT(object, Create, 0) {  \
        wreck::create(self);         \
    }                                \
    GAME_EVENT(object, Step, 0) {    \
        wreck::step(self, design);   \
    }                                \
    GAME_EVENT(object, Other, 25) {  \
        wreck::end(self);            \
    }
