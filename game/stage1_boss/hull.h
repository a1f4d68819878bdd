#pragma once
// The boss's hull pictures: drawn at frame 0, unturned and opaque; the falling ones sink faster
// each step, puff smoke and throw coins on a fixed count, and go far below the view.

#include <initializer_list>

#include "game/common/game_code.h"

namespace hull {

inline void draw(Inst self) {
    draw_set_alpha(1);
    draw_sprite(sprite_index(self), 0, x(self), y(self));
    draw_set_alpha(1);
}

inline void fall(Inst self, double every, std::initializer_list<double> coin_directions) {
    if (y(self) > global[var::yview] + 600) instance_destroy();
    self[var::timer] += 1;
    vspeed(self) += 0.01;
    if (self[var::timer] == every) {
        const ScriptValue at_x = x(self), at_y = y(self);
        instance_create(at_x, at_y, obj_emitsmoke);
        for (int k = 0; k < 2; ++k) {
            const ScriptValue dy = irandom_range(20, 20);
            const ScriptValue dx = irandom_range(-80, 80);
            instance_create(at_x - dx, at_y + dy, obj_emitsmoke);
        }
        for (const double heading : coin_directions)
            script(pvl_Script_scr_basicshot, at_x, at_y, obj_coin, 2, heading);
        self[var::timer] = 0;
    }
}

}  // namespace hull
