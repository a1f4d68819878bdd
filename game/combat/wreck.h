#pragma once
// The falling wrecks: they fly on along their launch heading gathering speed, shrink and fade,
// trail a smoke puff every 10 steps at their size, and end in a blink at a quarter of their size.

#include "game/common/game_code.h"

namespace wreck {

struct Design {
    double gain;    // speed added per step
    double shrink;  // scale taken per step
    int32_t smoke;  // puff object
    bool upright;   // drawn at 270 whatever the heading (else turned to it)
};

inline void set_scale(Inst target, const ScriptValue& scale) {
    target[builtin_var::image_xscale] = scale;
    target[builtin_var::image_yscale] = scale;
    target[builtin_var::image_alpha] = scale;
}

inline void create(Inst self) {
    call(builtin_fn::event_inherited);
    self[builtin_var::direction] = 270;
    self[builtin_var::image_speed] = 0;
    self[var::timer] = 0;
    self[var::scale] = 1;
    set_scale(self, self[var::scale]);
}

inline void step(Inst self, const Design& d) {
    self[builtin_var::image_angle] =
        d.upright ? ScriptValue(270.0) : ScriptValue(self[builtin_var::direction]);
    self[var::timer] += 1;
    if (self[var::timer] == 10) {
        self[var::a] = script(pvl_Script_scr_basicshot, self[builtin_var::x], self[builtin_var::y], d.smoke,
                              call(builtin_fn::choose, 2, 3, 4, 5),
                              self[builtin_var::direction] + call(builtin_fn::irandom_range, -10, 10) - 180);
        const Target puff = on(ScriptValue(self[var::a]));
        puff[builtin_var::image_xscale] = self[var::scale];
        puff[builtin_var::image_yscale] = self[var::scale];
        puff[builtin_var::image_alpha] = self[var::scale];
        self[var::timer] = 0;
    }
    self[builtin_var::speed] += d.gain;
    self[var::scale] -= d.shrink;
    set_scale(self, self[var::scale]);
    if (self[var::scale] == 0.25) call(builtin_fn::event_user, 15);
    if (script(pvl_Script_scr_isonscreen) == 0 &&
        self[builtin_var::y] > global[var::yview] + self[builtin_var::sprite_width])
        call(builtin_fn::instance_destroy);
}

inline void end(Inst self) {
    call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_medalgenblink);
    call(builtin_fn::instance_destroy);
}

}  // namespace wreck
